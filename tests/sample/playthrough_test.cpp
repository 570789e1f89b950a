// The sample game played from the built game folder as a player would, with
// the fake clock, the sound mixed by hand and the mouse as window messages:
// the logo, the title's New Game, the opening movie, the story with a save in
// slot 1 taken in the study, the backlog and the configuration opened from the
// window's quick menu, the first answer of the question, the notebook opened
// from the quick menu, the town map (the garden, then the clock house) and the
// search of the study (the tall clock, the desk's close-up, the letter), the
// deduction answered wrong once and then right, the
// chapter's close, the trailers, the next morning, the voiced ending (its
// lines, voices and the long roll, played through), the evening's look back
// over the event pictures and back to the title, whose extras open the
// gallery with them unlocked; then
// the title's Load takes slot 1 back (scene, sprites, window, music and
// variables as saved) and the question is answered the other way. The modes
// passed through are checked in order and the screen at fixed points against
// goldens (each a 160 x 120 thumbnail).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "investigation/map_tables.h"
#include "investigation/notebook_screen.h"
#include "platform/dsound.h"
#include "platform/movie_window.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "screens/cg_gallery_screen.h"
#include "screens/config_screen.h"
#include "screens/load_screen.h"
#include "screens/save_screen.h"
#include "screens/title_screen.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "sound/movie_player.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameMs = 25;
constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;

// Quick-menu buttons by their place in the window's list (0-based).
constexpr int kQuickSave = 2, kQuickConfig = 4, kQuickBacklog = 7, kQuickNotebook = 9;

// Lines the test stops at.
constexpr const char* kSquareLine = "……鐘が一つ？　九時を過ぎたばかりだというのに。";
constexpr const char* kStudyLine = "来てくださったんですね。屋敷中の時計が、九時十分で止まっているんです。";
constexpr const char* kHallLine = "君は九時十分に、どこにいた？";
constexpr const char* kClockAnswer = "柱時計の振り子には、細い糸が結んであった。";
constexpr const char* kHayaseAnswer = "ぼ、僕は庭で、時計塔の鐘を聞いていました！";
constexpr const char* kVerticalLine = "止まった時計は嘘をつかない。嘘をつくのは、止めた人間だ。";
constexpr const char* kLetterboxLine = "鐘が一つ鳴ったのは、糸が切れた合図だった。";
constexpr const char* kNotebookLine = "ここまでのことを手帳に書き留めた。";
constexpr const char* kWrongPerson = "いや、その人には九時十分に時計を止める理由がない。";
constexpr const char* kMorningLine = "止めた者がいれば、動かす者もいる。時計は正直ですよ。";
constexpr const char* kEveningLine = "九時ちょうど。柱時計は、あの夜この針で止まっていた。";

// The screen scaled down 5 times by averaging (goldens stay small and still
// show every picture, plate and line in its place).
void Thumbnail(CDib& small) {
  small.Create(nullptr, 160, 120, 32);
  const CDib* screen = cdib[CDIB_SCREEN];
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      unsigned r = 0, g = 0, b = 0;
      for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
          const std::uint32_t p = *screen->PixelAt(x * 5 + i, y * 5 + j);
          r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
        }
      *small.PixelAt(x, y) = 0xFF000000u | ((r / 25) << 16) | ((g / 25) << 8) | (b / 25);
    }
}

// With VELMORA_SAMPLE_SCREENSHOT=<file.bmp> the whole screen is kept there
// (the README's picture is made so).
void MaybeKeepScreenshot() {
  const char* path = std::getenv("VELMORA_SAMPLE_SCREENSHOT");
  if (!path || !*path) return;
  const CDib* screen = cdib[CDIB_SCREEN];
  tools::BmpImage image{800, 600, std::vector<std::uint32_t>(800 * 600)};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) image.pixels[static_cast<std::size_t>(y) * 800 + x] = *screen->PixelAt(x, y) & 0xFFFFFF;
  tools::WriteBmpFile(path, image, tools::BmpOptions{});
}

std::uint8_t Mode() { return g_GameMain ? g_GameMain->mode : 0xFF; }

// The current line is drawn whole and waits for the reader.
bool LineDoneIs(const char* utf8) {
  const CScenario& s = *g_Scenario;
  return Mode() == MODE_MESSAGE && s.subState == 3 && s.messageText &&
         std::strcmp(s.messageText, platform::Utf8ToCp932(utf8).c_str()) == 0;
}

class SamplePlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    // the sound runs by hand with the fake clock (the movie's time is its sound's)
    platform::SetManualMixing(true);
    // the save's date and time, shown in its slot
    const SYSTEMTIME evening{2026, 10, 6, 31, 21, 10, 0, 0};
    platform::SetFakeLocalTime(&evening);
    fs::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), fs::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    platform::SetFakeLocalTime(nullptr);
    platform::SetManualMixing(false);
  }

  // A button goes down for one frame and comes up before the next.
  void Press(int x, int y, bool right = false) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Input(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
    up_ = right ? WM_RBUTTONUP : WM_LBUTTONUP;
    held_ = true;
  }
  void Hover(int x, int y) { h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

  // One frame of the game: the staff roll's two minutes and the trailers in
  // quarter seconds (a late frame ends the running step), the rest at the
  // game's pace. Each change of mode is recorded.
  bool Frame() {
    // the movie's reader runs in real time beside frames that take none:
    // it is let read ahead as it would on a player's machine
    if (Mode() == MODE_OPENING_MOVIE && g_OpeningMovie && g_OpeningMovie->movieWnd)
      platform::WaitMovieBuffered(g_OpeningMovie->movieWnd, 2000);
    const std::uint8_t mode = Mode();
    const bool timed = mode == MODE_STAFF_ROLL_B || mode == MODE_PREVIEW_A || mode == MODE_PREVIEW_B;
    h_.clock().Advance(timed ? 250 : kFrameMs);
    platform::MixForTest(mix_.data(), kMixFrames);
    const bool ran = h_.RunFrames(1) == 1;
    if (held_) h_.Input(up_, 0, 0);
    held_ = false;
    ++frame_;
    if (modes_.empty() || modes_.back() != Mode()) modes_.push_back(Mode());
    return ran;
  }

  // The reader's part in a frame: the title's item (New Game, or Load on the
  // way back), each line once it is drawn whole, each click wait, the trailers'
  // last pictures and the chosen answer of the question.
  void Read() {
    const CScenario& s = *g_Scenario;
    const std::uint8_t mode = Mode();
    const RECT& item = kTitleItemRect[titleItem_ - 1];
    if (mode == MODE_TITLE && frame_ % 25 == 0) Press((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    if ((mode == MODE_MESSAGE && s.subState == 3) || mode == MODE_CLICK_WAIT) {
      if (frame_ % 5 == 0) Press(400, 300);
    }
    if ((mode == MODE_PREVIEW_A || mode == MODE_PREVIEW_B) && frame_ % 20 == 0) Press(400, 300);
    const RECT& box = s.choiceRect[answer_];
    if (mode == MODE_CHOICE && box.right > box.left && frame_ % 10 == 0)
      Press((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  }

  // Plays as the reader until done() holds; false when the game quit or the
  // limit of frames passed.
  bool PlayUntil(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Read();
      if (!Frame()) return false;
    }
    return done();
  }
  // Frames with no input of the reader's own until done() holds.
  bool WaitUntil(const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!Frame()) return false;
    }
    return done();
  }
  bool PlayToLine(const char* line) {
    return PlayUntil([line] { return LineDoneIs(line); });
  }

  // The screen's thumbnail against tests/golden/playthrough_<name>.bmp.
  void Shot(const char* name) {
    CDib small;
    Thumbnail(small);
    EXPECT_TRUE(MatchesGolden(small, std::string("playthrough_") + name)) << "at frame " << frame_;
  }

  // A quick-menu button of the waiting line: hovered, then clicked; its glow
  // runs and its screen opens.
  void QuickMenu(int button) {
    const RECT& r = g_QuickMenuHitRect[button];
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    Hover(x, y);
    ASSERT_TRUE(Frame());
    Press(x, y);
    const std::uint8_t line = Mode();
    ASSERT_TRUE(WaitUntil([line] { return Mode() != line; })) << "quick-menu button " << button;
  }
  // A right click leaves the screen; the line waits again.
  void LeaveToTheLine() {
    Press(400, 300, true);
    ASSERT_TRUE(WaitUntil([] { return Mode() == MODE_MESSAGE && g_Scenario->subState == 3; }));
  }

  // A deduction's entry picked at (x, y), then the decide button once it shows.
  void Answer(int x, int y) {
    ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_INFER_ANSWER && g_Scenario->subState == 2; }));
    Press(x, y);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(WaitUntil([] { return g_Scenario->inferPhase == 2; }, 5));
    Press(600, 560);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(WaitUntil([] { return Mode() != MODE_INFER_ANSWER; }, 100));
  }

  // The map's place of row 0's position k pointed at until its name settles,
  // then clicked.
  void ChoosePlace(int k) {
    ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_MAP_MOVE && g_Scenario->subState == 2; }));
    const RECT& r = g_MapPlaceRect[g_MapDestTable[0][k - 1]];
    Hover((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(WaitUntil([] { return g_Scenario->mapHoverPhase == 2; }, 40));
    Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(WaitUntil([] { return Mode() == MODE_SCRIPT; }, 200));
  }
  // A search hotspot pointed at for two frames (the icon follows the frame
  // before), then clicked.
  void Search(int x, int y) {
    ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_SEARCH && g_Scenario->subState == 2; }));
    Hover(x, y);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    Press(x, y);
    ASSERT_TRUE(Frame());
  }

  // Slot 1 of the save or load screen picked and its question answered yes.
  void PickSlotOne() {
    const auto slots = [] {
      const CSlotScreen* s = Mode() == MODE_SAVE ? static_cast<CSlotScreen*>(g_SaveScreen) : g_LoadScreen;
      return s;
    };
    ASSERT_TRUE(WaitUntil([&] { return slots() && slots()->state == 3; }));
    const RECT& r = slots()->slotRect[1];
    Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return slots() && slots()->state == 7; }));
    const RECT& yes = slots()->yesRect;
    Press((yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2);
  }

  Harness h_;
  std::vector<std::int16_t> mix_ = std::vector<std::int16_t>(2 * kMixFrames);
  std::vector<int> modes_;
  int frame_ = 0;
  int answer_ = 0;
  int titleItem_ = TITLE_NEW_GAME;
  bool held_ = false;
  UINT up_ = WM_LBUTTONUP;
};

