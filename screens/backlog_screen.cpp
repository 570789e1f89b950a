/*
 * Runs the message history as a state machine that Step advances by one handler per call: build
 * the pictures, fade in, take input, fade out, then free the slots and give the mode back. A page
 * redraw copies the text-free background from kBase and then draws four entries from topEntry,
 * because drawing text erases nothing. A difference between hover and prevHover is what makes
 * HandleInput repaint the highlight. The renderer's font is changed while entries are drawn, so
 * Close has to set the message window's font again.
 */
#include "screens/backlog_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/voice_tables.h"
#include "screens/menu_common.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CBacklogScreen* g_BacklogScreen = nullptr;

namespace {

// Work slots: the first page (and the picture the fade-out starts from), the
// composed background every redraw starts from, the button pictures and the
// highlight of an entry with a voice.
constexpr int kPage = 20, kBase = 21, kParts = 22, kHighlight = 23;
constexpr int kLastSlot = 47;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kChoiceColour = 0xF000FF;
constexpr std::uint32_t kNameLineColour = 0xFFFF00;
constexpr int kTextLeft = 108;
constexpr int kLinePitch = 34;
constexpr int kSingleByteRow = 52;  // one-byte characters on a row
// Counted in bytes, so 23 two-byte characters fill a row (23 * 2 = 46), while a run of one-byte
// characters goes on to 52.
constexpr int kRowBytes = 46;       // a row breaks once it holds this many bytes
// Font heights the font layer can make; a size tag asking for another is
// not followed.
constexpr int kMaxFontHeight = 4096;

CDib* Screen() { return cdib[CDIB_SCREEN]; }

unsigned Byte(const char* p) { return static_cast<unsigned char>(*p); }

// A history row as stored: at most its 256 bytes, terminated or not.
int RowLength(const char* row) { return static_cast<int>(strnlen(row, 256)); }

// The mark tests read two bytes, so the caller has to know that p + 1 is still inside the row,
// which may have no terminator.
bool IsChoiceMark(const char* p) { return Byte(p) == 0x81 && Byte(p + 1) == 0xA6; }
bool IsGaijiMark(const char* p) { return Byte(p) == 0x81 && Byte(p + 1) == 0xE8; }
bool IsNameMark(const char* p) { return Byte(p) == 0x81 && Byte(p + 1) == 0x79; }

// The first byte c at or after from, before n; -1 when there is none.
int Find(const char* text, int from, int n, char c) {
  for (int i = from; i < n; ++i)
    if (text[i] == c) return i;
  return -1;
}

std::int16_t Glyph(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return g_GlyphRenderer ? g_GlyphRenderer->DrawGlyph(dst, x, y, ch, colour) : 0;
}

void SetFont(int height, int vertical) {
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(height, vertical);
}

// A line of text two bytes at a time from the pen; a lead byte cut off at the
// end of the text is not drawn.
void DrawPairs(CDib* dst, int penX, int y, const char* text, int n, std::uint32_t colour) {
  for (int i = 0; i < n; i += 2) {
    if (CScenario::IsLeadByte(text + i) && i + 1 >= n) break;
    penX += Glyph(dst, penX - 8, y, text + i, colour);
  }
}

RECT Box(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

}  // namespace

CBacklogScreen::CBacklogScreen() {
  for (int k = 0; k < 4; ++k) {
    rects[k] = Box(2, 2 + 150 * k, 720, 148 + 150 * k);
    rects[9 + k] = Box(128, 8 + 150 * k, 165, 38 + 150 * k);
  }
  rects[4] = Box(758, 438, 786, 464);  // line up
  rects[5] = Box(758, 482, 786, 506);  // line down
  rects[6] = Box(758, 382, 786, 418);  // page up
  rects[7] = Box(758, 530, 786, 562);  // page down
  rects[8] = Box(746, 578, 793, 593);  // back
  // For item h from 5 to 9 the picture is rects[h + 8] and its place rects[h + 13]; back (9) uses
  // 17 and 22. RedrawHover relies on this order.
  rects[13] = Box(0, 60, 52, 50);
  rects[14] = Box(0, 110, 52, 54);
  rects[15] = Box(0, 0, 52, 60);
  rects[16] = Box(0, 164, 52, 60);
  rects[17] = Box(52, 26, 58, 26);
  rects[18] = Box(746, 426, 0, 0);
  rects[19] = Box(746, 466, 0, 0);
  rects[20] = Box(746, 370, 0, 0);
  rects[21] = Box(746, 516, 0, 0);
  rects[22] = Box(740, 572, 0, 0);
}

CBacklogScreen::~CBacklogScreen() = default;

// A handler moves on by setting state, so the next one starts with the following call. Until the
// mouse and game objects exist nothing runs, which lets the handlers use both pointers untested.
bool CBacklogScreen::Step(HWND window) {
  hwnd = window;
  if (!g_MouseState || !g_GameMain) return true;
  switch (state) {
    case 0: Open(); break;
    case 1: FadeIn(); break;
    case 2: HandleInput(); break;
    case 3: FadeOut(); break;
    case 4: Close(); break;
    case 5: PulseBack(true); break;
    case 6: PulseBack(false); break;
    default: break;
  }
  return true;
}

bool CBacklogScreen::DrawBase(CDib* surface, int) {
  CopyWhole(surface, SlotDib(kBase));
  return true;
}

bool CBacklogScreen::DrawPage(CDib* surface, int top) {
  if (!surface) return true;
  for (int b = 0; b < 4; ++b) DrawEntry(surface, top + b, 150 * b);
  return true;
}

bool CBacklogScreen::FinishRedraw(HWND, CDib*, int) { return true; }

void CBacklogScreen::DrawEntry(CDib* dst, int e, int y0) {
  // Set before anything is drawn because a size tag in the previous entry may have left another
  // font height.
  SetFont(24, 0);
  if (e < 0 || e >= kHistoryRows || !g_GameMain) return;
  const char* name = g_GameMain->historyName[e];
  const int nameLength = RowLength(name);
  // Centres the name: each character after the first moves the start 10 left, so six bytes give 68
  // - 2 * 10 = 48.
  if (nameLength > 0) DrawPairs(dst, 68 - ((nameLength - 2) / 2) * 10, y0 + 10, name, nameLength, kWhite);

  const char* text = g_GameMain->historyText[e];
  const int n = RowLength(text);
  if (n == 0) return;
  if (n >= 2 && IsChoiceMark(text)) {
    // A choice is centred in the same way, 13 left per extra pair: 10 bytes start at 378 - 4 * 13
    // = 326. It is drawn as one row, without tags or wrapping.
    DrawPairs(dst, 378 - ((n - 2) / 2) * 13, y0 + 66, text, n, kChoiceColour);
    return;
  }

  int penX = kTextLeft, penY = y0 + 42, column = 0, d = 0;
  rubyOpen = 0;  // a span left open by the entry before ends with it
  auto lineBreak = [&] {
    penX = kTextLeft;
    penY += kLinePitch;
    column = 0;
  };
  // Alternates between a run of one-byte characters, where tags and ruby are handled, and one
  // two-byte character with what may follow it. Each path must move d forward or leave the loop.
  while (d < n) {
    while (d < n && !CScenario::IsLeadByte(text + d)) {
      if (text[d] == '#') {
        d = SkipTag(text, d);
        if (d < 0) return;  // the tag runs to the end of the entry
        continue;
      }
      // Ruby is stored as <base<reading>: the first '<' notes where the base starts, the second
      // where it ends, and the base between them is drawn as ordinary text.
      if (text[d] == '<') {
        if (!rubyOpen) {
          rubyStartX = static_cast<std::int16_t>(penX);
          rubyY = static_cast<std::int16_t>(penY - 12);
          rubyOpen = 1;
          ++d;
        } else {
          rubyEndX = static_cast<std::int16_t>(penX);
          d = DrawRuby(dst, text, d);
          if (d < 0) return;  // the reading runs to the end of the entry
        }
        continue;
      }
      penX += Glyph(dst, penX - 8, penY, text + d, kWhite);
      ++d;
      if (++column >= kSingleByteRow) lineBreak();
    }
    if (d >= n) break;
    // Both marks are dropped without a row break. The entry may end after them or go on with a
    // one-byte character, hence the two tests below.
    if (d + 1 < n && CScenario::IsPageEndMark(text + d)) d += 2;
    if (d + 1 < n && CScenario::IsNewlineMark(text + d)) d += 2;
    if (d >= n) break;
    if (!CScenario::IsLeadByte(text + d)) continue;
    if (d + 1 >= n) break;  // a lead byte cut off at the end of the entry
    penX += Glyph(dst, penX - 8, penY, text + d, kWhite);
    d += 2;
    column += 2;
    if (d + 1 < n && IsGaijiMark(text + d)) {
      if (d + 3 >= n) break;  // the picture number is cut off
      // For two ASCII digits this gives the plain number: '1' and '2' make (49 + 24) * 10 + 50 =
      // 780, and 780 % 256 = 12, so the picture is cut from x 288.
      const unsigned p = ((Byte(text + d + 2) + 24) * 10 + Byte(text + d + 3)) % 256;
      if (g_GaijiDib) BlendDib(dst, penX - 6, penY, g_GaijiDib, 24 * static_cast<int>(p), 0, 24, 24);
      penX += 26;
      column += 4;
      d += 4;
    }
    if (column >= kRowBytes) {
      // a character that may not begin a row stays at the end of this one
      if (d + 1 < n && CScenario::IsNoLineStartChar(text + d)) {
        // The row breaks right after, so this glyph's advance is not needed. Just one character is
        // kept back; a second one begins the next row.
        Glyph(dst, penX - 8, penY, text + d, kWhite);
        d += 2;
      }
      lineBreak();
    }
  }
}

int CBacklogScreen::SkipTag(const char* text, int index) {
  const int n = RowLength(text);
  if (index + 1 >= n) return n;  // a '#' that ends the entry
  switch (text[index + 1]) {
    case 'b':
    case 'v': {
      const int paren = Find(text, index + 2, n, ')');
      if (paren < 0) return -1;
      const int close = Find(text, paren + 1, n, '#');
      return close < 0 ? -1 : close + 1;
    }
    case 'f': {
      const int paren = Find(text, index + 2, n, ')');
      if (paren < 0) return -1;
      const int bracket = Find(text, paren + 1, n, ']');
      if (bracket < 0) return -1;
      const int close = Find(text, bracket + 1, n, '#');
      return close < 0 ? -1 : close + 1;
    }
    case 'p': {
      int pos = index + 2;
      // One round per group: ':' leads to another group and '#' ends the tag, so #p(a)b]c:(d)e]f#
      // takes two rounds.
      for (;;) {
        const int paren = Find(text, pos, n, ')');
        if (paren < 0) return -1;
        const int bracket = Find(text, paren + 1, n, ']');
        if (bracket < 0) return -1;
        int end = bracket + 1;
        while (end < n && text[end] != ':' && text[end] != '#') ++end;
        if (end >= n) return -1;
        if (text[end] == '#') return end + 1;
        pos = end + 1;
      }
    }
    case 's': {
      const int close = Find(text, index + 2, n, '#');
      if (close < 0) return -1;
      // the number as the message window reads it: a field of at most 127 bytes
      char field[128] = {};
      // The field is zero-filled and at most 127 bytes are copied, so strtol finds a terminator.
      // For #s30# it reads 30; text that is no number gives 0 and leaves the font alone.
      std::memcpy(field, text + index + 2, static_cast<std::size_t>(std::min(close - index - 2, 127)));
      const long height = std::strtol(field, nullptr, 10);
      // a height the font layer cannot make leaves the font as it is
      if (height >= 1 && height <= kMaxFontHeight) SetFont(static_cast<int>(height), 0);
      return close + 1;
    }
    default: return index + 2;
  }
}

int CBacklogScreen::DrawRuby(CDib* dst, const char* text, int index) {
  const int n = RowLength(text);
  const int close = Find(text, index + 1, n, '>');
  if (close < 0) return -1;
  const int length = close - index - 1;
  SetFont(12, 0);
  // Centres the reading over the base, counting 12 per two bytes: a base from 108 to 156 with a
  // 6-byte reading starts at 108 + 24 - 18 - 6 = 108.
  int x = ((rubyEndX - rubyStartX) >> 1) + rubyStartX - 6 * (length / 2) - 6;
  const int y = rubyY + 2;
  for (int i = index + 1; i < close;) {
    const int bytes = CScenario::IsLeadByte(text + i) ? 2 : 1;
    if (i + bytes > close) break;  // a lead byte cut off by the '>'
    int advance = 0;
    for (int pass = 0; pass < 2; ++pass)
      advance = g_GlyphRenderer ? g_GlyphRenderer->DrawGlyphGray4(dst, x, y, text + i, kWhite) : 0;
    x += advance;
    i += bytes;
  }
  SetFont(24, 0);
  rubyOpen = 0;
  return close + 1;
}

void CBacklogScreen::Open() {
  g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  CDib* page = CopySlot(hwnd, kPage, cdib[0]);
  // This slot holds the backdrop only until it is blended into the page; the highlight picture
  // then takes it over, so the blend must come before that load. kBase is copied in between,
  // before any text is drawn on the page.
  CDib* base = LoadSlot(hwnd, kHighlight, "system\\backlog_base.bmp");
  BlendDib(page, 0, 0, base, 0, 0, base->GetWidth(), base->GetHeight());
  CopySlot(hwnd, kBase, page);
  LoadSlot(hwnd, kParts, "system\\backlog_p.bmp");
  LoadSlot(hwnd, kHighlight, "system\\backlog_w.bmp");
  // clamp: the count comes from a saved game as well
  const std::int32_t count = std::clamp(g_GameMain->historyCount, 0, kHistoryMax);
  entryCount = wheelCount = count - 1;
  SetFont(24, 0);
  // With 10 rows, entryCount is 9 and maxTop 5, so the first page shows entries 5 to 8. Below 5
  // rows maxTop is negative, hence the lower limit of 0 for topEntry.
  maxTop = count - 5;
  topEntry = std::max(maxTop, 0);
  DrawPage(page, topEntry);
  startTime = timeGetTime();
  state = 1;
}

void CBacklogScreen::FadeIn() {
  const int level = PhaseValue(ElapsedSince(startTime), 255, 1000);
  // A skip falls through to the finished picture, and ctrl is cleared so that the same press is
  // not still set in the next state.
  if (MenuSkip()) {
    g_MouseState->ctrl = 0;
  } else if (level < 255) {
    DrawTransition(TRANS_FADE_INTERLACED, Screen(), SlotDib(kPage), g_ScreenSnapshot, 0, 0, 0, 0, 800, 600, level, 0);
    return;
  }
  CopyWhole(Screen(), SlotDib(kPage));
  state = 2;
}

void CBacklogScreen::HandleInput() {
  // Saved before the keys run, because HandleKeys may reset prevHover to force a repaint after
  // scrolling.
  prevHover = hover;
  HandleKeys();
  const CMouseState& m = *g_MouseState;
  // The mouse position alone decides hover from here, so a box chosen by key holds only because
  // HandleKeys moved the cursor into it.
  hover = kNone;
  for (int i = 0; i < 9 && hover == kNone; ++i)
    if (InsideRect(rects[i], m.x, m.y)) hover = static_cast<std::uint8_t>(i + 1);
  if (hover != prevHover) {
    RedrawHover();
    // a click on a box just entered waits for the next frame
    if (hover >= kBox1 && hover <= kBox4) return;
  }
  if (g_MouseState->lButton && hover != kNone) Click();
  // Click may already have started the fade-out; the state test keeps the right button from
  // starting it again.
  if (state == 2 && g_MouseState->rButton) {
    StopReplayVoice();
    CopySlot(hwnd, kPage, Screen());
    state = 3;
    g_MouseState->rButton = 0;
    startTime = timeGetTime();
  }
}

void CBacklogScreen::HandleKeys() {
  // Keys need more than one page: five rows give maxTop 0, and fewer give an entryCount below 4.
  // With the mouse on a button they do nothing, which also keeps rects[hover - 1] within the four
  // boxes.
  if (!g_KeyState || maxTop == 0 || entryCount < 4 || hover > kBox4) return;
  CKeyState& k = *g_KeyState;
  auto placeCursor = [&] {
    const RECT& r = rects[hover - 1];
    SetWndCursorPos(hwnd, r.left + 677, r.top + 118);
  };
  // Held on the edge box, a key scrolls one entry each frame; elsewhere it
  // moves the highlight one box per press.
  if (k.up) {
    if (hover == kBox1) {
      const int top = std::max(topEntry - 1, 0);
      if (top != topEntry) {
        topEntry = top;
        DrawBase(Screen(), topEntry);
        DrawPage(Screen(), topEntry);
      }
      hover = kBox1;
      // Scrolling painted the page without the highlight; a prevHover of none makes HandleInput
      // see a change and draw it again.
      prevHover = kNone;
    } else {
      hover = hover == kNone ? kBox4 : static_cast<std::uint8_t>(hover - 1);
      placeCursor();
      k.up = 0;
    }
  }
  if (k.down) {
    if (hover == kBox4) {
      topEntry = std::min(topEntry + 1, maxTop);
      DrawBase(Screen(), topEntry);
      DrawPage(Screen(), topEntry);
      hover = kBox1;
      prevHover = kNone;
    } else {
      hover = hover == kNone ? kBox1 : static_cast<std::uint8_t>(hover + 1);
      placeCursor();
      k.down = 0;
    }
  }
}

bool CBacklogScreen::HasVoice(int e) const {
  return g_GameMain && e >= 0 && e < kHistoryRows && g_GameMain->historyVoice[e][0] != 0;
}

void CBacklogScreen::RedrawHover() {
  CDib* screen = Screen();
  const bool boxNow = hover >= kBox1 && hover <= kBox4;
  const bool boxBefore = prevHover >= kBox1 && prevHover <= kBox4;
  if (boxNow) {
    // The order matters: the highlight goes over the background and under the text. Its 718 by 146
    // is the size of a box.
    DrawBase(screen, topEntry);
    if (HasVoice(topEntry + hover - 1)) {
      const RECT& r = rects[hover - 1];
      BlendDib(screen, r.left, r.top, SlotDib(kHighlight), 0, 0, 718, 146);
    }
    DrawPage(screen, topEntry);
    return;
  }
  if (hover == kNone || boxBefore) {
    DrawBase(screen, topEntry);
    DrawPage(screen, topEntry);
  } else if (prevHover >= kLineUp) {
    CopyDib(screen, 738, 0, SlotDib(kBase), 738, 0, 70, 600);
  }
  if (hover >= kLineUp && (hover == kBack || entryCount >= 4)) {
    const RECT& src = rects[13 + hover - kLineUp];
    const RECT& at = rects[18 + hover - kLineUp];
    BlendDib(screen, at.left, at.top, SlotDib(kParts), src.left, src.top, src.right, src.bottom);
  }
}

void CBacklogScreen::Click() {
  g_MouseState->lButton = 0;
  // Also guards the limits below: with 3 rows maxTop is -2, and std::min would pull topEntry below
  // 0.
  const bool scrolls = entryCount >= 4;
  switch (hover) {
    case kBack:
      PlayScreenClick("sys_a002.ogg");
      CopySlot(hwnd, kPage, Screen());
      state = 3;
      startTime = timeGetTime();
      return;
    case kLineUp:
      if (!scrolls) return;
      if (topEntry > 0) PlayScreenClick("sys_a002.ogg");
      topEntry = std::max(topEntry - 1, 0);
      break;
    case kLineDown:
      if (!scrolls) return;
      if (topEntry < maxTop) PlayScreenClick("sys_a002.ogg");
      topEntry = std::min(topEntry + 1, maxTop);
      break;
    case kPageUp:
      if (!scrolls) return;
      if (topEntry > 0) {
        topEntry = std::max(topEntry - 4, 0);
        PlayScreenClick("sys_a002.ogg");
      }
      break;
    case kPageDown:
      if (!scrolls) return;
      if (topEntry < maxTop) PlayScreenClick("sys_a002.ogg");
      topEntry = std::min(topEntry + 4, maxTop);
      break;
    default: {
      const int e = topEntry + hover - 1;
      if (HasVoice(e)) ReplayVoice(e);
      return;
    }
  }
  // the next frame's hover pass shows the button's picture again
  DrawBase(Screen(), topEntry);
  DrawPage(Screen(), topEntry);
  hover = kNone;
}

void CBacklogScreen::ReplayVoice(int e) {
  if (g_SystemData.voiceOff != 0 || !g_Scenario) return;
  const char* voice = g_GameMain->historyVoice[e];
  const int volume = VoiceReplayVolume(g_Scenario->speakerStage, voice);
  // Tested before the old voice is stopped, so a click on a muted speaker leaves a playing voice
  // alone.
  if (volume < 0) return;
  StopReplayVoice();
  g_VoiceChannel[0] = new CVoiceChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_VOICE));
  g_VoiceChannel[0]->Open(voice);
  g_VoiceChannel[0]->SetMasterVolume(volume);
  g_VoiceChannel[0]->Play(false);
}

