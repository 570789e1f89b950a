// Animated icons: the commands through the interpreter, and the animator's
// frames on a sheet whose every pixel names its own place, read back from the
// back surface at chosen times of the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "tests/scenario/picture_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kBg = 0x102030;

// The sheet's pixel at (x, y): its place in the colour, opaque.
std::uint32_t Sheet(int x, int y) { return static_cast<std::uint32_t>(y << 9 | x) & kRgb; }

class IconTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    delete g_TIconDib;
    g_TIconDib = new CDib;
    g_TIconDib->Create(nullptr, 348, 522, 32);
    for (int y = 0; y < 522; ++y)
      for (int x = 0; x < 348; ++x) g_TIconDib->SetPixel(x, y, 0xFF000000u | Sheet(x, y));
    t0_ = timeGetTime();
  }
  // Starts slot `slot` through the interpreter; the slot's clock starts at t0.
  void Start(int slot, int kind, int x, int y, int w, int hgt, int ms) {
    h_.clock().Set(t0_);
    Run("SCR_ICON_START slot=" + std::to_string(slot) + " kind=" + std::to_string(kind) + " x=" + std::to_string(x) +
            " y=" + std::to_string(y) + " width=" + std::to_string(w) + " height=" + std::to_string(hgt) +
            " ms=" + std::to_string(ms) + "\nSCR_END\n",
        1);
    ASSERT_EQ(s().iconStart[slot], t0_);
  }
  // One painted frame at t0 + ms over a plain background.
  void Frame(DWORD ms) {
    h_.clock().Set(t0_ + ms);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kBg);
    ASSERT_TRUE(s().AnimateIcons());
  }
  static std::uint32_t Back(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & kRgb; }
  // Pixels of the back surface that are not the background.
  static int Drawn() {
    int n = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) n += Back(x, y) != kBg;
    return n;
  }
  static ::testing::AssertionResult Golden(int x, int y, int w, int hgt, const std::string& name) {
    CDib crop;
    crop.Create(nullptr, w, hgt, 32);
    CopyDib(&crop, 0, 0, cdib[CDIB_SCREEN], x, y, w, hgt);
    return MatchesGolden(crop, name);
  }
  DWORD t0_ = 0;
};

TEST_F(IconTest, CommandsFillAndEndASlot) {
  s().iconElapsed[2] = 77;
  s().iconAlpha[2] = 99;
  Start(2, 11, -5, 300, 58, 40, 700);
  EXPECT_EQ(s().iconActive[2], 1);
  EXPECT_EQ(s().iconType[2], 11);
  EXPECT_EQ(s().iconX[2], -5);
  EXPECT_EQ(s().iconY[2], 300);
  EXPECT_EQ(s().iconW[2], 58);
  EXPECT_EQ(s().iconH[2], 40);
  EXPECT_EQ(s().iconDuration[2], 700);
  EXPECT_EQ(s().iconSubState[2], 0);
  EXPECT_EQ(s().iconElapsed[2], 77);  // left as they were
  EXPECT_EQ(s().iconAlpha[2], 99);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  // a slot outside the five is ignored; the script goes on
  Run("SCR_ICON_START slot=5 kind=0 x=1 y=1 width=58 height=58 ms=10\nSCR_ICON_END slot=200\nSCR_ICON_END slot=2\n", 3);
  EXPECT_EQ(pc(), 16 + 4 + 4);
  EXPECT_EQ(s().iconActive[2], 2);
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(s().iconActive[i], 0);
  Frame(800);
  EXPECT_EQ(s().iconActive[2], 0);
  EXPECT_EQ(Drawn(), 0);  // no closing animation
}

