#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/last_error.h"
#include "platform/sjis.h"

namespace {

constexpr int kMaxHeight = 4096;      // taller fonts are refused: one glyph would need a huge bitmap
constexpr int kDefaultHeight = 16;    // the font of a DC that has none selected
constexpr std::size_t kMaxCachedBytesPerSize = 8u << 20;
constexpr long long kMaxGlyphBytes = 256 << 10;  // bigger glyphs are measured, never rasterised
constexpr std::size_t kMaxIdleSizes = 32;

// One rasterised character: 256-level coverage, tight box, rows unpadded.
struct RasterGlyph {
  GLYPHMETRICS gm{};
  std::vector<std::uint8_t> coverage;
  bool tooLarge = false;  // only measured: its bitmap would not fit any buffer the game has
};

// The face's scale at one (height, width, direction): an FT_Size of its own and
// the cache of characters rasterised at it. Shared by every font made with the
// same arguments, so a font made again for the same size starts warm.
struct SizeData {
  int cellHeight = 0;
  int ascent = 0;
  int emHeight = 0;
  int fullAdvance = 0;
  int halfAdvance = 0;
  bool vertical = false;
  FT_Size ftSize = nullptr;
  std::unordered_map<unsigned, RasterGlyph> glyphs;
  std::size_t cachedBytes = 0;
  ~SizeData() {
    if (ftSize) FT_Done_Size(ftSize);
  }
};

// IPA Mincho, opened once for the whole run and never closed: fonts deleted
// late in shutdown still reach it.
struct FontFace {
  bool ok = false;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;
  hb_buffer_t* hbBuffer = nullptr;
  int unitsPerEm = 0;
  int winAscent = 0;
  int winDescent = 0;
  std::map<std::tuple<int, int, bool>, std::shared_ptr<SizeData>> sizes;
};

std::mutex g_fontMutex;

// The one face the game's text is drawn in. fontconfig always answers with its
// best match, which without IPA Mincho (not installed, or another
// configuration) is some other face: its missing kanji would all draw as
// empty boxes with no word said. Such a match is refused, so CreateFontA
// fails and the game shows its font error instead. Only IPA Mincho itself is
// taken: the game's layout relies on its fixed-pitch half- and full-width
// advances and its vertical forms, which a face that merely covers the
// characters would not keep.
constexpr char kMinchoFamily[] = "IPAMincho";

bool IsMincho(FcPattern* match) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (family && std::strcmp(reinterpret_cast<const char*>(family), kMinchoFamily) == 0) return true;
  return false;
}

// The file of IPA Mincho, or empty when fontconfig knows no such face.
std::string FindMinchoFile() {
  std::string path;
  // a configuration of our own, destroyed after the one look-up: fontconfig is
  // not needed again once the file is known
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kMinchoFamily));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      if (IsMincho(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return path;
}

FontFace& Face() {
  static FontFace* face = [] {
    auto* f = new FontFace;
    std::string path = FindMinchoFile();
    if (path.empty() || FT_Init_FreeType(&f->library) != 0) return f;
    if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0) {
      f->face = nullptr;
      return f;
    }
    FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
    f->unitsPerEm = f->face->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      f->winAscent = os2->usWinAscent;
      f->winDescent = os2->usWinDescent;
    } else {
      f->winAscent = f->face->ascender;
      f->winDescent = -f->face->descender;
    }
    if (f->unitsPerEm <= 0 || f->winAscent + f->winDescent <= 0) return f;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    f->hbFace = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    f->hbFont = hb_font_create(f->hbFace);
    f->hbBuffer = hb_buffer_create();
    f->ok = true;
    return f;
  }();
  return *face;
}

