// The real program started headless on the fake clock, with flat-colour
// pictures written by our BMP writer, sounds by our Ogg writer and the mixer
// run by hand; a sequence is entered from a script in the assembler's text and
// then driven one frame at a time at chosen clock times.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "platform/dsound.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"
#include "sound/stream_buffer.h"
#include "tests/scenario/picture_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/sound_channels.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {

class SequenceFixture : public PictureFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a sound device on every machine, mixed by hand
    platform::SetManualMixing(true);
    PictureFixture::SetUp();
  }
  void TearDown() override {
    ClearButtons();
    h_.Shutdown();
    platform::SetManualMixing(false);
  }
  // A short tone as an Ogg file of the game folder.
  void Sound(const std::string& relative, int frames = 20000) {
    h_.dir().Write(relative, tools::EncodeOgg(tools::MakeTone(frames, 1, 22050, 440, 0.5), 1, 22050));
  }
  // Marks the clock: FrameAt counts from here.
  void Mark() { t0_ = timeGetTime(); }
  // One frame at t0 + ms.
  void FrameAt(DWORD ms) {
    h_.clock().Set(t0_ + ms);
    ASSERT_EQ(ScriptTest::Run(1), 1);
  }
  // Buttons and keys as the window procedure sets them.
  void Left(bool down) {
    h_.Input(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0);
    h_.Pump();
  }
  void Right(bool down) {
    h_.Input(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, down ? MK_RBUTTON : 0);
    h_.Pump();
  }
  void Ctrl(bool down) {
    h_.Key(VK_CONTROL, down);
    h_.Pump();
  }
  void ClearButtons() {
    if (!g_MouseState) return;
    g_MouseState->lButton = g_MouseState->rButton = g_MouseState->ctrl = 0;
  }
  static std::uint32_t Back(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & kRgb; }
  static std::uint32_t Slot(int slot, int x, int y) { return Rgb(cdib[slot], x, y); }
  // Every fourth pixel of every fourth row of the screen, opaque.
  static ::testing::AssertionResult GoldenScreen(const std::string& name) { return MatchesGoldenScreen(name, 0xFF); }
  // A picture of rectangles of flat colour: each piece (x, y, w, h, colour).
  struct Piece {
    int x, y, w, h;
    std::uint32_t colour;
  };
  void Sheet(const std::string& relative, int w, int hgt, std::uint32_t ground, const std::vector<Piece>& pieces) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * hgt, ground);
    for (const Piece& p : pieces)
      for (int y = p.y; y < p.y + p.h; ++y)
        for (int x = p.x; x < p.x + p.w; ++x) px[static_cast<std::size_t>(y) * w + x] = p.colour;
    Picture(relative, w, hgt, std::move(px), 32);
  }
  DWORD t0_ = 0;
};

}  // namespace velmora::test