void CBacklogScreen::FadeOut() {
  const int level = PhaseValue(ElapsedSince(startTime), 255, 500);
  if (MenuSkip()) {
    g_MouseState->ctrl = 0;
  } else if (level < 255) {
    if (g_ScreenSnapshot)
      DrawTransition(TRANS_CROSSFADE, Screen(), g_ScreenSnapshot, SlotDib(kPage), 0, 0, 0, 0, 800, 600, level, 0);
    return;
  }
  CopyWhole(Screen(), g_ScreenSnapshot);
  state = 4;
}

void CBacklogScreen::Close() {
  state = 0;
  // the message window's own font again
  if (g_Scenario && g_Scenario->windowStyle == 1)
    SetFont(22, 1);
  else if (g_Scenario && g_Scenario->windowStyle == 2)
    SetFont(22, 0);
  else
    SetFont(g_Scenario ? g_Scenario->fontHeight : 24, 0);
  for (int i = kPage; i <= kLastSlot; ++i) FreeSlot(i);
  g_GameMain->mode = g_GameMain->returnMode;
}

// One half of a pulse on the item under hover: the second button picture is blended over the first
// with a rising level, then state 6 runs the same code with a falling one. At t = 100 the level is
// 100 on the way in and 155 on the way out.
void CBacklogScreen::PulseBack(bool in) {
  const int t = std::min(PhaseValue(ElapsedSince(startTime), 255, 200), 255);
  const bool done = t >= 255 || MenuSkip();
  if (hover >= 1 && hover <= 9) {
    const RECT& r = rects[hover - 1];
    const int x = r.left - 7, y = r.top - 5;
    // The background is put back first, as blending over the previous frame's result would add up.
    CopyDib(Screen(), x, y, SlotDib(kBase), x, y, 65, 30);
    BlendDib(Screen(), x, y, SlotDib(kParts), 18, 250, 65, 30);
    const int level = done ? (in ? 255 : 0) : (in ? t : 255 - t);
    if (g_Blender) g_Blender->AddAlpha(Screen(), x, y, SlotDib(kParts), 18, 280, 65, 30, level);
  }
  if (!done) return;
  startTime = timeGetTime();
  if (in) {
    state = 6;
    return;
  }
  StopReplayVoice();
  CopySlot(hwnd, kPage, Screen());
  g_MouseState->rButton = 0;
  state = 3;
}

