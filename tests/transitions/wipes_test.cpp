#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "trans_fixture.h"

namespace {

using transtest::NewPixel;
using transtest::OldPixel;
using transtest::Scene;
using transtest::ScreenPixel;

// What a pixel of the frame should show.
enum class Shows { Screen, Old, New };

struct RevealCase {
  const char* name;
  int effect, progress, x;
  std::function<Shows(int x, int y)> expect;
};

std::uint32_t Expected(Shows s, int x, int y) {
  return s == Shows::New ? NewPixel(x, y) : s == Shows::Old ? OldPixel(x, y) : ScreenPixel(x, y);
}

// Checks every pixel, stopping at the first wrong one.
void ExpectFrame(const Scene& s, const std::function<Shows(int, int)>& expect, const std::string& what) {
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const Shows e = expect(x, y);
      if (s.At(x, y) != Expected(e, x, y)) {
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << s.At(x, y);
        return;
      }
    }
  }
}

Shows NewIf(bool revealed, Shows otherwise = Shows::Screen) { return revealed ? Shows::New : otherwise; }

TEST(Wipes, RevealedAreasByEffectAndProgress) {
  const RevealCase cases[] = {
      // splits and boxes leave a border of two at 255 and open fully at 256
      {"split open h 255", TRANS_SPLIT_OPEN_H, 255, 0, [](int x, int) { return NewIf(x >= 2 && x < 798); }},
      {"split close h 255", TRANS_SPLIT_CLOSE_H, 255, 0, [](int x, int) { return NewIf(x < 398 || x >= 402); }},
      {"split open v 255", TRANS_SPLIT_OPEN_V, 255, 0, [](int, int y) { return NewIf(y >= 2 && y < 598); }},
      {"split close v 255", TRANS_SPLIT_CLOSE_V, 255, 0, [](int, int y) { return NewIf(y < 298 || y >= 302); }},
      {"box open 255", TRANS_BOX_OPEN, 255, 0,
       [](int x, int y) { return NewIf(x >= 2 && x < 798 && y >= 2 && y < 598); }},
      {"box corner 255", TRANS_BOX_CORNER, 255, 0, [](int x, int y) { return NewIf(x < 796 && y < 597); }},
      {"box open 256", TRANS_BOX_OPEN, 256, 0, [](int, int) { return Shows::New; }},
      {"split close h 256", TRANS_SPLIT_CLOSE_H, 256, 0, [](int, int) { return Shows::New; }},
      // blinds repaint from the old picture first
      {"blinds lr 0", TRANS_BLINDS_LR, 0, 0, [](int, int) { return Shows::Old; }},
      {"blinds lr 252", TRANS_BLINDS_LR, 252, 0, [](int, int) { return Shows::New; }},
      {"blinds lr 128", TRANS_BLINDS_LR, 128, 0,  // n = 30: strip k shows min(20, 30 - k) columns
       [](int x, int) { return NewIf(x % 20 < std::min(20, 30 - x / 20), Shows::Old); }},
      {"blinds rl 128", TRANS_BLINDS_RL, 128, 0,
       [](int x, int) {
         const int k = (780 - (x / 20) * 20) / 20;
         return NewIf(x % 20 < std::min(20, 30 - k), Shows::Old);
       }},
      {"blinds tb x=3", TRANS_BLINDS_TB, 250, 3,  // n = 58: strips 3-29 all open, 0-2 keep the old
       [](int, int y) { return NewIf(y >= 60, Shows::Old); }},
      {"blinds bt 64", TRANS_BLINDS_BT, 64, 0,  // n = 15: strip k at row 580 - 20k, top 15 - k rows
       [](int, int y) {
         const int k = (580 - (y / 20) * 20) / 20;
         return NewIf(y % 20 < 15 - k, Shows::Old);
       }},
      {"blinds in 255", TRANS_BLINDS_IN, 255, 0, [](int x, int) { return NewIf(x != 419); }},
      {"blinds out 64", TRANS_BLINDS_OUT, 64, 0,  // n = 15
       [](int x, int) {
         const int k = std::abs(x / 20 * 20 - 400) / 20;
         return NewIf(x % 20 < 15 - k);
       }},
      // the stretches smear one row or column of the new picture
      {"stretch v 0", TRANS_STRETCH_V, 0, 0, [](int, int) { return Shows::New; }},
      {"circle 0", TRANS_CIRCLE, 0, 0, [](int, int) { return Shows::Screen; }},
      {"circle 256", TRANS_CIRCLE, 256, 0, [](int, int) { return Shows::New; }},
      {"circle 183", TRANS_CIRCLE, 183, 0, [](int, int) { return Shows::New; }},  // D = 1000 covers the corners
  };
  for (const RevealCase& c : cases) {
    Scene s;
    s.Run(c.effect, c.progress, c.x);
    ExpectFrame(s, c.expect, c.name);
  }
}

TEST(Wipes, StretchRepeatsOneRowOrColumn) {
  Scene s;
  s.Run(TRANS_STRETCH_V, 128);  // c = 299
  EXPECT_EQ(s.At(5, 0), NewPixel(5, 299));
  EXPECT_EQ(s.At(5, 298), NewPixel(5, 299));
  EXPECT_EQ(s.At(5, 299), NewPixel(5, 299));
  EXPECT_EQ(s.At(5, 300), NewPixel(5, 300));

  Scene h;
  h.Run(TRANS_STRETCH_H, 128);  // c = 399
  EXPECT_EQ(h.At(0, 7), NewPixel(399, 7));
  EXPECT_EQ(h.At(398, 7), NewPixel(399, 7));
  EXPECT_EQ(h.At(400, 7), NewPixel(400, 7));
}

TEST(Wipes, CircleChordsOnAPartOfTheScreen) {
  Scene s;
  // area 100 x 60 at (10, 20); D = 128 * 160 >> 8 = 80, centre (50, 30) of the area
  s.Run(TRANS_CIRCLE, 128, 10, 20, 0, 0, 100, 60);
  // the centre row has the full chord of 80 from column 10 of the area
  EXPECT_EQ(s.At(10 + 10, 20 + 30), NewPixel(20, 50));
  EXPECT_EQ(s.At(10 + 89, 20 + 30), NewPixel(99, 50));
  EXPECT_EQ(s.At(10 + 9, 20 + 30), ScreenPixel(19, 50));
  EXPECT_EQ(s.At(10 + 90, 20 + 30), ScreenPixel(100, 50));
  // rows above the area repeat its row 0 (chords from i = -10 up): the area's row 0 is
  // drawn with the widest of them, nothing above the area changes
  EXPECT_EQ(s.At(10 + 50, 20), NewPixel(60, 20));
  EXPECT_EQ(s.At(10 + 50, 19), ScreenPixel(60, 19));
  EXPECT_EQ(s.At(5, 50), ScreenPixel(5, 50));
}

}  // namespace
