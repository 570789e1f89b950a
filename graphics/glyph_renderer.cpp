#include "graphics/glyph_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/dib.h"
#include "graphics/simd.h"
#include "platform/gdi.h"
#include "platform/last_error.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

CGlyphRenderer* g_GlyphRenderer = nullptr;

CGlyphRenderer::CGlyphRenderer(HWND window)
    : window(window), glyphBuf(std::make_unique<std::uint8_t[]>(kGlyphBufferSize)) {}

CGlyphRenderer::~CGlyphRenderer() {
  ReleaseFont();
  window = nullptr;
}

void CGlyphRenderer::ReleaseFont() {
  if (dc) {
    if (prevFont) SelectObject(dc, prevFont);
    ReleaseDC(window, dc);
    dc = nullptr;
    prevFont = nullptr;
  }
  if (font) {
    DeleteObject(font);
    font = nullptr;
  }
}

HFONT CGlyphRenderer::SetFont(int h, int vertical) {
  ReleaseFont();
  height = h;
  vertical_ = vertical == 1 ? 1 : 0;
  // "@ＭＳ 明朝" / "ＭＳ 明朝"
  static const char kVerticalFace[] = "@\x82\x6c\x82\x72 \x96\xbe\x92\xa9";
  const char* face = vertical == 1 ? kVerticalFace : kVerticalFace + 1;
  font = CreateFontA(h, h / 2, vertical == 1 ? 2700 : 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
  dc = GetDC(window);
  prevFont = SelectObject(dc, font);
  GetTextMetricsA(dc, &tm);
  if (!font) {
    char text[32];
    std::snprintf(text, sizeof text, "[%d]", static_cast<int>(GetLastError()));
    return reinterpret_cast<HFONT>(static_cast<std::intptr_t>(MessageBoxA(nullptr, text, "CreateFont", MB_OK)));
  }
  return font;
}

std::int16_t CGlyphRenderer::DrawGlyphAlpha(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kOnce, true, false);
}

std::int16_t CGlyphRenderer::DrawGlyph(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kTwice, true, false);
}

std::int16_t CGlyphRenderer::DrawGlyphV(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kTwice, false, true);
}

std::int16_t CGlyphRenderer::DrawGlyphGray4(CDib* dst, int x, int y, const char* ch, std::uint32_t colour) {
  return Draw(dst, x, y, ch, colour, Blend::kGray4, true, false);
}

namespace {

// One blend pass of a colour byte: keep k/256 of the pixel, add (255-k)/256 of
// the colour.
inline std::uint8_t Mix(unsigned p, unsigned c, unsigned k) { return static_cast<std::uint8_t>((p * k + c * (255 - k)) >> 8); }

#if VELMORA_SIMD_SSE2
// Mix on the four channels of two pixels in 16-bit lanes: p * k + c * (255 - k)
// is at most 255 * 255, so each lane holds it whole.
inline __m128i Mix16(__m128i p, __m128i c, __m128i k, __m128i inv) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, k), _mm_mullo_epi16(c, inv)), 8);
}
#endif

}  // namespace

DWORD CGlyphRenderer::Outline(unsigned code, UINT format, GLYPHMETRICS& gm) {
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  // Only the real outline is kept: a test's may answer differently each time,
  // and without a font of ours the DC draws with whatever it falls back to.
  if (outline != &GetGlyphOutlineA || !font)
    return outline(dc, code, format, &gm, kGlyphBufferSize, glyphBuf.get(), &identity);
  const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)) << 32 |
                            static_cast<std::uint64_t>(vertical_) << 24 | static_cast<std::uint64_t>(format & 0xFF) << 16 |
                            (code & 0xFFFF);
  if (auto it = outlines_.find(key); it != outlines_.end()) {
    gm = it->second.gm;
    if (!it->second.bits.empty()) std::memcpy(glyphBuf.get(), it->second.bits.data(), it->second.bits.size());
    return static_cast<DWORD>(it->second.bits.size());
  }
  const DWORD written = outline(dc, code, format, &gm, kGlyphBufferSize, glyphBuf.get(), &identity);
  if (written == GDI_ERROR || written > kGlyphBufferSize) return written;
  if (outlines_.size() >= kMaxCachedOutlines) outlines_.clear();
  outlines_.emplace(key, CachedOutline{gm, std::vector<std::uint8_t>(glyphBuf.get(), glyphBuf.get() + written)});
  return written;
}

