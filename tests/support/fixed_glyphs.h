// A glyph source of fixed advance for layout tests: every glyph is one fully
// covered pixel at its cell's top-left corner, so where each character went
// can be read back from a surface.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "platform/font.h"
#include "platform/types.h"

namespace velmora::test {

// A double-byte character advances by the font height, a single-byte one by
// half of it. Install it as g_GlyphRenderer->outline.
DWORD FixedAdvanceOutline(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                          const MAT2* matrix);

// Glyph positions (x, y) as a layout test compares them.
using Points = std::set<std::pair<int, int>>;
// n glyphs on a row from (x, y), step apart.
Points Row(int x, int y, int n, int step);
Points operator+(Points a, const Points& b);
std::string Repeat(const std::string& s, int n);

}  // namespace velmora::test
