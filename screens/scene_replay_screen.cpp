/*
 * Runs the scene replay list as a state machine that Step advances by one handler per call. Setup
 * composes the list in work slots and resets the scenario, StepFadeIn dissolves to it, and
 * StepInput follows the cursor and turns clicks into a new state or game mode. A chosen scene goes
 * through StartScene into the script mode; the back button goes through StepBackButton and the
 * closing state to the title. The timed states share phaseStart, which has to be set on entering
 * each of them.
 */
#include "screens/scene_replay_screen.h"

#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "screens/scenario_reset.h"
#include "screens/screen_slots.h"
#include "screens/screen_sound.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

CSceneReplayScreen* g_SceneReplayScreen = nullptr;

// Entry s belongs to thumbnail s, sceneUnlocked[s] and g_ReplaySceneFlags[s], so the order can't
// change in one of them alone.
const char* const g_ReplayScripts[kReplaySceneCount + 1] = {
    "05a_0315_0320.s", "07a_0317_0300.s", "07a_0317_0500.s", "09z_0326_0210.s", "09z_0326_0211.s",
    "10a_0331_0421.s", "10a_0331_0431.s", "03a_0309_0461.s", "04a_0313_0201.s", "11a_0403_0710.s",
    "13a_0411_0460.s", "14b_0413_0200.s", "",
};

// Indexes into speakerStage, in the order of g_ReplayScripts. Values may repeat: entries 2, 3 and
// 4 all use 6.
const std::int8_t g_ReplaySceneFlags[kReplaySceneCount] = {10, 3, 6, 6, 6, 26, 27, 25, 25, 11, 7, 12};

namespace {

// The work slots of the list.
constexpr int kSlotStart = 0;   // the screen on entry; black once a scene is chosen
constexpr int kSlotList = 1;    // the composed list; the screen as clicked once a scene is chosen
constexpr int kSlotParts = 2;   // system\scene_p.bmp
constexpr int kSlotClean = 3;   // the list without tabs or highlights, to erase them
constexpr int kSlotThumbs = 4;  // system\sam_scene01.bmp

constexpr int kFadeMs = 500;
constexpr int kGlowMs = 500;
constexpr int kRuleMs = 200;
constexpr int kHeaderMs = 300;

constexpr int kThumbW = 180, kThumbH = 135;
// Two pixels beyond the thumbnail on each side, 180 + 2 * 2 = 184, hence the -2 offsets where a
// frame is drawn or erased.
constexpr int kFrameW = 184, kFrameH = 139;
constexpr int kTabW = 128, kTabH = 20;
constexpr int kTabFrameW = 132, kTabFrameH = 24;
constexpr int kBackW = 60, kBackH = 26;

// Cells of the parts sheet.
constexpr POINT kBackLitCell{306, 0};
// One tab height below the plain cell of the same tab: TabCell(2) is (128, 34), and 34 + 20 = 54.
constexpr POINT kTabLitCell{128, 54};  // the list's own tab
constexpr POINT kTabFrameCell{0, 74};
constexpr POINT kSlotFrameCell{180, 74};
constexpr POINT kLockedCell{0, 98};
constexpr POINT kRuleCell{0, 74};
constexpr POINT kHeaderCell{0, 0};
constexpr POINT kLabelCell{0, 75};

// Indexed by tab number minus one. The last entry is the back button, which has its own size of
// 60x26.
const RECT kTabRect[4] = {
    {382, 572, 510, 592}, {523, 572, 651, 592}, {664, 572, 792, 592}, {732, 22, 792, 48}};

constexpr char kListBgm[] = "bgm14a.ogg";
constexpr char kSceneSe[] = "sys_g004.ogg";
constexpr char kTabSe[] = "sys_a002.ogg";
constexpr char kBackSe[] = "sys_010.ogg";

CDib* Screen() { return cdib[CDIB_SCREEN]; }
CDib* Slot(int i) { return SlotDib(i); }

// The skip test of the timed states: Ctrl held or effects switched off.
bool Skipping() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }

// As PtInRect: the left and top edges are inside, the right and bottom not.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The plain tabs 1 to 3 lie side by side in the parts sheet, at x 0, 128 and 256. The back button
// has no cell in this row.
POINT TabCell(int tab) { return POINT{kTabW * (tab - 1), 34}; }

