// The day title card run through the interpreter and the mode machine on the
// fake clock, with its pictures written by our BMP writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "tests/scenario/picture_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kScene = 0x203040;
constexpr std::uint32_t kBase = 0x605040;

// The title: the upper half in rows 0..79 and the lower in 80..123, each row
// its own shade, so a drawn row names itself.
std::uint32_t TitleRow(int y) { return static_cast<std::uint32_t>(0x800000 | y << 8 | (y < 80 ? 0x10 : 0x90)); }
// The parts sheet: the line in rows 0..5, the label at (0, 6) 210 x 40.
std::uint32_t Part(int x, int y) { return y < 6 ? 0x00F0F0F0u : static_cast<std::uint32_t>(0x300000 | y << 8 | (x & 0xFF)); }

class DayCardTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    Picture("system/daydisp_base.bmp", 800, 600, kBase);
    std::vector<std::uint32_t> parts, title;
    // the parts and titles are drawn by their own alpha: 32-bit, opaque
    for (int y = 0; y < 46; ++y)
      for (int x = 0; x < 760; ++x) parts.push_back(0xFF000000u | Part(x, y));
    for (int y = 0; y < 124; ++y)
      for (int x = 0; x < 760; ++x) title.push_back(0xFF000000u | TitleRow(y));
    Picture("system/day_p.bmp", 760, 46, parts, 32);
    Picture("system/daydisp_01.bmp", 760, 124, title, 32);
    Picture("system/daydisp_12.bmp", 760, 124, 0xFFABCDEF, 32);
  }
  // Runs SCR_SET_DAY and SCR_DAY_CARD; the next frame is the card's set-up.
  void Enter(int day) {
    Run("SCR_SET_DAY day=" + std::to_string(day) + "\nSCR_DAY_CARD\nSCR_END\n", 1);
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kScene);
    Step();
    ASSERT_EQ(mode(), MODE_DAY_CARD);
    t0_ = timeGetTime();
    FrameAt(0);
    ASSERT_EQ(s().subState, 1);
    ASSERT_EQ(s().fxStart, t0_);
  }
  // One frame of the card at t0 + ms.
  void FrameAt(DWORD ms) {
    h_.clock().Set(t0_ + ms);
    ASSERT_EQ(ScriptTest::Run(1), 1);
  }
  void Press(bool down) {
    h_.Input(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0);
    h_.Pump();
  }
  static std::uint32_t Back(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & kRgb; }
  static ::testing::AssertionResult Golden(int x, int y, int w, int hgt, const std::string& name) {
    CDib crop;
    crop.Create(nullptr, w, hgt, 32);
    CopyDib(&crop, 0, 0, cdib[CDIB_SCREEN], x, y, w, hgt);
    return MatchesGolden(crop, name);
  }
  static std::uint32_t Slot(int slot, int x, int y) { return Rgb(cdib[slot], x, y); }
  DWORD t0_ = 0;
};

TEST_F(DayCardTest, PhasesEndOnTimeAndLeaveBlack) {
  Enter(1);
  EXPECT_EQ(Slot(0, 10, 10), kScene);  // the scene left
  struct {
    DWORD ms;
    std::uint8_t phase;  // after the frame
  } steps[] = {{250, 1}, {499, 1}, {500, 2}, {799, 2}, {800, 3}, {1599, 3}, {1600, 4}, {3299, 4}, {3300, 5}, {4099, 5}};
  for (auto st : steps) {
    SCOPED_TRACE(st.ms);
    FrameAt(st.ms);
    EXPECT_EQ(s().subState, st.phase);
    EXPECT_EQ(mode(), MODE_DAY_CARD);
    if (st.ms == 250) {  // half way through the crossfade
      EXPECT_NE(Back(10, 10), kScene);
      EXPECT_NE(Back(10, 10), kBase);
    }
    if (st.ms == 500) {
      EXPECT_EQ(Back(10, 10), kBase);
    }
  }
  FrameAt(4100);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().subState, 0);
  EXPECT_EQ(Back(400, 300), 0u);
  EXPECT_EQ(Slot(0, 400, 300), 0u);
  for (int slot : {1, 2, 3}) EXPECT_EQ(cdib[slot], nullptr);
}

// 500 + 300 + 800 + 1700 + 800 ms and the set-up frame, through the mode
// machine's own 8 ms frames.
TEST_F(DayCardTest, LastsItsFivePhasesPlusTheSetUpFrame) {
  Enter(1);
  int frames = 0;
  while (mode() == MODE_DAY_CARD && frames < 2000 && ScriptTest::Run(1) == 1) ++frames;
  ASSERT_EQ(mode(), MODE_SCRIPT);
  const DWORD length = s().fxStart - t0_;  // the start of the last phase's end
  EXPECT_GE(length, 4100u);
  EXPECT_LT(length, 4100u + 5 * 9);  // each phase ends within one frame of its time
}

