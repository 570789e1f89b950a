// The title's opening animation on the fake clock: the five phases, the
// pieces and their levels mid-phase, the labels sliding in, and the clicks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/title_fixture.h"

namespace velmora::test {
namespace {

struct Px {
  int x, y;
  std::uint32_t colour;
};

struct Frame {
  DWORD t;  // since the start of the phase
  int phase;      // expected after the frame (state 1), or 5 for the menu
  std::vector<Px> pixels;
};

using OpeningTest = TitleTest;

TEST_F(OpeningTest, PhasesEndOnTimeAndDrawTheirPiecesAtTheirLevels) {
  EnterTitle();
  const std::uint32_t bg = kTitleBg;
  // phase lengths 500, 300, 800, 500, 1300 ms; each row's t counts from its phase's start
  const std::vector<Frame> frames = {
      // phase 0: cross-fade from the screen on entry
      {250, 0, {{10, 10, Mix(bg, kStart, 127)}, {790, 590, Mix(bg, kStart, 127)}}},
      {499, 0, {{10, 10, Mix(bg, kStart, 254)}}},
      {500, 1, {{10, 10, bg}, {790, 590, bg}}},
      // phase 1 at 150 ms: horizontal bar 145 wide at x 532, vertical bar 300 high at y 150, square at 127
      {150, 1, {{600, 149, bg}, {600, 150, kVBar}, {600, 449, kVBar}, {600, 450, bg}, {585, 160, bg},
                {586, 160, kVBar}, {622, 160, kVBar}, {623, 160, bg},
                {500, 200, Mix(kSquare, bg, 127)}, {540, 300, Mix(kSquare, kHBar, 127)},
                {531, 300, Mix(kSquare, bg, 127)}, {600, 300, Mix(kSquare, kVBar, 127)},
                {100, 100, 0xABCDEF}}},
      {300, 2, {{460, 300, kHBar}, {459, 300, bg}, {748, 300, kHBar}, {749, 300, bg}, {600, 0, kVBar},
                {600, 599, kVBar}, {490, 190, kSquare}, {699, 399, kSquare}, {700, 399, bg}}},
      // phase 2 at 400 ms: d = 14, level 127
      {400, 2, {{530, 290, Mix(kBar2, kSquare, 127)}, {550, 500, Mix(kStripA, bg, 127)},
                {550, 585, Mix(kStripA, bg, 127)}, {550, 586, bg}, {610, 5, kVBar},
                {610, 14, Mix(kStripB, kVBar, 127)}, {700, 300, kHBar}}},
      {800, 3, {{550, 300, kStripA}, {604, 0, kStripA}, {610, 300, kStripB}, {669, 599, kStripB},
                {539, 300, kSquare}, {670, 300, kSquare}, {700, 300, kHBar}}},
      // phase 3 at 250 ms: the pieces are gone, the shadow at (461, 3) at level 212
      {250, 3, {{470, 290, bg}, {600, 150, kLogoInk}, {700, 200, Mix(kShadow, bg, 212)}, {701, 200, bg},
                {600, 301, Mix(kShadow, bg, 212)}, {600, 303, bg}}},
      {500, 4, {{702, 200, kShadow}, {703, 200, bg}, {600, 306, kShadow}, {600, 307, bg}, {699, 299, kLogoInk}}},
      // phase 4: item 1 at 100 ms: level 102, offset 12 (x 60)
      {100, 4, {{59, 290, bg}, {60, 290, Mix(LabelColour(1), bg, 102)}, {131, 325, Mix(LabelColour(1), bg, 102)},
                {132, 290, bg}, {100, 350, bg}}},
      // 130 ms: item 1 reaches 16 px and starts item 2
      {130, 4, {{64, 290, Mix(LabelColour(1), bg, 132)}, {63, 290, bg}}},
      // 300 ms: item 1 in place; item 2 at level 173, offset 21 (x 93); item 3 starts now
      {300, 4, {{80, 290, LabelColour(1)}, {79, 290, bg}, {92, 350, bg}, {93, 350, Mix(LabelColour(2), bg, 173)},
                {164, 381, Mix(LabelColour(2), bg, 173)}, {165, 350, bg}, {120, 410, bg}}},
      // the end: every label in place, the locked extras at half level
      {1300, 5, {{80, 282, LabelColour(1)}, {175, 381, LabelColour(2)}, {128, 398, LabelColour(3)},
                 {148, 458, Mix(LabelColour(4), bg, 128)}, {239, 559, LabelColour(5)}, {240, 559, bg},
                 {600, 150, kLogoInk}, {702, 200, kShadow}}},
  };
  DWORD phaseStart = T0;
  int phase = 0;
  for (const Frame& f : frames) {
    if (f.pixels.back().colour == 0xABCDEF) cdib[CDIB_SCREEN]->SetPixel(100, 100, 0xABCDEF);
    FrameAt(phaseStart + f.t);
    ASSERT_NE(g_TitleScreen, nullptr);
    if (f.phase == 5) {
      EXPECT_EQ(title().state, 2) << "menu after the opening";
    } else {
      EXPECT_EQ(title().state, 1);
      EXPECT_EQ(title().phase, f.phase) << "t " << f.t << " of phase " << phase;
    }
    for (const Px& p : f.pixels)
      EXPECT_EQ(ScreenPixel(p.x, p.y), p.colour) << "phase " << phase << " t " << f.t << " at " << p.x << "," << p.y;
    if (f.phase != phase) {
      phaseStart += f.t;
      phase = f.phase;
    }
  }
  EXPECT_EQ(title().startTime, phaseStart) << "the menu's clock starts when the opening ends";
}

TEST_F(OpeningTest, LabelsStartEachOtherHalfwayIn) {
  EnterTitle();
  mouse().ctrl = 1;
  for (DWORD t = 1; t <= 4; ++t) FrameAt(T0 + t);  // phases 0 to 3
  mouse().ctrl = 0;
  ASSERT_EQ(title().phase, 4);
  const DWORD s = T0 + 4;
  EXPECT_EQ(title().itemStart[0], s);
  struct Row {
    DWORD t;
    std::int32_t offset[5];
    std::uint16_t level[5];
  } rows[] = {
      {0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {125, {15, 0, 0, 0, 0}, {127, 0, 0, 0, 0}},
      {126, {16, 0, 0, 0, 0}, {128, 0, 0, 0, 0}},        // item 2 starts at 126
      {252, {32, 16, 0, 0, 0}, {255, 128, 0, 0, 0}},     // item 3 starts at 252
      {500, {32, 32, 31, 0, 0}, {255, 255, 252, 0, 0}},  // item 4 at 500
      {626, {32, 32, 32, 16, 0}, {255, 255, 255, 128, 0}},  // item 5 at 626
      {800, {32, 32, 32, 32, 22}, {255, 255, 255, 255, 177}},
  };
  for (const Row& r : rows) {
    FrameAt(s + r.t);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(title().itemOffset[i], r.offset[i]) << "t " << r.t << " item " << i + 1;
      EXPECT_EQ(title().itemLevel[i], r.level[i]) << "t " << r.t << " item " << i + 1;
    }
  }
  EXPECT_EQ(title().itemStart[1], s + 126);
  EXPECT_EQ(title().itemStart[4], s + 626);
  // item 5 at 22 px: its label's left edge at 168 - 32 + 22, at level 177 over the background
  EXPECT_EQ(ScreenPixel(158, 530), Mix(LabelColour(5), kTitleBg, 177));
  EXPECT_EQ(ScreenPixel(157, 530), kTitleBg);
  // the locked extras at half its level while sliding in
  EXPECT_EQ(ScreenPixel(150, 470), Mix(LabelColour(4), kTitleBg, 127));
}

TEST_F(OpeningTest, OneClickEndsOnePhaseAndTheLastClickIsLeftForTheMenu) {
  EnterTitle();
  const RECT& load = kTitleItemRect[TITLE_LOAD - 1];
  for (int phase = 0; phase < 5; ++phase) {
    mouse().lButton = 1;
    FrameAt(T0 + 1 + static_cast<DWORD>(phase));
    if (phase < 4) {
      EXPECT_EQ(title().phase, phase + 1);
      EXPECT_EQ(mouse().lButton, 0) << "the click that ends phase " << phase << " is taken";
    }
  }
  EXPECT_EQ(title().state, 2);
  EXPECT_EQ(mouse().lButton, 1) << "the click that ends the opening stays";
  mouse().x = load.left + 5;
  mouse().y = load.top + 5;
  FrameAt(T0 + 10);
  EXPECT_EQ(title().state, 6) << "the held click chooses the item under the cursor at once";
  EXPECT_EQ(title().hover, TITLE_LOAD);
}

}  // namespace
}  // namespace velmora::test
