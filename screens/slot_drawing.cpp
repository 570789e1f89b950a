/*
 * Runs the save and load screen, ten slots to a page, with the drawing and file helpers behind it.
 * Step hands control to the method for the current state; a timed method draws until its time is
 * up, then sets the next state. Opening goes 0, 1, 3, and a click on a slot leads through 6 (then
 * 14 with autoCursor) to 7. A confirmed save goes 10, 8, 3; a confirmed load goes 8, 9, 10, 12,
 * 13. Leaving goes 11, then 4 and 5, or straight to 5. The states share startTime and the pictures
 * in numbered work slots, so what one leaves there a later one draws from.
 */
#include "screens/slot_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/comment_dialog.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "screens/screen_slots.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

// The order is fixed by the cover picture: entry k is the 99 x 74 cell at column k % 5, row k / 5.
// Entry 7, "e036", is the cell at (198, 74), so a name put in the middle shifts every cover after
// it.
const char* const g_LoadThumbCoverNames[kThumbCoverCount] = {
    "e006", "e018", "e019", "e020", "e027", "e028", "e035", "e036", "e044", "e045", "e047",
    "e051", "e052", "e053", "e056", "e057", "e058", "e063", "e064", "e065", "e066", "e069",
    "e070", "e071", "e072", "e077", "e078", "e079", "e080", "e081", "e082", "e083",
};

// Indexed by the place on the page (0..9), not by file number, and cleared whenever a page is
// drawn. Saving and loading keep separate sets; Previews picks the one in use.
SaveRecord g_SavePreviewRecords[10];
SaveRecord g_LoadPreviewRecords[10];
char g_CommentText[256];

namespace {

// Work slots of the page.
constexpr int kPage = 20, kBase = 21, kParts = 22, kEntry = 23, kClean = 24;
// kBoxPage keeps the page as it was before the question. kBoxDark is its darkened copy, into which
// BoxIn finally draws the box; kBoxDark2 stays without the box so that BoxOut can fade from it.
constexpr int kBoxPage = 30, kBoxDark = 31, kBoxDark2 = 40;
constexpr int kNumbers = 32, kDigits = 33, kCovers = 34, kChapters = 35, kDays = 36;
// Filled and freed again within one DrawSlotPicture call, so nothing may be kept here between
// calls.
constexpr int kThumbRaw = 51, kThumbRgb = 52;

// Cells of the operations no state reaches. Their places in the parts picture
// are below and beside the cells the page uses.
constexpr int kOldFrameX = 428;                        // 108 x 82: (428, 0) with a file, (428, 82) without
constexpr int kOldDigitY = 164;                        // 8 x 7 slot-number digits at (428 + 8d, 164)
constexpr int kOldStripY = 171;                        // the 78 x 12 strip at (428, 171)
constexpr int kLargeDigitY = 498;                      // 18 x 18 digits at (18d, 498); separators at 180, 198
constexpr int kCompactDigitY = 516;                    // 8 x 11 digits at (8d, 516); separators at 80, 88
constexpr int kCompactLabelY = 527;                    // 78 x 12 label cells at (0, 527 + 12n)
constexpr std::uint32_t kGrey = 0x808080;

// Makes one step of WriteSlot fail: 1 the opening of the temporary file, 2 the full-length write,
// 3 the move over the old slot. With any other value the write runs normally.
int g_writeFault = 0;

CDib* Screen() { return cdib[CDIB_SCREEN]; }

// With either picture null nothing is drawn, so callers pass SlotDib results on without testing
// them. BlendDib does the work when there is no g_Blender.
void Blend(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h) {
  if (!dst || !src) return;
  if (g_Blender)
    g_Blender->BlendAlpha(dst, x, y, src, sx, sy, w, h);
  else
    BlendDib(dst, x, y, src, sx, sy, w, h);
}

// While this holds, the timed states jump to their final picture on the next step instead of
// running out their time.
bool Skip() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }
// The right and bottom edges lie outside, as usual for a RECT, so two rectangles that share an
// edge never both match.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Channel 0 holds one sound at a time: a new one cuts off the last. With bare the name has no
// folder and the base directory is set to the sound folder first; otherwise the name brings its
// own "se\\" part.
void PlaySe(const char* name, bool bare) {
  if (g_SeChannel[0]) {
    g_SeChannel[0]->KillFadeTimer();
    g_SeChannel[0]->Stop();
    delete g_SeChannel[0];
  }
  if (bare) SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  g_SeChannel[0] = new CSeChannel;
  g_SeChannel[0]->Open(name);
  g_SeChannel[0]->PostOpen();
  g_SeChannel[0]->SetMasterVolume(g_SystemData.seVolume);
  g_SeChannel[0]->Play(false);
}

