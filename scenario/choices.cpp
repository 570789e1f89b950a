// Choices and the choice screen, with the side quick menu that the screens
// without a message window share.
#include <cstdlib>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/message_util.h"
#include "scenario/scenario.h"
#include "scenario/side_menu.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

// Parallel arrays: index k in each describes one particle, with positions relative to the box
// being drawn, not to the screen. SeedSparkles fills them when the screen opens, TickSparkles
// moves them on, and DrawHoveredBox reads them for whichever box is hovered, so a single set
// serves all the boxes.
std::int16_t g_SparkleX[kSparkleCount];
std::int16_t g_SparkleY[kSparkleCount];
std::int16_t g_SparkleSize[kSparkleCount];
std::int16_t g_SparkleSwing[kSparkleCount];
std::int16_t g_SparkleSpeed[kSparkleCount];
std::uint32_t g_SparkleAngle[kSparkleCount];
// Serves two purposes in turn: the start of the cursor glide in state 6, then the time of the last
// particle step in state 1. Leaving the glide must therefore set it anew.
std::uint32_t g_SparkleTime;

namespace {

constexpr int kBoxLeft = 157;
constexpr int kBoxW = 507;
constexpr int kBoxH = 72;
// Source rows in g_SelectPDib, whose 72-pixel strips are stacked: the frame at 0, the hovered face
// at 72, the normal face at 144.
constexpr int kFaceHover = 72;
constexpr int kFaceNormal = 144;
// The taken table holds four options for each of 100 blocks.
constexpr int kTakenBlocks = 100;

constexpr RECT kWholeScreen{0, 0, 800, 600};

CDib* Screen() { return cdib[CDIB_SCREEN]; }

void SetDirtyWhole() {
  if (g_GameMain) g_GameMain->dirtyRect = kWholeScreen;
}

// Right and bottom edges are excluded, so an all-zero rectangle contains no point and can stand
// for an unused option.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// One fresh random word: the product of rand, the clock and the index, in u32.
std::uint32_t SparkleRandom(std::uint32_t index) {
  // An index of 0 would make each product 0, which is why callers pass the particle number plus
  // one. The multiplication wraps in 32 bits without harm.
  return static_cast<std::uint32_t>(std::rand()) * static_cast<std::uint32_t>(timeGetTime()) * index;
}

// Size, swing and speed of particle i (0-based), each from a fresh word.
void SeedShape(int i) {
  const std::uint32_t n = static_cast<std::uint32_t>(i + 1);
  // Size becomes 1..16, swing -16..15 and speed 1..3 degrees per step.
  g_SparkleSize[i] = static_cast<std::int16_t>((SparkleRandom(n) & 15) + 1);
  g_SparkleSwing[i] = static_cast<std::int16_t>(static_cast<int>(SparkleRandom(n) & 31) - 16);
  g_SparkleSpeed[i] = static_cast<std::int16_t>(SparkleRandom(n) % 3 + 1);
}

void SeedSparkles() {
  for (int i = 0; i < kSparkleCount; ++i) {
    const std::uint32_t n = static_cast<std::uint32_t>(i + 1);
    g_SparkleX[i] = static_cast<std::int16_t>(SparkleRandom(n) % 480);
    g_SparkleY[i] = static_cast<std::int16_t>(SparkleRandom(n) % 54);
    SeedShape(i);
    // Starting angles are spread over 0..89, so the particles do not all brighten in step when the
    // screen opens.
    g_SparkleAngle[i] = SparkleRandom(n) % 90;
  }
}

void TickSparkles() {
  for (int i = 0; i < kSparkleCount; ++i) {
    g_SparkleAngle[i] += static_cast<std::uint32_t>(g_SparkleSpeed[i]);
    // The angle stays in 0..179, where the sine is not negative. A particle thus goes from dark to
    // bright and back, and the level drawn from it never drops below zero.
    if (g_SparkleAngle[i] >= 180) g_SparkleAngle[i] = 0;
    --g_SparkleY[i];
    // A particle that has risen to the top or lies too near a side starts again at the bottom with
    // a new shape. Its angle restarts at 0, so it reappears dark instead of popping in.
    if (g_SparkleX[i] <= 16 || g_SparkleY[i] <= 4 || g_SparkleX[i] >= 482) {
      g_SparkleY[i] = 54;
      const std::uint32_t r = static_cast<std::uint32_t>(std::rand()) * static_cast<std::uint32_t>(timeGetTime());
      g_SparkleX[i] = static_cast<std::int16_t>(r % 482 + 8);
      SeedShape(i);
      g_SparkleAngle[i] = 0;
    }
  }
}

bool IsStartScript() {
  if (!g_GameMain) return false;
  const char* a = g_GameMain->scriptName;
  const char* b = "start.s";
  for (; *a && *b; ++a, ++b) {
    const char c = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    if (c != *b) return false;
  }
  // Both strings must end together: "START.S" matches, but "start" and "start.sx" do not.
  return *a == *b;
}

// The menu screen of mode opens over the choice screen and comes back to it.
void OpenMenuOverChoice(std::uint8_t mode) {
  // The snapshot is taken while the options are still on the screen, before the mode changes
  // hands.
  message::TakeSnapshot(Screen());
  if (!g_GameMain) return;
  // The current mode has to be saved before the next line overwrites it.
  g_GameMain->returnMode = g_GameMain->mode;
  g_GameMain->mode = mode;
}

// Shift-JIS lead bytes. The range is narrower than that of IsPathLeadByte, which also accepts
// 0x80, 0xA0 and 0xFD..0xFF.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Appends the joined pieces to out (a row of size bytes) whole characters at a
// time, so a cut never splits a two-byte character; returns the new length.
std::size_t AppendCut(char* out, std::size_t used, std::size_t size, const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n && text[i];) {
    const std::size_t w = (IsLead(static_cast<unsigned char>(text[i])) && i + 1 < n && text[i + 1]) ? 2 : 1;
    // One byte stays reserved for the terminator. With size 8 and used 5 a two-byte character
    // still fits and the zero goes to index 7; with used 6 it is dropped. The caller must pass
    // used below size.
    if (used + w >= size) break;
    std::memcpy(out + used, text + i, w);
    used += w;
    i += w;
  }
  out[used] = '\0';
  return used;
}