// Kind 0, 58 x 58 over 500 ms: grows out of its centre at the rising level,
// blinks out for the frame in which it reaches full level, then stays.
TEST_F(IconTest, KindZeroGrowsBlinksAndStays) {
  Start(0, 0, 100, 100, 58, 58, 500);
  Frame(250);  // z = 29, level 127: 29 x 29 at (115, 115)
  EXPECT_EQ(s().iconElapsed[0], 250);
  EXPECT_EQ(s().iconAlpha[0], 127);
  EXPECT_EQ(Back(115, 115), Mix(Sheet(0, 0), kBg, 127));
  EXPECT_NE(Back(143, 143), kBg);
  EXPECT_EQ(Back(114, 115), kBg);
  EXPECT_EQ(Back(144, 143), kBg);
  EXPECT_EQ(Back(143, 144), kBg);
  EXPECT_EQ(Drawn(), 29 * 29);
  EXPECT_TRUE(Golden(90, 90, 80, 80, "icons_kind0_opening"));
  Frame(500);
  EXPECT_EQ(s().iconSubState[0], 1);
  EXPECT_EQ(s().iconAlpha[0], 255);
  EXPECT_EQ(Drawn(), 0);
  EXPECT_TRUE(Golden(90, 90, 80, 80, "icons_blank_frame"));
  Frame(520);
  EXPECT_EQ(Back(100, 100), Sheet(0, 0));
  EXPECT_EQ(Back(157, 157), Sheet(57, 57));
  EXPECT_EQ(Drawn(), 58 * 58);
  // a second start runs the opening again
  Start(0, 0, 100, 100, 58, 58, 500);
  EXPECT_EQ(s().iconSubState[0], 0);
  Frame(250);
  EXPECT_EQ(Drawn(), 29 * 29);
}

TEST_F(IconTest, AnOpeningOfNoTimeEndsAtOnce) {
  for (int ms : {0, -40}) {
    Start(1, 0, 10, 10, 58, 58, ms);
    Frame(0);
    EXPECT_EQ(s().iconSubState[1], 1);
    EXPECT_EQ(s().iconAlpha[1], 255);
    Frame(16);
    EXPECT_EQ(Back(10, 10), Sheet(0, 0));
  }
}

TEST_F(IconTest, SlidesOfKindsFiveAndFiftyFive) {
  Start(0, 5, 200, 100, 58, 58, 400);
  Frame(200);  // 8 pixels down at level 127
  EXPECT_EQ(Back(200, 108), Mix(Sheet(58, 0), kBg, 127));
  EXPECT_EQ(Back(200, 107), kBg);
  EXPECT_TRUE(Golden(190, 90, 80, 90, "icons_kind5_opening"));
  Frame(400);  // the last opening frame is drawn at full level where it rests
  EXPECT_EQ(s().iconSubState[0], 1);
  EXPECT_EQ(Back(200, 116), Sheet(58, 0));
  EXPECT_EQ(Back(257, 173), Sheet(115, 57));
  Frame(5000);
  EXPECT_EQ(Back(200, 116), Sheet(58, 0));
  EXPECT_EQ(Drawn(), 58 * 58);

  Start(0, 55, 300, 100, 0, 0, 280);
  Frame(140);  // 7 left and down at level 127
  EXPECT_EQ(Back(293, 107), Mix(Sheet(224, 430), kBg, 127));
  EXPECT_EQ(Back(342, 132), Mix(Sheet(273, 455), kBg, 127));
  EXPECT_EQ(Drawn(), 50 * 26);
  Frame(280);
  Frame(300);
  EXPECT_EQ(Drawn(), 0);
  EXPECT_EQ(s().iconActive[0], 1);
}

TEST_F(IconTest, KindSixDropsHoldsAndDisappears) {
  Start(3, 6, 400, 200, 58, 58, 400);
  Frame(200);
  EXPECT_EQ(s().iconAlpha[3], 127);
  EXPECT_EQ(Back(400, 208), Mix(Sheet(58, 58), kBg, 127));
  Frame(800);  // fallen 16, full level, still opening
  EXPECT_EQ(s().iconSubState[3], 0);
  EXPECT_EQ(Back(400, 216), Sheet(58, 58));
  Frame(1200);  // drawn once more, then it has run its course
  EXPECT_EQ(Back(400, 216), Sheet(58, 58));
  EXPECT_EQ(s().iconSubState[3], 1);
  Frame(1250);
  EXPECT_EQ(Drawn(), 0);
  EXPECT_EQ(s().iconActive[3], 1);
}

