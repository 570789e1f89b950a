// The gallery's viewer: the seen variants of a CG one click each in column
// order, skipping the unseen ones, and the way back to the page as it was; a
// picture larger than the screen dragged with the mouse held captured,
// unclamped while the drag lasts and clamped when the button is let go.
#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"
#include "screens/cg_gallery_screen.h"
#include "shell/system_data.h"
#include "tests/extras/extras_fixture.h"

namespace velmora::test {
namespace {

POINT SlotAt(int s) { return POINT{16 + 196 * (s % 4), 80 + 151 * (s / 4)}; }
void See(int cg, int column) { g_SystemData.cgSeen[(cg - 1) * 10 + column] = 1; }
std::uint32_t VariantColour(int column) { return 0x200000u + static_cast<std::uint32_t>(column) * 0x001C10u; }

// One channel-wise mix as the cross-fade gives it: s at level l over d.
std::uint32_t Mix(std::uint32_t s, std::uint32_t d, int l) {
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t a = (s >> (c * 8)) & 0xFF, b = (d >> (c * 8)) & 0xFF;
    out |= (((a * static_cast<std::uint32_t>(l)) >> 8) + ((b * static_cast<std::uint32_t>(255 - l)) >> 8)) << (c * 8);
  }
  return out;
}

class Viewer : public ExtrasTest {
 protected:
  static CCgGalleryScreen& gallery() { return *g_CgGalleryScreen; }
  void Open() {
    Enter(MODE_CG_GALLERY);
    ASSERT_NE(g_CgGalleryScreen, nullptr);
    SkipFade();
    ASSERT_EQ(gallery().state, 2);
  }
  // Clicks slot s of page 0 and lets the viewer's fade run to its end.
  void View(int s) {
    ClickAt(SlotAt(s).x + 30, SlotAt(s).y + 30);
    ASSERT_EQ(gallery().state, 5);
    FrameAt(h_.clock().Now() + 500);
    ASSERT_EQ(gallery().state, 6);
  }
  void Press(int x, int y) {
    mouse().x = x;
    mouse().y = y;
    mouse().lButton = 1;
    NextFrame();
  }
  void Release() {
    mouse().lButton = 0;
    NextFrame();
  }
};

TEST_F(Viewer, ShowsTheSeenVariantsInColumnOrderSkippingGapsThenReturnsToThePage) {
  // CG 5 has eight variants; three are seen, with gaps between them
  const char* names[] = {"e005.bmp", "e005k1.bmp", "e005k2.bmp", "e005k3.bmp", "e005k4.bmp", "e005k6.bmp", "e005k7.bmp"};
  for (int c = 0; c < 7; ++c) h_.dir().Write(std::string("bmp/") + names[c], SheetFile(400, 300, {{0, 0, 400, 300, VariantColour(c)}}));
  See(5, 1);
  See(5, 4);
  See(5, 6);
  Open();
  HoverAt(SlotAt(4).x + 30, SlotAt(4).y + 30);
  ClickAt(SlotAt(4).x + 30, SlotAt(4).y + 30);
  EXPECT_EQ(ClickLength(), kThumbSeLength);
  ASSERT_EQ(gallery().state, 5);
  EXPECT_EQ(gallery().scrollable, 0);
  EXPECT_EQ(gallery().viewDstX, 200);
  EXPECT_EQ(gallery().viewDstY, 150);
  // it dissolves from the page to the picture on black
  const DWORD start = gallery().phaseStart;
  FrameAt(start + 250);
  EXPECT_EQ(ScreenPixel(300, 200), Mix(VariantColour(1), kLocked, 127));
  EXPECT_EQ(ScreenPixel(100, 50), Mix(0, kBase, 127));
  FrameAt(start + 500);
  ASSERT_EQ(gallery().state, 6);
  EXPECT_EQ(ScreenPixel(200, 150), VariantColour(1));
  EXPECT_EQ(ScreenPixel(599, 449), VariantColour(1));
  EXPECT_EQ(ScreenPixel(199, 150), 0u);
  EXPECT_EQ(ScreenPixel(600, 450), 0u);

  // one left click each: columns 4 and 6
  for (int column : {4, 6}) {
    SCOPED_TRACE(column);
    mouse().lButton = 1;
    NextFrame();
    ASSERT_EQ(gallery().state, 5);
    EXPECT_EQ(mouse().lButton, 0);
    SkipFade();
    ASSERT_EQ(gallery().state, 6);
    EXPECT_EQ(ScreenPixel(300, 200), VariantColour(column));
  }
  EXPECT_EQ(gallery().shownCount, 3);
  // the next click finds no further seen variant: back to the page as clicked
  mouse().lButton = 1;
  NextFrame();
  EXPECT_EQ(gallery().state, 7);
  SkipFade();
  EXPECT_EQ(gallery().state, 2);
  EXPECT_EQ(ScreenPixel(SlotAt(4).x - 2, SlotAt(4).y - 2), kThumbFrame) << "the highlight as it was";
  EXPECT_EQ(ScreenPixel(SlotAt(4).x + 90, SlotAt(4).y + 60), ThumbColour(0, 4));
}

TEST_F(Viewer, ACgSeenOnlyInALaterColumnCountsItAndOpensOnIt) {
  // in CG 23 "e023.bmp" is variant 2
  h_.dir().Write("bmp/e023.bmp", SheetFile(800, 600, {{0, 0, 800, 600, VariantColour(2)}}));
  See(23, 2);
  g_SystemData.cgSeen[(23 - 1) * 10 + 7] = 1;  // no picture in that column
  g_SystemData.galleryPage = 1;
  Open();
  const int s = 23 - 13;
  EXPECT_EQ(gallery().variantTotal[s], 5);
  EXPECT_EQ(gallery().variantSeen[s], 1);
  ClickAt(SlotAt(s).x + 30, SlotAt(s).y + 30);
  FrameAt(h_.clock().Now() + 500);
  ASSERT_EQ(gallery().state, 6);
  EXPECT_EQ(gallery().viewDstX, 0);
  EXPECT_EQ(ScreenPixel(0, 0), VariantColour(2));
  EXPECT_EQ(ScreenPixel(799, 599), VariantColour(2));
  mouse().lButton = 1;
  NextFrame();
  EXPECT_EQ(gallery().state, 7) << "the flag on the empty column is not a variant";
}

TEST_F(Viewer, TheRightButtonClosesAPictureEarly) {
  h_.dir().Write("bmp/e003.bmp", SheetFile(200, 100, {{0, 0, 200, 100, VariantColour(0)}}));
  See(3, 0);
  See(3, 2);
  Open();
  View(2);
  EXPECT_EQ(gallery().viewDstX, 300);
  EXPECT_EQ(gallery().viewDstY, 250);
  mouse().rButton = 1;
  NextFrame();
  EXPECT_EQ(gallery().state, 7);
  EXPECT_EQ(mouse().rButton, 0);
  FrameAt(h_.clock().Now() + 500);
  EXPECT_EQ(gallery().state, 2);
}

TEST_F(Viewer, AWidePictureDragsUnclampedAndTakesTheClampedPlaceOnRelease) {
  h_.dir().Write("bmp/e001.bmp", GradientPicture(1600, 600));
  See(1, 0);
  Open();
  View(0);
  EXPECT_EQ(gallery().scrollable, 1);
  EXPECT_EQ(gallery().viewDstX, 0);
  EXPECT_EQ(gallery().viewDstY, 0);
  EXPECT_EQ(ScreenPixel(0, 0), PictureColour(0, 0));
  EXPECT_EQ(ScreenPixel(799, 599), PictureColour(799, 599));

  Press(400, 300);
  EXPECT_EQ(GetCapture(), h_.window()) << "the drag holds the mouse";
  Press(300, 300);  // left by 100: the picture moves left
  EXPECT_EQ(gallery().viewSrcX, 100);
  EXPECT_EQ(ScreenPixel(0, 0), PictureColour(100, 0));
  EXPECT_EQ(ScreenPixel(799, 10), PictureColour(899, 10));
  Press(700, 300);  // right by 400: past the left edge
  EXPECT_EQ(gallery().scrollX, -300);
  EXPECT_EQ(gallery().viewSrcX, 0);
  Press(600, 300);  // back by 100: still inside the overshoot
  EXPECT_EQ(gallery().viewSrcX, 0);
  Press(250, 300);  // the overshoot undone and 150 more
  EXPECT_EQ(gallery().viewSrcX, 150);
  Press(-2000, -50);  // far outside the window, still captured: clamped at the right edge
  EXPECT_EQ(gallery().viewSrcX, 800);
  EXPECT_EQ(gallery().viewSrcY, 0) << "a picture as tall as the screen does not scroll";
  EXPECT_EQ(ScreenPixel(799, 599), PictureColour(1599, 599));
  Release();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(gallery().scrollX, 800) << "the release forgets the overshoot";
  EXPECT_EQ(gallery().dragAnchorX, 0);
  Press(100, 300);
  Press(150, 300);
  EXPECT_EQ(gallery().viewSrcX, 750) << "the next drag starts from the clamped place";
  EXPECT_EQ(gallery().state, 6) << "the left button only drags";
  Release();
  mouse().rButton = 1;
  NextFrame();
  EXPECT_EQ(gallery().state, 7);
}

TEST_F(Viewer, ATallNarrowPictureIsCentredAndScrollsOnlyUpAndDown) {
  h_.dir().Write("bmp/e001.bmp", GradientPicture(400, 1000));
  See(1, 0);
  Open();
  View(0);
  EXPECT_EQ(gallery().scrollable, 1);
  EXPECT_EQ(gallery().viewDstX, 200);
  EXPECT_EQ(gallery().viewWidth, 400);
  EXPECT_EQ(gallery().viewHeight, 600);
  Press(400, 300);
  Press(100, 100);  // left 300 and up 200
  EXPECT_EQ(gallery().viewSrcX, 0);
  EXPECT_EQ(gallery().viewSrcY, 200);
  EXPECT_EQ(ScreenPixel(200, 0), PictureColour(0, 200));
  EXPECT_EQ(ScreenPixel(599, 599), PictureColour(399, 799));
  EXPECT_EQ(ScreenPixel(199, 300), 0u);
  EXPECT_EQ(ScreenPixel(600, 300), 0u);
  Press(100, -500);  // up 600 more: clamped at the bottom (source 400)
  EXPECT_EQ(gallery().viewSrcY, 400);
  Press(100, 600);  // down 1100: overshoot past the top
  EXPECT_EQ(gallery().viewSrcY, 0);
  EXPECT_EQ(gallery().scrollY, -300);
  Release();
  EXPECT_EQ(gallery().scrollY, 0);
  // a right click while the button is held does not close; after release it does
  mouse().lButton = 1;
  mouse().rButton = 1;
  NextFrame();
  EXPECT_EQ(gallery().state, 6);
  mouse().lButton = 0;
  NextFrame();
  EXPECT_EQ(gallery().state, 7);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace velmora::test
