#include "screens/title_screen.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "graphics/transition.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/window.h"
#include "resources/paths.h"
#include "shell/system_data.h"
#include "scenario/scenario.h"
#include "screens/scenario_reset.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/sound_channel.h"

CTitleScreen* g_TitleScreen = nullptr;

// Hit rectangles of the five items: a staircase descending to the right.
const RECT kTitleItemRect[5] = {
    {80, 282, 152, 326}, {104, 338, 176, 382}, {128, 398, 200, 442}, {148, 458, 220, 502}, {168, 516, 240, 560},
};
// x, y, width, height of each item's large label.
const std::int32_t kTitleZoomRect[5][4] = {
    {30, 282, 226, 44}, {55, 338, 226, 44}, {70, 398, 226, 44}, {95, 458, 226, 44}, {118, 516, 226, 44},
};
// Top row of each ambient strip in "system\title_p02.bmp" (all at x 0).
const std::int32_t kTitleAmbientSrcY[8] = {0, 65, 95, 140, 215, 285, 405, 475};
// Screen x, y and size of each ambient picture.
const std::int32_t kTitleAmbientRect[8][4] = {
    {250, 360, 420, 65}, {65, 28, 340, 30},  {10, 550, 385, 45},  {550, 70, 250, 75},
    {15, 85, 280, 70},   {305, 160, 489, 120}, {510, 450, 290, 70}, {15, 280, 315, 80},
};

namespace {

// The work slots of the screen.
constexpr int kSlotStart = 0;  // the screen on entry; black once an item is chosen
constexpr int kSlotBg = 1;
constexpr int kSlotLarge = 2;
constexpr int kSlotHover = 3;
constexpr int kSlotLabel = 4;
constexpr int kSlotAmbient = 5;
constexpr int kSlotPieces = 6;
constexpr int kSlotLogo = 7;
constexpr int kSlotBgCopy = 10;

constexpr int kLockedLevel = 128;
constexpr int kAmbientCycleMs = 12000;
constexpr int kChosenMs = 800;
constexpr int kFadeMs = 1000;
constexpr int kSlideMs = 250;
// Draws of the ambient index before the deterministic fallback.
constexpr int kAmbientTries = 16;

// Music of the title; kept playing when it already plays.
constexpr char kTitleBgm[] = "bgm14a.ogg";
constexpr char kClickSe[] = "se\\sys_010.ogg";

CDib* Screen() { return cdib[CDIB_SCREEN]; }
CDib* Slot(int i) { return SlotDib(i); }

bool CtrlOrEffectsOff() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }
bool Clicked() { return g_MouseState && g_MouseState->lButton; }
void ClearClick() {
  if (g_MouseState) g_MouseState->lButton = 0;
}

// As PtInRect: the left and top edges are inside, the right and bottom not.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int LabelRow(int item) { return (item - 1) * kTitleLabelH; }

// The title logo with its shadow: shadow (right half of the sheet) first.
void DrawLogo(CDib* dst) {
  CDib* logo = Slot(kSlotLogo);
  if (!dst || !logo) return;
  BlendDibLevel(dst, 463, 7, logo, 289, 0, 289, 600, 255);
  BlendDibLevel(dst, 460, 0, logo, 0, 0, 289, 600, 255);
}

// The rectangle lies wholly inside the picture (what a whole draw needs).
bool Holds(const CDib* d, int x, int y, int w, int h) {
  return d && x >= 0 && y >= 0 && x + w <= d->GetWidth() && y + h <= d->GetHeight();
}

// The part of the logo and its shadow that lies in the screen rectangle
// [x0, x1) x [y0, y1).
void DrawLogoPart(CDib* dst, int x0, int y0, int x1, int y1) {
  CDib* logo = Slot(kSlotLogo);
  // as a whole the halves draw only from a sheet that holds them whole
  if (!dst || !Holds(logo, 0, 0, 578, 600)) return;
  auto part = [&](int x, int y, int sx, int level) {
    const int l = std::max(x0, x), t = std::max(y0, y), r = std::min(x1, x + 289), b = std::min(y1, y + 600);
    if (l < r && t < b) BlendDibLevel(dst, l, t, logo, sx + l - x, t - y, r - l, b - t, level);
  };
  part(463, 7, 289, 255);
  part(460, 0, 0, 255);
}