// Compares at most four characters, ignoring the case of ASCII letters, and stops early where both
// end. Anything after the fourth character plays no part.
bool SameKey(const char* a, const char* b) {
  for (int i = 0; i < 4; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
  return true;
}

// Cells are 11 wide: 0 to 9 at 11 * d, then the date mark at 110 and the time mark at 121, which
// DrawSlotInfo blends itself.
void Digit(CDib* dst, int x, int y, int d) {
  if (d < 0 || d > 9) return;
  Blend(dst, x, y, SlotDib(kDigits), 11 * d, 0, 11, 15);
}

// The second digit starts 10 pixels on although a cell is 11 wide, so the cells overlap by one
// column. A value below 10 gets a leading zero; one outside 0..99 draws nothing.
void TwoDigits(CDib* dst, int x, int y, int v) {
  if (v < 0 || v > 99) return;
  Digit(dst, x, y, v / 10);
  Digit(dst, x + 10, y, v % 10);
}

// The start of a slot's line, character by character: the inline-picture mark
// is dropped (its digits draw as one code), line-break and page-end marks are
// left out. Stops after the character that starts at byte 28 or later, or,
// with fit, before a character that would end past byte 28. Never reads past
// the field or past a terminator inside a two-byte character.
void DrawSlotLine(CDib* dst, int x, int y, const SaveRecord& r, std::uint32_t colour, bool fit) {
  if (!g_GlyphRenderer) return;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(r.lineText);
  const int size = sizeof r.lineText;
  int pen = x;
  // i counts bytes of the field, not characters drawn, so marks that are dropped still use up part
  // of the 28. The pen moves only by the width DrawGlyph returns.
  for (int i = 0; i < size && t[i];) {
    // The lead bytes of Shift-JIS. Values 0xA1 to 0xDF fall between the two ranges and are taken
    // as one-byte characters, the half-width katakana.
    const bool lead = (t[i] >= 0x81 && t[i] <= 0xA0) || t[i] >= 0xE0;
    if (lead) {
      if (i + 1 >= size) break;
      if (t[i] == 0x81 && t[i + 1] == 0xE8) {  // inline picture: its digits draw as one code
        i += 2;
        if (i + 1 >= size || !t[i] || !t[i + 1]) break;
      } else if (t[i] == 0x81 && (t[i + 1] == 0x90 || t[i + 1] == 0xAB)) {
        i += 2;
        continue;
      }
      if (!t[i + 1]) break;
      // A two-byte character at byte 26 ends at 28 and is drawn; one at byte 27 would end at 29
      // and stops the line.
      if (fit && i + 2 > 28) break;
      char ch[3] = {static_cast<char>(t[i]), static_cast<char>(t[i + 1]), 0};
      pen += g_GlyphRenderer->DrawGlyph(dst, pen, y, ch, colour);
      i += 2;
    } else {
      if (fit && i + 1 > 28) break;
      char ch[2] = {static_cast<char>(t[i]), 0};
      pen += g_GlyphRenderer->DrawGlyph(dst, pen, y, ch, colour);
      i += 1;
    }
    // i is already past the character, so its length is taken off again to get the byte it started
    // at. Without fit, a character starting at 27 lets one more follow.
    if (i - (lead ? 2 : 1) >= 28) break;
  }
}

// A date and time in w x h cells along one row from (x, y): year (its
// thousands only from 1000), date mark, month, date mark, day, a gap, hour,
// time mark, minute. Digit d is the source cell (w d, sy); the date mark is at
// markX, the time mark one cell right of it.
void DrawDateRow(CDib* dst, int x, int y, const SaveRecord& r, int w, int h, CDib* src, int sy, int markX, int level,
                 int markLevel) {
  // Cell k lies w * k right of x. A level of 255 or more takes the plain blend, a lower one the
  // blend with a level.
  auto cell = [&](int k, int sx, int lv) {
    if (lv >= 255)
      Blend(dst, x + w * k, y, src, sx, sy, w, h);
    else
      BlendDibLevel(dst, x + w * k, y, src, sx, sy, w, h, lv);
  };
  auto digit = [&](int k, int d) {
    if (d >= 0 && d <= 9) cell(k, w * d, level);
  };
  auto two = [&](int k, int v) {
    if (v < 0 || v > 99) return;
    digit(k, v / 10);
    digit(k + 1, v % 10);
  };
  // A year of 987 leaves cell 0 empty and puts 9, 8, 7 in cells 1 to 3, so the columns stay in
  // line. A year outside 0..9999 draws no digits, but the marks and the other fields still appear.
  const int year = r.saveTime[0];
  if (year >= 0 && year <= 9999) {
    if (year >= 1000) digit(0, year / 1000);
    digit(1, (year / 100) % 10);
    digit(2, (year / 10) % 10);
    digit(3, year % 10);
  }
  cell(4, markX, markLevel);
  two(5, r.saveTime[1]);
  cell(7, markX, markLevel);
  two(8, r.saveTime[2]);
  two(11, r.saveTime[3]);
  cell(13, markX + w, markLevel);
  two(14, r.saveTime[4]);
}

}  // namespace

// The value stays in force for every later WriteSlot until it is set again; 0 returns to normal
// writing.
void SetSlotWriteFault(int step) { g_writeFault = step; }

// Prefers a ready-made cover when the first four characters of layerName[1] match the list;
// otherwise, and for any record made at a choice, it draws the thumbnail stored in the record. If
// a work picture can't be created, the area keeps what was there.
void DrawSlotPicture(HWND hwnd, CDib* dst, int slot, const SaveRecord& r) {
  if (!dst || slot < 0 || slot > 9) return;
  const int x = 48 + SlotX(slot), y = 93 + SlotY(slot);
  char key[5] = {};
  std::memcpy(key, r.layerName[1], 4);  // the field is 128 bytes: four always lie inside
  if (r.returnMode != MODE_CHOICE) {
    for (int k = 0; k < kThumbCoverCount; ++k) {
      if (!SameKey(key, g_LoadThumbCoverNames[k])) continue;
      CopyDib(dst, x, y, SlotDib(kCovers), (k % 5) * 99, (k / 5) * 74, 99, 74);
      return;
    }
  }
  // The slots are emptied before their pointers are overwritten, since a picture still held there
  // would be lost.
  FreeSlot(kThumbRaw);
  FreeSlot(kThumbRgb);
  CDib* raw = cdib[kThumbRaw] = new CDib;
  CDib* rgb = cdib[kThumbRgb] = new CDib;
  if (raw->Create(hwnd, 100, 75, 32) && rgb->Create(hwnd, 100, 75, 32)) {
    rgb->Fill(0, nullptr);
    for (int row = 0; row < 75; ++row)
      for (int col = 0; col < 100; ++col) {
        std::uint32_t p;
        std::memcpy(&p, r.thumbnail[row][col], 4);
        raw->SetPixel(col, row, p);
        // The top byte of the stored pixel is cleared, leaving the three colour bytes.
        rgb->SetPixel(col, row, p & 0xFFFFFF);
      }
    // The thumbnail is 100 x 75 but is cut to the 99 x 74 of the covers, so both kinds fill the
    // same area.
    CopyDib(dst, x, y, rgb, 0, 0, 99, 74);
  }
  FreeSlot(kThumbRaw);
  FreeSlot(kThumbRgb);
}

