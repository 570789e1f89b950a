/*
 * Draws text by rendering glyphs in white on a scratch bitmap and using each pixel's brightness as
 * the strength with which the wanted colour is mixed into the canvas. Width and Draw convert to
 * code page 932 and step through the bytes alike, so measured and drawn widths agree. Each call
 * sets the font on the shared renderer, so no height carries over.
 */
#include "tools/lib/sample_canvas.h"

#include <algorithm>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/sjis.h"
#include "tools/lib/bmp_writer.h"

namespace velmora::tools {

std::uint32_t Argb(int a, int r, int g, int b) {
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

bool Canvas::Write(const std::filesystem::path& path, int bits) const {
  BmpOptions o;
  o.bitCount = bits;
  return WriteBmpFile(path.string(), BmpImage{w, h, px}, o);
}

Lettering::Lettering() : renderer_(std::make_unique<CGlyphRenderer>(nullptr)) {}

// Defined here because unique_ptr needs the complete CGlyphRenderer to delete it, and the header
// only declares it.
Lettering::~Lettering() = default;

namespace {

bool IsLead(std::uint8_t lead) { return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC); }

}  // namespace

int Lettering::Width(int height, const std::string& utf8) {
  renderer_->SetFont(height, 0);
  const std::string sjis = platform::Utf8ToCp932(utf8);
  CDib ink;
  // Counting bytes gives a two-byte character twice its height in room, and one more height is
  // spare.
  const int w = height * static_cast<int>(sjis.size()) + height;
  if (!ink.Create(nullptr, w, height + 4, 32)) return 0;
  int pen = 0;
  for (std::size_t i = 0; i < sjis.size(); i += IsLead(static_cast<std::uint8_t>(sjis[i])) ? 2 : 1)
    pen += renderer_->DrawGlyphAlpha(&ink, pen, 0, sjis.c_str() + i, 0xFFFFFF);
  return pen;
}

void Lettering::Draw(Canvas& c, int x, int y, int height, const std::string& utf8, int r, int g, int b) {
  renderer_->SetFont(height, 0);
  const std::string sjis = platform::Utf8ToCp932(utf8);
  CDib ink;
  const int w = height * static_cast<int>(sjis.size()) + height;
  if (!ink.Create(nullptr, w, height + 4, 32)) return;
  ink.FillRect(0, 0, w, height + 4, 0);
  int pen = 0;
  for (std::size_t i = 0; i < sjis.size(); i += IsLead(static_cast<std::uint8_t>(sjis[i])) ? 2 : 1)
    pen += renderer_->DrawGlyphAlpha(&ink, pen, 0, sjis.c_str() + i, 0xFFFFFF);
  for (int j = 0; j < height + 4; ++j)
    for (int i = 0; i < pen && i < w; ++i) {
      const std::uint32_t p = *ink.PixelAt(i, j);
      const int level = static_cast<int>(std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24}));
      if (level == 0 || x + i < 0 || y + j < 0 || x + i >= c.w || y + j >= c.h) continue;
      std::uint32_t& d = c.At(x + i, y + j);
      auto mix = [&](int shift, int v) {
        const int old = static_cast<int>((d >> shift) & 0xFF);
        return old + (v - old) * level / 255;
      };
      // Alpha never drops: ink on a transparent canvas takes the glyph's level, while an opaque
      // canvas stays opaque.
      const int a = std::max(static_cast<int>(d >> 24), level);
      d = Argb(a, mix(16, r), mix(8, g), mix(0, b));
    }
}

}  // namespace velmora::tools