// The pick as a history entry between "※　" and "　※", with no speaker and no
// voice; a full history drops its oldest entry first.
void RecordChoice(const char* text, std::size_t n) {
  CGameMain* g = g_GameMain;
  if (!g) return;
  static const char kOpen[] = "\x81\xa6\x81\x40";
  static const char kClose[] = "\x81\x40\x81\xa6";
  if (g->historyCount < 0) g->historyCount = 0;
  if (g->historyCount >= kHistoryMax) {
    g->historyCount = kHistoryMax;
    // Text, name and voice share one index, so all three tables shift together. The count then
    // drops to kHistoryMax - 1, which makes the last row free for the new entry.
    std::memmove(g->historyText[0], g->historyText[1], sizeof g->historyText[0] * (kHistoryMax - 1));
    std::memmove(g->historyName[0], g->historyName[1], sizeof g->historyName[0] * (kHistoryMax - 1));
    std::memmove(g->historyVoice[0], g->historyVoice[1], sizeof g->historyVoice[0] * (kHistoryMax - 1));
    --g->historyCount;
  }
  const int i = g->historyCount;
  char* row = g->historyText[i];
  constexpr std::size_t kRow = sizeof g->historyText[0];
  // The lengths are in bytes: each mark is two double-byte characters. A very long option fills
  // the row, and the closing mark is then cut or left out.
  std::size_t used = AppendCut(row, 0, kRow, kOpen, 4);
  used = AppendCut(row, used, kRow, text, n);
  AppendCut(row, used, kRow, kClose, 4);
  std::memset(g->historyName[i], 0, sizeof g->historyName[i]);
  std::memset(g->historyVoice[i], 0, sizeof g->historyVoice[i]);
  ++g->historyCount;
}

}  // namespace

// ---- The commands ------------------------------------------------------------