// The coordinates are those of slot 0, moved by SlotX and SlotY for the others. DrawSlotLine uses
// the font last set, so DrawPage must have chosen it before.
void DrawSlotInfo(CDib* dst, int slot, const SaveRecord& r) {
  if (!dst || slot < 0 || slot > 9) return;
  const int X = SlotX(slot), Y = SlotY(slot);
  const int year = r.saveTime[0];
  if (year >= 1000) Digit(dst, 212 + X, 94 + Y, (year / 1000) % 10);
  if (year >= 0) {
    Digit(dst, 222 + X, 94 + Y, (year / 100) % 10);
    Digit(dst, 232 + X, 94 + Y, (year / 10) % 10);
    Digit(dst, 242 + X, 94 + Y, year % 10);
  }
  Blend(dst, 252 + X, 94 + Y, SlotDib(kDigits), 110, 0, 11, 15);
  TwoDigits(dst, 262 + X, 94 + Y, r.saveTime[1]);
  Blend(dst, 282 + X, 94 + Y, SlotDib(kDigits), 110, 0, 11, 15);
  TwoDigits(dst, 292 + X, 94 + Y, r.saveTime[2]);
  TwoDigits(dst, 323 + X, 94 + Y, r.saveTime[3]);
  Blend(dst, 341 + X, 93 + Y, SlotDib(kDigits), 121, 0, 11, 15);
  TwoDigits(dst, 350 + X, 94 + Y, r.saveTime[4]);
  // Chapters count from 0 and days from 1: chapter 3 is the row at y 45, day 3 the row at y 30. A
  // day of 0 or less has no row and is left out.
  Blend(dst, 208 + X, 119 + Y, SlotDib(kChapters), 0, 15 * r.chapterNumber, 82, 15);
  if (r.dayNumber > 0) Blend(dst, 290 + X, 119 + Y, SlotDib(kDays), 0, 15 * (r.dayNumber - 1), 82, 15);
  DrawSlotLine(dst, 158 + X, 152 + Y, r, 0, false);
}

// True means only that the file could be opened. A short file still returns true with the rest of
// the record zero, so a caller that needs a whole record must compare got with sizeof(SaveRecord);
// a longer file reports one byte more than that.
bool ReadSlotFile(int number, SaveRecord& out, std::size_t* got) {
  std::memset(&out, 0, sizeof out);
  if (got) *got = 0;
  char name[32];
  SlotFileName(name, number);
  std::FILE* f = platform::OpenFile(name, "rb");
  if (!f) return false;
  const std::size_t n = std::fread(&out, 1, sizeof out, f);
  // one byte more tells a long file from an exact one
  unsigned char extra;
  const bool longer = std::fread(&extra, 1, 1, f) == 1;
  std::fclose(f);
  if (got) *got = longer ? sizeof out + 1 : n;
  return true;
}

CSlotScreen::CSlotScreen(bool loading) : loading_(loading) {
  // Pages 0 to 5 cover the file numbers 0 to 59. A stored page above 5 falls back to 0, since page
  // is used as an index into the highlight arrays.
  page = g_SystemData.saveLoadPage <= 5 ? g_SystemData.saveLoadPage : 0;
  for (int i = 0; i < 10; ++i)
    slotRect[i] = RECT{16 + SlotX(i), 83 + SlotY(i), 392 + SlotX(i), 176 + SlotY(i)};
  const RECT tabs[7] = {{645, 25, 665, 45}, {669, 25, 689, 45}, {693, 25, 712, 45}, {716, 25, 736, 45},
                        {740, 25, 759, 45}, {762, 25, 782, 45}, {732, 62, 779, 77}};
  const int tabX[6] = {638, 662, 685, 708, 732, 754};
  // Entries 0 to 5 are the page tabs and 6 is the way back. buttonRect is the area that reacts to
  // the mouse; the highlight drawn over it is larger and has its own position and source.
  for (int k = 0; k < 7; ++k) {
    buttonRect[k] = tabs[k];
    if (k < 6) {
      const std::int32_t pos[4] = {tabX[k], 18, 34, 34}, src[4] = {34 * k, 186, 34, 34};
      std::memcpy(highlightPos[k], pos, sizeof pos);
      std::memcpy(highlightSrc[k], src, sizeof src);
    } else {
      const std::int32_t pos[4] = {724, 55, 60, 27}, src[4] = {204, 186, 60, 27};
      std::memcpy(highlightPos[k], pos, sizeof pos);
      std::memcpy(highlightSrc[k], src, sizeof src);
    }
  }
}

SaveRecord* CSlotScreen::Previews() const { return loading_ ? g_LoadPreviewRecords : g_SavePreviewRecords; }

// The unsigned difference stays right when the millisecond clock wraps round: from 0xFFFFFFF0 to
// 0x10 gives 0x20, that is 32 ms.
std::int32_t CSlotScreen::Elapsed() const { return static_cast<std::int32_t>(timeGetTime() - startTime); }