// The modes without script and message, which alternate line by line.
std::vector<int> Road(const std::vector<int>& modes) {
  std::vector<int> road;
  for (int m : modes)
    if (m != MODE_SCRIPT && m != MODE_MESSAGE && (road.empty() || road.back() != m)) road.push_back(m);
  return road;
}

// What a save must bring back, as the game stood when it was taken.
struct Standing {
  CDib screen;
  std::string script, bgm, sprite, line;
  int spriteX = 0, spriteShown = 0, windowStyle = 0, clues = 0;

  void Take() {
    screen.Create(nullptr, 800, 600, 32);
    CopyDib(&screen, 0, 0, cdib[CDIB_SCREEN], 0, 0, 800, 600);
    script = g_GameMain->scriptName;
    bgm = g_GameMain->bgmName;
    sprite = g_GameMain->spriteName[1];
    spriteX = g_GameMain->spriteX[1];
    spriteShown = g_GameMain->spriteVisible[1];
    windowStyle = g_Scenario->windowStyle;
    clues = g_Scenario->scriptVars[11];
    line = g_Scenario->lineText;
  }
};

TEST_F(SamplePlaythrough, FromTheLogoThroughTheStoryAndBackFromASave) {
  // ---- the logo and the title --------------------------------------------
  ASSERT_TRUE(WaitUntil([] { return Mode() == MODE_LOGO; }, 10));
  ASSERT_TRUE(WaitUntil([] { return Mode() == MODE_TITLE; }, 2000));
  ASSERT_TRUE(WaitUntil([] { return g_TitleScreen && g_TitleScreen->state == 2; }, 2000));
  Shot("title");

  // ---- the station square --------------------------------------------------
  ASSERT_TRUE(PlayToLine(kSquareLine));
  Shot("square");
  MaybeKeepScreenshot();

  // ---- the study: saved in slot 1 from the quick menu --------------------
  ASSERT_TRUE(PlayToLine(kStudyLine));
  Shot("study");
  Standing saved;
  saved.Take();
  EXPECT_EQ(saved.sprite, "ch_saya.bmp");
  EXPECT_EQ(saved.clues, 1);
  QuickMenu(kQuickSave);
  ASSERT_EQ(Mode(), MODE_SAVE);
  PickSlotOne();
  ASSERT_TRUE(WaitUntil([] { return g_SaveScreen && g_SaveScreen->state == 3; }));
  EXPECT_TRUE(fs::exists(h_.dir().path() / "save" / "savefile01.sav"));
  Shot("saved");
  LeaveToTheLine();
  EXPECT_TRUE(LineDoneIs(kStudyLine));

  // ---- the hall: the backlog and the configuration -----------------------
  ASSERT_TRUE(PlayToLine(kHallLine));
  QuickMenu(kQuickBacklog);
  ASSERT_EQ(Mode(), MODE_BACKLOG);
  ASSERT_TRUE(WaitUntil([] { return g_BacklogScreen && g_BacklogScreen->state == 2; }));
  Shot("backlog");
  LeaveToTheLine();
  QuickMenu(kQuickConfig);
  ASSERT_EQ(Mode(), MODE_CONFIG);
  ASSERT_TRUE(WaitUntil([] { return g_ConfigScreen && g_ConfigScreen->state == 3; }));
  Shot("config");
  LeaveToTheLine();
  EXPECT_TRUE(LineDoneIs(kHallLine));

  // ---- the question, its first answer --------------------------------------
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_CHOICE && g_Scenario->choiceRect[0].right > 0; }));
  Shot("choice");
  ASSERT_TRUE(PlayToLine(kClockAnswer));
  EXPECT_EQ(g_Scenario->scriptVars[10], 1);

  // ---- the clock and the garden, in the vertical and letterbox styles ----
  ASSERT_TRUE(PlayToLine(kVerticalLine));
  Shot("vertical");
  ASSERT_TRUE(PlayToLine(kLetterboxLine));
  Shot("letterbox");

  // ---- the notebook, opened from the quick menu ----------------------------
  ASSERT_TRUE(PlayToLine(kNotebookLine));
  QuickMenu(kQuickNotebook);
  ASSERT_EQ(Mode(), MODE_NOTEBOOK);
  ASSERT_TRUE(WaitUntil([] { return g_NotebookScreen && g_NotebookScreen->state == 2; }));
  Shot("notebook");
  LeaveToTheLine();

  // ---- the town map and the search of the study ----------------------------
  ChoosePlace(2);  // the garden: nobody there, back to the map
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_MAP_MOVE && g_Scenario->subState == 2; }));
  Shot("map");
  EXPECT_EQ(g_Scenario->mapVisited[1], 1);
  ChoosePlace(1);  // the clock house
  Search(615, 300);  // the tall clock
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_SEARCH && g_Scenario->subState == 2; }));
  Shot("search");
  Search(230, 400);  // the desk, and again for its close-up
  Search(230, 400);
  Search(540, 340);  // the letter

  // ---- the deduction: 桐生沙耶 (wrong), 早瀬修一, the pendulum ----------------
  Answer(150, 127 + 10);
  EXPECT_EQ(g_Scenario->inferPick[0], 2);
  ASSERT_TRUE(PlayToLine(kWrongPerson));
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_INFER_ANSWER && g_Scenario->subState == 2; }));
  Shot("deduction");
  Answer(150, 148 + 10);
  EXPECT_EQ(g_Scenario->inferPick[0], 3);
  Answer(200, 127 + 10);
  EXPECT_EQ(g_Scenario->inferPick[0], 11);

  // ---- the chapter's close, the trailers, the next morning -----------------
  ASSERT_TRUE(PlayToLine(kMorningLine));
  Shot("morning");

  // ---- the voiced ending, played through: it cannot be skipped the first time
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_ENDING_LINES; }));
  ASSERT_TRUE(PlayUntil([] { return Mode() != MODE_ENDING_LINES; }, 12000));

  // ---- the evening's look back over the case: its event pictures ---------
  ASSERT_TRUE(PlayToLine(kEveningLine));
  Shot("evening");
  EXPECT_EQ(g_SystemData.endingSeen[1], 1) << "the script marked the ending seen after it";
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_TITLE; }));
  EXPECT_EQ(g_Scenario->scriptVars[20], 1) << "both answers of the deduction found";

  // ---- the gallery from the title's extras: the clock's picture unlocked ----
  ASSERT_TRUE(WaitUntil([] { return g_TitleScreen && g_TitleScreen->state == 2; }, 2000));
  EXPECT_EQ(g_SystemData.cgSeen[20], 1);
  titleItem_ = TITLE_EXTRAS;
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_CG_GALLERY; }, 400));
  ASSERT_TRUE(WaitUntil([] { return g_CgGalleryScreen && g_CgGalleryScreen->state == 2; }));
  Shot("gallery");
  Press(400, 300, true);
  ASSERT_TRUE(WaitUntil([] { return Mode() == MODE_TITLE; }));

  // ---- back from slot 1 by the title's Load --------------------------------
  titleItem_ = TITLE_LOAD;
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_LOAD; }));
  PickSlotOne();
  ASSERT_TRUE(WaitUntil([] { return Mode() == MODE_MESSAGE && g_Scenario->subState == 3; }));
  ASSERT_TRUE(Frame());
  Standing loaded;
  loaded.Take();
  EXPECT_EQ(loaded.line, saved.line);
  EXPECT_EQ(loaded.script, saved.script);
  EXPECT_EQ(loaded.bgm, "bgm01.ogg");
  EXPECT_EQ(loaded.bgm, saved.bgm);
  ASSERT_NE(g_BgmChannel, nullptr);
  ASSERT_TRUE(g_BgmChannel->source && g_BgmChannel->source->IsOpen());
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Frame());
  EXPECT_EQ(loaded.sprite, saved.sprite);
  EXPECT_EQ(loaded.spriteX, saved.spriteX);
  EXPECT_EQ(loaded.spriteShown, saved.spriteShown);
  EXPECT_EQ(loaded.windowStyle, saved.windowStyle);
  EXPECT_EQ(loaded.clues, saved.clues);
  EXPECT_EQ(g_Scenario->scriptVars[20], 0) << "what the deduction found after the save is gone";
  // the same screen: every pixel but the click-wait mark's 60 x 60 cell at
  // (658, 540), whose animation runs on frames and is no part of a save
  int differ = 0, left = 800, top = 600, right = -1, bottom = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if ((x < 658 || x >= 718 || y < 540) &&
          (saved.screen.GetPixel(x, y) & 0xFFFFFF) != (cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF)) {
        ++differ;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(differ, 0) << "pixels of the loaded scene unlike the saved one in (" << left << ", " << top << ")-("
                       << right << ", " << bottom << ")";

  // ---- the question the other way: the third answer joins the story ------
  answer_ = 2;
  ASSERT_TRUE(PlayToLine(kHayaseAnswer));
  EXPECT_EQ(g_Scenario->scriptVars[10], 3);
  ASSERT_TRUE(PlayToLine(kVerticalLine));

  const std::vector<int> road = Road(modes_);
  std::string passed;
  for (int m : road) passed += std::to_string(m) + " ";
  EXPECT_EQ(road, (std::vector<int>{
                              MODE_LOGO, MODE_TITLE, MODE_OPENING_MOVIE,
                              MODE_TRANSITION, MODE_DAY_CARD, MODE_TIMED_WAIT, MODE_FADE_COLOR,  // the square
                              // the study (its shake runs beside the line), the save
                              MODE_TRANSITION, MODE_SAVE,
                              // the corridor, the backlog and the configuration
                              MODE_TRANSITION, MODE_SCROLL, MODE_BACKLOG, MODE_CONFIG, MODE_CLICK_WAIT,
                              MODE_CHOICE,                                        // the question
                              MODE_TRANSITION, MODE_WINDOW_FADE_IN, MODE_WINDOW_FADE_OUT,  // the clock
                              MODE_TRANSITION, MODE_LAYER_WAIT, MODE_FADE_COLOR,  // the garden and its night mist
                              MODE_NOTEBOOK,                                      // what Makabe wrote down
                              MODE_TRANSITION, MODE_MAP_MOVE, MODE_TRANSITION, MODE_MAP_MOVE,  // the garden
                              MODE_TRANSITION, MODE_SEARCH,                       // the study searched
                              MODE_INFER_INTRO, MODE_INFER_ANSWER,                // the wrong person
                              MODE_INFER_INTRO, MODE_INFER_ANSWER,                // the right one
                              MODE_INFER_INTRO, MODE_INFER_ANSWER,                // the pendulum
                              // the chapter's close and the trailers
                              MODE_EYECATCH, MODE_CHAPTER_CARD, MODE_STAFF_ROLL_B, MODE_PREVIEW_A, MODE_PREVIEW_B,
                              MODE_TRANSITION, MODE_FADE_COLOR,  // the next morning
                              MODE_TRANSITION, MODE_ENDING_LINES,  // the voiced ending
                              MODE_TRANSITION,                   // the evening's look back
                              MODE_TITLE, MODE_CG_GALLERY, MODE_TITLE, MODE_LOAD,  // the gallery, back from slot 1
                              MODE_TRANSITION, MODE_SCROLL, MODE_CLICK_WAIT, MODE_CHOICE,  // the question again
                              MODE_TRANSITION, MODE_WINDOW_FADE_IN,
                          })) << "modes passed: " << passed;
  for (const auto& box : h_.boxes().boxes()) ADD_FAILURE() << "message box: " << box.caption << ": " << box.text;
}

}  // namespace
}  // namespace velmora::test