void DrawNormalLabel(CDib* dst, int item, int x, int y, int lvl) {
  if (dst && Slot(kSlotLabel))
    BlendDibLevel(dst, x, y, Slot(kSlotLabel), 0, LabelRow(item), kTitleLabelW, kTitleLabelH, lvl);
}

void DrawAmbient(CDib* dst, int index, int lvl) {
  if (!dst || !Slot(kSlotAmbient) || index < 0 || index > 7) return;
  const std::int32_t* r = kTitleAmbientRect[index];
  BlendDibLevel(dst, r[0], r[1], Slot(kSlotAmbient), 0, kTitleAmbientSrcY[index], r[2], r[3], lvl);
}

void DeleteSeChannel(int i) {
  if (!g_SeChannel[i]) return;
  g_SeChannel[i]->KillFadeTimer();
  delete g_SeChannel[i];
  g_SeChannel[i] = nullptr;
}

void DeleteBgmChannel() {
  if (!g_BgmChannel) return;
  g_BgmChannel->KillFadeTimer();
  g_BgmChannel->Stop();
  delete g_BgmChannel;
  g_BgmChannel = nullptr;
}

// Everything a new playthrough must not inherit from the last one.
void ResetGameState() {
  if (g_GameMain) {
    CGameMain& g = *g_GameMain;
    std::memset(g.historyText, 0, sizeof g.historyText);
    std::memset(g.historyName, 0, sizeof g.historyName);
    std::memset(g.historyVoice, 0, sizeof g.historyVoice);
    g.historyCount = 0;
  }
  ClearStageLayerNames();
  if (!g_Scenario) return;
  CScenario& s = *g_Scenario;
  std::memset(s.scriptVars, 0, sizeof s.scriptVars);
  s.timerActive = 0;
  s.timerStart = 0;
  s.timerValue = 0;
  s.indicatorOn = 1;
  ClearIconAndMotionSlots();
}

// The investigation and scene state a saved game keeps.
void ResetSceneState() {
  if (!g_Scenario) return;
  CScenario& s = *g_Scenario;
  s.subState = 0;
  s.dayNumber = 0;
  s.chapterNumber = 0;
  s.namePlate = 0;
  s.mapRow = 0;
  s.mapFlag = 0;
  std::memset(s.mapVisited, 0, sizeof s.mapVisited);
  s.searchScene = 0;
  s.searchZoom = 0;
  std::memset(s.searchCount, 0, sizeof s.searchCount);
  std::memset(s.personNameStage, 0, sizeof s.personNameStage);
  std::memset(s.personPhoto, 0, sizeof s.personPhoto);
  std::memset(s.personJob, 0, sizeof s.personJob);
  std::memset(s.personRelation, 0, sizeof s.personRelation);
  std::memset(s.personTextStage, 0, sizeof s.personTextStage);
  std::memset(s.personList, 0, sizeof s.personList);
  s.personCount = 0;
  std::memset(s.personKnown, 0, sizeof s.personKnown);
  std::memset(s.evidenceStage, 0, sizeof s.evidenceStage);
  std::memset(s.evidenceList, 0, sizeof s.evidenceList);
  s.evidenceCount = 0;
  std::memset(s.evidenceAttrA, 0, sizeof s.evidenceAttrA);
  std::memset(s.evidenceAttrB, 0, sizeof s.evidenceAttrB);
  std::memset(s.evidenceAttrC, 0, sizeof s.evidenceAttrC);
  std::memset(s.evidenceObtained, 0, sizeof s.evidenceObtained);
  s.notePage = 0;
  s.diaryCount = 0;
  std::memset(s.diaryA, 0, sizeof s.diaryA);
  std::memset(s.diaryB, 0, sizeof s.diaryB);
  std::memset(s.noteState, 0, sizeof s.noteState);
  std::memset(s.areaState, 0, sizeof s.areaState);
  std::memset(s.portraitShown, 0, sizeof s.portraitShown);
  std::memset(s.portraitAttrA, 0, sizeof s.portraitAttrA);
  std::memset(s.portraitAttrB, 0, sizeof s.portraitAttrB);
  std::memset(s.chartOn, 0, sizeof s.chartOn);
  std::memset(s.chartValue, 0, sizeof s.chartValue);
  s.quickMenuHover = 0;
  s.quickMenuLast = 0;
  s.bgmActive = 1;
  s.replayMode = 0;
  s.weatherKind = 0;
  s.windowStyle = 0;  // horizontal window
}

