// The message renderers: the horizontal window, vertical writing and the
// letterbox captions draw one line of story text and wait for the reader; the
// hidden line only counts and marks it. Also the right click of the text modes.
//
// Every position in a line is kept below its cut length (at most 255 bytes),
// so the one-byte read position never wraps and a line always comes to its end.
#include <cstring>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/window.h"
#include "shell/system_data.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"

namespace {

enum class Style { kHorizontal, kVertical, kLetterbox };
// How much of the line one step draws.
enum class Way { kSkip, kWhole, kChar };

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr RECT kWholeScreen{0, 0, 800, 600};

bool IsSpeakerLine(const char* line) {
  return static_cast<unsigned char>(line[0]) == 0x81 && static_cast<unsigned char>(line[1]) == 0x94;
}

bool IsGaijiMark(const char* p) {
  return static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0xE8;
}

CDib* Screen() { return cdib[CDIB_SCREEN]; }

void ClearLatches() {
  if (!g_MouseState) return;
  g_MouseState->lButton = 0;
  g_MouseState->rButton = 0;
  g_MouseState->ctrl = 0;
}

bool LButton() { return g_MouseState && g_MouseState->lButton; }
bool SkipKey() { return g_MouseState && g_MouseState->ctrl; }

void SetDirtyWhole() {
  if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
}

void InvalidateWhole(HWND window) {
  RECT r = kWholeScreen;
  InvalidateRect(window, &r, FALSE);
}

std::uint8_t CurrentMode() { return g_GameMain ? g_GameMain->mode : 0; }

// One character's bytes: two for a lead byte, one otherwise.
int CharBytes(const char* p) { return CScenario::IsLeadByte(p) ? 2 : 1; }

}  // namespace

namespace {

// Bytes a row (a column) holds, by style.
constexpr int kCapacity[] = {46, 46, 70};

// The speaker line: the name kept for the next line, the line itself not shown.
void TakeSpeakerName(CScenario& s, const char* line) {
  const int length = message::LineLength(line);
  delete[] s.speakerName;
  s.speakerName = new char[length]();
  std::memcpy(s.speakerName, line + 2, static_cast<std::size_t>(length - 2));
}

// ASCII letters compared without case; the second byte of a double-byte
// character is compared as it stands.
bool SameName(const char* a, const char* b) {
  for (;;) {
    const unsigned ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 0x80 || cb >= 0x80) {
      if (ca != cb) return false;
      if (!a[1] || !b[1]) return a[1] == b[1];
      if (a[1] != b[1]) return false;
      a += 2;
      b += 2;
      continue;
    }
    const auto fold = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (fold(ca) != fold(cb)) return false;
    if (ca == 0) return true;
    ++a;
    ++b;
  }
}

std::uint8_t LookUpNamePlate(const char* name) {
  if (!name) return 0;
  for (int k = 0; k < kSpeakerNameCount; ++k)
    if (SameName(name, g_SpeakerNameTable[k])) return static_cast<std::uint8_t>(k + 1);
  return 0;
}

// The reader hides the window: the screen is kept in the snapshot.
void HideWindow(CScenario& s, bool paintOverHideButton) {
  CDib* screen = Screen();
  if (s.windowStyle == 1) {
    message::TakeSnapshot(cdib[0]);
    message::CopyWhole(screen, cdib[66]);
    InvalidateWhole(s.hwnd);
  } else {
    if (paintOverHideButton && screen) {
      // the hide button's highlight is taken off before the screen is kept
      const RECT& cell = g_QuickMenuCellRect[6];
      const int x = g_QuickMenuDrawRect[6].left, y = g_QuickMenuDrawRect[6].top;
      const int w = cell.right, h = cell.bottom;
      CopyDib(screen, x, y, cdib[0], x, y, w, h);
      BlendDibLevel(screen, x, y, g_WindowDib, x, y - 480, w, h, message::WindowAlpha());
      BlendDib(screen, x, y, g_WindowWDib, x, y - 480, w, h);
    }
    message::TakeSnapshot(screen);
    message::CopyWhole(screen, cdib[0]);
  }
  SetDirtyWhole();
  s.windowHidden = 1;
  s.windowShown = 0;
  if (g_KeyState) g_KeyState->space = 0;
}