TEST_F(DayCardTest, OneClickCutsTheFirstThreePhasesInThreeFrames) {
  Enter(1);
  FrameAt(100);
  Press(true);
  ASSERT_EQ(g_MouseState->lButton, 1);
  FrameAt(101);
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(Back(10, 10), kBase);
  FrameAt(102);
  EXPECT_EQ(s().subState, 3);
  FrameAt(103);
  EXPECT_EQ(s().subState, 4);
  EXPECT_EQ(g_MouseState->lButton, 0);  // spent at the end of the title
  // the whole card is baked in: line, label and both halves at their places
  EXPECT_EQ(Back(20, 229), kBase);
  EXPECT_EQ(Back(20, 230), TitleRow(0));
  EXPECT_EQ(Back(779, 309), TitleRow(79));
  EXPECT_EQ(Back(20, 316), TitleRow(80));
  EXPECT_EQ(Back(20, 359), TitleRow(123));
  EXPECT_EQ(Back(20, 360), kBase);
  EXPECT_EQ(Back(308, 190), Part(0, 6));
  EXPECT_EQ(Back(517, 229), Part(209, 45));
  EXPECT_EQ(Back(10, 190), kBase);
  // the hold waits for its own time (or another click)
  FrameAt(103 + 1699);
  EXPECT_EQ(s().subState, 4);
  FrameAt(103 + 1700);
  EXPECT_EQ(s().subState, 5);
  FrameAt(103 + 1800);
  Press(true);
  FrameAt(103 + 1801);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(g_MouseState->lButton, 0);
  Press(false);
}

TEST_F(DayCardTest, SkippingEndsEveryPhase) {
  for (int way = 0; way < 3; ++way) {  // effects off, skip mode, Ctrl held
    SCOPED_TRACE(way);
    s().skipEffects = way == 0;
    s().skipMode = way == 1;
    Enter(1);
    if (way == 2) {
      h_.Key(VK_CONTROL, true);
      h_.Pump();
      ASSERT_EQ(g_MouseState->ctrl, 1);
    }
    for (int i = 1; i <= 5; ++i) FrameAt(i);
    EXPECT_EQ(mode(), MODE_SCRIPT);
    EXPECT_EQ(Back(0, 0), 0u);
  }
  h_.Key(VK_CONTROL, false);
  h_.Pump();
  s().skipEffects = 0;
  s().skipMode = 0;
}

TEST_F(DayCardTest, LineAndTitleFrames) {
  Enter(1);
  FrameAt(500);
  FrameAt(650);  // the line, 380 wide, centred: x 210..589 at level 254
  EXPECT_EQ(s().subState, 2);
  EXPECT_EQ(Back(209, 310), kBase);
  EXPECT_EQ(Back(210, 310), Mix(0xF0F0F0, kBase, 254));
  EXPECT_EQ(Back(589, 315), Mix(0xF0F0F0, kBase, 254));
  EXPECT_EQ(Back(590, 310), kBase);
  EXPECT_EQ(Back(400, 316), kBase);
  EXPECT_TRUE(Golden(180, 300, 440, 20, "day_card_line"));
  FrameAt(800);
  EXPECT_EQ(Slot(1, 20, 310), Mix(0xF0F0F0, kBase, 254));  // baked into the background
  FrameAt(1200);  // 400 ms of 800: t = 40 rows rise, u = 22 drop, label at level 127
  EXPECT_EQ(s().subState, 3);
  EXPECT_EQ(s().fadeLevel, 127);
  EXPECT_EQ(Back(20, 269), kBase);
  EXPECT_EQ(Back(20, 270), TitleRow(0));
  EXPECT_EQ(Back(20, 309), TitleRow(39));
  EXPECT_EQ(Back(20, 310), Mix(0xF0F0F0, kBase, 254));  // the line
  EXPECT_EQ(Back(20, 316), TitleRow(102));
  EXPECT_EQ(Back(20, 337), TitleRow(123));
  EXPECT_EQ(Back(20, 338), kBase);
  EXPECT_EQ(Back(308, 190), Mix(Part(0, 6), kBase, 127));
  EXPECT_TRUE(Golden(280, 186, 260, 180, "day_card_title"));
}

TEST_F(DayCardTest, TheDayNamesItsTitlePicture) {
  const struct {
    int day;
    std::uint32_t title;  // slot 3's pixel; 0xDEAD: no picture
  } days[] = {{1, TitleRow(0)}, {12, 0xABCDEF}, {7, 0xDEAD}, {-3, 0xDEAD}};
  for (auto d : days) {
    SCOPED_TRACE(d.day);
    Enter(d.day);
    EXPECT_EQ(Slot(3, 0, 0), d.title);
    for (DWORD ms : {500u, 800u, 1600u}) FrameAt(ms);
    // without a title the card still shows the line and label
    EXPECT_EQ(Back(308, 190), Part(0, 6));
    if (d.title == 0xDEAD) {
      EXPECT_EQ(Back(20, 230), kBase);
    }
    for (DWORD ms : {3300u, 4100u}) FrameAt(ms);
    EXPECT_EQ(mode(), MODE_SCRIPT);
  }
}

}  // namespace
}  // namespace velmora::test
