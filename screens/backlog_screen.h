// The message-history screen: four history entries to a page over the scene,
// scrolled by keys, the wheel and four buttons; a click on an entry replays
// its voice. It fades in from and back to g_ScreenSnapshot and returns to the
// mode it was opened from.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

class CBacklogScreen {
 public:
  CBacklogScreen();
  ~CBacklogScreen();
  CBacklogScreen(const CBacklogScreen&) = delete;
  CBacklogScreen& operator=(const CBacklogScreen&) = delete;

  bool Step(HWND window);
  // Copies the composed background (work slot 21) over the whole surface.
  bool DrawBase(CDib* surface, int top);
  // Draws the four history entries from index top; does not clear first.
  bool DrawPage(CDib* surface, int top);
  bool FinishRedraw(HWND window, CDib* surface, int top);
  // Skips the '#' tag at index of text (a size tag sets the font for the rest
  // of the entry); returns the index after it, or -1 when the tag does not
  // end inside the entry, which then ends there.
  int SkipTag(const char* text, int index);
  // index is at the '<' that ends a ruby base: draws the reading over the
  // base and returns the index after its '>', or -1 when the reading does not
  // end inside the entry.
  int DrawRuby(CDib* surface, const char* text, int index);

  // The older line layout, which no screen uses: sourceText cut into lines.
  int WrapHistory();
  bool DrawLines(CDib* surface, int firstLine);

  // The items under the mouse (hover).
  static constexpr std::uint8_t kNone = 0, kBox1 = 1, kBox4 = 4, kLineUp = 5, kLineDown = 6, kPageUp = 7,
                                kPageDown = 8, kBack = 9;

  std::int32_t topEntry = 0;    // history index shown in the first box
  std::int32_t maxTop = 0;      // history count - 5: the last top reachable by scrolling
  std::int32_t entryCount = 0;  // history count - 1: the entries that can be listed
  std::int32_t wheelCount = 0;  // the same; the wheel scrolls only above 4
  std::uint8_t state = 0;
  HWND hwnd = nullptr;
  std::uint8_t hover = 0;       // 0 none, 1-4 boxes, 5 line up, 6 line down, 7 page up, 8 page down, 9 back
  std::uint8_t prevHover = 0;
  std::uint32_t startTime = 0;
  char sourceText[256][256] = {};
  char lineText[512][256] = {};
  char drawLine[32][256] = {};
  std::uint32_t lineColor[512] = {};
  std::uint32_t drawColor[32] = {};
  // 0-8 the hit rectangles of items 1-9; 9-12 the voice-icon boxes; 13-17 the
  // hover pictures of buttons 5-9 in the parts sheet (left, top, width,
  // height); 18-22 where they are drawn (left, top).
  RECT rects[23] = {};
  std::int16_t rubyStartX = 0;
  std::int16_t rubyEndX = 0;
  std::int16_t rubyY = 0;
  std::uint8_t rubyOpen = 0;

 private:
  void Open();
  void FadeIn();
  void HandleInput();
  void FadeOut();
  void Close();
  void PulseBack(bool in);
  void HandleKeys();
  void RedrawHover();
  void Click();
  void ReplayVoice(int entry);
  void DrawEntry(CDib* surface, int entry, int y0);
  bool HasVoice(int entry) const;
};

extern CBacklogScreen* g_BacklogScreen;