// The message voice and the script's first effect channel stop, the screen is
// kept, and the menu screen of mode runs until it sets the mode left back.
void OpenMenuScreen(std::uint8_t mode) {
  message::StopMessageVoice();
  message::DeleteSeSlot(1);
  message::TakeSnapshot(Screen());
  if (!g_GameMain) return;
  g_GameMain->returnMode = g_GameMain->mode;
  g_GameMain->mode = mode;
}

}  // namespace

// ---- The right click ---------------------------------------------------------

bool CScenario::EndSkipAuto() {
  if (!g_MouseState) return true;
  CDib* screen = Screen();
  // repaints the indicator's area around its button from the scene
  auto erase = [&](int button) {
    if (windowStyle == 1) {
      const int x = g_QuickMenuDrawRectV[button].left - 15, y = g_QuickMenuDrawRectV[button].top - 15;
      CopyDib(screen, x, y, cdib[0], x, y, 800 - x, g_QuickMenuCellRectV[button].bottom + 15);
    } else {
      const int x = g_QuickMenuDrawRect[button].left - 15, y = g_QuickMenuDrawRect[button].top - 15;
      CopyDib(screen, x, y, cdib[0], x, y, 800 - x, 45);
      BlendDib(screen, x, y, g_WindowWDib, x, y - 480, 98, 60);
    }
  };
  auto clicked = [] { return g_MouseState->lButton || g_MouseState->rButton; };
  auto end = [&](std::uint8_t& modeSwitch, int button) {
    g_MouseState->lButton = 0;
    g_MouseState->rButton = 0;
    modeSwitch = 0;
    quickMenuPhase = 0;
    quickMenuItem = 0;
    popupState = 0;
    erase(button);
  };
  if (skipMode && clicked()) end(skipMode, 0);
  if (autoMode && clicked()) end(autoMode, 1);
  return true;
}