// Without a mouse state nothing advances, which is why the handlers may use g_MouseState
// unchecked. States 9 and 10 mean different things for saving and loading.
bool CSlotScreen::Step(HWND hwnd) {
  if (!g_MouseState) return true;
  if (g_GameMain && state != 3 && state != 7) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  switch (state) {
    case 0: Setup(hwnd); break;
    case 1: FadeIn(); break;
    case 2: Header(); break;
    case 3: Input(hwnd); break;
    case 4: FadeOut(); break;
    case 5: Close(); break;
    case 6: BoxIn(); break;
    case 7: Answer(); break;
    case 8: BoxOut(hwnd); break;
    case 9:
      if (loading_)
        Decide();
      else
        BoxCancel();
      break;
    case 10:
      if (loading_) {
        LoadSlot(hwnd);
      } else {
        if (answer == 1) WriteSlot(hwnd);
        // The clock starts after the write, so time spent on the disk or in an error message isn't
        // taken from the closing of the box. The box closes whether the write worked or not.
        state = 8;
        startTime = timeGetTime();
      }
      break;
    case 11: Back(); break;
    case 12: FadeToScene(); break;
    case 13: HandOver(); break;
    case 14: Glide(hwnd); break;
    default: break;
  }
  return true;
}

// The clean background goes down first because the frame is blended: drawn over itself on each
// hover change it would build up. The file is read again each time, so a redraw shows what is on
// the disk now.
void CSlotScreen::DrawSlot(HWND hwnd, CDib* dst, int i, bool hovered) {
  if (!dst || i < 0 || i > 9) return;
  const int X = SlotX(i), Y = SlotY(i);
  CopyDib(dst, 16 + X, 83 + Y, SlotDib(kClean), 16 + X, 83 + Y, 376, 93);
  Blend(dst, 16 + X, 83 + Y, SlotDib(kParts), 0, hovered ? 0 : 93, 376, 93);
  DrawSlotLabel(dst, i);
  SaveRecord& rec = Previews()[i];
  if (ReadSlotFile(page * 10 + i, rec)) {
    DrawSlotInfo(dst, i, rec);
    DrawSlotPicture(hwnd, dst, i, rec);
  }
}

// Expects dst to hold the page without slots or highlight, as Setup and Input prepare it, because
// all of this is blended on top. Clearing the previews keeps records of the last page from showing
// through.
void CSlotScreen::DrawPage(HWND hwnd, CDib* dst) {
  const std::int32_t* p = highlightPos[page];
  const std::int32_t* s = highlightSrc[page];
  Blend(dst, p[0], p[1], SlotDib(kParts), s[0], s[1], s[2], s[3]);
  std::memset(Previews(), 0, sizeof(SaveRecord) * 10);
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(14, 0);
  for (int i = 0; i < 10; ++i) DrawSlot(hwnd, dst, i, false);
}

void CSlotScreen::Setup(HWND hwnd) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  // The order of the copies matters. kPage first holds the screen as found, kEntry keeps that for
  // the fade, then the base is blended in, and kClean is taken before any slot is drawn.
  CopySlot(hwnd, kPage, Screen());
  ::LoadSlot(hwnd, kBase, loading_ ? "system\\load_base.bmp" : "system\\save_base.bmp");
  ::LoadSlot(hwnd, kParts, loading_ ? "system\\load_parts.bmp" : "system\\save_parts.bmp");
  CopySlot(hwnd, kEntry, SlotDib(kPage));
  Blend(SlotDib(kPage), 0, 0, SlotDib(kBase), 0, 0, 800, 600);
  CopySlot(hwnd, kClean, SlotDib(kPage));
  ::LoadSlot(hwnd, kNumbers, "system\\FilleNo.bmp");
  ::LoadSlot(hwnd, kDigits, "system\\number.bmp");
  ::LoadSlot(hwnd, kCovers, "system\\ssam.bmp");
  ::LoadSlot(hwnd, kChapters, "system\\curtain.bmp");
  ::LoadSlot(hwnd, kDays, "system\\s_day.bmp");
  DrawPage(hwnd, SlotDib(kPage));
  if (!loading_) std::memset(g_CommentText, 0, sizeof g_CommentText);
  state = 1;
  startTime = timeGetTime();
}

// Fades from the screen found on entry to the finished page in 500 ms. The full copy at the end
// makes the last picture exact whatever level the last step reached.
void CSlotScreen::FadeIn() {
  const std::int32_t e = Elapsed();
  if (e < 500 && !Skip()) {
    FadeDib(Screen(), 0, 0, SlotDib(kPage), SlotDib(kEntry), 0, 0, 800, 600, PhaseValue(e, 255, 500));
    return;
  }
  CopyWhole(Screen(), SlotDib(kPage));
  headerPhase = 0;
  startTime = timeGetTime();
  state = 3;
}