void PlayClick() {
  DeleteSeChannel(0);
  g_SeChannel[0] = new CSeChannel;
  g_SeChannel[0]->Open(kClickSe);
  g_SeChannel[0]->PostOpen();
  g_SeChannel[0]->SetMasterVolume(g_SystemData.seVolume);
  g_SeChannel[0]->Play(false);
}

}  // namespace

CTitleScreen::CTitleScreen() {
  std::memcpy(itemRect, kTitleItemRect, sizeof itemRect);
  std::memcpy(zoomRect, kTitleZoomRect, sizeof zoomRect);
  std::memcpy(ambientSrcY, kTitleAmbientSrcY, sizeof ambientSrcY);
  std::memcpy(ambientRect, kTitleAmbientRect, sizeof ambientRect);
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
}

CTitleScreen::~CTitleScreen() = default;

bool CTitleScreen::Step(HWND window) {
  switch (state) {
    case 0: Setup(window); break;
    case 1: StepOpening(); break;
    case 2: StepMenu(window); break;
    case 3: StepFadeAlt(); break;
    case 4: StepFadeOut(); break;
    case 5: ApplyChoice(window); break;  // may destroy the window and this object
    case 6: StepChosen(); break;
    default: break;
  }
  return true;
}

bool CTitleScreen::Setup(HWND window) {
  for (int i = 0; i < 4; ++i) DeleteSeChannel(i);
  if (g_GameMain) std::memset(g_GameMain->loopSeName, 0, sizeof g_GameMain->loopSeName);
  WriteSystemData();
  ResetGameState();
  ResetBaseDir();
  ResetSceneState();

  ReloadWindowPictures(window);
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
  if (g_Scenario) g_Scenario->fontHeight = 24;

  if (g_Scenario) {
    CScenario& s = *g_Scenario;
    s.autoMode = 0;
    s.forceSkip = 0;
    s.skipMode = 0;
    s.quickMenuPhase = 0;
    s.quickMenuItem = 0;
    s.popupState = 0;
    s.quickMenuHover = 0;
  }

  // a count of the endings seen: a byte sum of the flags could wrap to 0
  extrasUnlocked = static_cast<std::uint8_t>(
      std::count_if(std::begin(g_SystemData.endingSeen), std::end(g_SystemData.endingSeen), [](std::uint8_t f) {
        return f != 0;
      }));

  CopySlot(window, kSlotStart, Screen());
  LoadSlot(window, kSlotBg, "system\\title_bg.bmp");
  LoadSlot(window, kSlotLarge, "system\\title_p00.bmp");
  LoadSlot(window, kSlotHover, "system\\title_p01.bmp");
  LoadSlot(window, kSlotLabel, "system\\title_p.bmp");
  LoadSlot(window, kSlotAmbient, "system\\title_p02.bmp");
  LoadSlot(window, kSlotPieces, "system\\title_p03.bmp");
  LoadSlot(window, kSlotLogo, "system\\title_p04.bmp");
  CopySlot(window, kSlotBgCopy, Slot(kSlotBg));
  menuBase_.reset();

  // the title music goes on untouched when it already plays
  StartScreenMusic(window, kTitleBgm);

  startTime = timeGetTime();
  level = 0;
  phase = 0;
  state = 1;
  return true;
}