std::int16_t CGlyphRenderer::Draw(CDib* dst, int x, int y, const char* ch, std::uint32_t colour, Blend blend,
                                  bool clear, bool vertical) {
  const auto* p = reinterpret_cast<const unsigned char*>(ch);
  if (p[0] == 0x81 && p[1] == 0x40) return static_cast<std::int16_t>(height);  // the full-width space
  const unsigned code = platform::IsSjisLeadByte(p[0]) ? (p[0] << 8 | p[1]) : p[0];
  if (clear) {
    // the buffer is zero beyond what the last outline wrote: clearing that much
    // leaves it as a full clear would
    std::memset(glyphBuf.get(), 0, glyphBufUsed);
    glyphBufUsed = 0;
  }
  GLYPHMETRICS gm{};
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const UINT format = blend == Blend::kGray4 ? GGO_GRAY4_BITMAP : GGO_GRAY8_BITMAP;
  const std::int16_t advance = [&] {
    const DWORD written = Outline(code, format, gm);
    if (written != GDI_ERROR) {
      glyphBufUsed = std::max<std::size_t>(glyphBufUsed, std::min<DWORD>(written, kGlyphBufferSize));
      return gm.gmCellIncX;
    }
    // no bitmap (a glyph too large for the buffer): nothing is drawn, the pen
    // still steps on by the character's advance
    GLYPHMETRICS only{};
    const std::int16_t step = outline(dc, code, GGO_METRICS, &only, 0, nullptr, &identity) != GDI_ERROR
                                  ? only.gmCellIncX : std::int16_t{0};
    gm = GLYPHMETRICS{};
    return step;
  }();
  const std::int16_t result = vertical ? static_cast<std::int16_t>(height) : advance;

  const std::uint16_t boxW = static_cast<std::uint16_t>(gm.gmBlackBoxX);
  const std::uint16_t boxH = static_cast<std::uint16_t>(gm.gmBlackBoxY);
  const long long rowBytes = (static_cast<long long>(boxW) + 3) & ~3LL;
  // a box that would not fit the buffer is not read
  if (!dst || boxW == 0 || boxH == 0 || rowBytes * boxH > static_cast<long long>(kGlyphBufferSize)) return result;

  // Only the part of the box inside the surface is drawn: text placed at or over
  // an edge must neither write outside the pixels nor reach through a null row.
  const long long left = static_cast<long long>(x) + gm.gmptGlyphOrigin.x;
  const long long top = static_cast<long long>(y) + tm.tmAscent - gm.gmptGlyphOrigin.y;
  const long long width = dst->GetWidth(), surfaceHeight = dst->GetHeight();
  const long long c0 = std::max(0LL, -left), c1 = std::min<long long>(boxW, width - left);
  const long long r0 = std::max(0LL, -top), r1 = std::min<long long>(boxH, surfaceHeight - top);
  if (c0 >= c1 || r0 >= r1) return result;

  auto* first = reinterpret_cast<std::uint8_t*>(dst->PixelAt(static_cast<int>(left + c0), static_cast<int>(top + r0)));
  if (!first) return result;
  const long long pitch = dst->GetPitch();
  const unsigned cb = colour & 0xFF, cg = (colour >> 8) & 0xFF, cr = (colour >> 16) & 0xFF, ca = 255;
  const unsigned shift = blend == Blend::kGray4 ? 4 : 2;
#if VELMORA_SIMD_SSE2
  const __m128i z = _mm_setzero_si128();
  const __m128i colour16 =
      _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(cb | cg << 8 | cr << 16 | ca << 24)), z);
  const __m128i c255 = _mm_set1_epi16(255), c256 = _mm_set1_epi32(256), low = _mm_set1_epi32(0xFF);
  const __m128i shiftBy = _mm_cvtsi32_si128(static_cast<int>(shift));
#endif
  for (long long r = r0; r < r1; ++r) {
    const std::uint8_t* cov = glyphBuf.get() + r * rowBytes;
    std::uint8_t* px = first + (r - r0) * pitch;
    long long c = c0;
#if VELMORA_SIMD_SSE2
    // four pixels at a time, the same sums as the pixel loop below
    for (; c + 4 <= c1; c += 4, px += 16) {
      std::uint32_t cov4;
      std::memcpy(&cov4, cov + c, 4);
      if (cov4 == 0) continue;
      const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(cov4)), z), z);
      const __m128i k = _mm_and_si128(_mm_sub_epi32(c256, _mm_sll_epi32(v, shiftBy)), low);
      __m128i kLo, kHi;
      simd::SpreadWeights(k, kLo, kHi);
      const __m128i invLo = _mm_sub_epi16(c255, kLo), invHi = _mm_sub_epi16(c255, kHi);
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
      __m128i lo = Mix16(_mm_unpacklo_epi8(before, z), colour16, kLo, invLo);
      __m128i hi = Mix16(_mm_unpackhi_epi8(before, z), colour16, kHi, invHi);
      if (blend == Blend::kTwice) {
        lo = Mix16(lo, colour16, kLo, invLo);
        hi = Mix16(hi, colour16, kHi, invHi);
      }
      __m128i mixed = _mm_packus_epi16(lo, hi);
      if (blend == Blend::kGray4) mixed = simd::KeepFourthByte(mixed, before);
      // an uncovered pixel is left as it is
      const __m128i untouched = _mm_cmpeq_epi32(v, z);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                       _mm_or_si128(_mm_and_si128(untouched, before), _mm_andnot_si128(untouched, mixed)));
    }
#endif
    for (; c < c1; ++c, px += 4) {
      const unsigned v = cov[c];
      if (v == 0) continue;
      const unsigned k = (256 - (v << shift)) & 0xFF;
      px[0] = Mix(px[0], cb, k);
      px[1] = Mix(px[1], cg, k);
      px[2] = Mix(px[2], cr, k);
      if (blend == Blend::kGray4) continue;  // the fourth byte is left as it was
      px[3] = Mix(px[3], ca, k);
      if (blend == Blend::kOnce) continue;
      // the second pass gives the heavier strokes of ordinary text
      px[0] = Mix(px[0], cb, k);
      px[1] = Mix(px[1], cg, k);
      px[2] = Mix(px[2], cr, k);
      px[3] = Mix(px[3], ca, k);
    }
  }
  return result;
}