// Source and target coordinates are the same because the clean slot is a full picture of the
// screen, not a sheet of cells.
void Restore(int x, int y, int w, int h) { CopyDib(Screen(), x, y, Slot(kSlotClean), x, y, w, h); }

}  // namespace

void ClearReplayStage() {
  ClearStageLayerNames();
  if (g_Scenario) g_Scenario->indicatorOn = 1;
  ClearIconAndMotionSlots();
}

// personList holds the numbers 1 to 40, and personNameStage is written at those numbers, so it
// needs at least 41 entries; the other person arrays are written at 0 to 39. Evidence counts from
// 0 in both of its arrays.
void FillReplayPersonsAndEvidence() {
  if (!g_Scenario) return;
  CScenario& s = *g_Scenario;
  s.personCount = 40;
  for (int k = 0; k < 40; ++k) {
    s.personNameStage[k + 1] = 1;
    s.personPhoto[k] = 0;
    s.personJob[k] = 0;
    s.personRelation[k] = 0;
    s.personTextStage[k] = 0;
    s.personList[k] = static_cast<std::uint8_t>(k + 1);
  }
  // deliberately 99 items under a count of 98: the notebook lists items 0 to 97
  s.evidenceCount = 98;
  for (int k = 0; k <= 98; ++k) {
    s.evidenceStage[k] = 1;
    s.evidenceList[k] = static_cast<std::uint8_t>(k);
  }
}

CSceneReplayScreen::CSceneReplayScreen() = default;

CSceneReplayScreen::~CSceneReplayScreen() = default;

bool CSceneReplayScreen::Step(HWND window) {
  switch (state) {
    case 0: Setup(window); break;
    case 1: StepFadeIn(); break;
    case 2: StepInput(window); break;
    case 3: StartScene(); break;
    case 4:
      // Slot 0 isn't freed here, so its copy of the screen outlasts the list. State 0 makes the
      // next Step begin with Setup again.
      for (int i = 1; i <= 6; ++i) FreeSlot(i);
      state = 0;
      if (g_GameMain) g_GameMain->mode = MODE_TITLE;
      break;
    case 5: StepBackButton(); break;
    case 10: StepIntro(); break;
    default: break;
  }
  return true;
}

// The entry screen is copied first, the list is composed off screen, and nothing is drawn on the
// screen itself until the fade. The clock is read last, so the time spent loading doesn't eat into
// the fade.
bool CSceneReplayScreen::Setup(HWND window) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};

  // the screen as it is now, so the list dissolves in from the scene's last frame
  CopySlot(window, kSlotStart, Screen());
  LoadSlot(window, kSlotList, "system\\scene_base.bmp");
  LoadSlot(window, kSlotParts, "system\\scene_p.bmp");
  // Copied before any tab is blended in, so restoring from it wipes a tab completely. The
  // thumbnails are missing at this point too, which is why the loop below draws them into both
  // surfaces.
  CopySlot(window, kSlotClean, Slot(kSlotList));
  LoadSlot(window, kSlotThumbs, "system\\sam_scene01.bmp");

  CDib* parts = Slot(kSlotParts);
  // Four scenes to a row. Scene index 5 has col 1 and row 1, so its place is x = 16 + 196 = 212, y
  // = 80 + 151 = 231, and its picture comes from (180, 135) in the thumbnail sheet.
  for (int s = 0; s < kReplaySceneCount; ++s) {
    const int col = s % 4, row = s / 4;
    const int x = 16 + 196 * col, y = 80 + 151 * row;
    slotRect[s] = RECT{x, y, x + kThumbW, y + kThumbH};
    const bool unlocked = g_SystemData.sceneUnlocked[s] != 0;
    if (unlocked) {
      CopyDib(Slot(kSlotList), x, y, Slot(kSlotThumbs), kThumbW * col, kThumbH * row, kThumbW, kThumbH);
      CopyDib(Slot(kSlotClean), x, y, Slot(kSlotThumbs), kThumbW * col, kThumbH * row, kThumbW, kThumbH);
    } else {
      BlendDib(Slot(kSlotList), x, y, parts, kLockedCell.x, kLockedCell.y, kThumbW, kThumbH);
      CopyDib(Slot(kSlotClean), x, y, parts, kLockedCell.x, kLockedCell.y, kThumbW, kThumbH);
    }
  }

  // Has to come before a scene can start: it zeroes speakerStage, and StartScene then sets the
  // single entry its scene needs.
  ResetReplayState(window);

  for (int tab = 1; tab <= 3; ++tab) {
    const POINT c = TabCell(tab);
    BlendDib(Slot(kSlotList), kTabRect[tab - 1].left, kTabRect[tab - 1].top, parts, c.x, c.y, kTabW, kTabH);
  }
  // The list's own tab is painted over the plain one from the loop. StepInput never reports this
  // tab as hovered, so it stays lit.
  BlendDib(Slot(kSlotList), kTabRect[1].left, kTabRect[1].top, parts, kTabLitCell.x, kTabLitCell.y, kTabW, kTabH);
  std::memcpy(tabRect, kTabRect, sizeof tabRect);

  // the list's music goes on when it already plays (a scene may have left it)
  StartScreenMusic(window, kListBgm);

  introPhase = 0;
  phaseStart = timeGetTime();
  state = 1;
  return true;
}