// Finds what is under the cursor, redraws only where that has changed, then acts on a click. Hover
// values count from 1 so that 0 can mean nothing.
void CSlotScreen::Input(HWND hwnd) {
  CMouseState& m = *g_MouseState;
  std::uint8_t button = 0;
  // The tab of the open page is passed over, so it can't be clicked again. Entry 6 is never passed
  // over, because page ends at 5.
  for (int k = 0; k < 7 && !button; ++k)
    if (k != page && Inside(buttonRect[k], m.x, m.y)) button = static_cast<std::uint8_t>(k + 1);
  std::uint8_t slot = 0;
  for (int i = 0; i < 10 && !slot; ++i)
    if (Inside(slotRect[i], m.x, m.y)) slot = static_cast<std::uint8_t>(i + 1);
  // the load screen hovers only slots whose file exists, read whole each frame
  if (loading_ && slot && !ReadSlotFile(page * 10 + slot - 1, Previews()[slot - 1])) slot = 0;
  if (slot != hoverSlot) {
    if (hoverSlot) DrawSlot(hwnd, Screen(), hoverSlot - 1, false);
    if (slot) DrawSlot(hwnd, Screen(), slot - 1, true);
    hoverSlot = slot;
  }
  if (button != hoverButton) {
    if (hoverButton) {
      // The patch reaches from 638 to 788 and from 18 to 82, over all tabs and the back button.
      // That wipes the highlight of the open page too, so it is blended in again next.
      CopyDib(Screen(), 638, 18, SlotDib(kClean), 638, 18, 150, 64);
      const std::int32_t* p = highlightPos[page];
      const std::int32_t* s = highlightSrc[page];
      Blend(Screen(), p[0], p[1], SlotDib(kParts), s[0], s[1], s[2], s[3]);
    }
    if (button) {
      const std::int32_t* p = highlightPos[button - 1];
      const std::int32_t* s = highlightSrc[button - 1];
      Blend(Screen(), p[0], p[1], SlotDib(kParts), s[0], s[1], s[2], s[3]);
    }
    hoverButton = button;
  }
  if (m.lButton && hoverSlot) {
    PlaySe("sys_a002.ogg", true);
    // Drawn without hover before the screen is copied, so the page that comes back after the
    // question has no highlighted slot. hoverSlot itself stays set: WriteSlot and LoadSlot take
    // the file number from it.
    DrawSlot(hwnd, Screen(), hoverSlot - 1, false);
    CopySlot(hwnd, kBoxPage, Screen());
    CDib* dark = CopySlot(hwnd, kBoxDark, Screen());
    CDib* black = new CDib;
    if (black->Create(hwnd, 800, 600, 32)) black->Fill(0, nullptr);
    StretchFadeDib(dark, 0, 0, 800, 600, black, 0, 0, 0, 800, 600, 200);
    black->Delete(1);
    CopySlot(hwnd, kBoxDark2, dark);
    // The click is used up here; left set, it could answer the question as soon as the box is
    // open.
    m.lButton = 0;
    state = 6;
    startTime = timeGetTime();
    return;
  }
  if (m.lButton && hoverButton >= 1 && hoverButton <= 6) {
    PlaySe("sys_f003.ogg", true);
    page = static_cast<std::uint8_t>(hoverButton - 1);
    g_SystemData.saveLoadPage = page;
    // The page is rebuilt from the clean background, as the slots of the old page are already
    // blended into kPage.
    CopySlot(hwnd, kPage, SlotDib(kClean));
    DrawPage(hwnd, SlotDib(kPage));
    CopyWhole(Screen(), SlotDib(kPage));
    m.lButton = 0;
    // The tab just clicked now belongs to the open page. Keeping it as hovered would make the next
    // step wipe and redraw the highlights for nothing.
    hoverButton = 0;
    return;
  }
  if ((m.lButton && hoverButton == 7) || m.rButton) {
    PlaySe("se\\sys_a002.ogg", false);
    m.lButton = m.rButton = 0;
    hoverButton = 7;
    state = 11;
    // kPage takes the screen as it stands, so that Back and FadeOut carry on from the picture the
    // player sees.
    CopySlot(hwnd, kPage, Screen());
    startTime = timeGetTime();
  }
}

// The box slides from y 186 to 214 while the page darkens. At the end it is blended into kBoxDark
// as well, because Answer restores the ground under a button from there.
void CSlotScreen::BoxIn() {
  const std::int32_t e = Elapsed();
  if (e < 300 && !Skip()) {
    const int level = PhaseValue(e, 255, 300);
    FadeDib(Screen(), 0, 0, SlotDib(kBoxDark), SlotDib(kBoxPage), 0, 0, 800, 600, level);
    BlendDibLevel(Screen(), 216, 186 + PhaseValue(e, 28, 300), SlotDib(kParts), 0, 220, 370, 190, level);
    return;
  }
  Blend(SlotDib(kBoxDark), 216, 214, SlotDib(kParts), 0, 220, 370, 190);
  CopyWhole(Screen(), SlotDib(kBoxDark));
  answer = 0;
  startTime = timeGetTime();
  // With autoCursor the pointer first travels to the middle of yesRect, and the question is
  // answerable only once it has arrived.
  if (g_SystemData.autoCursor) {
    glideTarget[0] = static_cast<std::int16_t>((yesRect.left + yesRect.right) / 2);
    glideTarget[1] = static_cast<std::int16_t>((yesRect.top + yesRect.bottom) / 2);
    glideStart[0] = static_cast<std::int16_t>(g_MouseState->x);
    glideStart[1] = static_cast<std::int16_t>(g_MouseState->y);
    state = 14;
  } else {
    state = 7;
  }
}

// The cosine falls from 1 to 0, so the pointer starts slowly and arrives fast. From 100 to 300 at
// 45 degrees, 0.707 of the way is left: 300 - 141 = 159.
void CSlotScreen::Glide(HWND hwnd) {
  const std::int32_t e = Elapsed();
  if (e < 200 && !g_MouseState->ctrl) {
    const double t = PhaseValue(e, 90, 200) * 3.14159265358979 / 180.0;
    const int x = glideTarget[0] + static_cast<int>(std::cos(t) * (glideStart[0] - glideTarget[0]));
    const int y = glideTarget[1] + static_cast<int>(std::cos(t) * (glideStart[1] - glideTarget[1]));
    SetWndCursorPos(hwnd, x, y);
    return;
  }
  SetWndCursorPos(hwnd, glideTarget[0], glideTarget[1]);
  // Drops a click made during the glide, which would otherwise count as yes now that the pointer
  // rests there.
  g_MouseState->lButton = 0;
  state = 7;
}

