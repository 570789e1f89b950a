/*
 * Runs the game one frame at a time: the current mode picks a row of g_ModeTable, whose step does
 * the work and whose present kind decides what is drawn afterwards and whether the frame sleeps.
 * RunFrame creates the mode's screen if it has one, steps, deletes the screens of other modes and
 * presents. The mode is read afresh after the step, so a change made there removes the old screen
 * in the same frame, while the new one is created at the start of the next. A step may also
 * destroy the CGameMain, so g_GameMain is tested again before later use.
 */
#include "shell/game_main.h"

#include "investigation/notebook_screen.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "screens/cg_gallery_screen.h"
#include "screens/config_screen.h"
#include "screens/exit_dialog.h"
#include "screens/load_screen.h"
#include "screens/logo_screen.h"
#include "screens/music_room_screen.h"
#include "screens/save_screen.h"
#include "screens/scene_replay_screen.h"
#include "screens/system_menu.h"
#include "screens/title_screen.h"
#include "sequences/ending_lines_screen.h"
#include "sequences/preview_screen_a.h"
#include "sequences/preview_screen_b.h"
#include "sequences/staff_roll_screen_a.h"
#include "sequences/staff_roll_screen_b.h"
#include "sequences/staff_roll_screen_c.h"
#include "sequences/staff_roll_screen_d.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/movie_player.h"

CGameMain* g_GameMain = nullptr;

namespace {

// A screen step runs only while its object exists.
template <class T, T** P>
bool StepScreen(HWND window) {
  if (*P) (*P)->Step(window);
  return true;
}

// A scenario step runs only while the scenario exists.
template <bool (CScenario::*F)()>
bool StepScenario(HWND) {
  if (g_Scenario) (g_Scenario->*F)();
  return true;
}

// Style 2 goes to the letterbox stepper and style 1 to the vertical one; any other value falls
// back to StepText. All three work on the scenario's own messageText.
bool StepMessage(HWND) {
  if (!g_Scenario) return true;
  if (g_Scenario->windowStyle == 2)
    g_Scenario->StepTextLetterbox(g_Scenario->messageText);
  else if (g_Scenario->windowStyle == 1)
    g_Scenario->StepTextVert(g_Scenario->messageText);
  else
    g_Scenario->StepText(g_Scenario->messageText);
  return true;
}

bool StepHidden(HWND) {
  if (g_Scenario) g_Scenario->StepHiddenText(g_Scenario->messageText);
  return true;
}

// waitKind and waitDuration are shared with StepScreenEffect: the mode decides whether they
// describe a transition or a shake, so they have to be set for the mode being entered.
bool StepTransitionMode(HWND) {
  if (g_Scenario) g_Scenario->StepTransition(g_Scenario->waitKind, g_Scenario->waitDuration);
  return true;
}

bool StepScreenEffect(HWND) {
  if (g_Scenario) g_Scenario->StepShake(g_Scenario->waitKind, g_Scenario->waitDuration);
  return true;
}

// The screen objects, in the order they are created and deleted.
struct ScreenSlot {
  std::uint8_t mode;
  bool (*exists)();
  // Takes the game object because the movie slots need its window and instance handles; slots made
  // by Slot ignore it.
  void (*create)(const CGameMain& game);
  void (*destroy)();
};

// Builds a slot from a screen type and the address of its global pointer. P is a template
// argument, not a captured variable, so the lambdas capture nothing and convert to the plain
// function pointers of ScreenSlot.
template <class T, T** P>
constexpr ScreenSlot Slot(std::uint8_t mode) {
  return ScreenSlot{
      mode, [] { return *P != nullptr; }, [](const CGameMain&) { *P = new T(); },
      [] {
        // The global still points at the screen while its destructor runs, and is cleared only
        // afterwards. Clearing it makes exists() false, so the next visit to the mode builds a new
        // screen and nothing held in the old one survives.
        delete *P;
        *P = nullptr;
      }};
}


// Each StepScreen row of g_ModeTable has its slot here, which is what creates the object that row
// steps. CreateModeScreen stops at the first match, so a mode must not appear twice.
const ScreenSlot kScreenSlots[] = {
    Slot<CLogoScreen, &g_LogoScreen>(MODE_LOGO),
    Slot<CTitleScreen, &g_TitleScreen>(MODE_TITLE),
    Slot<CConfigScreen, &g_ConfigScreen>(MODE_CONFIG),
    Slot<CExitDialog, &g_ExitDialog>(MODE_EXIT_DIALOG),
    Slot<CSystemMenu, &g_SystemMenu>(MODE_SYSTEM_MENU),
    Slot<CSaveScreen, &g_SaveScreen>(MODE_SAVE),
    Slot<CLoadScreen, &g_LoadScreen>(MODE_LOAD),
    Slot<CBacklogScreen, &g_BacklogScreen>(MODE_BACKLOG),
    Slot<CSceneReplayScreen, &g_SceneReplayScreen>(MODE_SCENE_REPLAY),
    Slot<CCgGalleryScreen, &g_CgGalleryScreen>(MODE_CG_GALLERY),
    Slot<CMusicRoomScreen, &g_MusicRoomScreen>(MODE_MUSIC_ROOM),
    Slot<CStaffRollScreenA, &g_StaffRollScreenA>(MODE_STAFF_ROLL_A),
    Slot<CEndingLinesScreen, &g_EndingLinesScreen>(MODE_ENDING_LINES),
    Slot<CStaffRollScreenB, &g_StaffRollScreenB>(MODE_STAFF_ROLL_B),
    Slot<CStaffRollScreenC, &g_StaffRollScreenC>(MODE_STAFF_ROLL_C),
    Slot<CStaffRollScreenD, &g_StaffRollScreenD>(MODE_STAFF_ROLL_D),
    Slot<CPreviewScreenA, &g_PreviewScreenA>(MODE_PREVIEW_A),
    Slot<CPreviewScreenB, &g_PreviewScreenB>(MODE_PREVIEW_B),
    ScreenSlot{MODE_OPENING_MOVIE, [] { return g_OpeningMovie != nullptr; },
               [](const CGameMain& game) { g_OpeningMovie = new CMoviePlayer(game.hwnd, game.hinstance, "pp_op.mpg", 0); },
               [] {
                 delete g_OpeningMovie;
                 g_OpeningMovie = nullptr;
               }},
    ScreenSlot{MODE_STAFFROLL_MOVIE, [] { return g_StaffRollMovie != nullptr; },
               [](const CGameMain& game) {
                 g_StaffRollMovie = new CMoviePlayer(game.hwnd, game.hinstance, "staffroll.mpg", 0);
               },
               [] {
                 delete g_StaffRollMovie;
                 g_StaffRollMovie = nullptr;
               }},
    Slot<CNotebookScreen, &g_NotebookScreen>(MODE_NOTEBOOK),
};

}  // namespace