// Cuts each source row into lines of 52 two-byte steps and returns the number of lines, at most
// 512. An entry of 120 two-byte characters without marks or pulled characters takes 3 lines: 52,
// 52 and 16. lineText is cleared first, which leaves a zero byte after each line.
int CBacklogScreen::WrapHistory() {
  constexpr int kMaxLines = 512;
  constexpr int kLineChars = 52;
  std::memset(lineText, 0, sizeof lineText);
  std::memset(lineColor, 0, sizeof lineColor);
  const int entries = g_GameMain ? std::clamp(g_GameMain->historyCount - 1, 0, 256) : 0;
  int lines = 0;
  for (int e = 0; e < entries && lines < kMaxLines; ++e) {
    const char* src = sourceText[e];
    const int n = RowLength(src);
    if (n == 0) continue;
    const bool named = n >= 2 && IsNameMark(src);
    const bool choice = n >= 2 && IsChoiceMark(src);
    int bytes = 0, chars = 0;
    bool first = true;
    auto colourOf = [&] { return named ? kNameLineColour : (choice && first) ? kChoiceColour : kWhite; };
    lineColor[lines] = colourOf();
    for (int i = 0; i < n && lines < kMaxLines; i += 2) {
      if (i + 1 < n && (CScenario::IsPageEndMark(src + i) || CScenario::IsNewlineMark(src + i))) continue;
      if (chars >= kLineChars) {
        // a character that may not begin a line is pulled onto the full one
        if (chars == kLineChars && i + 1 < n && CScenario::IsNoLineStartChar(src + i)) {
          // A pulled character makes chars 53, so a second one in a row fails the equality test
          // and starts a new line.
          std::memcpy(lineText[lines] + bytes, src + i, 2);
          bytes += 2;
          ++chars;
          continue;
        }
        ++lines;
        first = false;
        bytes = chars = 0;
        if (lines >= kMaxLines) break;
        lineColor[lines] = colourOf();
      }
      std::memcpy(lineText[lines] + bytes, src + i, static_cast<std::size_t>(std::min(2, n - i)));
      bytes += 2;
      ++chars;
    }
    // An entry made only of marks leaves bytes at 0 and takes no line, so the next entry reuses
    // the row and sets its colour anew.
    if (lines < kMaxLines && bytes > 0) ++lines;
  }
  return lines;
}

// Works in two steps: up to 24 lines are copied into drawLine, then drawn until the first empty
// one. A firstLine below 0 leaves the buffer cleared, so nothing is drawn.
bool CBacklogScreen::DrawLines(CDib* surface, int firstLine) {
  std::memset(drawLine, 0, sizeof drawLine);
  std::memset(drawColor, 0, sizeof drawColor);
  for (int i = 0; i < 24; ++i) {
    const int line = firstLine + i;
    if (line < 0 || line >= 512 || line >= wheelCount) break;
    std::memcpy(drawLine[i], lineText[line], sizeof drawLine[i]);
    drawColor[i] = lineColor[line];
  }
  for (int i = 0; i < 24 && drawLine[i][0]; ++i)
    DrawPairs(surface, i == 0 ? 4 : 2, 8 + 24 * i, drawLine[i], RowLength(drawLine[i]), drawColor[i]);
  return true;
}