bool CScenario::HandleRightClick() {
  EndSkipAuto();
  if (!g_MouseState || !g_MouseState->rButton || quickMenuPhase != 0 || windowHidden || subState < 2) return true;
  if (replayMode) {
    // "中断しますか？"
    static const char kAbort[] = "\x92\x86\x92\x66\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
    if (MessageBoxA(hwnd, kAbort, "Velmora", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
      message::StopMessageVoice();
      message::DeleteSeSlot(1);
      SetDirtyWhole();
      SetGameMode(MODE_SCENE_REPLAY);
      delete[] speakerName;
      speakerName = nullptr;
      message::DeleteSeSlot(0);
      if (g_GameMain) std::memset(g_GameMain->loopSeName, 0, sizeof g_GameMain->loopSeName);
      subState = 0;
    }
  } else if (!g_MouseState->ctrl) {
    switch (g_SystemData.rightClickAction) {
      case 1: HideWindow(*this, false); break;
      case 2:
        if (windowStyle == 0) OpenMenuScreen(MODE_NOTEBOOK);
        break;
      default: OpenMenuScreen(MODE_SYSTEM_MENU); break;
    }
  }
  g_MouseState->rButton = 0;
  return true;
}

// ---- Drawing -------------------------------------------------------------------

namespace {

struct LineDrawer {
  CScenario& s;
  const char* line;
  int length;
  Style style;
  int capacity;
  Way way;
  CDib* target;
  int drawnBytes = 0;  // bytes of the characters drawn in this step

  void Glyph(const char* ch) {
    if (!g_GlyphRenderer) return;
    switch (style) {
      case Style::kHorizontal: {
        int advance = 0;
        for (int pass = 0; pass < 2; ++pass) advance = g_GlyphRenderer->DrawGlyph(target, s.penX, s.penY, ch, kWhite);
        s.penX = static_cast<std::int16_t>(s.penX + advance);
        break;
      }
      case Style::kVertical: {
        int advance = 0;
        for (int pass = 0; pass < 2; ++pass) advance = g_GlyphRenderer->DrawGlyphV(target, s.penX, s.penY, ch, kWhite);
        s.penY = static_cast<std::int16_t>(s.penY + advance);
        break;
      }
      case Style::kLetterbox:
        s.penX = static_cast<std::int16_t>(s.penX + g_GlyphRenderer->DrawGlyph(target, s.penX, s.penY, ch, kWhite));
        break;
    }
  }

  // The same glyph at the pen without moving it (a character kept on a full row).
  void GlyphInPlace(const char* ch) {
    const std::int16_t x = s.penX, y = s.penY;
    Glyph(ch);
    s.penX = x;
    s.penY = y;
  }

  void NextRow() {
    switch (style) {
      case Style::kHorizontal:
        s.penY = static_cast<std::int16_t>(s.penY + 35);
        s.penX = 52;
        break;
      case Style::kVertical:
        s.penX = static_cast<std::int16_t>(s.penX - 42);
        s.penY = 12;
        break;
      case Style::kLetterbox:
        s.penY = static_cast<std::int16_t>(s.penY + 35);
        s.penX = 72;
        break;
    }
    s.textColumn = 0;
    if (style == Style::kHorizontal && way != Way::kSkip) ++s.textPage;
  }

  // The inline picture n after the character; its mark and digits are 4 bytes.
  void Gaiji(int& i) {
    const int n = (10 * (static_cast<unsigned char>(line[i + 2]) - '0') + (static_cast<unsigned char>(line[i + 3]) - '0')) & 0xFF;
    CDib* sheet = g_GaijiDib;
    switch (style) {
      case Style::kHorizontal:
        BlendDib(target, s.penX + 2, s.penY, sheet, 24 * n, 0, 24, 24);
        s.penX = static_cast<std::int16_t>(s.penX + 26);
        break;
      case Style::kVertical:
        BlendDib(target, s.penX - 2, s.penY, sheet, 24 * n, 0, 24, 24);
        s.penY = static_cast<std::int16_t>(s.penY + 24);
        break;
      case Style::kLetterbox:
        CopyDib(target, s.penX + 2, s.penY, sheet, 24 * n, 0, 24, 24);
        s.penX = static_cast<std::int16_t>(s.penX + 26);
        break;
    }
    i += 4;
    s.textColumn = static_cast<std::uint8_t>(s.textColumn + 4);
  }

  // The checks after a character; checksMarks is false for a one-byte
  // character in the character-by-character way and in vertical writing.
  void AfterCharacter(int& i, bool checksMarks) {
    if (checksMarks) {
      if (i + 3 < length && IsGaijiMark(line + i)) Gaiji(i);
      if (style != Style::kVertical && i + 1 < length && CScenario::IsNewlineMark(line + i)) {
        i += 2;
        s.textColumn = 0;
        if (style == Style::kHorizontal) {
          s.penY = static_cast<std::int16_t>(s.penY + 35);
          s.penX = 52;
          if (way != Way::kSkip) ++s.textPage;
        } else {
          const int c = drawnBytes + 2 - 1;
          s.penY = static_cast<std::int16_t>(s.penY + 24);
          s.penX = static_cast<std::int16_t>(400 - ((length - c) >> 1) * 11);
        }
        return;
      }
    }
    if (s.textColumn < capacity) return;
    if (checksMarks && i + 1 < length && CScenario::IsNoLineStartChar(line + i)) {
      GlyphInPlace(line + i);
      i += 2;
    }
    // a line that ends with a full column begins no new one
    if (style == Style::kVertical && i >= length) {
      s.textColumn = 0;
      return;
    }
    NextRow();
  }

  // Draws from the read position; true when the step must end at once (a voice
  // tag, a page end or a vertical new column) with the line not finished.
  bool Run(bool* finished) {
    int i = s.textLine;
    bool drewCharacter = false;
    *finished = false;
    while (i < length) {
      if (way == Way::kChar && drewCharacter) break;
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == '#') {
        i = s.ExecTextTag(line + i, static_cast<std::uint8_t>(i));
        s.textLine = static_cast<std::uint8_t>(i);
        if (s.inlineVoicePending) {
          s.inlineVoicePending = 0;
          return true;
        }
        if (style == Style::kVertical) way = Way::kChar;
        continue;
      }
      if (c == '<') {
        if (!s.rubyOpen) {
          if (style == Style::kVertical) {
            s.rubyStartX = s.penY;
            s.rubyStartY = static_cast<std::int16_t>(s.penX + 24);
          } else {
            s.rubyStartX = s.penX;
            s.rubyStartY = static_cast<std::int16_t>(s.penY - (style == Style::kLetterbox ? 10 : 12));
          }
          s.rubyOpen = 1;
          ++i;
        } else {
          s.rubyEndX = style == Style::kVertical ? s.penY : s.penX;
          i = s.DrawRuby(target, line + i, static_cast<std::uint8_t>(i));
          s.rubyOpen = 0;
        }
        s.textLine = static_cast<std::uint8_t>(i);
        continue;
      }
      if (style == Style::kVertical && i + 1 < length && CScenario::IsPageEndMark(line + i)) {
        s.lineDoneTime = timeGetTime();
        s.iconFrame = 0;
        s.textLine = static_cast<std::uint8_t>(i + 2);
        s.subState = 3;
        delete g_ClickWaitDib;
        g_ClickWaitDib = new CDib;
        g_ClickWaitDib->LoadFile(s.hwnd, "system\\click_wait02.bmp");
        s.SetGameMode(MODE_PAGE_WAIT);
        if (g_MouseState) {
          g_MouseState->lButton = 0;
          if (way == Way::kSkip) g_MouseState->ctrl = 0;
        }
        return true;
      }
      if (style == Style::kVertical && i + 1 < length && CScenario::IsNewlineMark(line + i)) {
        s.penX = static_cast<std::int16_t>(s.penX - 42);
        s.penY = 12;
        s.textColumn = 0;
        s.textLine = static_cast<std::uint8_t>(i + 2);
        if (s.textLine >= length) break;
        return true;
      }
      const int n = CharBytes(line + i);
      Glyph(line + i);
      i += n;
      if (i > length) i = length;  // a lead byte cut off at the line's end
      s.textColumn = static_cast<std::uint8_t>(s.textColumn + n);
      drawnBytes += n;
      drewCharacter = true;
      const bool everyCharacter =
          style == Style::kLetterbox || (style == Style::kHorizontal && way != Way::kChar);
      AfterCharacter(i, everyCharacter || n == 2);
      if (i > length) i = length;
      s.textLine = static_cast<std::uint8_t>(i);
    }
    s.textLine = static_cast<std::uint8_t>(i < length ? i : length);
    *finished = s.textLine >= length;
    return false;
  }
};

}  // namespace