// RunFrame and Present index this table by the mode value, so a row's position is its mode number:
// inserting a row in the middle would shift every later mode. A null step means the frame does no
// work of its own, but the row's present kind still applies.
ModeEntry g_ModeTable[kModeCount] = {
    /* 0 */ {StepScreen<CLogoScreen, &g_LogoScreen>, PresentKind::kSleep8},
    /* 1 */ {StepScreen<CTitleScreen, &g_TitleScreen>, PresentKind::kSleep8},
    /* 2 */ {StepScenario<&CScenario::StepScript>, PresentKind::kNoSleep},
    /* 3 */ {StepMessage, PresentKind::kText},
    /* 4 */ {StepTransitionMode, PresentKind::kTransition},
    /* 5 */ {StepScreenEffect, PresentKind::kSleep8},
    /* 6 */ {StepScreen<CBacklogScreen, &g_BacklogScreen>, PresentKind::kSleep8},
    /* 7 */ {nullptr, PresentKind::kSleep8},
    /* 8 */ {StepScreen<CExitDialog, &g_ExitDialog>, PresentKind::kSleep8},
    /* 9 */ {StepScreen<CConfigScreen, &g_ConfigScreen>, PresentKind::kSleep8},
    /* 10 */ {StepScreen<CSaveScreen, &g_SaveScreen>, PresentKind::kSleep8},
    /* 11 */ {StepScreen<CLoadScreen, &g_LoadScreen>, PresentKind::kSleep8},
    /* 12 */ {nullptr, PresentKind::kSleep8},
    /* 13 */ {nullptr, PresentKind::kSleep8},
    /* 14 */ {StepScreen<CSceneReplayScreen, &g_SceneReplayScreen>, PresentKind::kSleep8},
    /* 15 */ {StepScreen<CCgGalleryScreen, &g_CgGalleryScreen>, PresentKind::kSleep8},
    /* 16 */ {StepScreen<CMusicRoomScreen, &g_MusicRoomScreen>, PresentKind::kSleep8},
    /* 17 */ {StepScenario<&CScenario::StepChoice>, PresentKind::kSleep8},
    /* 18 */ {StepScenario<&CScenario::StepTimedWait>, PresentKind::kTimedWait},
    /* 19 */ {StepScenario<&CScenario::StepEyeCatch>, PresentKind::kSleep8},
    /* 20 */ {nullptr, PresentKind::kSleep8},
    /* 21 */ {nullptr, PresentKind::kSleep8},
    /* 22 */ {nullptr, PresentKind::kSleep8},
    /* 23 */ {StepScenario<&CScenario::StepInlineVoice>, PresentKind::kSleep8},
    /* 24 */ {StepScreen<CMoviePlayer, &g_OpeningMovie>, PresentKind::kSleep1},
    /* 25 */ {StepScenario<&CScenario::StepScroll>, PresentKind::kWindow},
    /* 26 */ {StepScenario<&CScenario::StepCinematic>, PresentKind::kSleep8},
    /* 27 */ {StepScreen<CStaffRollScreenA, &g_StaffRollScreenA>, PresentKind::kSleep8},
    /* 28 */ {StepScreen<CEndingLinesScreen, &g_EndingLinesScreen>, PresentKind::kSleep8},
    /* 29 */ {StepScreen<CStaffRollScreenB, &g_StaffRollScreenB>, PresentKind::kSleep8},
    /* 30 */ {StepScreen<CStaffRollScreenC, &g_StaffRollScreenC>, PresentKind::kSleep8},
    /* 31 */ {StepScreen<CStaffRollScreenD, &g_StaffRollScreenD>, PresentKind::kSleep8},
    /* 32 */ {StepScreen<CPreviewScreenA, &g_PreviewScreenA>, PresentKind::kSleep8},
    /* 33 */ {StepScreen<CPreviewScreenB, &g_PreviewScreenB>, PresentKind::kSleep8},
    /* 34 */ {nullptr, PresentKind::kSleep8},
    /* 35 */ {StepScenario<&CScenario::StepFadeColor>, PresentKind::kSleep8},
    /* 36 */ {StepHidden, PresentKind::kNoSleep},
    /* 37 */ {StepScenario<&CScenario::StepWindowFadeIn>, PresentKind::kSleep8},
    /* 38 */ {StepScenario<&CScenario::StepLayerWait>, PresentKind::kLayerWait},
    /* 39 */ {StepScenario<&CScenario::StepCrossfade>, PresentKind::kWindow},
    /* 40 */ {StepScenario<&CScenario::StepIdle>, PresentKind::kWindow},
    /* 41 */ {StepScenario<&CScenario::StepWindowFadeOut>, PresentKind::kSleep8},
    /* 42 */ {StepScenario<&CScenario::StepDayCard>, PresentKind::kSleep8},
    /* 43 */ {nullptr, PresentKind::kSleep8},
    /* 44 */ {StepScenario<&CScenario::StepChapterCard>, PresentKind::kSleep8},
    /* 45 */ {nullptr, PresentKind::kSleep8},
    /* 46 */ {StepScenario<&CScenario::StepWhiteCaptionSequence>, PresentKind::kSleep8},
    /* 47 */ {nullptr, PresentKind::kSleep8},
    /* 48 */ {nullptr, PresentKind::kSleep8},
    /* 49 */ {nullptr, PresentKind::kSleep8},
    /* 50 */ {StepScreen<CMoviePlayer, &g_StaffRollMovie>, PresentKind::kSleep1},
    /* 51 */ {StepScenario<&CScenario::StepClickWait>, PresentKind::kSleep8},
    /* 52 */ {StepScenario<&CScenario::StepVoiceWait>, PresentKind::kSleep8},
    /* 53 */ {StepScenario<&CScenario::StepVoiceStop>, PresentKind::kSleep8},
    /* 54 */ {StepScreen<CSystemMenu, &g_SystemMenu>, PresentKind::kSleep8},
    /* 55 */ {StepScenario<&CScenario::StepPageWait>, PresentKind::kText},
    /* 56 */ {StepScenario<&CScenario::StepMapMove>, PresentKind::kSleep8},
    /* 57 */ {StepScreen<CNotebookScreen, &g_NotebookScreen>, PresentKind::kSleep8},
    /* 58 */ {StepScenario<&CScenario::StepSearch>, PresentKind::kSleep8},
    /* 59 */ {StepScenario<&CScenario::StepInferAnswer>, PresentKind::kSleep8},
    /* 60 */ {StepScenario<&CScenario::StepInferIntro>, PresentKind::kSleep8},
};