// answer follows the pointer: 1 yes, 2 no, 0 neither. A left click beside both buttons does
// nothing, while a right click anywhere counts as no.
void CSlotScreen::Answer() {
  CMouseState& m = *g_MouseState;
  const std::uint8_t now = Inside(yesRect, m.x, m.y) ? 1 : Inside(noRect, m.x, m.y) ? 2 : 0;
  if (now != answer) {
    // The buttons sit at x 130 * answer + 166, so yes is at 296 and no at 426, each 106 x 44.
    if (answer) CopyDib(Screen(), answer * 130 + 166, 320, SlotDib(kBoxDark), answer * 130 + 166, 320, 106, 44);
    if (now) Blend(Screen(), now * 130 + 166, 320, SlotDib(kParts), (now - 1) * 106, 410, 106, 44);
    answer = now;
  }
  const bool left = m.lButton && answer;
  if (left || m.rButton) {
    PlaySe("se\\sys_a002.ogg", false);
    if (!left) answer = 2;
    m.lButton = m.rButton = 0;
    startTime = timeGetTime();
    // Saving writes first and closes the box afterwards; loading closes the box first and decides
    // in state 9.
    state = loading_ ? 8 : 10;
  }
}

void CSlotScreen::BoxOut(HWND hwnd) {
  const std::int32_t e = Elapsed();
  if (e < 300 && !Skip()) {
    // a is both the fade level and the angle of the button's glow. Its cosine takes the glow from
    // 198 at 0 through 99 at 60 degrees to 0 at 90; the cap keeps it from turning negative.
    const int a = std::min(PhaseValue(e, 90, 300), 90);
    const int dy = PhaseValue(e, 28, 300);
    FadeDib(Screen(), 0, 0, SlotDib(kBoxPage), SlotDib(kBoxDark2), 0, 0, 800, 600, a);
    BlendDibLevel(Screen(), 216, 214 + dy, SlotDib(kParts), 0, 220, 370, 190, 255 - a);
    if (answer && g_Blender)
      g_Blender->AddAlpha(Screen(), answer * 130 + 166, 320 + dy, SlotDib(kParts), (answer - 1) * 106, 454, 106, 44,
                          static_cast<int>(std::cos(a * 3.14159265358979 / 180.0) * 198));
    return;
  }
  CopyWhole(Screen(), SlotDib(kBoxPage));
  // Reads the slot's file again, so a save just made appears with its new date and picture.
  if (!loading_ && hoverSlot) DrawSlot(hwnd, Screen(), hoverSlot - 1, false);
  FreeSlot(kBoxPage);
  FreeSlot(kBoxDark);
  FreeSlot(kBoxDark2);
  startTime = timeGetTime();
  if (loading_) {
    state = 9;
  } else {
    // Only the save screen forgets the slot here. Loading still needs hoverSlot and answer in
    // Decide and LoadSlot.
    hoverSlot = 0;
    state = 3;
  }
}

void CSlotScreen::Back() {
  const std::int32_t e = Elapsed();
  if (e < 250 && !Skip()) {
    const int t = PhaseValue(e, 180, 250);
    // Half a sine wave: the glow rises from 0 to 180 at 90 degrees and falls back to 0. The button
    // stays at full strength up to 89 degrees and then fades with it.
    const int level = static_cast<int>(std::sin(t * 3.14159265358979 / 180.0) * 180);
    CopyDib(Screen(), 724, 55, SlotDib(kPage), 724, 55, 60, 29);
    if (t <= 89)
      Blend(Screen(), 724, 55, SlotDib(kParts), 204, 186, 60, 27);
    else
      BlendDibLevel(Screen(), 724, 55, SlotDib(kParts), 204, 186, 60, 27, level);
    if (g_Blender) g_Blender->AddAlpha(Screen(), 724, 55, SlotDib(kParts), 204, 186, 60, 27, level);
    return;
  }
  CopyWhole(Screen(), SlotDib(kPage));
  startTime = timeGetTime();
  // opened from the title, the load screen goes back at once
  state = loading_ && !(g_Scenario && g_Scenario->openedFromPlay) ? 5 : 4;
}

void CSlotScreen::FadeOut() {
  const std::int32_t e = Elapsed();
  if (e < 300 && !Skip()) {
    FadeDib(Screen(), 0, 0, g_ScreenSnapshot, SlotDib(kPage), 0, 0, 800, 600, PhaseValue(e, 255, 300));
    return;
  }
  CopyWhole(Screen(), g_ScreenSnapshot);
  state = 5;
}

// State 0 makes the next use begin with Setup, which loads the pictures freed here again.
void CSlotScreen::Close() {
  state = 0;
  for (int k = 20; k <= 59; ++k) FreeSlot(k);
  // slot 60 is the icon canvas, which outlives every screen
  if (loading_)
    for (int k = 61; k <= 63; ++k) FreeSlot(k);
  const bool fromPlay = g_Scenario && g_Scenario->openedFromPlay;
  // DrawPage set the font to size 14, so on the way back to play the size and direction that fit
  // the window style must be set again.
  if (fromPlay && g_GlyphRenderer) {
    const bool vertical = g_Scenario->windowStyle == 1;
    g_GlyphRenderer->SetFont(vertical ? 22 : 24, vertical ? 1 : 0);
  }
  if (g_GameMain) g_GameMain->mode = fromPlay ? g_GameMain->returnMode : static_cast<std::uint8_t>(MODE_TITLE);
}

