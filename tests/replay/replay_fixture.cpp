/*
 * Gives the replay tests a complete set of synthetic pictures, sounds and scripts, then moves the
 * list through its states one frame at a time. SetUp writes the files, starts the harness and
 * paints the screen, after which a test calls EnterList, SkipFade and then HoverAt or ClickAt.
 * Each stage relies on the state the one before it left: 1 while fading in, 2 while waiting for
 * input. Input is written straight into the global mouse state.
 */
#include "tests/replay/replay_fixture.h"

#include <vector>

#include "sound/ogg_source.h"
#include "sound/sound_channel.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/ogg_writer.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

struct Cell {
  int x, y, w, h;
  std::uint32_t colour;
  bool rim = false;  // only the outer kRim pixels are drawn
};

// Pixels outside the cells stay 0, fourth byte included, which is what makes the middle of a rim
// cell clear.
std::string Sheet(int w, int h, const std::vector<Cell>& cells) {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
  for (const Cell& c : cells)
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) {
        // With kRim at 2, a cell 132 wide at x 0 has its side rims in columns 0, 1, 130 and 131.
        const bool edge = x - c.x < kRim || y - c.y < kRim || c.x + c.w - x <= kRim || c.y + c.h - y <= kRim;
        if (x < w && y < h && (!c.rim || edge)) img.pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | c.colour;
      }
  tools::BmpOptions o;
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

std::string Sound(int samples) { return tools::EncodeOgg(tools::MakeTone(samples, 1, 22050, 660, 0.2), 1, 22050); }

}  // namespace

std::uint32_t ScreenPixel(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

int ClickLength() {
  CSeChannel* se = g_SeChannel[0];
  return se && se->source ? se->source->GetTotalSamples() : -1;
}

void ReplayTest::SetUp() {
  h_.dir().Write("system/scene_base.bmp", Sheet(800, 600, {{0, 0, 800, 600, kBase}}));
  // The hover frames are the 128x20 tab and the 180x135 thumbnail enlarged by kRim on every side:
  // 132x24 and 184x139.
  h_.dir().Write("system/scene_p.bmp", Sheet(452, 233,
                                             {{306, 0, 60, 26, kBackLit},
                                              {0, 34, 128, 20, TabColour(1)},
                                              {128, 34, 128, 20, TabColour(2)},
                                              {256, 34, 128, 20, TabColour(3)},
                                              {128, 54, 128, 20, kTabLit},
                                              {0, 74, 132, 24, kTabFrame, true},
                                              {180, 74, 184, 139, kSlotFrame, true},
                                              {0, 98, 180, 135, kLocked}}));
  std::vector<Cell> thumbs;
  // Four thumbnails to a row: scene 7 lands at (540, 135).
  for (int s = 0; s < kReplaySceneCount; ++s) thumbs.push_back({180 * (s % 4), 135 * (s / 4), 180, 135, ThumbColour(s)});
  h_.dir().Write("system/sam_scene01.bmp", Sheet(720, 405, thumbs));
  h_.dir().Write("bgm/bgm14a.ogg", Sound(4410));
  h_.dir().Write("bgm/bgm02.ogg", Sound(4410));
  h_.dir().Write("se/sys_g004.ogg", Sound(kSceneSeLength));
  h_.dir().Write("se/sys_a002.ogg", Sound(kTabSeLength));
  h_.dir().Write("se/sys_010.ogg", Sound(kBackSeLength));
  for (int s = 0; s < kReplaySceneCount; ++s) WriteScript(h_, g_ReplayScripts[s], "SCR_END\n");
  ASSERT_TRUE(h_.Start());
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kEntry);
  // the title's extras item sets it; it stays through the extras and the scenes
  g_Scenario->replayMode = 1;
}

void ReplayTest::EnterList() {
  g_GameMain->mode = MODE_SCENE_REPLAY;
  FrameAt(T0);
  ASSERT_NE(g_SceneReplayScreen, nullptr);
  ASSERT_EQ(list().state, 1);
}

void ReplayTest::SkipFade() {
  mouse().ctrl = 1;
  NextFrame();
  // Ctrl is released again so that later frames do not skip their fades too.
  mouse().ctrl = 0;
  ASSERT_EQ(list().state, 2);
}

void ReplayTest::HoverAt(int x, int y) {
  h_.Pump();
  mouse().x = x;
  mouse().y = y;
  NextFrame();
}

void ReplayTest::ClickAt(int x, int y) {
  h_.Pump();
  mouse().x = x;
  mouse().y = y;
  // The button stays down after the frame unless the screen clears it, so a test whose click is
  // ignored must release it itself.
  mouse().lButton = 1;
  NextFrame();
}

}  // namespace velmora::test