// Sleep(8) in Present depends on the finer clock: with the usual Windows tick of about 15.6 ms it
// could last twice as long. The constructor does not set g_GameMain; until that is set, RunFrame
// neither deletes old screens nor presents.
CGameMain::CGameMain(HWND window, HINSTANCE instance) : hwnd(window), hinstance(instance) {
  // the millisecond clock runs at 1 ms resolution for the whole run
  timeBeginPeriod(1);
}

// The scenario goes first and its pointer is cleared, so screen destructors that run afterwards
// find g_Scenario null, not dangling.
CGameMain::~CGameMain() {
  if (g_Scenario) {
    delete g_Scenario;
    g_Scenario = nullptr;
  }
  timeEndPeriod(1);
  DeleteAllScreens();
}

bool CGameMain::RunFrame() {
  CreateModeScreen();
  // The handle and the mode are copied to locals before the step is called, so the call itself
  // needs nothing more from this object.
  HWND window = hwnd;
  std::uint8_t m = mode;
  // The step may destroy the window, and this object with it: nothing of it is
  // touched after the step except through g_GameMain.
  if (m < kModeCount && g_ModeTable[m].run) g_ModeTable[m].run(window);
  if (g_GameMain) {
    g_GameMain->DeleteOtherScreens();
    // Tested a second time because deleting a screen runs its destructor, which could have cleared
    // g_GameMain since the test above.
    if (g_GameMain) g_GameMain->Present();
  }
  return true;
}