// Fades in 500 ms from the copy LoadSlot took to the picture in cdib[1].
void CSlotScreen::FadeToScene() {
  const std::int32_t e = Elapsed();
  if (e < 500 && !Skip()) {
    FadeDib(Screen(), 0, 0, cdib[1], SlotDib(kEntry), 0, 0, 800, 600, PhaseValue(e, 255, 500));
    return;
  }
  CopyWhole(Screen(), cdib[1]);
  FreeSlot(26);
  FreeSlot(27);
  startTime = timeGetTime();
  state = 13;
}

// Only the message and page-wait modes are resumed directly. A record made in another mode, such
// as MODE_CHOICE, goes on in MODE_SCRIPT.
void CSlotScreen::HandOver() {
  std::uint8_t mode = g_SaveRecord.returnMode;
  if (mode != MODE_MESSAGE && mode != MODE_PAGE_WAIT) mode = MODE_SCRIPT;
  if (g_GameMain) g_GameMain->mode = mode;
}

// Reached once the box has closed on the load screen. A no clears hoverSlot, so Input works out
// the hover afresh.
void CSlotScreen::Decide() {
  if (answer == 1) {
    state = 10;
  } else {
    state = 3;
    hoverSlot = 0;
    answer = 0;
  }
  startTime = timeGetTime();
}

void CSlotScreen::BoxCancel() {
  const std::int32_t e = Elapsed();
  if (e < 300 && !Skip()) {
    FadeDib(Screen(), 0, 0, SlotDib(kBoxPage), SlotDib(kBoxDark), 0, 0, 800, 600, PhaseValue(e, 255, 300));
    return;
  }
  if (SlotDib(kBoxPage)) CopyWhole(Screen(), SlotDib(kBoxPage));
  FreeSlot(kBoxPage);
  FreeSlot(kBoxDark);
  answer = 0;
  startTime = timeGetTime();
  state = 3;
}

// Works in two phases with the clock restarted between them: the rule grows to its full width in
// 200 ms, then the title rises from y 12 to 0 while the second line moves from x 268 to 274. The
// ground is restored from kPage before each blend, so the levels don't add up.
void CSlotScreen::Header() {
  CDib* parts = SlotDib(kParts);
  // the load screen's rule is longer and starts further left
  const int lineX = loading_ ? 15 : 21, lineW = loading_ ? 246 : 235, lineSy = loading_ ? 76 : 70;
  const std::int32_t e = Elapsed();
  const bool skip = Skip();
  if (headerPhase == 0) {
    const int w = e < 200 && !skip ? PhaseValue(e, lineW, 200) : lineW;
    CopyDib(Screen(), lineX, 60, SlotDib(kPage), lineX, 60, lineW, 1);
    if (w > 0) Blend(Screen(), lineX, 60, parts, 0, lineSy, w, 1);
    if (e < 200 && !skip) return;
    headerPhase = 1;
    startTime = timeGetTime();
    return;
  }
  const bool running = e < 300 && !skip;
  const int level = running ? PhaseValue(e, 255, 300) : 255;
  const int titleY = running ? 12 - PhaseValue(e, 12, 300) : 0;
  const int subX = running ? 268 + PhaseValue(e, 6, 300) : 274;
  CopyDib(Screen(), 0, 0, SlotDib(kPage), 0, 0, 420, 83);
  Blend(Screen(), lineX, 60, parts, 0, lineSy, lineW, 1);
  if (level > 0) {
    BlendDibLevel(Screen(), 0, titleY, parts, 0, 0, 272, 70, level);
    BlendDibLevel(Screen(), subX, 46, parts, 272, 0, 142, 20, level);
  }
  if (running) return;
  startTime = timeGetTime();
  state = 3;
}

bool CSlotScreen::ReadPreview(int i) {
  if (i < 0 || i > 9) return false;
  return ReadSlotFile(page * 10 + i, Previews()[i]);
}

