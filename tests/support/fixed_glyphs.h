// A glyph source of fixed advance for layout tests: every glyph is one fully
// covered pixel at its cell's top-left corner, so where each character went
// can be read back from a surface.
#pragma once

#include "platform/font.h"
#include "platform/types.h"

namespace velmora::test {

// A double-byte character advances by the font height, a single-byte one by
// half of it. Install it as g_GlyphRenderer->outline.
DWORD FixedAdvanceOutline(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                          const MAT2* matrix);

}  // namespace velmora::test
