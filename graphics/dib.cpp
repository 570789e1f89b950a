/*
 * Draws rectangles of one picture onto another by copy, stretch, alpha blend, level fade, negation
 * or dimming, and loads or creates the pictures themselves. Most draws turn position and size into
 * a source RECT and hand it to the pixel buffer of the destination, which clips and writes.
 * Negation and dimming instead clip both sides with ClipDibPair and walk the rows directly. Levels
 * are cut to 16 bits before they are compared or turned into a pair of weights. The draw functions
 * generally return true even when a null picture or level 0 means that nothing was drawn.
 */
#include "graphics/dib.h"

#include <algorithm>

#include "graphics/kernels.h"
#include "graphics/kernels_rows.h"

// Every slot starts null. CopyDib, StretchDib and the blends take such a null without drawing.
CDib* cdib[CDIB_COUNT] = {};

// The CPU level picks the buffer class here, and FusedCrossFade later reads that choice back with
// a dynamic_cast to select the matching row kernel.
CDib::CDib() {
  const int level = GetCpuLevel();
  if (level == CPU_MMX || level == CPU_MMX_CMOV)
    buffer = std::make_unique<CPixelBufMmx>();
  else
    buffer = std::make_unique<CPixelBufX86>();
}

CDib::~CDib() = default;

// Returns 0 on success and 1 on failure, with the outcome also kept in state. A failed read never
// reaches the buffer, so pixels from an earlier load stay while state says failed.
int CDib::Load(const std::string& name, int param) {
  std::unique_ptr<PackedDib> dib = ReadBmp(name);
  if (!dib) {
    state = DIBSTATE_FAILED;
    return 1;
  }
  if (ImportDib(std::move(dib), param) != 0) {
    state = DIBSTATE_FAILED;
    return 1;
  }
  state = DIBSTATE_LOADED;
  return 0;
}

int CDib::ImportDib(std::unique_ptr<PackedDib> dib, int param) { return buffer->ImportDib(std::move(dib), param); }

// The null test comes first because building a std::string from a null pointer is undefined.
bool CDib::LoadFile(HWND, const char* path) { return path && Load(path, 0) == 0; }

