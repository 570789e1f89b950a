// The sample game played from the built game folder as a player would: the
// logo, the title's new game, start.s from its opening movie to its end and
// back to the title, with the fake clock and clicks delivered as window
// messages. The modes it passes through, the lines reached and a screen on the way are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/movie_window.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "sound/movie_player.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameMs = 25;
constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;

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

class SamplePlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    // the sound runs by hand with the fake clock (the movie's time is its sound's)
    platform::SetManualMixing(true);
    fs::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), fs::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    platform::SetManualMixing(false);
  }

  // The button goes down for one frame and comes up before the next.
  void Click(int x, int y) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    held_ = true;
  }
  void Release() {
    if (held_) h_.Input(WM_LBUTTONUP, 0, 0);
    held_ = false;
  }
  std::uint8_t Mode() const { return g_GameMain ? g_GameMain->mode : 0xFF; }
  // The current line is drawn whole and waits for the reader.
  bool LineDoneIs(const std::string& utf8) const {
    const CScenario& s = *g_Scenario;
    return Mode() == MODE_MESSAGE && s.subState == 3 && s.messageText &&
           std::strcmp(s.messageText, platform::Utf8ToCp932(utf8).c_str()) == 0;
  }

  std::vector<int> Play(int answer, bool shoot);

  Harness h_;
  bool held_ = false;
};

// Plays the whole story, taking the given answer (0..2) at the question; returns
// the modes passed through, each change once.
std::vector<int> SamplePlaythrough::Play(int answer, bool shoot) {
  struct Shot {
    const char* line;
    const char* golden;
    bool taken;
  } shots[] = {
      {"……鐘が一つ？　九時を過ぎたばかりだというのに。", "sample_square", false},
      {"止まった時計は嘘をつかない。嘘をつくのは、止めた人間だ。", "sample_vertical", false},
      {"鐘が一つ鳴ったのは、糸が切れた合図だった。", "sample_letterbox", false},
  };
  std::vector<int> modes;
  std::vector<std::int16_t> mix(2 * kMixFrames);
  bool story = false;
  for (int frame = 0; frame < 40000; ++frame) {
    const std::uint8_t mode = Mode();
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    if (mode == MODE_SCRIPT) story = true;
    if (story && mode == MODE_TITLE) break;
    for (Shot& shot : shots) {
      if (shot.taken || !LineDoneIs(shot.line)) continue;
      shot.taken = true;
      if (!shoot) continue;
      CDib small;
      Thumbnail(small);
      EXPECT_TRUE(MatchesGolden(small, shot.golden));
      if (std::strcmp(shot.golden, "sample_square") == 0) MaybeKeepScreenshot();
    }
    Release();
    // the reader clicks through the title (its opening, then New Game), each
    // line once it is drawn whole, each click wait, and the chosen answer
    const CScenario& s = *g_Scenario;
    if (mode == MODE_TITLE && frame % 25 == 0) Click(110, 300);
    if (mode == MODE_MESSAGE && s.subState == 3 && frame % 5 == 0) Click(400, 300);
    if (mode == MODE_CLICK_WAIT && frame % 5 == 0) Click(400, 300);
    // the trailers hold their last picture for a click
    if ((mode == MODE_PREVIEW_A || mode == MODE_PREVIEW_B) && frame % 20 == 0) Click(400, 300);
    const RECT& box = s.choiceRect[answer];
    if (mode == MODE_CHOICE && box.right > box.left && frame % 10 == 0)
      Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // the movie's reader runs in real time beside frames that take none:
    // it is let read ahead as it would on a player's machine
    if (mode == MODE_OPENING_MOVIE && g_OpeningMovie && g_OpeningMovie->movieWnd)
      platform::WaitMovieBuffered(g_OpeningMovie->movieWnd, 2000);
    // the staff roll's two minutes and the trailers in quarter seconds (a
    // late frame ends the running step), the rest at the game's pace
    const bool timed = mode == MODE_STAFF_ROLL_B || mode == MODE_PREVIEW_A || mode == MODE_PREVIEW_B;
    h_.clock().Advance(timed ? 250 : kFrameMs);
    platform::MixForTest(mix.data(), kMixFrames);
    if (h_.RunFrames(1) != 1) {
      ADD_FAILURE() << "the game quit at frame " << frame;
      break;
    }
  }
  EXPECT_TRUE(story);
  EXPECT_EQ(Mode(), MODE_TITLE) << "SCR_END leads back to the title";
  for (const Shot& shot : shots) EXPECT_TRUE(shot.taken) << shot.line;
  for (const auto& box : h_.boxes().boxes()) ADD_FAILURE() << "message box: " << box.caption << ": " << box.text;
  return modes;
}

// The modes without script and message, which alternate line by line.
std::vector<int> Road(const std::vector<int>& modes) {
  std::vector<int> road;
  for (int m : modes)
    if (m != MODE_SCRIPT && m != MODE_MESSAGE && (road.empty() || road.back() != m)) road.push_back(m);
  return road;
}

TEST_F(SamplePlaythrough, FromTheLogoThroughTheStoryBackToTheTitle) {
  const std::vector<int> modes = Play(0, true);
  ASSERT_GE(modes.size(), 3u);
  EXPECT_EQ(modes[2], MODE_SCRIPT);
  EXPECT_EQ(Road(modes), (std::vector<int>{
                             MODE_LOGO, MODE_TITLE, MODE_OPENING_MOVIE,
                             MODE_TRANSITION, MODE_DAY_CARD, MODE_TIMED_WAIT, MODE_FADE_COLOR,  // the square
                             // the study (its shake runs beside the line) and the corridor:
                             // their transitions run with only lines between, so they show as one
                             MODE_TRANSITION, MODE_SCROLL, MODE_CLICK_WAIT,
                             MODE_CHOICE,                                        // the question
                             MODE_TRANSITION, MODE_WINDOW_FADE_IN, MODE_WINDOW_FADE_OUT,  // the clock
                             MODE_TRANSITION, MODE_LAYER_WAIT, MODE_FADE_COLOR,  // the garden and its night mist
                             // the notebook's line, the chapter's close and the trailers
                             MODE_EYECATCH, MODE_CHAPTER_CARD, MODE_STAFF_ROLL_B, MODE_PREVIEW_A, MODE_PREVIEW_B,
                             MODE_TRANSITION, MODE_FADE_COLOR,  // the next morning
                             MODE_TITLE,
                         }));
  EXPECT_EQ(g_Scenario->scriptVars[10], 1) << "the first answer's branch ran";
}

TEST_F(SamplePlaythrough, TheThirdAnswerTakesItsOwnBranchAndJoinsTheStory) {
  const std::vector<int> modes = Play(2, false);
  EXPECT_EQ(g_Scenario->scriptVars[10], 3);
  EXPECT_EQ(Road(modes).back(), MODE_TITLE);
}

}  // namespace
}  // namespace velmora::test