// Without a scenario only the window pictures and the font are reset. The window style is 0 while
// the rest is rebuilt and becomes 10 as the last step, so nothing in between may rely on the
// replay style.
void ResetReplayState(HWND window) {
  if (g_Scenario) g_Scenario->windowStyle = 0;
  ReloadWindowPictures(window);
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
  if (!g_Scenario) return;
  CScenario& s = *g_Scenario;
  s.fontHeight = 24;
  // The name is owned by the scenario and freed as an array, so whatever sets it must allocate it
  // with new[]. Null is fine here.
  delete[] s.speakerName;
  s.speakerName = nullptr;
  s.subState = 0;
  s.autoMode = 0;
  s.forceSkip = 0;
  s.skipMode = 0;
  s.quickMenuHover = 0;
  s.quickMenuLast = 0;
  s.quickMenuPhase = 0;
  s.quickMenuItem = 0;
  s.popupState = 0;
  std::memset(s.speakerStage, 0, sizeof s.speakerStage);
  s.indicatorOn = 1;
  std::memset(s.scriptVars, 0, sizeof s.scriptVars);
  s.dayNumber = 0;
  s.chapterNumber = 0;
  s.namePlate = 0;
  s.particlesOn = 0;
  ClearReplayStage();
  FillReplayPersonsAndEvidence();
  s.windowStyle = 10;  // the replay style of the message window
}

bool CSceneReplayScreen::StepFadeIn() {
  // The subtraction is unsigned, so it survives the wrap of the millisecond clock: from 0xFFFFFF00
  // to 0x00000064 gives 0x164, or 356 ms. That makes q = 356 * 255 / 500 = 181.
  elapsed = static_cast<std::int32_t>(timeGetTime() - phaseStart);
  const int q = PhaseValue(elapsed, 255, kFadeMs);
  if (q < 255 && !Skipping()) {
    if (Screen())
      DrawTransition(TRANS_CROSSFADE, Screen(), Slot(kSlotList), Slot(kSlotStart), 0, 0, 0, 0, 800, 600, q, 0);
    return true;
  }
  state = 2;
  phaseStart = timeGetTime();
  // The transition is drawn only for q below 255, and a skip may end it at any level, so the
  // finished list is copied once in full.
  CopyWhole(Screen(), Slot(kSlotList));
  return true;
}

