/*
 * Makes flat colour pictures, starts the program on them with fixed glyphs and known settings, and
 * lets a test begin a script or a message line and read the pixels back. The pictures are written
 * before the start, and the globals are touched only once it has succeeded. Starting a script or a
 * line just fills the scenario's fields, resets its sub-state and sets the mode; the drawing
 * happens in the frames the test runs afterwards.
 */
#include "tests/message/message_fixture.h"

#include <cstring>

#include "graphics/glyph_renderer.h"
#include "platform/sjis.h"
#include "shell/system_data.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {

namespace {

// With a cell function every pixel is taken from it and the fill colour no longer matters. It is a
// plain function pointer, so a lambda passed here cannot capture. The 32 bits keep the alpha byte
// of the colours.
void WritePicture(const Harness& h, const std::string& name, int w, int hgt, std::uint32_t colour,
                  std::uint32_t (*cell)(int x, int y) = nullptr) {
  tools::BmpImage image{w, hgt, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * hgt, colour)};
  if (cell)
    for (int y = 0; y < hgt; ++y)
      for (int x = 0; x < w; ++x) image.pixels[static_cast<std::size_t>(y) * w + x] = cell(x, y);
  tools::BmpOptions options;
  options.bitCount = 32;
  h.dir().Write("system/" + name, tools::EncodeBmp(image, options));
}

}  // namespace

void WriteSystemPictures(const Harness& h) {
  WritePicture(h, "window.bmp", 800, 120, kWindowColour);
  WritePicture(h, "window_w.bmp", 800, 120, 0);
  WritePicture(h, "window_l.bmp", 800, 120, 0);
  WritePicture(h, "window2.bmp", 800, 600, kWindowColour);
  WritePicture(h, "window2_w.bmp", 800, 600, 0);
  WritePicture(h, "window3.bmp", 800, 120, kWindowColour);
  WritePicture(h, "win_name.bmp", 160, 40, 0xFF102030);
  WritePicture(h, "win_name_w.bmp", 160, 40, 0);
  // Cells of 128 x 26 in 5 columns and 10 rows, numbered down each column. Cell 47 is column 4,
  // row 7, so it starts at (512, 182) and has 47 added in blue.
  WritePicture(h, "w_name.bmp", 640, 260, 0, [](int x, int y) { return kNameBase + (x / 128) * 10 + y / 26; });
  // Three looks of 64 columns each from x 408, tested from the right so that the first match
  // decides; the columns left of 408 stay transparent.
  WritePicture(h, "window_p.bmp", 600, 62, 0, [](int x, int) {
    return x >= 536 ? kButtonLit : x >= 472 ? kButtonNormal : x >= 408 ? kButtonDisabled : 0u;
  });
  WritePicture(h, "w_area.bmp", 380, 160, 0, [](int x, int y) { return kAreaBase + (x / 190) * 10 + y / 16; });
  WritePicture(h, "w_day.bmp", 288, 280, 0, [](int x, int y) { return kDayBase + (x / 144) * 10 + y / 28; });
  WritePicture(h, "c_wait.bmp", 480, 60, 0xFF404040);
  WritePicture(h, "gaiji.bmp", 240, 24, 0, [](int x, int) { return kGaijiBase + (static_cast<std::uint32_t>(x / 24) << 8); });
}

void WriteChara(const Harness& h, const std::string& name, int w, int hgt, std::uint32_t colour) {
  tools::BmpImage image{w, hgt, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * hgt, colour)};
  tools::BmpOptions options;
  options.bitCount = 32;
  h.dir().Write("chara/" + name, tools::EncodeBmp(image, options));
}

// A null surface gives no points, and the rectangle is clipped to the surface, so the huge default
// bounds mean all of it. Only exact ink counts once alpha is masked off; a partly blended pixel
// does not.
Points InkAt(const CDib* surface, int left, int top, int right, int bottom) {
  Points points;
  if (!surface) return points;
  for (int y = std::max(0, top); y < std::min(surface->GetHeight(), bottom); ++y)
    for (int x = std::max(0, left); x < std::min(surface->GetWidth(), right); ++x)
      if ((*surface->PixelAt(x, y) & 0xFFFFFF) == kInk) points.emplace(x, y);
  return points;
}

std::uint32_t Rgb(const CDib* surface, int x, int y) { return *surface->PixelAt(x, y) & 0xFFFFFF; }

std::string Sjis(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

void MessageTest::SetUp() {
  WriteSystemPictures(h);
  ASSERT_TRUE(h.Start());
  g_GlyphRenderer->outline = &FixedAdvanceOutline;
  g_SystemData.textSpeed = 100;
  g_SystemData.skipAll = 0;
  g_SystemData.windowTransparency = 0;
  std::memset(g_SystemData.readFlags, 0, sizeof g_SystemData.readFlags);
  cdib[0]->FillRect(0, 0, 800, 600, kSceneColour);
}

void MessageTest::TearDown() { h.Shutdown(); }

void MessageTest::RunScript(const std::string& text) {
  WriteScript(h, "test.s", text);
  g_Scenario->LoadScript("test.s");
  g_Scenario->subState = 0;
  g_GameMain->mode = MODE_SCRIPT;
}

void MessageTest::Show(const std::string& sjisLine, std::int32_t id) {
  delete[] g_Scenario->messageText;
  // The scenario owns the text as a new[] array, so the old one is freed first. The extra byte and
  // the zero fill end the string, as the copy brings no terminator.
  g_Scenario->messageText = new char[sjisLine.size() + 1]();
  std::memcpy(g_Scenario->messageText, sjisLine.data(), sjisLine.size());
  g_Scenario->messageId = id;
  g_Scenario->subState = 0;
  g_GameMain->mode = MODE_MESSAGE;
}

std::uint8_t MessageTest::Mode() const { return g_GameMain ? g_GameMain->mode : 0xFF; }

}  // namespace velmora::test