namespace {

// State 2 of a renderer: draws what the chosen way allows and moves on.
void DrawStep(CScenario& s, const char* line, Style style) {
  const std::uint8_t speed = g_SystemData.textSpeed;
  Way way;
  if (style == Style::kLetterbox)
    way = Way::kWhole;
  else if (message::SkippingLine(SkipKey() || s.skipMode, s.messageId))
    way = Way::kSkip;
  else if ((LButton() && s.quickMenuPhase == 0) || speed == 100)
    way = Way::kWhole;
  else
    way = Way::kChar;
  CDib* target = style == Style::kLetterbox ? Screen() : g_TextLayerDib;
  LineDrawer d{s, line, message::LineLength(line), style, kCapacity[static_cast<int>(style)], way, target};
  bool finished = false;
  if (d.Run(&finished)) return;
  if (finished) {
    // the click that completed the line does not also pass it
    if (g_MouseState) g_MouseState->lButton = 0;
    s.subState = 3;
    const std::uint32_t now = timeGetTime();
    s.lineDoneTime = now;
    s.iconFrame = 0;
    if (style == Style::kHorizontal) {
      for (std::uint16_t& v : g_ClickWaitLevel) v = 0;
      g_ClickWaitFading = 0;
    }
    if (d.way != Way::kSkip) s.autoWaitStart = now;
    if (style == Style::kVertical) {
      s.penX = static_cast<std::int16_t>(s.penX - 42);
      SetDirtyWhole();
    }
    return;
  }
  // one character drawn and more to come: the text speed sets the pause
  const auto signedSpeed = static_cast<std::int8_t>(speed);
  if (signedSpeed < 0 || signedSpeed >= 100) return;
  s.charDelayStart = timeGetTime();
  s.subState = 4;
}

void DelayStep(CScenario& s) {
  const std::uint32_t waited = timeGetTime() - s.charDelayStart;
  if (waited > static_cast<std::uint32_t>(100 - g_SystemData.textSpeed) || LButton() || SkipKey()) s.subState = 2;
}

// The line is passed: back to the script for the next command.
void Advance(CScenario& s, Style style, bool stopSounds) {
  if (g_MouseState) g_MouseState->lButton = 0;
  if (stopSounds) {
    if (g_SystemData.stopVoiceOnClick || style == Style::kLetterbox) message::StopMessageVoice();
    message::DeleteSeSlot(1);
  }
  message::MarkLineRead(s.messageId);
  if (style == Style::kVertical) s.particlesOn = 0;
  s.subState = 0;
  s.SetGameMode(MODE_SCRIPT);
  delete[] s.speakerName;
  s.speakerName = nullptr;
}

// State 3: the line is drawn and waits for the reader.
void WaitStep(CScenario& s, Style style) {
  CDib* screen = Screen();
  if (s.windowHidden) {
    const bool space = g_KeyState && g_KeyState->space;
    if (!(g_MouseState && (g_MouseState->rButton || g_MouseState->lButton)) && !space) return;
    if (g_MouseState) {
      g_MouseState->rButton = 0;
      g_MouseState->lButton = 0;
    }
    if (g_KeyState) g_KeyState->space = 0;
    message::CopyWhole(screen, g_ScreenSnapshot);
    if (style == Style::kVertical) {
      message::CopyWhole(cdib[0], g_ScreenSnapshot);
      InvalidateWhole(s.hwnd);
    }
    delete g_ScreenSnapshot;
    g_ScreenSnapshot = nullptr;
    SetDirtyWhole();
    s.windowHidden = 0;
    s.windowShown = 1;
    return;
  }
  if (g_KeyState && g_KeyState->space) {
    HideWindow(s, style == Style::kHorizontal);
    s.quickMenuHover = 0;
    return;
  }
  if (style == Style::kHorizontal && g_KeyState && g_KeyState->pageUp) {
    g_KeyState->pageUp = 0;
    OpenMenuScreen(MODE_BACKLOG);
    return;
  }
  if (style == Style::kLetterbox && g_KeyState && g_KeyState->left) {
    // the key is taken here too, or the history would open again on return
    g_KeyState->left = 0;
    OpenMenuScreen(MODE_BACKLOG);
    if (g_MouseState) g_MouseState->mButton = 0;
    return;
  }
  const bool read = g_SystemData.skipAll || message::LineRead(s.messageId);
  const bool click = LButton() && s.quickMenuPhase == 0 && s.quickMenuHover == 0;
  if (click || (SkipKey() && read) || (s.skipMode && read)) {
    Advance(s, style, true);
    return;
  }
  if (!s.autoMode) return;
  if (CVoiceChannel* voice = g_VoiceChannel[0]) {
    if (!voice->IsStopped()) return;
    message::StopMessageVoice();
    Advance(s, style, false);
    return;
  }
  const std::uint32_t wait = static_cast<std::uint32_t>(3000 - 30 * g_SystemData.autoSpeed);
  if (timeGetTime() - s.autoWaitStart > wait) Advance(s, style, false);
}

// State 0 of the horizontal and vertical renderers: skip mode ends at an
// unread line unless everything is skipped.
void EndSkipAtUnreadLine(CScenario& s) {
  if (!s.skipMode || g_SystemData.skipAll || message::LineRead(s.messageId)) return;
  s.skipMode = 0;
  s.quickMenuPhase = 0;
  s.quickMenuItem = 0;
  s.popupState = 0;
  s.quickMenuHover = 0;
  ClearLatches();
}

// The speaker line handled: its name kept, back to the script at once.
void SpeakerLine(CScenario& s, const char* line) {
  TakeSpeakerName(s, line);
  if (g_MouseState) g_MouseState->lButton = 0;
  s.subState = 0;
  s.SetGameMode(MODE_SCRIPT);
}

void CountHistoryEntry() {
  // clamp: the count never runs past the entries the history keeps
  if (g_GameMain && g_GameMain->historyCount < kHistoryMax) ++g_GameMain->historyCount;
}

// The frame's prelude of the horizontal and vertical renderers; false when the
// frame ends there.
bool Prelude(CScenario& s, bool horizontal) {
  s.HandleRightClick();
  // a right click that opened a screen or left the replay ends the frame here
  if (CurrentMode() != MODE_MESSAGE) return false;
  s.quickMenuLast = s.quickMenuHover;
  s.quickMenuHover = s.HitTestQuickMenu();
  if (horizontal && s.quickMenuHover != s.quickMenuLast) {
    s.DrawQuickMenuHover(s.quickMenuHover, s.quickMenuLast);
    return false;
  }
  if (s.quickMenuItem >= 3 && s.popupState != 0) {
    ClearLatches();
    return false;
  }
  return true;
}

// State 0 of the horizontal and vertical renderers: true when the line was a
// speaker line, taken and done with.
bool TakeSpeakerLine(CScenario& s, const char* line) {
  EndSkipAtUnreadLine(s);
  if (!IsSpeakerLine(line)) return false;
  SpeakerLine(s, line);
  return true;
}

// States 2 to 4 of every renderer: draw, wait for the reader, the pause
// between characters.
void LineStates(CScenario& s, const char* line, Style style) {
  switch (s.subState) {
    case 2: DrawStep(s, line, style); break;
    case 3: WaitStep(s, style); break;
    case 4: DelayStep(s); break;
    default: break;
  }
}

// No line to show (no message command has run): the step does nothing.
bool NoLine(const char* line) { return line == nullptr; }

}  // namespace

