/*
 * Draws flat-coloured bitmaps, encodes two short tones and writes a one-line script into the
 * harness's game folder, then drives the title screen for the tests. The fixtures are written
 * before the game starts; after that the helpers work through the game's globals, setting the
 * mode, the mouse state and the clock and running one frame at a time. Entering the title comes
 * first, then skipping to the menu, then choosing an item. Along the way they check the title's
 * state: 1 in the opening, 2 in the menu, 6 and 5 while a choice is leaving.
 */
#include "tests/screens/title_fixture.h"

#include <vector>

#include "tools/lib/ogg_writer.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

struct Cell {
  int x, y, w, h;
  std::uint32_t colour;
};

// A sheet of w x h, transparent except for its cells (opaque).
std::string Sheet(int w, int h, const std::vector<Cell>& cells) {
  // Pixel value 0 has alpha 0, and the cells put 0xFF in the top byte. Cells are not clipped, so
  // each must lie inside w x h or the write runs past the vector.
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
  for (const Cell& c : cells)
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | c.colour;
  tools::BmpOptions o;
  // The alpha byte is only kept at 32 bits per pixel.
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

std::string Flat(std::uint32_t colour) { return Sheet(800, 600, {{0, 0, 800, 600, colour}}); }

}  // namespace

void WriteTitleFixtures(const Harness& h) {
  h.dir().Write("system/logo01.bmp", Flat(kLogo01));
  h.dir().Write("system/logo02.bmp", Flat(kLogo02));
  h.dir().Write("system/logo04.bmp", Flat(kLogo04));
  h.dir().Write("system/title_bg.bmp", Flat(kTitleBg));
  std::vector<Cell> labels, hovers, larges;
  for (int item = 1; item <= 5; ++item) {
    const int y = (item - 1) * kTitleLabelH;
    labels.push_back({0, y, kTitleLabelW, kTitleLabelH, LabelColour(item)});
    hovers.push_back({0, y, kTitleHoverW, kTitleLabelH, HoverColour(item)});
    larges.push_back({0, y, kTitleLargeW, kTitleLabelH, LargeColour(item)});
  }
  h.dir().Write("system/title_p.bmp", Sheet(kTitleLabelW, 5 * kTitleLabelH, labels));
  h.dir().Write("system/title_p01.bmp", Sheet(kTitleHoverW, 5 * kTitleLabelH, hovers));
  h.dir().Write("system/title_p00.bmp", Sheet(kTitleLargeW, 5 * kTitleLabelH, larges));
  std::vector<Cell> strips;
  for (int i = 0; i < 8; ++i)
    strips.push_back({0, kTitleAmbientSrcY[i], kTitleAmbientRect[i][2], kTitleAmbientRect[i][3], AmbientColour(i)});
  h.dir().Write("system/title_p02.bmp", Sheet(489, 555, strips));
  h.dir().Write("system/title_p03.bmp", Sheet(377, 640,
                                                {{0, 0, 289, 40, kHBar},
                                                 {0, 40, 37, 600, kVBar},
                                                 {37, 40, 210, 210, kSquare},
                                                 {37, 250, 130, 28, kBar2},
                                                 {247, 40, 65, 600, kStripA},
                                                 {312, 40, 65, 600, kStripB}}));
  // The shadow half begins at x 289, so its block covers x 329 to 528 and the logo's 40 to 239.
  h.dir().Write("system/title_p04.bmp",
                Sheet(578, 600, {{kInkX, kInkY, kInkW, kInkH, kLogoInk}, {289 + kInkX, kInkY, kInkW, kInkH, kShadow}}));
  h.dir().Write("bgm/bgm14a.ogg", tools::EncodeOgg(tools::MakeTone(4410, 1, 22050, 440, 0.2), 1, 22050));
  h.dir().Write("se/sys_010.ogg", tools::EncodeOgg(tools::MakeTone(2205, 1, 22050, 880, 0.2), 1, 22050));
  WriteScript(h, "start.s", "SCR_END\n");
}

std::uint32_t ScreenPixel(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

// Step 4 gives a sample of 200 x 150, so neighbouring samples in a strip sit 200 apart.
void SampleScreenInto(CDib& strip, int x, int step) {
  for (int y = 0; y * step < 600; ++y)
    for (int i = 0; i * step < 800; ++i) strip.SetPixel(x + i, y, ScreenPixel(i * step, y * step));
}

void TitleTest::SetUp() {
  WriteTitleFixtures(h_);
  ASSERT_TRUE(h_.Start());
  // Filled after the start, so that the first title frame cross-fades from this colour.
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kStart);
}

void TitleTest::EnterTitle() {
  g_GameMain->mode = MODE_TITLE;
  FrameAt(T0);
  ASSERT_NE(g_TitleScreen, nullptr);
  ASSERT_EQ(title().state, 1);
}

// With Ctrl down each frame ends one phase, so five frames 1 ms apart pass all five. The result is
// the time given to the last frame, not the clock's reading, which the frame's sleep has moved on.
DWORD TitleTest::SkipToMenu() {
  mouse().ctrl = 1;
  DWORD t = h_.clock().Now();
  for (int i = 0; i < 5 && g_TitleScreen && title().state == 1; ++i) FrameAt(++t);
  mouse().ctrl = 0;
  EXPECT_EQ(title().state, 2);
  return t;
}

// Items count from 1. Pending messages are pumped first, so that a queued cursor move cannot
// replace the position set here. The title object can be gone after the last frame, so callers
// must not use title() until they enter it again.
void TitleTest::Choose(int item) {
  const RECT& r = kTitleItemRect[item - 1];
  h_.Pump();
  mouse().x = r.left + 2;
  mouse().y = r.top + 2;
  mouse().lButton = 1;
  DWORD t = h_.clock().Now();
  FrameAt(++t);
  ASSERT_EQ(title().state, 6) << "item " << item;
  mouse().ctrl = 1;
  FrameAt(++t);  // the chosen label
  FrameAt(++t);  // the fade to black
  ASSERT_EQ(title().state, 5);
  mouse().ctrl = 0;
  FrameAt(++t);  // the choice applied
}

// The music room serves only as a mode other than the title. The new title object is back in its
// opening, so a test that needs the menu calls SkipToMenu next.
void TitleTest::ReenterTitle() {
  g_GameMain->mode = MODE_MUSIC_ROOM;
  FrameAt(h_.clock().Now() + 1);
  ASSERT_EQ(g_TitleScreen, nullptr);
  g_GameMain->mode = MODE_TITLE;
  FrameAt(h_.clock().Now() + 1);
  ASSERT_NE(g_TitleScreen, nullptr);
  ASSERT_EQ(title().state, 1);
}

}  // namespace velmora::test