bool CTitleScreen::StepOpening() {
  static constexpr int kLength[5] = {500, 300, 800, 500, 1300};
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  const int p = phase < 5 ? phase : 4;
  const bool over = elapsed >= kLength[p] || CtrlOrEffectsOff() || Clicked();
  // a phase that ends draws its final frame, which is the frame at its full length
  const int t = over ? kLength[p] : std::max(elapsed, 0);
  CDib* dst = Screen();
  CDib* pieces = Slot(kSlotPieces);
  if (!dst) return true;
  if (p >= 1 && p <= 3) CopyDib(dst, 400, 0, Slot(kSlotBg), 400, 0, 400, 600);

  switch (p) {
    case 0:
      if (over)
        CopyWhole(dst, Slot(kSlotBg));
      else
        DrawTransition(TRANS_CROSSFADE, dst, Slot(kSlotBg), Slot(kSlotStart), 0, 0, 0, 0, 800, 600,
                       PhaseValue(t, 255, 500), 0);
      break;
    case 1: {
      const int w = PhaseValue(t, 288, 300);
      const int v = PhaseValue(t, 600, 300);
      level = static_cast<std::uint16_t>(PhaseValue(t, 255, 300));
      if (pieces) {
        StretchBlendDibLevel(dst, 604 - w / 2, 280, w + 1, 40, pieces, 0, 0, 289, 40, 255);
        StretchBlendDibLevel(dst, 586, 300 - v / 2, 37, v, pieces, 0, 40, 37, 600, 255);
        BlendDibLevel(dst, 490, 190, pieces, 37, 40, 210, 210, level);
      }
      break;
    }
    case 2: {
      const int d = PhaseValue(t, 28, 800);
      level = static_cast<std::uint16_t>(PhaseValue(t, 255, 800));
      if (pieces) {
        BlendDibLevel(dst, 460, 280, pieces, 0, 0, 289, 40, 255);
        BlendDibLevel(dst, 586, 0, pieces, 0, 40, 37, 600, 255);
        BlendDibLevel(dst, 490, 190, pieces, 37, 40, 210, 210, 255);
        if (over) {
          BlendDibLevel(dst, 540, 286, pieces, 37, 250, 130, 28, 255);
          BlendDibLevel(dst, 540, 0, pieces, 247, 40, 130, 600, 255);
        } else {
          BlendDibLevel(dst, 512 + d, 286, pieces, 37, 250, 130, 28, level);
          BlendDibLevel(dst, 540, d - 28, pieces, 247, 40, 65, 600, level);
          BlendDibLevel(dst, 605, 28 - d, pieces, 312, 40, 65, 600, level);
        }
      }
      break;
    }
    case 3: {
      CDib* logo = Slot(kSlotLogo);
      level = static_cast<std::uint16_t>(std::min(PhaseValue(t, 255, 300), 255));
      if (logo) {
        BlendDibLevel(dst, 460 + PhaseValue(t, 3, 500), PhaseValue(t, 7, 500), logo, 289, 0, 289, 600, level);
        BlendDibLevel(dst, 460, 0, logo, 0, 0, 289, 600, 255);
      }
      break;
    }
    default:
      CopyWhole(dst, Slot(kSlotBg));
      DrawLogo(dst);
      DrawOpeningLabels(now, over);
      break;
  }
  if (!over) return true;

  startTime = now;
  if (p < 4) {
    // one click ends one phase
    ClearClick();
    phase = static_cast<std::uint8_t>(p + 1);
    if (p == 3) {
      std::memset(itemStarted, 0, sizeof itemStarted);
      std::memset(itemLevel, 0, sizeof itemLevel);
      std::memset(itemOffset, 0, sizeof itemOffset);
      itemStarted[0] = 1;
      itemStart[0] = now;
    }
    return true;
  }
  // the click that ends the opening stays for the menu's first frame
  phase = 0;
  state = 2;
  ambientIndex = ambientPrev = static_cast<std::uint8_t>((static_cast<std::uint32_t>(platform::rand()) * now) % 8);
  return true;
}