// Because of the 16-bit cut, 65537 becomes 1 and -1 becomes 65535. The buffer reports success as 1
// here, unlike ImportDib, where success is 0.
bool CDib::Create(HWND, int w, int h, int) {
  // sizes are taken as unsigned 16-bit values
  const int ok = buffer->Create(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
  buffer->SetColorKeyRgb(0, 255, 0);
  return ok == 1;
}

bool CDib::FillRect(int x, int y, int w, int h, DWORD colour) {
  if (!buffer->Allocated()) return false;
  // The far edges are summed in 64 bits and clamped, so a huge x plus w cannot wrap to a negative
  // edge.
  const long long r = static_cast<long long>(x) + w, b = static_cast<long long>(y) + h;
  RECT rc{x, y, static_cast<LONG>(std::clamp<long long>(r, INT32_MIN, INT32_MAX)),
          static_cast<LONG>(std::clamp<long long>(b, INT32_MIN, INT32_MAX))};
  buffer->Fill(colour, &rc);
  return true;
}

bool CDib::CopyTo(CDib* dst, int dx, int dy, int sx, int sy, int w, int h) {
  return CopyDib(dst, dx, dy, this, sx, sy, w, h);
}

namespace {

// Builds left, top, right, bottom from a corner and a size: sx 10 with w 5 gives right 15, and a
// sum past INT32_MAX stays at INT32_MAX. No clipping to a surface happens here.
RECT SourceRect(int sx, int sy, int w, int h) {
  const long long r = static_cast<long long>(sx) + w, b = static_cast<long long>(sy) + h;
  return RECT{sx, sy, static_cast<LONG>(std::clamp<long long>(r, INT32_MIN, INT32_MAX)),
              static_cast<LONG>(std::clamp<long long>(b, INT32_MIN, INT32_MAX))};
}

bool Usable(const CDib* a, const CDib* b) { return a && b; }

// The copy of from and the blend of to over it in one pass, when both would
// cover the same pixels one to one and neither picture is this one: each
// pixel is then the blend of to's pixel over from's, as the two passes give.
bool FusedCrossFade(CDib* self, CDib* from, int x, int y, CDib* to, const RECT& r, const int* size, unsigned level) {
  // A picture that shares this buffer would be overwritten while it is still being read, so those
  // cases go back to the two-pass route. Every false return comes before the row loop, which lets
  // the caller start over.
  if (!to || from == self || to == self || from->buffer == self->buffer || to->buffer == self->buffer) return false;
  CPixelBuf& b = *self->buffer;
  if (b.SetupBlt(from, x, y, &r, nullptr, nullptr) != 0) return false;
  // The next SetupBlt overwrites bltSrc and bltDst, so the clipped rectangles of the first picture
  // are saved before it runs.
  const RECT fromSrc = b.bltSrc, fromDst = b.bltDst;
  if (b.SetupBlt(to, x, y, &r, size, nullptr) != 0 || !b.bltOneToOne) return false;
  const RECT S = b.bltSrc, D = b.bltDst;
  if (S.left != fromSrc.left || S.top != fromSrc.top || S.right != fromSrc.right || S.bottom != fromSrc.bottom ||
      D.left != fromDst.left || D.top != fromDst.top || D.right != fromDst.right || D.bottom != fromDst.bottom)
    return false;
  const bool mmx = dynamic_cast<CPixelBufMmx*>(self->buffer.get()) != nullptr;
  const std::uint32_t w1 = LevelWeightDst(level), w2 = LevelWeightSrc(level);
  const int n = D.right - D.left;
  CPixelBuf& fb = *from->buffer;
  CPixelBuf& tb = *to->buffer;
  for (int j = 0; j < D.bottom - D.top; ++j) {
    // Both pictures can be indexed with the same S because their clipped rectangles were just
    // found equal.
    std::uint32_t* d = b.rows[D.top + j] + D.left;
    const std::uint32_t* under = fb.rows[S.top + j] + S.left;
    const std::uint32_t* s = tb.rows[S.top + j] + S.left;
    if (mmx)
      kernel::BlendRowOver<true>(d, under, s, n, w1, w2);
    else
      kernel::BlendRowOver<false>(d, under, s, n, w1, w2);
  }
  return true;
}

}  // namespace

// Level 0 leaves this picture untouched, without even copying from. Levels 1 to 255 mix the two
// pictures, and from 256 up the result is a copy of to alone. A level of -1 is cut to 65535 and so
// counts as full.
bool CDib::CrossFade(CDib* from, int x, int y, CDib* to, int sx, int sy, int w, int h, int level, int) {
  const unsigned L = static_cast<std::uint16_t>(level);
  if (L == 0) return true;
  // without a target picture the first step still copies from; the blend
  // step then has nothing to draw
  const RECT r = SourceRect(sx, sy, w, h);
  if (L >= 256) {
    buffer->Blt(to, x, y, &r, nullptr, nullptr);
    return true;
  }
  const int size[2] = {w, h};
  if (from && FusedCrossFade(this, from, x, y, to, r, size, L)) return true;
  // The two-pass route needs this order: from must already lie in the buffer when to is blended
  // over it.
  if (from) buffer->Blt(from, x, y, &r, nullptr, nullptr);
  buffer->BltBlend(to, x, y, LevelWeightDst(L), LevelWeightSrc(L), &r, size, nullptr);
  return true;
}

bool CopyDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h) {
  if (!Usable(dst, src)) return true;
  const RECT r = SourceRect(sx, sy, w, h);
  dst->buffer->Blt(src, x, y, &r, nullptr, nullptr);
  return true;
}

bool StretchDib(CDib* dst, int x, int y, int dw, int dh, CDib* src, int sx, int sy, int w, int h) {
  if (!Usable(dst, src)) return true;
  const RECT r = SourceRect(sx, sy, w, h);
  const int size[2] = {dw, dh};
  dst->buffer->Blt(src, x, y, &r, size, nullptr);
  return true;
}

bool BlendDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h) {
  if (!Usable(dst, src)) return true;
  const RECT r = SourceRect(sx, sy, w, h);
  dst->buffer->BltAlpha(src, x, y, &r, nullptr, nullptr);
  return true;
}

namespace {

// Shared by the plain and stretched level blends; a null size means no stretching. From 255 up the
// level weights are dropped and the source's alpha alone decides, one step earlier than the 256
// used by CrossFade.
bool BlendLevel(CDib* dst, int x, int y, const int* size, CDib* src, int sx, int sy, int w, int h, int level) {
  if (!Usable(dst, src)) return true;
  const unsigned L = static_cast<std::uint16_t>(level);
  if (L == 0) return true;
  const RECT r = SourceRect(sx, sy, w, h);
  if (L >= 255)
    dst->buffer->BltAlpha(src, x, y, &r, size, nullptr);
  else
    dst->buffer->BltAlphaBlend(src, x, y, LevelWeightDst(L), LevelWeightSrc(L), &r, size, nullptr);
  return true;
}

}  // namespace

bool BlendDibLevel(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  return BlendLevel(dst, x, y, nullptr, src, sx, sy, w, h, level);
}

