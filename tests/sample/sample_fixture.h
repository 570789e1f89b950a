// The sample game played from the built game folder: the folder copied into
// the test's own and the program started headless on the fake clock, the
// sound mixed by hand unless a test asks otherwise; and what the sample tests
// do alike: frames with the clock and the mixer running, presses through the
// window's input, the lines read, the pictures' sizes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/support/harness.h"

namespace velmora::test {

class SampleGameTest : public ::testing::Test {
 protected:
  // A frame at the reader's pace, and the sound mixed for it.
  static constexpr int kFrameMs = 25;
  static constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;

  explicit SampleGameTest(bool mixByHand = true) : mixByHand_(mixByHand) {}
  void SetUp() override {
    if (mixByHand_) platform::SetManualMixing(true);
    std::filesystem::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    if (mixByHand_) platform::SetManualMixing(false);
  }

  static std::uint8_t Mode() { return g_GameMain ? g_GameMain->mode : 0xFF; }
  // A message line drawn whole and waiting for the click; or that very line
  // (in Shift-JIS).
  static bool LineWaiting() { return Mode() == MODE_MESSAGE && g_Scenario->subState == 3; }
  static bool LineWaits(const std::string& sjis) {
    return LineWaiting() && g_Scenario->messageText && sjis == g_Scenario->messageText;
  }

  // One frame kFrameMs after the last with its sound mixed; false when the
  // program has ended.
  bool MixedFrame() {
    h_.clock().Advance(kFrameMs);
    platform::MixForTest(mix_.data(), kMixFrames);
    return h_.RunFrames(1) == 1;
  }

  // A button pressed at (x, y) through the window's input and held until
  // ReleaseHeld (the tests let it go after the frame it was down in).
  void Press(int x, int y, bool right = false) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Input(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
    up_ = right ? WM_RBUTTONUP : WM_LBUTTONUP;
    held_ = true;
  }
  void ReleaseHeld() {
    if (held_) h_.Input(up_, 0, 0);
    held_ = false;
  }

  // The line shown now kept; Saw tells whether a line (in UTF-8) was.
  void NoteLine() {
    if (g_Scenario->messageText) lines_.push_back(g_Scenario->messageText);
  }
  bool Saw(const std::string& utf8) const {
    const std::string line = platform::Utf8ToCp932(utf8);
    for (const std::string& l : lines_)
      if (l == line) return true;
    return false;
  }

  // A picture slot holds a surface at least w x h.
  static void ExpectAtLeast(int slot, int w, int h) {
    ASSERT_NE(cdib[slot], nullptr) << slot;
    EXPECT_GE(cdib[slot]->GetWidth(), w) << slot;
    EXPECT_GE(cdib[slot]->GetHeight(), h) << slot;
  }

  Harness h_;
  std::vector<std::string> lines_;

 private:
  bool mixByHand_;
  bool held_ = false;
  UINT up_ = WM_LBUTTONUP;
  std::vector<std::int16_t> mix_ = std::vector<std::int16_t>(2 * kMixFrames);
};

}  // namespace velmora::test