void CTitleScreen::DrawOpeningLabels(std::uint32_t now, bool final) {
  for (int i = 0; i < 5; ++i) {
    if (itemStarted[i]) {
      const int L = PhaseValue(static_cast<std::int32_t>(now - itemStart[i]), 255, kSlideMs);
      itemOffset[i] = std::min(L * 32 / 256, 32);
      itemLevel[i] = static_cast<std::uint16_t>(std::min(L, 255));
    }
    // each label sets off the next once it is halfway in
    for (int k = 0; k < 4; ++k)
      if (itemOffset[k] >= 16 && !itemStarted[k + 1]) {
        itemStarted[k + 1] = 1;
        itemStart[k + 1] = now;
      }
  }
  for (int i = 0; i < 5; ++i) {
    const bool locked = i + 1 == TITLE_EXTRAS && Locked();
    const int offset = final ? 32 : itemOffset[i];
    int lvl = final ? 255 : itemLevel[i];
    if (locked) lvl = final ? kLockedLevel : lvl / 2;
    DrawNormalLabel(Screen(), i + 1, itemRect[i].left - 32 + offset, itemRect[i].top, lvl);
  }
}

std::uint8_t CTitleScreen::NextAmbientIndex(std::uint8_t previous, DWORD now) {
  // (rand() x now) mod 8 can never differ from previous when now is a
  // multiple of 8 and previous is 0: the draws are bounded
  for (int i = 0; i < kAmbientTries; ++i) {
    const auto next = static_cast<std::uint8_t>((static_cast<std::uint32_t>(platform::rand()) * now) % 8);
    if (next != previous) return next;
  }
  return static_cast<std::uint8_t>((previous + 1) % 8);
}

bool CTitleScreen::StepMenu(HWND window) {
  if (!g_MouseState || !g_KeyState) return true;
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);

  prevHover = hover;
  hover = 0;
  const POINT cursor{g_MouseState->x, g_MouseState->y};
  for (int i = 0; i < 5; ++i)
    if (Inside(itemRect[i], cursor)) {
      hover = static_cast<std::uint8_t>(i + 1);
      break;
    }
  auto moveCursorOnto = [&](int item) {
    const RECT& r = itemRect[item - 1];
    SetWndCursorPos(window, r.left + (r.right - r.left) / 2, r.top + 30);
  };
  if (g_KeyState->up) {
    hover = hover == 0 ? 1 : hover == 1 ? 5 : static_cast<std::uint8_t>(hover - 1);
    moveCursorOnto(hover);
    g_KeyState->up = 0;
  }
  if (g_KeyState->down) {
    hover = hover == 0 ? 5 : hover == 5 ? 1 : static_cast<std::uint8_t>(hover + 1);
    moveCursorOnto(hover);
    g_KeyState->down = 0;
  }
  // the locked extras can be neither hovered nor chosen
  if (Locked() && hover == TITLE_EXTRAS) hover = 0;

  ambientAngle = PhaseValue(elapsed, 180, kAmbientCycleMs);
  ambientLevel = static_cast<std::int16_t>(SinDeg(ambientAngle) * 255);
  if (ambientAngle >= 180) {
    // a late frame would read the table past 180 degrees and flash the next
    // picture: the cycle ends at 180, level 0
    ambientAngle = 180;
    ambientLevel = 0;
    // the shown index changes with the remembered one, or the picture never would
    ambientIndex = ambientPrev = NextAmbientIndex(ambientPrev, now);
    startTime = now;
  }

  CDib* dst = Screen();
  if (dst) {
    DrawMenuBase(dst);
    if (hover && Slot(kSlotHover))
      BlendDibLevel(dst, itemRect[hover - 1].left, itemRect[hover - 1].top, Slot(kSlotHover), 0, LabelRow(hover),
                    kTitleHoverW, kTitleLabelH, 255);
    for (int item = 1; item <= 5; ++item) {
      if (item == hover) continue;
      const int lvl = item == TITLE_EXTRAS && Locked() ? kLockedLevel : 255;
      DrawNormalLabel(dst, item, itemRect[item - 1].left, itemRect[item - 1].top, lvl);
    }
  }

  if (hover && Clicked()) StartChoice(window);
  return true;
}