bool CScenario::StepText(char* line) {
  if (NoLine(line) || !Prelude(*this, true)) return true;
  switch (subState) {
    case 0:
      if (TakeSpeakerLine(*this, line)) return true;
      if (g_WindowWDib && g_TextLayerDib)
        g_WindowWDib->CopyTo(g_TextLayerDib, 0, 0, 0, 0, g_WindowWDib->GetWidth(), g_WindowWDib->GetHeight());
      namePlate = LookUpNamePlate(speakerName);
      windowShown = 1;
      subState = 1;
      break;
    case 1:
      textLine = textColumn = textPage = 0;
      penX = 52;
      penY = 16;
      CountHistoryEntry();
      subState = 2;
      break;
    default: LineStates(*this, line, Style::kHorizontal); break;
  }
  return true;
}

bool CScenario::StepTextVert(char* line) {
  if (NoLine(line) || !Prelude(*this, false)) return true;
  switch (subState) {
    case 0:
      if (TakeSpeakerLine(*this, line)) return true;
      subState = 1;
      break;
    case 1:
      delete[] speakerName;
      speakerName = nullptr;
      penY = 12;
      textLine = textColumn = 0;
      quickMenuHover = quickMenuLast = 0;
      CountHistoryEntry();
      ++textPage;
      windowShown = 1;
      subState = 2;
      break;
    default: LineStates(*this, line, Style::kVertical); break;
  }
  return true;
}

