// The sample game's extras, played from the built game folder: gallery01.s
// shows three event pictures and counts an ending, the title's extras item
// then opens the CG gallery with their thumbnails and counters, the viewer
// shows the clock's two seen variants and drags the panorama, and the tabs
// reach the music room.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "scenario/scenario.h"
#include "screens/cg_gallery_screen.h"
#include "screens/music_room_screen.h"
#include "screens/title_screen.h"
#include "shell/game_main.h"
#include "shell/system_data.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameMs = 25;
constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;

std::uint32_t Rgb(const CDib* d, int x, int y) { return d->GetPixel(x, y) & 0xFFFFFF; }

class SampleExtras : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    fs::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), fs::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    platform::SetManualMixing(false);
  }
  static std::uint8_t Mode() { return g_GameMain->mode; }
  static CCgGalleryScreen& gallery() { return *g_CgGalleryScreen; }

  // Frames with the clock and the mixer running, clicking each line once it is
  // drawn whole, until done() holds.
  bool PlayUntil(const std::function<bool()>& done, int limit = 4000) {
    std::vector<std::int16_t> mix(2 * kMixFrames);
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      if (Mode() == MODE_MESSAGE && g_Scenario->subState == 3 && frame % 5 == 0) Click(400, 300);
      Frame(mix);
    }
    return done();
  }
  void Frame(std::vector<std::int16_t>& mix) {
    h_.clock().Advance(kFrameMs);
    platform::MixForTest(mix.data(), kMixFrames);
    h_.RunFrames(1);
    if (held_) h_.Input(WM_LBUTTONUP, 0, 0);  // a click lasts one frame
    held_ = false;
  }
  void Click(int x, int y) {
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    held_ = true;
  }
  // A click that the screen sees in the next frame.
  void ClickNow(int x, int y) {
    std::vector<std::int16_t> mix(2 * kMixFrames);
    h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Frame(mix);
    Click(x, y);
    Frame(mix);
  }

  Harness h_;
  bool held_ = false;
};

TEST_F(SampleExtras, TheScriptUnlocksCgsWhichTheGalleryFromTheTitleShows) {
  g_Scenario->replayMode = 0;
  g_Scenario->LoadScript("gallery01.s");
  g_GameMain->mode = MODE_SCRIPT;
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_TITLE; }));
  EXPECT_EQ(g_SystemData.cgSeen[0], 1);       // e001.bmp
  EXPECT_EQ(g_SystemData.cgSeen[20], 1);      // e003.bmp
  EXPECT_EQ(g_SystemData.cgSeen[21], 0);      // e003k1.bmp stays unseen
  EXPECT_EQ(g_SystemData.cgSeen[22], 1);      // e003k2.bmp
  EXPECT_EQ(g_SystemData.sceneUnlocked[0], 1);
  EXPECT_EQ(g_SystemData.endingSeen[0], 1);

  // the title's extras item, unlocked by the ending, opens the gallery
  ASSERT_TRUE(PlayUntil([] { return g_TitleScreen && g_TitleScreen->state == 2; }));
  EXPECT_NE(g_TitleScreen->extrasUnlocked, 0);
  const RECT& extras = kTitleItemRect[TITLE_EXTRAS - 1];
  ClickNow((extras.left + extras.right) / 2, (extras.top + extras.bottom) / 2);
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_CG_GALLERY; }, 400));
  EXPECT_EQ(g_Scenario->replayMode, 1);
  ASSERT_TRUE(PlayUntil([] { return g_CgGalleryScreen && gallery().state == 2; }));

  // CG 1 and CG 3 show their thumbnails, CG 2 the locked tile; CG 3 counts 2/3
  const CDib* screen = cdib[CDIB_SCREEN];
  const CDib* thumbs = cdib[4];
  ASSERT_NE(thumbs, nullptr);
  ASSERT_EQ(thumbs->GetWidth(), 720);
  for (auto [x, y] : {std::pair{40, 60}, std::pair{120, 100}}) {
    EXPECT_EQ(Rgb(screen, 16 + x, 80 + y), Rgb(thumbs, x, y));
    EXPECT_EQ(Rgb(screen, 408 + x, 80 + y), Rgb(thumbs, 360 + x, y));
  }
  EXPECT_NE(Rgb(screen, 212 + 90, 80 + 60), Rgb(thumbs, 180 + 90, 60)) << "CG 2 is locked";
  EXPECT_EQ(gallery().variantSeen[2], 2);
  EXPECT_EQ(gallery().variantTotal[2], 3);

  // the viewer shows e003.bmp, then e003k2.bmp, then returns to the page
  ClickNow(408 + 90, 80 + 60);
  ASSERT_TRUE(PlayUntil([] { return gallery().state == 6; }, 100));
  const CDib* picture = cdib[5];
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->GetWidth(), 800);
  EXPECT_EQ(Rgb(screen, 400, 170), Rgb(picture, 400, 170));
  const std::uint32_t first = Rgb(picture, 400 + 40, 490);
  ClickNow(400, 300);
  ASSERT_TRUE(PlayUntil([] { return gallery().state == 6; }, 100));
  EXPECT_NE(Rgb(cdib[5], 400 + 40, 490), first) << "the pendulum cut loose";
  EXPECT_EQ(Rgb(screen, 460, 490), Rgb(cdib[5], 460, 490));
  ClickNow(400, 300);
  ASSERT_TRUE(PlayUntil([] { return gallery().state == 2; }, 100));

  // the panorama is dragged to its right half
  ClickNow(16 + 90, 80 + 60);
  ASSERT_TRUE(PlayUntil([] { return gallery().state == 6; }, 100));
  ASSERT_EQ(cdib[5]->GetWidth(), 1600);
  EXPECT_EQ(gallery().scrollable, 1);
  std::vector<std::int16_t> mix(2 * kMixFrames);
  h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(700, 300));
  h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(700, 300));
  Frame(mix);
  h_.Input(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 300));
  Frame(mix);
  h_.Input(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-300, 300));
  Frame(mix);
  h_.Input(WM_LBUTTONUP, 0, MAKELPARAM(-300, 300));
  Frame(mix);
  EXPECT_EQ(gallery().viewSrcX, 800);
  EXPECT_EQ(Rgb(screen, 285, 180), Rgb(cdib[5], 1085, 180)) << "the clock tower's face";
  h_.Input(WM_RBUTTONDOWN, MK_RBUTTON, 0);
  Frame(mix);
  h_.Input(WM_RBUTTONUP, 0, 0);
  ASSERT_TRUE(PlayUntil([] { return gallery().state == 2; }, 100));

  // the music tab leads to the music room, its title track lit
  ClickNow(700, 580);
  ASSERT_TRUE(PlayUntil([] { return g_MusicRoomScreen && g_MusicRoomScreen->state == 2; }, 200));
  EXPECT_EQ(g_MusicRoomScreen->currentTrack, 20);
  EXPECT_EQ(Rgb(screen, 423 + 100, 67 + 31 * 7 + 12), Rgb(cdib[4], 350 + 100, 31 * 7 + 12));
  for (const auto& box : h_.boxes().boxes()) ADD_FAILURE() << "message box: " << box.caption << ": " << box.text;
}

}  // namespace
}  // namespace velmora::test
