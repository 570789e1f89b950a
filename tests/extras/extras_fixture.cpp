/*
 * Generates the bitmaps and Ogg sounds for the CG gallery and the music room, and drives those
 * screens one frame at a time. SetUp writes the files into the harness directory before the
 * harness starts, then paints the screen and turns replay mode on. The input helpers write into
 * the shared mouse state and run a frame with the clock one tick later. Tests read the outcome
 * back as a screen pixel or as the length of the sound on a channel.
 */
#include "tests/extras/extras_fixture.h"

#include <cstdio>

#include "screens/music_room_screen.h"
#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {

// The strips overlap in the corners, which does no harm as they share one colour. For x 0, y 74, w
// 132, h 24 the strips start at y 74 and 96 and at x 0 and 130.
std::vector<SheetCell> RimCells(int x, int y, int w, int h, std::uint32_t colour) {
  return {{x, y, w, kRim, colour},
          {x, y + h - kRim, w, kRim, colour},
          {x, y, kRim, h, colour},
          {x + w - kRim, y, kRim, h, colour}};
}

std::string SheetFile(int w, int h, const std::vector<SheetCell>& cells) { return CellSheet(w, h, cells); }

std::string GradientPicture(int w, int h) {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = PictureColour(x, y);
  tools::BmpOptions o;
  o.bitCount = 24;
  return tools::EncodeBmp(img, o);
}

std::string Sound(int samples) { return tools::EncodeOgg(tools::MakeTone(samples, 1, 22050, 660, 0.2), 1, 22050); }

// The mask drops the top byte, so results compare directly with the 24-bit colour constants.
std::uint32_t ScreenPixel(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

int ClickLength() {
  CSeChannel* se = g_SeChannel[0];
  return se && se->source ? se->source->GetTotalSamples() : -1;
}

int MusicLength() { return g_BgmChannel && g_BgmChannel->source ? g_BgmChannel->source->GetTotalSamples() : -1; }

namespace {

void WriteGalleryFiles(const TempDir& dir) {
  dir.Write("system/cg_base.bmp", SheetFile(800, 600, {{0, 0, 800, 600, kBase}}));
  std::vector<SheetCell> parts = {{306, 0, 60, 26, kBackLit},
                                  {0, 34, 128, 20, TabColour(1)},
                                  {128, 34, 128, 20, TabColour(2)},
                                  {256, 34, 128, 20, TabColour(3)},
                                  {0, 54, 128, 20, kTabLit},
                                  {136, 74, 40, 18, kPlate},
                                  {0, 98, 180, 135, kLocked}};
  // Nine markers of 34 pixels end at x 306, exactly where the back button's cell begins.
  for (int k = 0; k < 9; ++k) parts.push_back({34 * k, 0, 34, 34, MarkerColour(k)});
  for (const SheetCell& c : RimCells(0, 74, 132, 24, kTabFrame)) parts.push_back(c);
  for (const SheetCell& c : RimCells(180, 74, 184, 139, kThumbFrame)) parts.push_back(c);
  dir.Write("system/cg_p.bmp", SheetFile(384, 233, parts));
  for (int p = 0; p < 9; ++p) {
    std::vector<SheetCell> thumbs;
    // Four thumbnails to a row: s = 7 lands at (540, 135), and twelve of them fill the 720 x 405
    // sheet.
    for (int s = 0; s < 12; ++s) thumbs.push_back({180 * (s % 4), 135 * (s / 4), 180, 135, ThumbColour(p, s)});
    char name[64];
    // File names count pages from 1 while the colours count from 0, so ThumbColour(0, s) is in
    // sam_01.bmp.
    std::snprintf(name, sizeof name, "system/sam_%02d.bmp", p + 1);
    dir.Write(name, SheetFile(720, 405, thumbs));
  }
  std::vector<SheetCell> digits = {{160, 0, 16, 16, kSlash}};
  for (int d = 0; d < 10; ++d) digits.push_back({16 * d, 0, 16, 16, DigitColour(d)});
  dir.Write("system/cg_num02.bmp", SheetFile(176, 16, digits));
}

void WriteMusicRoomFiles(const TempDir& dir) {
  dir.Write("system/music_base.bmp", SheetFile(800, 600, {{0, 0, 800, 600, kBase}}));
  std::vector<SheetCell> parts = {{0, 0, 128, 20, TabColour(1)},
                                  {128, 0, 128, 20, TabColour(2)},
                                  {256, 0, 128, 20, TabColour(3)},
                                  {256, 20, 128, 20, kTabLit},
                                  {132, 40, 60, 24, kBackLit}};
  // Each button has its plain cell at y 64 and its hovered one 35 pixels below. The cell at x 285
  // is the play/stop button's face while stopped.
  for (int x : {0, 95, 190, 285}) {
    parts.push_back({x, 64, 95, 35, ButtonColour(x, false)});
    parts.push_back({x, 99, 95, 35, ButtonColour(x, true)});
  }
  for (const SheetCell& c : RimCells(0, 40, 132, 24, kTabFrame)) parts.push_back(c);
  for (const SheetCell& c : RimCells(0, 134, 354, 29, kRowFrame)) parts.push_back(c);
  dir.Write("system/music_p.bmp", SheetFile(384, 163, parts));
  std::vector<SheetCell> lit;
  // Thirteen rows to a column, 31 pixels apart: track 20 sits at (350, 217).
  for (int i = 0; i < kMusicRoomTracks; ++i) lit.push_back({350 * (i / 13), 31 * (i % 13), 350, 25, LitColour(i)});
  dir.Write("system/music_p2.bmp", SheetFile(700, 403, lit));
  for (int i = 0; i < kMusicRoomTracks; ++i)
    dir.Write(std::string("bgm/") + g_MusicRoomTracks[i], Sound(TrackLength(i)));
}

}  // namespace

void ExtrasTest::SetUp() {
  WriteGalleryFiles(h_.dir());
  WriteMusicRoomFiles(h_.dir());
  h_.dir().Write("se/sys_g004.ogg", Sound(kThumbSeLength));
  h_.dir().Write("se/sys_a002.ogg", Sound(kTabSeLength));
  h_.dir().Write("se/sys_010.ogg", Sound(kBackSeLength));
  ASSERT_TRUE(h_.Start());
  h_.boxes().Clear();
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kEntry);
  g_Scenario->replayMode = 1;
}

// Sets the clock to T0 rather than advancing it, so entering a second time within a test moves
// time back.
void ExtrasTest::Enter(std::uint8_t mode) {
  g_GameMain->mode = mode;
  FrameAt(T0);
}

// Ctrl is held for a single frame and released, so later frames run without it.
void ExtrasTest::SkipFade() {
  mouse().ctrl = 1;
  NextFrame();
  mouse().ctrl = 0;
}

void ExtrasTest::HoverAt(int x, int y) {
  h_.Pump();
  mouse().x = x;
  mouse().y = y;
  NextFrame();
}

// The button is left pressed here; releasing it is up to the code that takes the click. The cursor
// also stays, so the clicked spot remains hovered.
void ExtrasTest::ClickAt(int x, int y) {
  h_.Pump();
  mouse().x = x;
  mouse().y = y;
  mouse().lButton = 1;
  NextFrame();
}

void ExtrasTest::RightClick() {
  h_.Pump();
  mouse().rButton = 1;
  NextFrame();
}

}  // namespace velmora::test
