/*
 * Checks rendered surfaces against stored BMP files pixel by pixel. A surface is either written
 * out as the new golden or compared with the one read back through the program's own BMP reader
 * and CDib import. A failed comparison collects its reason in a stream, saves the actual picture
 * and returns both in the assertion message. The screen variant first shrinks the screen surface,
 * then goes through the same comparison.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "graphics/bmp.h"
#include "graphics/dib.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::test {
namespace {

// Pixels are appended row by row from y = 0, the order in which BmpImage is indexed as y * width +
// x.
tools::BmpImage ToImage(const CDib& s) {
  tools::BmpImage img;
  img.width = s.GetWidth();
  img.height = s.GetHeight();
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.pixels.push_back(s.GetPixel(x, y));
  return img;
}

std::string GoldenPath(const std::string& name, const char* suffix) {
  return std::string(VELMORA_GOLDEN_DIR) + "/" + name + suffix;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const CDib& surface, const std::string& name) {
  tools::BmpOptions opts;
  opts.bitCount = 32;
  const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites goldens; an empty value or "0" still compares.
  if (update && std::string(update) == "1") {
    if (!tools::WriteBmpFile(GoldenPath(name, ".bmp"), ToImage(surface), opts))
      return ::testing::AssertionFailure() << "cannot write golden " << name;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(GoldenPath(name, ".bmp"), std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden image " << GoldenPath(name, ".bmp");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CDib golden;
  auto dib = ReadBmpBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), nullptr);
  // ImportDib reports success as 0, and it is not reached when the bytes could not be parsed.
  if (!dib || golden.ImportDib(std::move(dib), 0) != 0)
    return ::testing::AssertionFailure() << "unreadable golden image " << name;
  std::ostringstream why;
  // Sizes are settled first because the pixel loop reads both surfaces at the same coordinates.
  if (golden.GetWidth() != surface.GetWidth() || golden.GetHeight() != surface.GetHeight()) {
    why << "size " << surface.GetWidth() << "x" << surface.GetHeight() << ", golden " << golden.GetWidth() << "x"
        << golden.GetHeight();
  } else {
    int bad = 0;
    for (int y = 0; y < golden.GetHeight(); ++y)
      for (int x = 0; x < golden.GetWidth(); ++x)
        if (golden.GetPixel(x, y) != surface.GetPixel(x, y)) {
          // Only the first difference is spelled out; std::dec puts the stream back to decimal for
          // the count that follows.
          if (bad++ == 0)
            why << "first difference at (" << x << ", " << y << "): 0x" << std::hex << surface.GetPixel(x, y)
                << ", golden 0x" << golden.GetPixel(x, y) << std::dec;
        }
    if (bad == 0) return ::testing::AssertionSuccess();
    why << "; " << bad << " pixels differ";
  }
  // the picture made goes to the build folder, never beside the golden in the source tree
  const std::filesystem::path actual = std::filesystem::path(VELMORA_GOLDEN_FAILURE_DIR) / (name + ".actual.bmp");
  // Errors in saving the picture are dropped, so the mismatch itself is still what gets reported.
  std::error_code ignored;
  std::filesystem::create_directories(actual.parent_path(), ignored);
  tools::WriteBmpFile(actual.string(), ToImage(surface), opts);
  return ::testing::AssertionFailure() << name << ": " << why.str() << " (actual written to " << actual.string() << ")";
}

::testing::AssertionResult MatchesGoldenScreen(const std::string& name, std::uint8_t fourth) {
  if (!cdib[CDIB_SCREEN]) return ::testing::AssertionFailure() << "no screen surface";
  CDib small;
  small.Create(nullptr, 200, 150, 32);
  // The last sample (199, 149) reads screen pixel (796, 596). The fourth byte is replaced because
  // MatchesGolden compares it too: with fourth = 0xFF, 0x12345678 becomes 0xFF345678.
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      small.SetPixel(x, y, (cdib[CDIB_SCREEN]->GetPixel(4 * x, 4 * y) & 0x00FFFFFFu) | std::uint32_t{fourth} << 24);
  return MatchesGolden(small, name);
}

}  // namespace velmora::test