bool CGameMain::CreateModeScreen() {
  for (const ScreenSlot& slot : kScreenSlots) {
    if (slot.mode != mode) continue;
    // Only the first frame of a mode creates the screen; later frames find it and keep its state.
    // Modes without a slot pass through the loop and create nothing.
    if (!slot.exists()) slot.create(*this);
    break;
  }
  return true;
}

// Entering a mode that has no slot, such as the script mode, deletes every screen, since no slot
// matches it.
void CGameMain::DeleteOtherScreens() {
  for (const ScreenSlot& slot : kScreenSlots)
    if (slot.mode != mode && slot.exists()) slot.destroy();
}

// Ignores the mode, so the current screen goes too, which DeleteOtherScreens would keep.
void CGameMain::DeleteAllScreens() {
  for (const ScreenSlot& slot : kScreenSlots)
    if (slot.exists()) slot.destroy();
}

namespace {

// Text modes drop their sleep while the reader skips.
bool Skipping() {
  // Ctrl and forceSkip count for any line, read or not; skipMode below counts only for a line
  // whose read flag is set. With skipMode on, an unread line therefore still sleeps 8 ms per
  // frame.
  if (g_MouseState && g_MouseState->ctrl) return true;
  if (g_Scenario->forceSkip) return true;
  std::int32_t id = g_Scenario->messageId;
  // bounds: the line number comes from the script
  return g_Scenario->skipMode && id >= 0 && id < static_cast<std::int32_t>(sizeof g_SystemData.readFlags) &&
         g_SystemData.readFlags[id] != 0;
}

}  // namespace

bool CGameMain::Present() {
  // Without a scenario the frame ends here, with neither a sleep nor an invalidation. Skipping
  // relies on this test, as it uses g_Scenario unchecked.
  if (!g_GameMain || !g_Scenario) return true;
  // Copied before any drawing, so the quick menu calls below work with the hover value the step
  // left, even when they come after DrawMessageWindow.
  std::uint8_t h = g_Scenario->quickMenuHover;
  // This is the mode after the step, which may differ from the one that was stepped. A mode
  // outside the table sleeps 8 ms like an ordinary screen.
  PresentKind kind = mode < kModeCount ? g_ModeTable[mode].present : PresentKind::kSleep8;
  switch (kind) {
    case PresentKind::kTransition:
      g_Scenario->DrawMessageWindow();
      if (g_Scenario->keepWindow == 1) g_Scenario->RunQuickMenu(h);
      break;
    // No sleep here, nor for kTransition, kLayerWait and kTimedWait: Present adds no delay of its
    // own to these frames.
    case PresentKind::kWindow: g_Scenario->DrawMessageWindow(); break;
    case PresentKind::kLayerWait:
      g_Scenario->ClickQuickMenu(h, 0);
      g_Scenario->ComposeStage();
      break;
    case PresentKind::kTimedWait:
      g_Scenario->ClickQuickMenu(h, 0);
      g_Scenario->DrawMessageWindow();
      break;
    case PresentKind::kText:
      g_Scenario->ClickQuickMenu(h, 0);
      // The stage is composed before the message window is drawn; the other kinds do at most one
      // of the two.
      g_Scenario->ComposeStage();
      g_Scenario->DrawMessageWindow();
      if (!Skipping()) Sleep(8);
      break;
    case PresentKind::kNoSleep: break;
    case PresentKind::kSleep1: Sleep(1); break;
    // Eight milliseconds a frame holds these modes to at most about 1000 / 8 = 125 frames a
    // second.
    case PresentKind::kSleep8: Sleep(8); break;
  }
  // The scenario calls above may have ended the game object, and the next line reads its hwnd and
  // dirtyRect.
  if (!g_GameMain) return true;
  // This only marks the area for repainting; FALSE leaves the background unerased. dirtyRect is
  // not reset here, so the same area is marked each frame until other code changes it.
  InvalidateRect(hwnd, &dirtyRect, FALSE);
  return true;
}