bool CScenario::StepTextLetterbox(char* line) {
  if (NoLine(line)) return true;
  switch (subState) {
    case 0:
      delete[] speakerName;
      speakerName = nullptr;
      windowShown = 1;
      subState = 1;
      break;
    case 1: {
      if (CDib* screen = Screen()) screen->FillRect(0, 490, 800, 110, 0);
      textLine = textColumn = textPage = 0;
      const int length = message::LineLength(line);
      if (length <= 70) {
        penX = static_cast<std::int16_t>(400 - (length / 2) * 11);
        penY = 530;
      } else {
        int first = 0;
        while (first < length && !(first + 1 < length && IsNewlineMark(line + first))) first += 2;
        if (first > length) first = length;
        penX = static_cast<std::int16_t>(400 - (first / 2) * 11);
        penY = 518;
      }
      subState = 2;
      break;
    }
    default: LineStates(*this, line, Style::kLetterbox); break;
  }
  return true;
}

bool CScenario::StepHiddenText(char* line) {
  if (NoLine(line)) return true;
  switch (subState) {
    case 0:
      if (IsSpeakerLine(line)) {
        SpeakerLine(*this, line);
        return true;
      }
      subState = 1;
      break;
    case 1:
      CountHistoryEntry();
      subState = 2;
      break;
    default:
      delete[] speakerName;
      speakerName = nullptr;
      message::MarkLineRead(messageId);
      subState = 0;
      SetGameMode(MODE_SCRIPT);
      break;
  }
  return true;
}