// Draws only on a change between the previous and the current hover, so StepInput must save the
// old values before it looks for new ones. Frames of neighbouring slots don't touch: they are 196
// pixels apart and 184 wide. The same holds for tabs, 141 apart with frames 132 wide, so drawing
// the new one before erasing the old does no damage.
void CSceneReplayScreen::UpdateHighlights() {
  CDib* screen = Screen();
  CDib* parts = Slot(kSlotParts);
  if (!screen) return;
  if (hoverSlot != prevHoverSlot) {
    if (prevHoverSlot) {
      const RECT& r = slotRect[prevHoverSlot - 1];
      Restore(r.left - 2, r.top - 2, kFrameW, kFrameH);
    }
    if (hoverSlot) {
      const RECT& r = slotRect[hoverSlot - 1];
      // The thumbnail is put back first, so the frame is blended over plain pixels.
      Restore(r.left, r.top, kThumbW, kThumbH);
      BlendDib(screen, r.left - 2, r.top - 2, parts, kSlotFrameCell.x, kSlotFrameCell.y, kFrameW, kFrameH);
    }
  }
  if (hoverTab != prevHoverTab) {
    if (hoverTab == REPLAY_TAB_BACK) {
      BlendDib(screen, tabRect[3].left, tabRect[3].top, parts, kBackLitCell.x, kBackLitCell.y, kBackW, kBackH);
    } else if (hoverTab) {
      const RECT& r = tabRect[hoverTab - 1];
      BlendDib(screen, r.left - 2, r.top - 2, parts, kTabFrameCell.x, kTabFrameCell.y, kTabFrameW, kTabFrameH);
    }
    if (prevHoverTab == REPLAY_TAB_BACK) {
      Restore(tabRect[3].left, tabRect[3].top, kBackW, kBackH);
    } else if (prevHoverTab) {
      const RECT& r = tabRect[prevHoverTab - 1];
      // The clean slot has no tabs, so this wipes the tab along with its frame, and the plain tab
      // is blended back in afterwards. The back button needs no such step because its plain look
      // is part of the base picture.
      Restore(r.left - 2, r.top - 2, kTabFrameW, kTabFrameH);
      const POINT c = TabCell(prevHoverTab);
      BlendDib(screen, r.left, r.top, parts, c.x, c.y, kTabW, kTabH);
    }
  }
}

// Hover is worked out afresh on each call, then drawn, then clicks are handled. A button flag is
// set to 0 once it is used, so one press causes one action. Slots and tabs lie in separate parts
// of the screen, so at most one of the two hovers is set.
bool CSceneReplayScreen::StepInput(HWND window) {
  if (!g_MouseState) return true;
  CMouseState& mouse = *g_MouseState;
  prevHoverSlot = hoverSlot;
  prevHoverTab = hoverTab;
  const POINT cursor{mouse.x, mouse.y};

  hoverSlot = 0;
  for (int s = 0; s < kReplaySceneCount; ++s)
    if (Inside(slotRect[s], cursor)) {
      // a locked scene does not react to the cursor
      if (g_SystemData.sceneUnlocked[s]) hoverSlot = static_cast<std::uint8_t>(s + 1);
      break;
    }
  hoverTab = 0;
  for (int t = 0; t < 4; ++t)
    if (Inside(tabRect[t], cursor)) {
      // Leaving its own tab out also protects its lit picture: UpdateHighlights puts back the
      // plain cell when a hover ends.
      if (t + 1 != REPLAY_TAB_REPLAY) hoverTab = static_cast<std::uint8_t>(t + 1);
      break;
    }

  UpdateHighlights();

  if (hoverSlot && mouse.lButton) {
    mouse.lButton = 0;
    PlayScreenClick(kSceneSe);
    // From here the two slots swap roles for StartScene: kSlotStart becomes the black target and
    // kSlotList the picture to fade from. Setup fills both again on the next visit.
    FillSlot(window, kSlotStart, 0x000000);
    CopySlot(window, kSlotList, Screen());
    phaseStart = timeGetTime();
    state = 3;
  }
  if (hoverTab && mouse.lButton) {
    mouse.lButton = 0;
    switch (hoverTab) {
      case REPLAY_TAB_GALLERY:
        PlayScreenClick(kTabSe);
        if (g_GameMain) g_GameMain->mode = MODE_CG_GALLERY;
        break;
      case REPLAY_TAB_MUSIC:
        PlayScreenClick(kTabSe);
        if (g_GameMain) g_GameMain->mode = MODE_MUSIC_ROOM;
        break;
      default:
        PlayScreenClick(kBackSe);
        phaseStart = timeGetTime();
        state = 5;
        break;
    }
  }
  if (mouse.rButton) {
    // a right click anywhere is the back button
    mouse.rButton = 0;
    PlayScreenClick(kBackSe);
    phaseStart = timeGetTime();
    state = 5;
    hoverTab = REPLAY_TAB_BACK;
  }
  return true;
}

