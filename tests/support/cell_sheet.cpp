/*
 * Paints the cells in list order onto an all-zero picture and encodes it as a BMP, so a later cell
 * covers an earlier one where they overlap.
 */
#include "tests/support/cell_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/lib/bmp_writer.h"

namespace velmora::test {

std::string CellSheet(int w, int h, const std::vector<SheetCell>& cells) {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
  for (const SheetCell& c : cells) {
    EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= w && c.y + c.h <= h)
        << "cell at " << c.x << "," << c.y << " leaves the " << w << "x" << h << " sheet";
    // The clamping keeps the writes inside pixels, since EXPECT_TRUE records a failure but lets
    // the loop go on.
    for (int y = std::max(c.y, 0); y < std::min(c.y + c.h, h); ++y)
      for (int x = std::max(c.x, 0); x < std::min(c.x + c.w, w); ++x)
        img.pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | c.colour;
  }
  tools::BmpOptions o;
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

}  // namespace velmora::test