TEST_F(IconTest, FramedBadges) {
  const struct {
    int kind, badgeX, badgeY;
  } badges[] = {{10, 116, 0}, {15, 174, 0}, {20, 290, 0}, {25, 232, 0}, {11, 116, 58}};
  for (auto b : badges) {
    SCOPED_TRACE(b.kind);
    const int frameX = b.kind == 11 ? 116 : 0;
    Start(4, b.kind, 100, 50, 0, 0, 600);
    Frame(300);  // z = 58 at level 127, from the bottom-left corner (bottom-right for 11)
    const int left = b.kind == 11 ? 158 : 100;
    EXPECT_EQ(Back(left, 108), Mix(Sheet(frameX, 116), kBg, 127));
    EXPECT_EQ(Drawn(), 58 * 58);
    if (b.kind == 11) {
      EXPECT_EQ(Back(157, 108), kBg);
    }
    Frame(600);
    Frame(700);
    EXPECT_EQ(Back(100, 50), Sheet(frameX, 116));
    EXPECT_EQ(Back(215, 165), Sheet(frameX + 115, 231));
    EXPECT_EQ(Back(129, 79), Sheet(b.badgeX, b.badgeY));
    EXPECT_EQ(Back(186, 136), Sheet(b.badgeX + 57, b.badgeY + 57));
    if (b.kind == 11) {
      EXPECT_TRUE(Golden(90, 40, 136, 136, "icons_kind11_running"));
    }
  }
}

TEST_F(IconTest, KindOnePulsesOncePerDuration) {
  Start(0, 1, 100, 100, 58, 58, 360);
  Frame(360);  // opening over (nothing drawn)
  Frame(450);  // e 450: a = 225, s = trunc(12 sin 225) = -8, and the pulse starts over
  EXPECT_EQ(s().iconStart[0], t0_ + 450);
  EXPECT_EQ(Back(110, 110), Sheet(0, 0));
  EXPECT_EQ(Back(109, 110), kBg);
  EXPECT_EQ(Drawn(), 38 * 38);
  Frame(540);  // a = 45: s = 8, 54 x 54 at (102, 102)
  EXPECT_EQ(s().iconElapsed[0], 90);
  EXPECT_EQ(Back(102, 102), Sheet(0, 0));
  EXPECT_EQ(Drawn(), 54 * 54);
  Frame(630);  // a = 90: full size at (100, 100)
  EXPECT_EQ(Drawn(), 58 * 58);
  EXPECT_EQ(Back(100, 100), Sheet(0, 0));
  Frame(810);  // a = 180: s = 0, the pulse starts over
  EXPECT_EQ(Drawn(), 46 * 46);
  EXPECT_EQ(s().iconStart[0], t0_ + 810);
}

TEST_F(IconTest, LoopsRunOneTwoZeroAfterTheOpening) {
  Start(0, 50, 300, 300, 0, 0, 100);
  Frame(50);
  EXPECT_EQ(Back(300, 300), Mix(Sheet(0, 472), kBg, 127));
  Frame(100);
  EXPECT_EQ(s().iconElapsed[0], 1);
  EXPECT_EQ(s().iconStart[0], t0_ + 100);
  const struct {
    DWORD ms;
    int frame;
  } frames[] = {{200, 1}, {251, 2}, {401, 2}, {402, 0}, {553, 1}};
  for (auto f : frames) {
    SCOPED_TRACE(f.ms);
    Frame(f.ms);
    EXPECT_EQ(s().iconElapsed[0], f.frame);
    const int level = 255 - 60 * f.frame;  // 255, 195, 135
    const std::uint32_t want = level == 255 ? Sheet(60 * f.frame, 472) : Mix(Sheet(60 * f.frame, 472), kBg, level);
    EXPECT_EQ(Back(300, 300), want);
    EXPECT_EQ(Drawn(), 60 * 50);
  }
  Frame(553);
  EXPECT_TRUE(Golden(290, 290, 80, 70, "icons_kind50_running"));
  // the other loops step every 200 ms down their column
  const struct {
    int kind, cellX, cellY, dy;
  } loops[] = {{35, 0, 232, 80}, {40, 284, 232, 56}, {45, 224, 232, 66}};
  for (auto l : loops) {
    SCOPED_TRACE(l.kind);
    Start(1, l.kind, 0, 0, 0, 0, 10);
    Frame(10);
    Frame(211);
    EXPECT_EQ(s().iconElapsed[1], 2);
    EXPECT_EQ(Back(0, 0) & kRgb, Sheet(l.cellX, l.cellY + 2 * l.dy));
  }
}