void CTitleScreen::DrawMenuBase(CDib* dst) {
  CDib* bg = Slot(kSlotBg);
  if (!bg || bg->GetWidth() < 800 || bg->GetHeight() < 600) {
    CopyWhole(dst, bg);
    DrawAmbient(dst, ambientIndex, ambientLevel);
    DrawLogo(dst);
    return;
  }
  // The background with the logo is the same every frame: it is composed once
  // and copied. Only where the ambient picture lies under the logo are the
  // three drawn again in their order, so every pixel is what drawing
  // background, ambient picture and logo in turn gives.
  if (!menuBase_) {
    menuBase_ = std::make_unique<CDib>();
    if (!menuBase_->Create(nullptr, 800, 600, 32)) {
      menuBase_.reset();
      CopyWhole(dst, bg);
      DrawAmbient(dst, ambientIndex, ambientLevel);
      DrawLogo(dst);
      return;
    }
    CopyWhole(menuBase_.get(), bg);
    DrawLogo(menuBase_.get());
  }
  CopyWhole(dst, menuBase_.get());
  if (ambientLevel <= 0 || ambientIndex > 7) return;
  DrawAmbient(dst, ambientIndex, ambientLevel);
  // the logo and its shadow cover [460, 752) x [0, 607)
  const std::int32_t* a = ambientRect[ambientIndex];
  const int l = std::max(a[0], 460), t = std::max(a[1], 0);
  const int r = std::min(a[0] + a[2], 752), b = std::min(a[1] + a[3], 607);
  if (l >= r || t >= b) return;
  CopyDib(dst, l, t, bg, l, t, r - l, b - t);
  if (Holds(Slot(kSlotAmbient), 0, ambientSrcY[ambientIndex], a[2], a[3]))
    BlendDibLevel(dst, l, t, Slot(kSlotAmbient), l - a[0], ambientSrcY[ambientIndex] + t - a[1], r - l, b - t,
                  ambientLevel);
  DrawLogoPart(dst, l, t, r, b);
}

void CTitleScreen::StartChoice(HWND window) {
  PlayClick();
  FillSlot(window, kSlotStart, 0x000000);
  // the ambient picture stays visible while the screen leaves
  DrawAmbient(Slot(kSlotBg), ambientIndex, ambientLevel);
  if (hover == TITLE_NEW_GAME && g_BgmChannel) {
    g_BgmChannel->FadeOut(1000);
    if (g_Scenario) g_Scenario->bgmActive = 0;
  }
  state = 6;
  startTime = timeGetTime();
  ClearClick();
}

