// The game controller and its mode machine.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The one-byte game mode. Values without a name have no handler.
enum GameMode : std::uint8_t {
  MODE_LOGO = 0,
  MODE_TITLE = 1,
  MODE_SCRIPT = 2,
  MODE_MESSAGE = 3,
  MODE_TRANSITION = 4,
  MODE_SCREEN_EFFECT = 5,
  MODE_BACKLOG = 6,
  MODE_EXIT_DIALOG = 8,
  MODE_CONFIG = 9,
  MODE_SAVE = 10,
  MODE_LOAD = 11,
  MODE_SCENE_REPLAY = 14,
  MODE_CG_GALLERY = 15,
  MODE_MUSIC_ROOM = 16,
  MODE_CHOICE = 17,
  MODE_TIMED_WAIT = 18,
  MODE_EYECATCH = 19,
  MODE_INLINE_VOICE = 23,
  MODE_OPENING_MOVIE = 24,
  MODE_SCROLL = 25,
  MODE_CINEMATIC = 26,
  MODE_STAFF_ROLL_A = 27,
  MODE_ENDING_LINES = 28,
  MODE_STAFF_ROLL_B = 29,
  MODE_STAFF_ROLL_C = 30,
  MODE_STAFF_ROLL_D = 31,
  MODE_PREVIEW_A = 32,
  MODE_PREVIEW_B = 33,
  MODE_FADE_COLOR = 35,
  MODE_HIDDEN_TEXT = 36,
  MODE_WINDOW_FADE_IN = 37,
  MODE_LAYER_WAIT = 38,
  MODE_CROSSFADE = 39,
  MODE_IDLE = 40,
  MODE_WINDOW_FADE_OUT = 41,
  MODE_DAY_CARD = 42,
  MODE_CHAPTER_CARD = 44,
  MODE_WHITE_SEQUENCE = 46,
  MODE_STAFFROLL_MOVIE = 50,
  MODE_CLICK_WAIT = 51,
  MODE_VOICE_WAIT = 52,
  MODE_VOICE_STOP = 53,
  MODE_SYSTEM_MENU = 54,
  MODE_PAGE_WAIT = 55,
  MODE_MAP_MOVE = 56,
  MODE_NOTEBOOK = 57,
  MODE_SEARCH = 58,
  MODE_INFER_ANSWER = 59,
  MODE_INFER_INTRO = 60,
};

constexpr int kModeCount = 61;
constexpr int kHistoryRows = 256;
constexpr int kHistoryMax = 250;

// What CGameMain::Present does after a mode's step.
enum class PresentKind : std::uint8_t {
  kSleep8,      // sleep 8 ms
  kNoSleep,     // nothing, no sleep
  kSleep1,      // sleep 1 ms (the movies)
  kText,        // quick-menu click, stage, message window; sleep 8 ms unless skipping
  kTransition,  // message window, then the quick-menu action while the window is kept
  kWindow,      // message window, no sleep
  kLayerWait,   // quick-menu click, stage, no sleep
  kTimedWait,   // quick-menu click, message window, no sleep
};

// One row of the mode table. A mode without a step has run == nullptr.
struct ModeEntry {
  bool (*run)(HWND window);
  PresentKind present;
};

// Indexed by mode value; kept as data so a step can be replaced in tests.
extern ModeEntry g_ModeTable[kModeCount];

class CGameMain {
 public:
  CGameMain(HWND window, HINSTANCE instance);
  ~CGameMain();
  CGameMain(const CGameMain&) = delete;
  CGameMain& operator=(const CGameMain&) = delete;

  bool RunFrame();
  bool CreateModeScreen();
  void DeleteOtherScreens();
  void DeleteAllScreens();
  bool Present();

  std::uint8_t mode = 0;
  std::uint8_t returnMode = 0;
  char layerName[10][128] = {};
  char spriteName[15][128] = {};
  char stageLayerName[10][128] = {};
  char bgmName[128] = {};
  char scriptName[128] = {};
  char loopSeName[128] = {};
  std::int32_t historyCount = 0;
  char historyText[kHistoryRows][256] = {};
  char historyName[kHistoryRows][256] = {};
  char historyVoice[kHistoryRows][256] = {};
  std::uint8_t spriteParam[15] = {};
  std::int16_t spriteX[15] = {};
  std::uint8_t spriteVisible[15] = {};
  std::int16_t stageLayerAttr[9][10] = {};
  std::int32_t stageLayerWordA[10] = {};
  std::int32_t stageLayerWordB[10] = {};
  RECT dirtyRect{0, 0, 800, 600};
  HWND hwnd = nullptr;
  HINSTANCE hinstance = nullptr;
};

extern CGameMain* g_GameMain;