// Tests by opening the file and reads nothing, so the preview record stays as it was and a damaged
// file counts as present.
bool CSlotScreen::SlotExists(int i) const {
  if (i < 0 || i > 9) return false;
  char name[32];
  SlotFileName(name, page * 10 + i);
  std::FILE* f = platform::OpenFile(name, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void CSlotScreen::DrawSlotLabel(CDib* dst, int i) {
  if (i < 0 || i > 9) return;
  // The numbers stand in a single row of 18-pixel cells by file number: page 2, slot 3 is file 23,
  // at x 414.
  Blend(dst, 23 + SlotX(i), 93 + SlotY(i), SlotDib(kNumbers), 18 * (page * 10 + i), 0, 18, 74);
}

// Five slots to a row: slot 7 lands at (332, 320). The number has two digits throughout, so file 7
// shows as 07.
void CSlotScreen::DrawOlderPage(CDib* dst) {
  CDib* parts = SlotDib(kParts);
  for (int i = 0; i < 10; ++i) {
    const int x = 36 + 148 * (i % 5), y = 120 + 200 * (i / 5);
    Blend(dst, x, y, parts, kOldFrameX, SlotExists(i) ? 0 : 82, 108, 82);
    const int n = page * 10 + i;
    Blend(dst, x + 4, y + 4, parts, kOldFrameX + 8 * (n / 10), kOldDigitY, 8, 7);
    Blend(dst, x + 12, y + 4, parts, kOldFrameX + 8 * (n % 10), kOldDigitY, 8, 7);
    Blend(dst, x + 15, y + 86, parts, kOldFrameX, kOldStripY, 78, 12);
  }
}

// Uses the preview record as it stands; DrawPage or ReadPreview must have filled it for this page
// before.
void CSlotScreen::DrawOlderDate(CDib* dst, int i, bool withLine) {
  if (i < 0 || i > 9) return;
  const SaveRecord& r = Previews()[i];
  // the load screen's marks are drawn lighter
  DrawDateRow(dst, 180, 445, r, 18, 18, SlotDib(kParts), kLargeDigitY, 180, 255, loading_ ? 196 : 255);
  if (withLine) DrawSlotLine(dst, 166, 477, r, kGrey, true);
}

void CSlotScreen::DrawCompactDate(CDib* dst, int i, int x, int y, int level) {
  if (i < 0 || i > 9 || level <= 0) return;
  const SaveRecord& r = Previews()[i];
  DrawDateRow(dst, x, y, r, 8, 11, SlotDib(kParts), kCompactDigitY, 80, level, level);
  // savedByte picks the label by row, 12 pixels each: 2 gives the cell at y 551. It isn't checked
  // against the number of labels.
  const int label = r.savedByte;
  if (level >= 255)
    Blend(dst, x, y + 24, SlotDib(kParts), 0, kCompactLabelY + 12 * label, 78, 12);
  else
    BlendDibLevel(dst, x, y + 24, SlotDib(kParts), 0, kCompactLabelY + 12 * label, 78, 12, level);
}

// g_CommentText changes only when the dialog returns IDOK; otherwise the earlier text stays. The
// local answer hides the member of that name, so the reply to the slot question isn't touched.
int CSlotScreen::AskComment(HWND hwnd) {
  char text[sizeof g_CommentText] = {};
  const int answer = CommentDialog(hwnd, text, sizeof text);
  if (answer == IDOK) std::memcpy(g_CommentText, text, sizeof g_CommentText);
  return answer;
}

// Stamps the scenario, builds g_SaveRecord and writes it to a temporary file, which replaces the
// slot only when every step has succeeded. Any failure leaves the old file in place and shows a
// message.
bool CSlotScreen::WriteSlot(HWND hwnd) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (g_Scenario) {
    // Year, month, day, hour, minute: the order in which DrawSlotInfo and DrawDateRow read
    // saveTime. It is stored before BuildSaveRecord runs.
    const std::int16_t t[5] = {static_cast<std::int16_t>(now.wYear), static_cast<std::int16_t>(now.wMonth),
                               static_cast<std::int16_t>(now.wDay), static_cast<std::int16_t>(now.wHour),
                               static_cast<std::int16_t>(now.wMinute)};
    std::memcpy(g_Scenario->saveTime, t, sizeof t);
  }
  BuildSaveRecord();
  // the old slot stays until the new image is whole on the disk
  char name[32];
  SlotFileName(name, page * 10 + (hoverSlot ? hoverSlot - 1 : 0));
  const std::string path = name, temp = path + ".tmp";
  // The result is ignored because the directory usually exists already. If it can't be made,
  // opening the file fails and is reported below.
  CreateDirectoryA("save", nullptr);
  bool ok = false;
  HANDLE h = g_writeFault == 1 ? INVALID_HANDLE_VALUE
                               : CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    const DWORD size = g_writeFault == 2 ? sizeof g_SaveRecord / 2 : sizeof g_SaveRecord;
    DWORD written = 0;
    ok = WriteFile(h, &g_SaveRecord, size, &written, nullptr) && written == sizeof g_SaveRecord;
    // The call stands left of && ok so that it runs even after a failed write. The same holds for
    // CloseHandle, as the file must be closed before it can be moved or deleted.
    ok = FlushFileBuffers(h) && ok;
    ok = CloseHandle(h) && ok;
    ok = ok && g_writeFault != 3 &&
         MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temp.c_str());
  }
  if (!ok) MessageBoxA(hwnd, "Error:WriteSlot", "Error", MB_OK);
  return ok;
}

// Reads and checks the whole record before anything in the running game changes. Past the checks
// there is no way back to the old state.
bool CSlotScreen::LoadSlot(HWND hwnd) {
  startTime = timeGetTime();
  if (answer != 1) {
    state = 9;
    return false;
  }
  // Static to keep the record off the stack; its thumbnail alone takes 100 x 75 x 4 = 30,000
  // bytes.
  static SaveRecord scratch;
  std::size_t got = 0;
  const bool opened = ReadSlotFile(page * 10 + (hoverSlot ? hoverSlot - 1 : 0), scratch, &got);
  // A file that is too short or too long is refused by its length before its contents are checked.
  if (!opened || got != sizeof scratch || !ValidateSaveRecord(&scratch, got)) {
    // nothing of the game was touched: back to the page
    MessageBoxA(hwnd, "Error:LoadSlot", "Error", MB_OK);
    state = 3;
    hoverSlot = 0;
    answer = 0;
    return false;
  }
  if (g_Scenario) {
    delete[] g_Scenario->speakerName;
    g_Scenario->speakerName = nullptr;
  }
  // Channel 2 is silenced and loopSeName cleared before the restore, so neither carries over from
  // the scene being left. The pointer is set to null because the channel object is gone.
  if (g_SeChannel[2]) {
    g_SeChannel[2]->KillFadeTimer();
    g_SeChannel[2]->Stop();
    delete g_SeChannel[2];
    g_SeChannel[2] = nullptr;
  }
  if (g_GameMain) std::memset(g_GameMain->loopSeName, 0, sizeof g_GameMain->loopSeName);
  std::memcpy(&g_SaveRecord, &scratch, sizeof scratch);
  RestoreSaveRecord(hwnd);
  // kEntry held the screen from before the page was opened; FadeToScene needs the one shown now as
  // its starting picture.
  CopySlot(hwnd, kEntry, Screen());
  state = 12;
  return true;
}
