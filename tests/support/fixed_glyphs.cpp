/*
 * Supplies a substitute glyph outline callback and the small set and string builders used to state
 * where glyphs are expected.
 */
#include "tests/support/fixed_glyphs.h"

#include <cstdint>
#include <cstring>

#include "graphics/glyph_renderer.h"

namespace velmora::test {

DWORD FixedAdvanceOutline(HDC, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                          const MAT2*) {
  const int height = g_GlyphRenderer->height;
  // With a height of 24, code 0x41 advances 12 and code 0x82A0 advances 24.
  const auto advance = static_cast<short>(code > 0xFF ? height : height / 2);
  *metrics = GLYPHMETRICS{1, 1, POINT{0, g_GlyphRenderer->tm.tmAscent}, advance, 0};
  // The metrics are filled in before this return, so a call that only asks for the size still gets
  // them.
  if (format == GGO_METRICS || !buffer || size < 4) return 4;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::memset(bytes, 0, 4);
  bytes[0] = 64;
  return 4;
}

Points Row(int x, int y, int n, int step) {
  Points p;
  for (int i = 0; i < n; ++i) p.emplace(x + i * step, y);
  return p;
}

// The result is a set, so two glyphs on the same point count once.
Points operator+(Points a, const Points& b) {
  a.insert(b.begin(), b.end());
  return a;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace velmora::test