bool CTitleScreen::StepChosen() {
  const DWORD now = timeGetTime();
  elapsed = static_cast<std::int32_t>(now - startTime);
  // a click does not end it
  const bool over = elapsed >= kChosenMs || CtrlOrEffectsOff();
  const int t = over ? kChosenMs : std::max(elapsed, 0);
  const int b = PhaseValue(t, 180, kChosenMs);
  level = static_cast<std::uint16_t>(static_cast<int>(SinDeg(b) * 255));
  const int fade = PhaseValue(t, 255, kChosenMs);
  CDib* dst = Screen();
  if (dst) {
    CopyWhole(dst, Slot(kSlotBg));
    DrawLogo(dst);
    for (int item = 1; item <= 5; ++item) {
      if (item == hover) {
        const int e = PhaseValue(t, 64, kChosenMs), f = PhaseValue(t, 18, kChosenMs);
        const std::int32_t* z = zoomRect[item - 1];
        if (Slot(kSlotLarge))
          StretchBlendDibLevel(dst, z[0] - e, z[1] - f, z[2] + 2 * e, z[3] + 2 * f, Slot(kSlotLarge), 0,
                               LabelRow(item), kTitleLargeW, kTitleLabelH, level);
        continue;
      }
      const int lvl = item == TITLE_EXTRAS && Locked() ? kLockedLevel - fade / 2 : 255 - fade;
      DrawNormalLabel(dst, item, itemRect[item - 1].left, itemRect[item - 1].top, lvl);
    }
  }
  if (b < 180 && !over) return true;
  DrawLogo(Slot(kSlotBg));
  startTime = now;
  state = 4;
  return true;
}

bool CTitleScreen::FadeBackgroundToBlack() {
  elapsed = static_cast<std::int32_t>(timeGetTime() - startTime);
  if (elapsed >= kFadeMs || CtrlOrEffectsOff() || Clicked()) return true;
  if (Screen())
    DrawTransition(TRANS_CROSSFADE, Screen(), Slot(kSlotStart), Slot(kSlotBg), 0, 0, 0, 0, 800, 600,
                   PhaseValue(elapsed, 255, kFadeMs), 0);
  return false;
}

bool CTitleScreen::StepFadeOut() {
  if (!FadeBackgroundToBlack()) return true;
  if (Slot(kSlotStart)) Slot(kSlotStart)->FillRect(0, 0, 800, 600, 0x000000);
  CopyWhole(Screen(), Slot(kSlotStart));
  ClearClick();
  state = 5;
  return true;
}

bool CTitleScreen::StepFadeAlt() {
  if (!FadeBackgroundToBlack()) return true;
  CopyWhole(Screen(), Slot(kSlotBg));
  if (Slot(kSlotStart)) Slot(kSlotStart)->FillRect(0, 0, 800, 600, 0x000000);
  ClearClick();
  state = 4;
  return true;
}

bool CTitleScreen::ApplyChoice(HWND window) {
  for (int i = 1; i <= 10; ++i) FreeSlot(i);
  CScenario* s = g_Scenario;
  CGameMain* g = g_GameMain;
  switch (hover) {
    case TITLE_NEW_GAME:
      DeleteSeChannel(0);
      DeleteBgmChannel();
      if (s) {
        delete[] s->bgmNameCopy;
        s->bgmNameCopy = nullptr;
        std::memset(s->speakerStage, 0, sizeof s->speakerStage);
      }
      state = 0;
      if (s) {
        s->replayMode = 0;
        s->openedFromPlay = 0;
        s->LoadScript("start.s");
        s->particlesOn = 0;
      }
      if (g) g->mode = MODE_SCRIPT;
      ClearClick();
      break;
    case TITLE_LOAD:
      state = 0;
      if (s) {
        s->replayMode = 0;
        s->particlesOn = 0;
        s->openedFromPlay = 0;
      }
      if (g) g->mode = MODE_LOAD;
      break;
    case TITLE_CONFIG:
      state = 0;
      if (s) s->openedFromPlay = 0;
      if (g) g->mode = MODE_CONFIG;
      break;
    case TITLE_EXTRAS:
      state = 0;
      if (s) {
        s->replayMode = 1;
        s->openedFromPlay = 0;
      }
      if (g) g->mode = MODE_CG_GALLERY;
      break;
    case TITLE_QUIT:
      state = 10;
      DeleteBgmChannel();
      // no question asked; the shutdown deletes this object, so nothing of it
      // is touched after the call
      DestroyWindow(window);
      return true;
    default: break;
  }
  return true;
}