bool StretchBlendDibLevel(CDib* dst, int x, int y, int dw, int dh, CDib* src, int sx, int sy, int w, int h,
                          int level) {
  const int size[2] = {dw, dh};
  return BlendLevel(dst, x, y, size, src, sx, sy, w, h, level);
}

// The copy of from comes before the level is looked at, so level 0 still leaves from in dst. A
// null from skips that copy.
bool FadeDib(CDib* dst, int x, int y, CDib* to, CDib* from, int sx, int sy, int w, int h, int level) {
  if (!dst) return true;
  if (from) {
    const RECT r = SourceRect(sx, sy, w, h);
    dst->buffer->Blt(from, x, y, &r, nullptr, nullptr);
  }
  return dst->CrossFade(dst, x, y, to, sx, sy, w, h, level);
}

// Levels 1 to 255 blend src, fitted to dw x dh, over what dst already holds. The unnamed int is
// ignored.
bool StretchFadeDib(CDib* dst, int x, int y, int dw, int dh, CDib* src, int, int sx, int sy, int w, int h,
                    int level) {
  if (!Usable(dst, src)) return true;
  const unsigned L = static_cast<std::uint16_t>(level);
  if (L == 0) return true;
  const RECT r = SourceRect(sx, sy, w, h);
  if (L >= 256) {
    dst->buffer->Blt(src, x, y, &r, nullptr, nullptr);
  } else {
    const int size[2] = {dw, dh};
    dst->buffer->BltBlend(src, x, y, LevelWeightDst(L), LevelWeightSrc(L), &r, size, nullptr);
  }
  return true;
}

// Trims both rectangles together so that their pixels stay paired. The results are written back on
// success alone; false leaves the caller's values as they were and means nothing is left to draw.
bool ClipDibPair(const CDib* dst, int* x, int* y, const CDib* src, int* sx, int* sy, int* w, int* h) {
  if (!dst || !src || !dst->buffer->Allocated() || !src->buffer->Allocated()) return false;
  long long X = *x, Y = *y, SX = *sx, SY = *sy, W = *w, H = *h;
  if (W <= 0 || H <= 0) return false;
  // the left and top edges: whichever surface is overrun moves both starts
  const long long cutL = std::max({0LL, -X, -SX});
  const long long cutT = std::max({0LL, -Y, -SY});
  X += cutL, SX += cutL, W -= cutL;
  Y += cutT, SY += cutT, H -= cutT;
  W = std::min({W, dst->GetWidth() - X, src->GetWidth() - SX});
  H = std::min({H, dst->GetHeight() - Y, src->GetHeight() - SY});
  if (W <= 0 || H <= 0) return false;
  *x = static_cast<int>(X), *y = static_cast<int>(Y), *sx = static_cast<int>(SX), *sy = static_cast<int>(SY);
  *w = static_cast<int>(W), *h = static_cast<int>(H);
  return true;
}

// Inverts the three colour bytes and clears the top one: 0x00102030 becomes 0x00EFDFCF.
bool NegateDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h) {
  // both rectangles are clipped to their surfaces, so no pixel outside is touched
  if (!ClipDibPair(dst, &x, &y, src, &sx, &sy, &w, &h)) return true;
  for (int j = 0; j < h; ++j) {
    std::uint32_t* d = dst->PixelAt(x, y + j);
    const std::uint32_t* s = src->PixelAt(sx, sy + j);
    for (int i = 0; i < w; ++i) d[i] = ~s[i] & 0x00FFFFFF;
  }
  return true;
}

// Scales all four bytes of a pixel, the top one included, by level / 256. Level 128 turns 200 into
// 100, 256 copies unchanged, and 512 turns 200 into 400, stored as 144. Level 0 is not skipped
// here: it writes zeros.
bool DimDib(CDib* dst, int x, int y, CDib* src, int sx, int sy, int w, int h, int level) {
  if (!ClipDibPair(dst, &x, &y, src, &sx, &sy, &w, &h)) return true;
  const unsigned L = static_cast<std::uint16_t>(level);
  for (int j = 0; j < h; ++j) {
    std::uint8_t* d = reinterpret_cast<std::uint8_t*>(dst->PixelAt(x, y + j));
    const std::uint8_t* s = reinterpret_cast<const std::uint8_t*>(src->PixelAt(sx, sy + j));
    // bytes above 255 after the shift keep only their low byte, as a byte store does
    for (int i = 0; i < w * 4; ++i) d[i] = static_cast<std::uint8_t>((s[i] * L) >> 8);
  }
  return true;
}

// Takes the same arguments as CopyDib but draws nothing and reports success.
bool CopyDibStub(CDib*, int, int, CDib*, int, int, int, int) { return true; }