const std::uint8_t* CScenario::CmdClearChoices(const std::uint8_t* cmd) {
  // a game saved while the options show resumes here and builds them again
  resumePc = cmd;
  for (int i = 0; i < 4; ++i) {
    // The texts are owned here. Nulling each pointer lets CmdAddChoice call delete[] on the slot
    // again and lets the drawing code skip it.
    delete[] choiceText[i];
    choiceText[i] = nullptr;
    choiceTarget[i] = 0;
    choiceLength[i] = 0;
  }
  choiceCount = 0;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdAddChoice(const std::uint8_t* cmd) {
  // the screen has room for four boxes: further options are ignored
  if (choiceCount < 4) {
    std::size_t n = 0;
    const char* text = ScrString(cmd, &n);
    // The extra zeroed byte terminates the copy, even for an empty text.
    char* copy = new char[n + 1]();
    if (n) std::memcpy(copy, text, n);
    delete[] choiceText[choiceCount];
    choiceText[choiceCount] = copy;
    // Only the raw target is stored; it goes through ScrJump when the option is picked.
    choiceTarget[choiceCount] = ScrWord(cmd, 4);
    choiceLength[choiceCount] = static_cast<std::uint8_t>(n);
    ++choiceCount;
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdShowChoices(const std::uint8_t* cmd) {
  // Selects the row of the taken table, both for colouring the options and for marking the pick.
  choiceBlock = ScrByte(cmd, 2);
  // with no option there is nothing to pick: the script goes on
  if (choiceCount == 0) return ScrContinue(cmd);
  SetGameMode(MODE_CHOICE);
  return ScrNext(cmd);
}

// ---- The screen ----------------------------------------------------------------

namespace {

// Boxes are 72 high with a gap of 4. Four options starting at 118 have their tops at 118, 194, 270
// and 346.
int BoxTop(const CScenario& s, int i) { return s.choiceTop + 76 * i; }

std::uint32_t ChoiceColour(const CScenario& s, int i) {
  bool taken = false;
  // Option 1 (0-based) of block 3 is entry 13. Blocks of 100 and above have no row and are drawn
  // as not yet taken.
  if (s.choiceBlock < kTakenBlocks) taken = g_SystemData.choiceTaken[4 * s.choiceBlock + i] != 0;
  return taken ? 0xFFFFFFu - 0x564400u : 0xFFFFFFu;
}

void DrawChoiceText(const CScenario& s, int i) {
  const char* text = s.choiceText[i];
  CDib* screen = Screen();
  if (!text || !screen || !g_GlyphRenderer) return;
  const int n = s.choiceLength[i];
  // Centres the line on x = 400, counting two bytes and 24 pixels per character: 20 bytes are 10
  // characters, 240 pixels wide, so the text starts at 280.
  int x = 400 - (n / 2) * 12;
  const int y = BoxTop(s, i) + 24;
  const std::uint32_t colour = ChoiceColour(s, i);
  // Steps two bytes per glyph, so the text is expected to consist of double-byte characters only.
  // The x advance comes from the glyph renderer.
  for (int k = 0; k < n && text[k]; k += 2) x += g_GlyphRenderer->DrawGlyph(screen, x, y, text + k, colour);
}

// Box i drawn from the dimmed scene with the normal or the hovered face.
void DrawBox(const CScenario& s, int i, int face, bool restore) {
  CDib* screen = Screen();
  if (!screen) return;
  const int y = BoxTop(s, i);
  // The face is blended, so repainting it without first putting back the dimmed scene would pile
  // it onto the previous drawing. The first drawing passes false because the screen has just been
  // filled from that scene.
  if (restore && g_FadeBaseDib) CopyDib(screen, kBoxLeft, y, g_FadeBaseDib, kBoxLeft, y, kBoxW, kBoxH);
  if (g_SelectPDib && g_Blender) g_Blender->ScreenAlpha(screen, kBoxLeft, y, g_SelectPDib, 0, face, kBoxW, kBoxH, 255);
  // The hovered face stops here: DrawHoveredBox still has to put the particles between the face
  // and the text.
  if (face == kFaceNormal) {
    if (g_SelectPDib) BlendDib(screen, kBoxLeft, y, g_SelectPDib, 0, 0, kBoxW, kBoxH);
    DrawChoiceText(s, i);
  }
}

void DrawBoxFrameAndText(const CScenario& s, int i) {
  CDib* screen = Screen();
  if (screen && g_SelectPDib) BlendDib(screen, kBoxLeft, BoxTop(s, i), g_SelectPDib, 0, 0, kBoxW, kBoxH);
  DrawChoiceText(s, i);
}

// Layers go from back to front: face, particles, frame and text, which keeps the text readable
// over the particles. The box is rebuilt whole each time, so no trails remain.
void DrawHoveredBox(const CScenario& s, int i) {
  CDib* screen = Screen();
  if (!screen) return;
  DrawBox(s, i, kFaceHover, true);
  const int left = kBoxLeft, top = BoxTop(s, i);
  if (g_CWaitDib && g_Blender) {
    for (int k = 0; k < kSparkleCount; ++k) {
      const double sine = SinDeg(static_cast<int>(g_SparkleAngle[k]));
      const int x = left + g_SparkleX[k] + static_cast<int>(g_SparkleSwing[k] * sine);
      const int size = g_SparkleSize[k];
      // The sine drives both sideways drift and brightness: at 90 degrees a particle is at its
      // full swing and at level 255, at 0 it is unshifted and invisible.
      g_Blender->AddAlphaStretch(screen, x, top + g_SparkleY[k], size, size, g_CWaitDib, 180, 0, 60, 60,
                                 static_cast<int>(sine * 255));
    }
  }
  DrawBoxFrameAndText(s, i);
}

}  // namespace

// Runs one step per call, by subState: 0 builds the screen, 6 glides the cursor to the first
// option, 1 waits for input, 2 carries out the pick and 3 returns to the script. State 6 is
// entered only with autoCursor on.
bool CScenario::StepChoice() {
  CDib* screen = Screen();
  const std::uint32_t now = timeGetTime();
  switch (subState) {
    case 0: {
      // The text layout assumes 24-pixel characters, so the font must be set before any box is
      // drawn.
      if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
      fontHeight = 24;
      SeedSparkles();
      // The dimmed scene without boxes is kept until a pick is made, because each box repaint
      // restores its background from it.
      message::ReplaceWithCopy(g_FadeBaseDib, screen);
      if (g_SelectBaseDib) BlendDib(g_FadeBaseDib, 0, 0, g_SelectBaseDib, 0, 0, 800, 600);
      message::CopyWhole(screen, g_FadeBaseDib);
      SetDirtyWhole();
      static constexpr std::int16_t kTops[5] = {210, 210, 170, 140, 118};
      const int count = choiceCount > 4 ? 4 : choiceCount;
      // More options start higher up. The table is indexed by the count itself, hence an entry for
      // 0.
      choiceTop = kTops[count];
      for (int i = 0; i < 4; ++i) {
        const int y = choiceTop + 76 * i;
        choiceRect[i] = i < count ? RECT{kBoxLeft, y, kBoxLeft + kBoxW, y + kBoxH} : RECT{0, 0, 0, 0};
      }
      for (int i = 0; i < count; ++i) DrawBox(*this, i, kFaceNormal, false);
      // This copy has the boxes but not the side tab, so it must be made before DrawTab.
      message::ReplaceWithCopy(cdib[5], screen);
      side_menu::LoadPanel(*this);
      side_menu::DrawTab(screen);
      side_menu::Setup(*this);
      // Hover numbers are 1-based; 0 means that nothing is hovered.
      choiceHover = choiceHoverLast = 0;
      quickMenuHover = quickMenuLast = 0;
      g_SparkleTime = now;
      if (g_SystemData.autoCursor && count > 0) {
        const RECT& r = choiceRect[0];
        // The centre of the first box: with one option, x = 157 + 253 = 410 and y = 210 + 36 =
        // 246.
        glideTarget[0] = static_cast<std::int16_t>(r.left + (r.right - r.left) / 2);
        glideTarget[1] = static_cast<std::int16_t>(r.top + (r.bottom - r.top) / 2);
        glideStart[0] = static_cast<std::int16_t>(g_MouseState ? g_MouseState->x : 0);
        glideStart[1] = static_cast<std::int16_t>(g_MouseState ? g_MouseState->y : 0);
        subState = 6;
      } else {
        subState = 1;
      }
      return true;
    }
    case 6: {
      // Maps 150 ms to 0..90 degrees, in 64 bits so that a long pause cannot overflow the product.
      // At 75 ms p is 45, and the sine of 135 degrees leaves about 71% of the way to go; the
      // cursor starts slowly and speeds up.
      const std::uint64_t p = static_cast<std::uint64_t>(now - g_SparkleTime) * 90 / 150;
      fadeLevel = static_cast<std::uint16_t>(p > 90 ? 90 : p);
      if (p < 90 && !(g_MouseState && g_MouseState->ctrl)) {
        const double sine = SinDeg(static_cast<int>(p) + 90);
        const int x = glideTarget[0] + static_cast<int>(sine * (glideStart[0] - glideTarget[0]));
        const int y = glideTarget[1] + static_cast<int>(sine * (glideStart[1] - glideTarget[1]));
        SetWndCursorPos(hwnd, x, y);
      } else {
        // Sets the exact target, since the glide may have been cut short by ctrl or by a late
        // call.
        SetWndCursorPos(hwnd, glideTarget[0], glideTarget[1]);
        g_SparkleTime = now;
        // A click made during the glide is dropped, or it would pick the first option at once.
        if (g_MouseState) g_MouseState->lButton = 0;
        subState = 1;
      }
      return true;
    }
    case 1:
      StepChoiceInput(now);
      return true;
    case 2: {
      const int o = choiceHover;
      // The number is checked before o - 1 is used as an index into the four-element option
      // arrays.
      if (o < 1 || o > choiceCount || o > 4) {
        subState = 1;  // nothing picked: keep waiting
        return true;
      }
      RecordChoice(choiceText[o - 1] ? choiceText[o - 1] : "", choiceLength[o - 1]);
      // Moving resumePc as well means a resume continues at the picked branch; until now it
      // pointed at CmdClearChoices, which would build the options again.
      scriptPc = resumePc = ScrJump(choiceTarget[o - 1]);
      // the taken table has rows for blocks 0..99 only
      if (choiceBlock < kTakenBlocks) {
        g_SystemData.choiceTaken[4 * choiceBlock + o - 1] = 1;
        // Written out at once, so the mark does not depend on a later save.
        WriteSystemData();
      }
      SetDirtyWhole();
      windowShown = 0;
      // Replaces the boxes and the dimming with the plain scene before the script continues.
      message::CopyWhole(screen, cdib[0]);
      subState = 3;
      delete g_FadeBaseDib;
      g_FadeBaseDib = nullptr;
      return true;
    }
    case 3:
      // The button state is cleared so that the click on an option does not also act in script
      // mode.
      if (g_MouseState) g_MouseState->lButton = 0;
      SetGameMode(MODE_SCRIPT);
      subState = 0;
      return true;
    default: return true;
  }
}

// Handles input in order of priority: a hidden window, the backlog, hover and arrow keys, right
// click, a pick, and last the side menu. Each branch that acts clears the input it used and
// returns, so one press has one effect.
void CScenario::StepChoiceInput(std::uint32_t now) {
  CDib* screen = Screen();
  CMouseState* mouse = g_MouseState;
  CKeyState* keys = g_KeyState;
  if (!mouse || !keys) return;

  // While hidden, the only reaction is to show the screen again. The press is used up by that and
  // cannot pick an option.
  if (windowHidden) {
    if (mouse->lButton || mouse->rButton || keys->space) {
      mouse->lButton = mouse->rButton = 0;
      keys->space = 0;
      message::CopyWhole(screen, g_ScreenSnapshot);
      delete g_ScreenSnapshot;
      g_ScreenSnapshot = nullptr;
      RECT r = kWholeScreen;
      InvalidateRect(hwnd, &r, FALSE);
      windowHidden = 0;
    }
    return;
  }
  const bool start = IsStartScript();
  if (!start && (mouse->mButton || keys->left)) {
    mouse->mButton = 0;
    keys->left = 0;  // taken, or the history would open again on return
    OpenMenuOverChoice(MODE_BACKLOG);
    return;
  }

  // The old values must be saved before the hit test and the loop below replace them; the repaint
  // of the box just left depends on the difference.
  choiceHoverLast = choiceHover;
  sideMenuHoverLast = sideMenuHover;
  const int mx = mouse->x, my = mouse->y;
  side_menu::HitTest(*this, mx, my);
  const int count = choiceCount > 4 ? 4 : choiceCount;
  choiceHover = 0;
  for (int i = 0; i < count; ++i) {
    if (Inside(choiceRect[i], mx, my)) {
      choiceHover = static_cast<std::uint8_t>(i + 1);
      break;
    }
  }

  const bool up = keys->up || mouse->upDown == -1;
  const bool down = keys->down || mouse->upDown == 1;
  if ((up || down) && count > 0) {
    int h = choiceHover;
    // Wraps around at both ends. With three options, up goes from 1 to 3 and down from 3 to 1;
    // with nothing hovered, up takes the first and down the last.
    if (up) h = (h == 0) ? 1 : (h == 1 ? count : h - 1);
    else h = (h == 0) ? count : (h == count ? 1 : h + 1);
    choiceHover = static_cast<std::uint8_t>(h);
    const RECT& r = choiceRect[h - 1];
    // The cursor has to follow into the box, otherwise the hit test of the next call would undo
    // the key's selection.
    SetWndCursorPos(hwnd, r.left + 400, r.top + 30);
    keys->up = keys->down = 0;
    mouse->upDown = 0;
  }

  if (choiceHoverLast != choiceHover && choiceHoverLast != 0 && choiceHoverLast <= count)
    DrawBox(*this, choiceHoverLast - 1, kFaceNormal, true);

  // Particles and the hovered face are redrawn together at intervals of more than 28 ms, so a
  // newly hovered box may wait that long for its highlight.
  if (choiceHover != 0 && now - g_SparkleTime > 28) {
    TickSparkles();
    g_SparkleTime = now;
    DrawHoveredBox(*this, choiceHover - 1);
  }

  if (mouse->rButton && !start && sideMenuState == 0) {
    if (replayMode) {
      // "中断しますか？"
      static const char kAbort[] = "\x92\x86\x92\x66\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
      // Cancel leaves the options as they are. Either answer clears the right button below, so the
      // question is not asked again on the next call.
      if (MessageBoxA(hwnd, kAbort, "Velmora", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        message::StopMessageVoice();
        message::DeleteSeSlot(1);
        SetDirtyWhole();
        SetGameMode(MODE_SCENE_REPLAY);
        delete[] speakerName;
        speakerName = nullptr;
        if (g_GameMain) std::memset(g_GameMain->loopSeName, 0, sizeof g_GameMain->loopSeName);
        subState = 0;
      }
      mouse->rButton = 0;
    } else {
      message::StopMessageVoice();
      message::DeleteSeSlot(1);
      // Unlike the replay exit above, subState is not reset here, so it stays at the input state.
      OpenMenuOverChoice(MODE_SYSTEM_MENU);
      mouse->rButton = 0;
      delete[] speakerName;
      speakerName = nullptr;
    }
    return;
  }
  if (mouse->lButton && choiceHover != 0) {
    // The pick is only noted here; state 2 carries it out on the next call, using choiceHover as
    // it stands now.
    mouse->lButton = 0;
    if (!g_SystemData.seOff) side_menu::PlayClickSound();
    subState = 2;
    return;
  }

  // Reached only when this call had no right-click action and no pick, so a click on an option
  // takes precedence over the side menu.
  side_menu::Gate(*this);
  side_menu::CollapseOrIndicator(*this, mx, my);
  side_menu::ChangeOfHover(*this, now);
  side_menu::SlideOut(*this, now);
  if (side_menu::StartIndicator(*this, now)) return;
  // the snapshot is the screen as it is, the open panel with it, so the
  // panel's state is kept for the way back
  if (const std::uint8_t screenMode = side_menu::ClickedScreen(*this)) {
    side_menu::OpenMenu(*this, screen);
    mouse->rButton = 0;
    side_menu::PlayClickSound();
    SetGameMode(screenMode);
  }
}