// The scale for a font's arguments, made on first use. Caller holds the lock.
std::shared_ptr<SizeData> SizeFor(FontFace& f, int height, int width, bool vertical) {
  auto key = std::make_tuple(height, width, vertical);
  auto it = f.sizes.find(key);
  if (it != f.sizes.end()) return it->second;

  const long long winTotal = f.winAscent + f.winDescent;
  auto s = std::make_shared<SizeData>();
  s->vertical = vertical;
  long long yppem26;  // em height, 26.6 pixels
  if (height > 0) {   // positive: the cell height, ascent + descent
    s->cellHeight = height;
    yppem26 = static_cast<long long>(height) * 64 * f.unitsPerEm / winTotal;
  } else {            // negative: the em height
    yppem26 = static_cast<long long>(-height) * 64;
    s->cellHeight = static_cast<int>((-static_cast<long long>(height) * winTotal + f.unitsPerEm / 2) / f.unitsPerEm);
  }
  s->cellHeight = std::max(s->cellHeight, 1);
  yppem26 = std::max<long long>(yppem26, 64);
  s->emHeight = static_cast<int>((yppem26 + 32) / 64);
  s->ascent = static_cast<int>((f.winAscent * static_cast<long long>(s->cellHeight) + winTotal / 2) / winTotal);
  if (width > 0) {
    s->halfAdvance = width;
    // the game asks for half the height as width: its full-width characters
    // then fill the square cell, as the full-width space does (which it steps
    // over by the height), also for odd heights
    s->fullAdvance = (2 * width == s->cellHeight - 1) ? s->cellHeight : 2 * width;
  } else {
    s->fullAdvance = s->emHeight;
    s->halfAdvance = s->emHeight / 2;
  }
  s->fullAdvance = std::max(s->fullAdvance, 1);
  s->halfAdvance = std::max(s->halfAdvance, 1);
  if (FT_New_Size(f.face, &s->ftSize) != 0) {
    s->ftSize = nullptr;
    return nullptr;
  }
  FT_Activate_Size(s->ftSize);
  if (FT_Set_Char_Size(f.face, static_cast<FT_F26Dot6>(s->fullAdvance) * 64, static_cast<FT_F26Dot6>(yppem26), 72,
                       72) != 0)
    return nullptr;

  if (f.sizes.size() >= kMaxIdleSizes) {
    // forget scales no font uses any more
    for (auto i = f.sizes.begin(); i != f.sizes.end();)
      i = i->second.use_count() == 1 ? f.sizes.erase(i) : std::next(i);
  }
  f.sizes.emplace(key, s);
  return s;
}

