/*
 * Starts the real game on generated pictures with flat-coloured surfaces, and gives the menu tests
 * their input steps and pixel readers. SetUp() leaves the game in kStill, and OpenFrom() only sets
 * the mode, so a test must run a frame before the screen exists.
 */
#include "tests/menus/menu_fixture.h"

#include <algorithm>
#include <filesystem>

#include "graphics/glyph_renderer.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/system_data.h"
#include "tests/support/fixed_glyphs.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {

// Cells are cut at the right and bottom edges only, so their origin must not be negative.
void WriteSheet(const Harness& h, const std::string& path, int w, int hgt, const std::vector<Cell>& cells) {
  tools::BmpImage image{w, hgt, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * hgt, 0)};
  for (const Cell& c : cells)
    for (int y = c.y; y < std::min(hgt, c.y + c.h); ++y)
      for (int x = c.x; x < std::min(w, c.x + c.w); ++x) image.pixels[static_cast<std::size_t>(y) * w + x] = c.argb;
  tools::BmpOptions options;
  options.bitCount = 32;
  h.dir().Write(path, tools::EncodeBmp(image, options));
}

// A missing surface gives an empty set; right and bottom are exclusive and alpha is ignored.
Points PixelsOf(const CDib* surface, std::uint32_t rgb, int left, int top, int right, int bottom) {
  Points points;
  if (!surface) return points;
  for (int y = std::max(0, top); y < std::min(surface->GetHeight(), bottom); ++y)
    for (int x = std::max(0, left); x < std::min(surface->GetWidth(), right); ++x)
      if ((*surface->PixelAt(x, y) & 0xFFFFFF) == rgb) points.emplace(x, y);
  return points;
}

std::uint32_t Rgb(const CDib* surface, int x, int y) { return surface->GetPixel(x, y) & 0xFFFFFF; }

std::string Sjis(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

void MenuTest::SetUp() {
  // Must precede Start(), so the files exist when the game runs.
  WritePictures();
  std::filesystem::create_directories(h.dir().path() / "save");
  ASSERT_TRUE(h.Start());
  g_GlyphRenderer->outline = &FixedAdvanceOutline;
  g_GameMain->mode = kStill;
  h.RunFrames(1);
  cdib[0]->FillRect(0, 0, 800, 600, kSceneColour);
  Screen()->FillRect(0, 0, 800, 600, kScreenColour);
  delete g_ScreenSnapshot;
  g_ScreenSnapshot = new CDib;
  g_ScreenSnapshot->Create(nullptr, 800, 600, 32);
  g_ScreenSnapshot->FillRect(0, 0, 800, 600, kSnapshotColour);
}

void MenuTest::TearDown() { h.Shutdown(); }

// The mouse state is gone once a step has ended the program.
void MenuTest::Skip() {
  // Ctrl is held for exactly one frame, which ends one timed step; two steps need two calls.
  if (g_MouseState) mouse().ctrl = 1;
  Run();
  if (g_MouseState) mouse().ctrl = 0;
}

void MenuTest::At(int x, int y) {
  h.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  h.Pump();
}

void MenuTest::ClickAt(int x, int y) {
  // The first frame lets the screen notice the hover, the second sees the button down.
  At(x, y);
  Run();
  if (g_MouseState) mouse().lButton = 1;
  Run();
  if (g_MouseState) mouse().lButton = 0;
}

void MenuTest::RightClick() {
  if (g_MouseState) mouse().rButton = 1;
  Run();
  if (g_MouseState) mouse().rButton = 0;
}

void MenuTest::OpenFrom(std::uint8_t mode) {
  // Closing returns here, which is how tests recognise it.
  g_GameMain->returnMode = kStill;
  g_GameMain->mode = mode;
}

}  // namespace velmora::test