// Kind 36 never leaves its opening: it loops kind 35's frames at full level
// 400 pixels left of its place, the frame number held to the sheet's three.
TEST_F(IconTest, KindThirtySixStaysInItsOpening) {
  s().iconElapsed[0] = 7;
  Start(0, 36, 450, 20, 0, 0, 100);
  Frame(50);
  EXPECT_EQ(s().iconElapsed[0], 0);
  EXPECT_EQ(Back(50, 20), Sheet(0, 232));
  EXPECT_EQ(Back(49, 20), kBg);
  Frame(251);
  EXPECT_EQ(s().iconElapsed[0], 1);
  EXPECT_EQ(Back(50, 20), Sheet(0, 312));
  Frame(100000);
  EXPECT_EQ(s().iconSubState[0], 0);
  EXPECT_EQ(s().iconAlpha[0], 255);
  EXPECT_EQ(Back(450, 20), kBg);
}

TEST_F(IconTest, KindThirtySwingsOnItsCanvas) {
  Start(0, 30, 300, 200, 0, 0, 200);
  Frame(100);
  EXPECT_EQ(cdib[60], nullptr);
  Frame(200);  // the opening ends: the canvas is made
  ASSERT_NE(cdib[60], nullptr);
  EXPECT_EQ(cdib[60]->GetWidth(), 800);
  Frame(550);  // 350 ms into the swing: a = 45, 24 degrees
  EXPECT_EQ(s().iconElapsed[0], 350);
  // the canvas is blended whole; where it is transparent the screen stays
  EXPECT_EQ(Back(10, 10), kBg);
  EXPECT_EQ(Back(799, 599), kBg);
  EXPECT_TRUE(Golden(260, 160, 200, 200, "icons_kind30_running"));
  Frame(1200);  // 1000 ms: a = 128, trunc(24 sin 256) = -23
  EXPECT_TRUE(Golden(260, 160, 200, 200, "icons_kind30_back_swing"));
  Frame(1600);  // 1400 ms: a = 180, the swing starts over
  EXPECT_EQ(s().iconStart[0], t0_ + 1600);
}

// The canvas is shared: an ending slot takes it only when no other face runs,
// and a face that finds none (a loaded game) makes it again.
TEST_F(IconTest, TheCanvasOutlivesAnEndingSlotWhileAFaceRuns) {
  Start(0, 30, 100, 100, 0, 0, 10);
  Start(1, 30, 400, 100, 0, 0, 10);
  Start(2, 0, 0, 0, 58, 58, 10);
  Frame(20);
  ASSERT_NE(cdib[60], nullptr);
  s().iconActive[2] = 2;
  Frame(40);
  EXPECT_NE(cdib[60], nullptr);
  s().iconActive[1] = 2;
  Frame(60);
  EXPECT_NE(cdib[60], nullptr);
  delete cdib[60];
  cdib[60] = nullptr;
  Frame(80);
  ASSERT_NE(cdib[60], nullptr);
  EXPECT_NE(Back(158, 158), kBg);
  s().iconActive[0] = 2;
  Frame(100);
  EXPECT_EQ(cdib[60], nullptr);
  EXPECT_EQ(Drawn(), 0);
}

TEST_F(IconTest, LaterSlotsDrawOverEarlierOnes) {
  Start(0, 0, 100, 100, 58, 58, 10);
  Start(1, 5, 100, 84, 58, 58, 10);
  Frame(10);
  Frame(20);
  EXPECT_EQ(Back(100, 100), Sheet(58, 0));  // slot 1 rests 16 lower, on slot 0
  EXPECT_EQ(Back(100, 157), Sheet(58, 57));
  EXPECT_EQ(Back(100, 158), kBg);
}

}  // namespace
}  // namespace velmora::test