bool IsFullWidth(FontFace& f, FT_UInt glyph) {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(f.face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return true;
  return advance * 4 >= static_cast<FT_Fixed>(f.unitsPerEm) * 3;
}

// The vertical alternate of a character (GSUB vert / vrt2), or the glyph itself.
FT_UInt VerticalGlyph(FontFace& f, std::uint32_t unicode, FT_UInt glyph) {
  hb_buffer_t* buf = f.hbBuffer;
  hb_buffer_clear_contents(buf);
  hb_buffer_add_codepoints(buf, &unicode, 1, 0, 1);
  hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
  hb_buffer_set_language(buf, hb_language_from_string("ja", -1));
  hb_buffer_guess_segment_properties(buf);
  static const hb_feature_t features[] = {
      {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
  };
  hb_shape(f.hbFont, buf, features, 2);
  unsigned int count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  if (count == 1 && info[0].codepoint != 0) return info[0].codepoint;
  return glyph;
}

// Rasterises one character at a scale. Caller holds the lock.
bool Rasterise(FontFace& f, SizeData& s, unsigned code, RasterGlyph& out) {
  out = RasterGlyph{};
  const bool doubleByte = code > 0xFF;
  // a code without a character draws nothing and steps on by its byte width
  out.gm.gmCellIncX = static_cast<short>(doubleByte ? s.fullAdvance : s.halfAdvance);
  std::uint32_t unicode = platform::Cp932CharToUnicode(code);
  if (unicode == 0 && code != 0) return true;
  FT_UInt glyph = unicode ? FT_Get_Char_Index(f.face, unicode) : 0;
  if (glyph == 0) return true;

  const bool full = IsFullWidth(f, glyph);
  out.gm.gmCellIncX = static_cast<short>(full ? s.fullAdvance : s.halfAdvance);
  const bool turn = s.vertical && !full;
  if (s.vertical && full) glyph = VerticalGlyph(f, unicode, glyph);

  FT_Activate_Size(s.ftSize);
  if (FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return true;
  FT_GlyphSlot slot = f.face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // a glyph of a huge font is measured from its outline instead of being
    // rasterised on every call
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const long long x0 = box.xMin >> 6, y0 = box.yMin >> 6, x1 = (box.xMax + 63) >> 6, y1 = (box.yMax + 63) >> 6;
    const long long w = x1 - x0, h = y1 - y0;
    if (w * h > kMaxGlyphBytes) {
      out.tooLarge = true;
      if (!turn) {
        out.gm.gmBlackBoxX = static_cast<UINT>(w);
        out.gm.gmBlackBoxY = static_cast<UINT>(h);
        out.gm.gmptGlyphOrigin = POINT{static_cast<LONG>(x0), static_cast<LONG>(y1)};
      } else {
        out.gm.gmBlackBoxX = static_cast<UINT>(h);
        out.gm.gmBlackBoxY = static_cast<UINT>(w);
        out.gm.gmptGlyphOrigin =
            POINT{static_cast<LONG>(s.cellHeight - s.ascent + y1 - h), static_cast<LONG>(s.ascent - x0)};
      }
      return true;
    }
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return true;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return true;

  // tighten the box to the covered pixels
  const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
  auto at = [&](int r, int c) { return bm.buffer[static_cast<long>(r) * bm.pitch + c]; };
  int top = bh, bottom = -1, left = bw, right = -1;
  for (int r = 0; r < bh; ++r)
    for (int c = 0; c < bw; ++c)
      if (at(r, c)) {
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
  if (bottom < 0) return true;  // blank: an empty box
  const int w = right - left + 1, h = bottom - top + 1;
  const int ox = slot->bitmap_left + left, oy = slot->bitmap_top - top;
  out.coverage.resize(static_cast<std::size_t>(w) * h);
  if (!turn) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) out.coverage[static_cast<std::size_t>(r) * w + c] = at(top + r, left + c);
    out.gm.gmBlackBoxX = static_cast<UINT>(w);
    out.gm.gmBlackBoxY = static_cast<UINT>(h);
    out.gm.gmptGlyphOrigin = POINT{ox, oy};
  } else {
    // a half-width character lies turned a quarter clockwise in the column: its
    // top faces right and it reads downwards
    for (int r = 0; r < w; ++r)
      for (int c = 0; c < h; ++c) out.coverage[static_cast<std::size_t>(r) * h + c] = at(top + h - 1 - c, left + r);
    out.gm.gmBlackBoxX = static_cast<UINT>(h);
    out.gm.gmBlackBoxY = static_cast<UINT>(w);
    // in cell pixels the upright box starts at (ox, ascent - oy); turned, the
    // column is cellHeight wide
    out.gm.gmptGlyphOrigin = POINT{s.cellHeight - s.ascent + oy - h, s.ascent - ox};
  }
  return true;
}

}  // namespace

// A font object: one scale of IPA Mincho.
struct PlatformFont : PlatformGdiObject {
  std::shared_ptr<SizeData> size;
  TEXTMETRICA metrics{};
  ~PlatformFont() override {
    std::lock_guard<std::mutex> lock(g_fontMutex);
    size.reset();
  }
};

namespace {

std::shared_ptr<PlatformFont> MakeFont(int height, int width, bool vertical) {
  std::lock_guard<std::mutex> lock(g_fontMutex);
  FontFace& f = Face();
  if (!f.ok) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto size = SizeFor(f, height, width, vertical);
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto font = std::make_shared<PlatformFont>();
  font->size = std::move(size);
  TEXTMETRICA& tm = font->metrics;
  tm.tmHeight = font->size->cellHeight;
  tm.tmAscent = font->size->ascent;
  tm.tmDescent = font->size->cellHeight - font->size->ascent;
  tm.tmInternalLeading = std::max(0, font->size->cellHeight - font->size->emHeight);
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = font->size->halfAdvance;
  tm.tmMaxCharWidth = font->size->fullAdvance;
  return font;
}

// The font selected into the DC, or the default font; held while in use, so a
// DeleteObject meanwhile does not pull it away.
std::shared_ptr<PlatformFont> FontOf(HDC dc) {
  if (const std::shared_ptr<PlatformDC> d = platform::FindDC(dc)) {
    if (auto font = std::dynamic_pointer_cast<PlatformFont>(platform::FindGdiObject(d->font))) return font;
  }
  static const std::shared_ptr<PlatformFont> fallback = MakeFont(kDefaultHeight, kDefaultHeight / 2, false);
  return fallback;
}

bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0 && m.eM12.value == 0 &&
         m.eM12.fract == 0 && m.eM21.value == 0 && m.eM21.fract == 0;
}

}  // namespace

