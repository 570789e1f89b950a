// Fixture pictures made of flat cells: a sheet transparent everywhere except
// its cells, each one opaque colour, so a pixel of the screen names the cell
// that was drawn there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

struct SheetCell {
  int x, y, w, h;
  std::uint32_t colour;  // 0x00RRGGBB
};

// The 32-bit BMP file of a w x h sheet; a cell reaching past the sheet is a
// mistake of the test and fails it.
std::string CellSheet(int w, int h, const std::vector<SheetCell>& cells);

}  // namespace velmora::test
