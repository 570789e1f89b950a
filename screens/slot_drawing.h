// The page of ten save slots that the save and load screens share: drawing a
// slot's picture and its date, labels and line from a preview record, and the
// screen object itself, whose states both screens run (the load screen differs
// in its pictures, its hover rule and what its confirmation leads to).
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "screens/save_record.h"

class CDib;

constexpr int kThumbCoverCount = 32;
extern const char* const g_LoadThumbCoverNames[kThumbCoverCount];

// The box of slot i (0..9) of a page: X = 391 x column, Y = 103 x row.
inline int SlotX(int i) { return 391 * (i / 5); }
inline int SlotY(int i) { return 103 * (i % 5); }

// The slot's picture at (48 + X, 93 + Y): the event picture of its background
// from the cover sheet (work slot 34) unless saved on a choice, else its
// thumbnail. Reads only inside the record.
void DrawSlotPicture(HWND hwnd, CDib* dst, int slot, const SaveRecord& record);
// The slot's date and time, chapter and day labels and the start of its line.
// A digit outside 0..9 draws nothing.
void DrawSlotInfo(CDib* dst, int slot, const SaveRecord& record);

// Reads a slot file whole into out; false when it cannot be opened. A short
// file fills only what it has; the rest of out is zero.
bool ReadSlotFile(int number, SaveRecord& out, std::size_t* got = nullptr);

// A test seam: the step of the slot write to fail (0 none, 1 create, 2 write
// short, 3 rename).
void SetSlotWriteFault(int step);

class CSlotScreen {
 public:
  explicit CSlotScreen(bool loading);
  CSlotScreen(const CSlotScreen&) = delete;
  CSlotScreen& operator=(const CSlotScreen&) = delete;

  bool Step(HWND hwnd);
  // The save (state 10 of the save screen): stamps the local time, builds the
  // record and writes it through a temporary file; false (and "Error:WriteSlot"
  // shown) when the slot keeps its old contents.
  bool WriteSlot(HWND hwnd);
  // The load (state 10 of the load screen): the file is read into a scratch
  // image and checked before anything of the game is touched.
  bool LoadSlot(HWND hwnd);

  std::uint8_t state = 0;
  std::uint8_t hoverSlot = 0;    // 1..10, 0 none
  std::uint8_t hoverButton = 0;  // 1..6 tabs, 7 back, 0 none
  std::uint8_t answer = 0;       // 1 yes, 2 no
  std::uint8_t page = 0;         // 0..5
  std::uint32_t startTime = 0;
  std::uint8_t headerPhase = 0;
  RECT slotRect[10] = {};
  RECT buttonRect[7] = {};
  std::int32_t highlightPos[7][4] = {};
  std::int32_t highlightSrc[7][4] = {};
  RECT yesRect{304, 326, 395, 358};
  RECT noRect{434, 326, 525, 358};
  std::int16_t glideTarget[2] = {};
  std::int16_t glideStart[2] = {};

  SaveRecord* Previews() const;
  // Milliseconds since startTime.
  std::int32_t Elapsed() const;

  // Operations no state of the screens reaches; they are kept working.
  // The fade in of the set-up and the fade out to the game screen (states 1, 4).
  void FadeIn();
  void FadeOut();
  // The header animation (state 2): the rule grows, then the title and its
  // subtitle slide in fading; then the input state.
  void Header();
  // Reads slot i of the page into its preview entry; false when it has no file.
  bool ReadPreview(int i);
  // Whether slot i of the page has a file.
  bool SlotExists(int i) const;
  // The number label of slot i of the page.
  void DrawSlotLabel(CDib* dst, int i);
  // The ten slots of the page in the older layout of small frames.
  void DrawOlderPage(CDib* dst);
  // The date and time of preview entry i in large digits along y 445 from x
  // 180; withLine adds the start of its line in grey at (166, 477).
  void DrawOlderDate(CDib* dst, int i, bool withLine);
  // The date and time of preview entry i in small digits at (x, y) and level,
  // with the label cell of its saved byte 24 pixels below.
  void DrawCompactDate(CDib* dst, int i, int x, int y, int level);
  // The game mode of the record image, as the hand-over sets it.
  void HandOver();
  // The decision after the box has gone (state 9 of the load screen).
  void Decide();
  bool Ready() const { return true; }
  // The comment dialog; on OK its text becomes g_CommentText.
  int AskComment(HWND hwnd);

 private:
  void Setup(HWND hwnd);
  void Input(HWND hwnd);
  void BoxIn();
  void Glide(HWND hwnd);
  void Answer();
  void BoxOut(HWND hwnd);
  void Back();
  void Close();
  void FadeToScene();
  void BoxCancel();
  void DrawPage(HWND hwnd, CDib* dst);
  void DrawSlot(HWND hwnd, CDib* dst, int i, bool hovered);

  bool loading_;
};

// The preview arrays of the two screens: the ten slot files of the page.
extern SaveRecord g_SavePreviewRecords[10];
extern SaveRecord g_LoadPreviewRecords[10];
// What the comment dialog last returned (never stored in a save).
extern char g_CommentText[256];