// Fades the clicked list to black, then hands over to the script mode. It relies on hoverSlot
// still holding the clicked scene, which it does because StepInput doesn't run in this state.
bool CSceneReplayScreen::StartScene() {
  elapsed = static_cast<std::int32_t>(timeGetTime() - phaseStart);
  const int q = PhaseValue(elapsed, 255, kFadeMs);
  if (q < 255 && !Skipping()) {
    if (Screen())
      DrawTransition(TRANS_CROSSFADE, Screen(), Slot(kSlotStart), Slot(kSlotList), 0, 0, 0, 0, 800, 600, q, 0);
    return true;
  }
  CopyWhole(Screen(), Slot(kSlotStart));
  // the scene begins in silence until it starts its own music
  StopScreenMusic();
  // Set before the range check, so an invalid hoverSlot leads back to Setup, and a return from the
  // scene starts there as well.
  state = 0;
  const int s = hoverSlot - 1;
  if (s < 0 || s >= kReplaySceneCount) return true;
  if (g_Scenario) {
    // Setup zeroed every speaker stage, so this is the only one set when the script loads. For the
    // first scene it is entry 10.
    g_Scenario->speakerStage[g_ReplaySceneFlags[s]] = 1;
    g_Scenario->LoadScript(g_ReplayScripts[s]);
  }
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
  return true;
}

bool CSceneReplayScreen::StepBackButton() {
  elapsed = static_cast<std::int32_t>(timeGetTime() - phaseStart);
  const int a = PhaseValue(elapsed, 180, kGlowMs);
  const bool over = a >= 180 || Skipping();
  // Half a sine wave over 500 ms: a reaches 90 after 250 ms, where the level peaks at about 180,
  // and falls back towards 0 as a nears 180. A skip goes straight to level 0 and the plain button.
  const int level = over ? 0 : static_cast<int>(SinDeg(a) * 180);
  const RECT& back = tabRect[3];
  // the glow builds up over the lit button, then fades on the plain one
  if (over || a >= 90) Restore(back.left, back.top, kBackW, kBackH);
  if (Screen() && g_Blender && level > 0)
    g_Blender->AddAlpha(Screen(), back.left, back.top, Slot(kSlotParts), kBackLitCell.x, kBackLitCell.y, kBackW,
                        kBackH, level);
  if (!over) return true;
  state = 4;
  phaseStart = timeGetTime();
  return true;
}

// Each pass starts from a fresh copy of the list, which removes the parts drawn at their previous
// size or place. A part that has finished moving is blended into the list slot itself and so
// appears in all later copies.
bool CSceneReplayScreen::StepIntro() {
  elapsed = static_cast<std::int32_t>(timeGetTime() - phaseStart);
  CDib* screen = Screen();
  CDib* list = Slot(kSlotList);
  CDib* parts = Slot(kSlotParts);
  CopyWhole(screen, list);
  if (introPhase == 0) {
    if (elapsed < kRuleMs && !Skipping()) {
      // The one-pixel rule grows to the right while it becomes opaque: after 100 ms it is 413 *
      // 100 / 200 = 206 pixels wide at level 127.
      BlendDibLevel(screen, 21, 60, parts, kRuleCell.x, kRuleCell.y, PhaseValue(elapsed, 413, kRuleMs), 1,
                    PhaseValue(elapsed, 255, kRuleMs));
      return true;
    }
    BlendDib(list, 21, 60, parts, kRuleCell.x, kRuleCell.y, 413, 1);
    introPhase = 1;
    phaseStart = timeGetTime();
    return true;
  }
  if (elapsed < kHeaderMs && !Skipping()) {
    const int level = PhaseValue(elapsed, 255, kHeaderMs);
    // The header rises 12 pixels and the label moves 6 to the right. After 150 ms they are at y =
    // 6 and x = 449, both at level 127, on the way to the final places (0, 0) and (452, 36) used
    // below.
    BlendDibLevel(screen, 0, 12 - PhaseValue(elapsed, 12, kHeaderMs), parts, kHeaderCell.x, kHeaderCell.y, 452, 74,
                  level);
    BlendDibLevel(screen, 446 + PhaseValue(elapsed, 6, kHeaderMs), 36, parts, kLabelCell.x, kLabelCell.y, 178, 38,
                  level);
    return true;
  }
  BlendDib(list, 0, 0, parts, kHeaderCell.x, kHeaderCell.y, 452, 74);
  BlendDib(list, 452, 36, parts, kLabelCell.x, kLabelCell.y, 178, 38);
  CopyWhole(screen, list);
  state = 2;
  return true;
}