HFONT CreateFontA(int height, int width, int /*escapement*/, int /*orientation*/, int /*weight*/, DWORD /*italic*/,
                  DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/, DWORD /*outPrecision*/,
                  DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD /*pitchAndFamily*/, const char* face) {
  // Every face is IPA Mincho, the one Japanese face the game uses; a leading
  // '@' asks for its vertical form. The game pairs that face with escapement
  // 2700, which the vertical glyphs already include.
  const bool vertical = face && face[0] == '@';
  if (height == 0) height = kDefaultHeight;
  if (height > kMaxHeight || height < -kMaxHeight || width < 0 || width > kMaxHeight) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::AddGdiObject(MakeFont(height, width, vertical));
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (!metrics) return FALSE;
  const std::shared_ptr<PlatformFont> font = dc ? FontOf(dc) : nullptr;
  if (!font) {
    *metrics = TEXTMETRICA{};
    return FALSE;
  }
  *metrics = font->metrics;
  return TRUE;
}

DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                       const MAT2* matrix) {
  GLYPHMETRICS ignored;
  GLYPHMETRICS& gm = metrics ? *metrics : ignored;
  gm = GLYPHMETRICS{};
  if (!dc || !matrix || !IsIdentity(*matrix) || code > 0xFFFF ||
      (format != GGO_METRICS && format != GGO_GRAY4_BITMAP && format != GGO_GRAY8_BITMAP))
    return GDI_ERROR;
  const std::shared_ptr<PlatformFont> font = FontOf(dc);
  if (!font) return GDI_ERROR;

  std::lock_guard<std::mutex> lock(g_fontMutex);
  FontFace& f = Face();
  SizeData& s = *font->size;
  RasterGlyph local;
  const RasterGlyph* glyph;
  auto it = s.glyphs.find(code);
  if (it != s.glyphs.end()) {
    glyph = &it->second;
  } else {
    Rasterise(f, s, code, local);
    const std::size_t bytes = local.coverage.size() + sizeof(RasterGlyph);
    if (s.cachedBytes + bytes > kMaxCachedBytesPerSize) {
      s.glyphs.clear();
      s.cachedBytes = 0;
    }
    s.cachedBytes += bytes;
    glyph = &s.glyphs.emplace(code, std::move(local)).first->second;
  }

  if (format == GGO_METRICS) {
    gm = glyph->gm;
    return 0;
  }
  const std::size_t w = glyph->gm.gmBlackBoxX, h = glyph->gm.gmBlackBoxY;
  const std::size_t pitch = (w + 3) & ~static_cast<std::size_t>(3);
  const std::size_t needed = pitch * h;
  if (!buffer || size == 0) {
    gm = glyph->gm;
    return static_cast<DWORD>(needed);
  }
  if (needed > size || glyph->tooLarge) return GDI_ERROR;  // never write past the caller's buffer

  // 256-level coverage to 65 or 17 levels
  const unsigned levels = format == GGO_GRAY8_BITMAP ? 64 : 16;
  std::uint8_t table[256];
  for (unsigned v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>((v * levels + 127) / 255);
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (std::size_t r = 0; r < h; ++r) {
    const std::uint8_t* src = glyph->coverage.data() + r * w;
    std::uint8_t* dst = out + r * pitch;
    for (std::size_t c = 0; c < w; ++c) dst[c] = table[src[c]];
    for (std::size_t c = w; c < pitch; ++c) dst[c] = 0;
  }
  gm = glyph->gm;
  return static_cast<DWORD>(needed);
}
