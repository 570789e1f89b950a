// Stage compositor: restores the base picture under the stage layers, draws
// the layers bottom to top, dissolves the masked layers over the base and
// turns the whole picture for the rotating shake.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/pixel_buf.h"
#include "graphics/quad_map.h"
#include "graphics/transition.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr RECT kScreen{0, 0, 800, 600};

RECT DestRect(const LayerRect& r) { return RECT{r.dstX, r.dstY, r.dstX + r.dstW, r.dstY + r.dstH}; }

void SetDirtyScreen() {
  if (g_GameMain) g_GameMain->dirtyRect = kScreen;
}

// The per-colour weights of a level: the source weighs min(L, 255), the
// destination the rest of 256 (a weight is one byte a colour).
DWORD SourceWeight(int level) { return static_cast<DWORD>(std::clamp(level, 0, 255)) * 0x010101u; }
DWORD DestWeight(int level) { return static_cast<DWORD>(std::clamp(256 - level, 0, 255)) * 0x010101u; }

// The destination corners of a layer's source rectangle turned about its
// centre: (x, y) is where the centre lands, w x h the size before turning.
void TurnedQuad(const LayerRect& r, int angle, POINT src[4], POINT dst[4]) {
  const int sx = r.srcX, sy = r.srcY, sw = r.srcW, sh = r.srcH;
  src[0] = POINT{sx, sy};
  src[1] = POINT{sx + sw, sy};
  src[2] = POINT{sx, sy + sh};
  src[3] = POINT{sx + sw, sy + sh};
  const int cx = (2 * sx + sw) / 2, cy = (2 * sy + sh) / 2;
  const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  for (int i = 0; i < 4; ++i) {
    const double dx = static_cast<double>(static_cast<std::int64_t>(src[i].x - cx) * r.dstW / sw);
    const double dy = static_cast<double>(static_cast<std::int64_t>(src[i].y - cy) * r.dstH / sh);
    dst[i] = POINT{static_cast<LONG>(std::trunc(dx * c - dy * s)) + r.dstX,
                   static_cast<LONG>(std::trunc(dx * s + dy * c)) + r.dstY};
  }
}

// The screen part of a quadrilateral's bounding box (empty when off screen).
RECT QuadBounds(const POINT q[4]) {
  RECT b{q[0].x, q[0].y, q[0].x + 1, q[0].y + 1};
  for (int i = 1; i < 4; ++i) {
    b.left = std::min(b.left, q[i].x);
    b.top = std::min(b.top, q[i].y);
    b.right = std::max(b.right, q[i].x + 1);
    b.bottom = std::max(b.bottom, q[i].y + 1);
  }
  b.left = std::max<LONG>(b.left, 0);
  b.top = std::max<LONG>(b.top, 0);
  b.right = std::min<LONG>(b.right, 800);
  b.bottom = std::min<LONG>(b.bottom, 600);
  if (b.right < b.left) b.right = b.left;
  if (b.bottom < b.top) b.bottom = b.top;
  return b;
}

// Rows of the bounds taken at a time by a turned layer's bands.
constexpr int kTurnBand = 16;
constexpr int kMaxTurnBands = (600 + kTurnBand - 1) / kTurnBand;

// The bounds' rows top..bottom narrowed to the quad's extent over them, or an
// empty rectangle. The quad's corners in order around it are 0, 1, 3, 2; over
// a band a convex quad reaches no further than its edges do. The edges are
// taken a row further each way, and two pixels wider, than the walk that
// draws the quad can stray from them.
RECT QuadBand(const POINT q[4], const RECT& bounds, LONG top, LONG bottom) {
  static constexpr int kRound[4] = {0, 1, 3, 2};
  const double y0 = top - 1.0, y1 = bottom + 1.0;
  double left = 1e9, right = -1e9;
  for (int e = 0; e < 4; ++e) {
    const POINT a = q[kRound[e]], b = q[kRound[(e + 1) % 4]];
    const double lo = std::max<double>(std::min(a.y, b.y), y0), hi = std::min<double>(std::max(a.y, b.y), y1);
    if (lo > hi) continue;
    for (const double y : {lo, hi}) {
      const double x = a.y == b.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
      left = std::min(left, a.y == b.y ? std::min(a.x, b.x) : x);
      right = std::max(right, a.y == b.y ? std::max(a.x, b.x) : x);
    }
  }
  RECT band{bounds.left, top, bounds.left, bottom};
  if (left > right) return band;
  band.left = std::clamp<LONG>(static_cast<LONG>(std::floor(left)) - 2, bounds.left, bounds.right);
  band.right = std::clamp<LONG>(static_cast<LONG>(std::ceil(right)) + 3, band.left, bounds.right);
  return band;
}

// A turned 32-bit layer: mapped onto the clear canvas, then blended by its
// alpha over the target. The canvas is all fill colour between uses, so only
// the quad's bounds are cleared, before and after. Where the target's build
// leaves the destination under a clear canvas pixel as it is, only the quad's
// part of the bounds is cleared and blended, band by band of rows (the plain
// build weighs even those pixels, so there the whole canvas is blended).
void DrawTurned32(CDib* target, CDib* picture, const POINT src[4], const POINT dst[4], int level) {
  if (!g_RotateDib) return;
  RECT bounds = QuadBounds(dst);
  const DWORD fill = g_RotateDib->GetFillColor();
  const bool keepsClear = (fill >> 24) == 0 && dynamic_cast<CPixelBufMmx*>(target->buffer.get()) != nullptr;
  if (!keepsClear) {
    g_RotateDib->Fill(fill, &bounds);
    g_RotateDib->QuadBlt(picture, src, dst, nullptr, QUADMODE_SRCRECT);
    target->BltAlphaBlend(g_RotateDib, 0, 0, DestWeight(level), SourceWeight(level), nullptr, nullptr, nullptr);
    g_RotateDib->Fill(fill, &bounds);
    return;
  }
  RECT bands[kMaxTurnBands];
  int count = 0;
  for (LONG top = bounds.top; top < bounds.bottom && count < kMaxTurnBands; top += kTurnBand) {
    const RECT band = QuadBand(dst, bounds, top, std::min<LONG>(top + kTurnBand, bounds.bottom));
    if (band.right > band.left) bands[count++] = band;
  }
  for (int i = 0; i < count; ++i) g_RotateDib->Fill(fill, &bands[i]);
  g_RotateDib->QuadBlt(picture, src, dst, nullptr, QUADMODE_SRCRECT);
  for (int i = 0; i < count; ++i) {
    target->BltAlphaBlend(g_RotateDib, bands[i].left, bands[i].top, DestWeight(level), SourceWeight(level), &bands[i],
                          nullptr, nullptr);
    g_RotateDib->Fill(fill, &bands[i]);
  }
}

}  // namespace

bool CScenario::DrawLayer(int layer) {
  if (layer < 0 || layer >= 10) return true;
  CDib* picture = g_LayerDib[layer];
  if (!picture) return true;
  TweenLayer(layer);
  const StageLayer& l = stageLayers[layer];
  if (!l.started || l.level <= 0) return true;
  CDib* target = (shakeKind == 10 || layerMask != 0) ? cdib[1] : cdib[CDIB_SCREEN];
  if (!target) return true;  // a transition consumed slot 1
  const LayerRect& r = l.cur;
  const int level = l.level;
  const bool turned = l.angleFrom != 0;
  POINT src[4], dst[4];
  if (turned) {
    if (r.srcW == 0 || r.srcH == 0) return true;  // no source to map
    TurnedQuad(r, l.angle, src, dst);
  }
  if (picture->GetBitCount() == 32) {
    if (l.motionKind == 20) {
      if (g_Blender) g_Blender->AddAlphaStretch(target, r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW, r.srcH, level);
    } else if (turned) {
      DrawTurned32(target, picture, src, dst, level);
    } else if (shakeKind == 10) {
      StretchBlendDibLevel(cdib[1], r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW, r.srcH, level - 1);
    } else if (shakeKind == 11) {
      if (g_Blender && cdib[1])
        g_Blender->AddAlphaStretch(cdib[1], r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW, r.srcH, level);
    } else if (shakeKind == 12) {
      if (g_Blender && cdib[CDIB_SCREEN])
        g_Blender->AddAlphaStretch(cdib[CDIB_SCREEN], r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW,
                                   r.srcH, level);
    } else {
      StretchBlendDibLevel(target, r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW, r.srcH, level - 1);
    }
    return true;
  }
  if (l.motionKind == 20) {
    if (g_Blender) g_Blender->AddStretch(target, r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW, r.srcH, level);
  } else if (l.motionKind == 21) {
    if (g_Blender) g_Blender->Multiply(target, r.dstX, r.dstY, picture, r.srcX, r.srcY, r.srcW, r.srcH, level);
  } else if (turned) {
    target->QuadBltBlend(picture, src, dst, DestWeight(level), SourceWeight(level), nullptr, QUADMODE_SRCRECT);
  } else {
    StretchFadeDib(target, r.dstX, r.dstY, r.dstW, r.dstH, picture, 0, r.srcX, r.srcY, r.srcW, r.srcH, level);
  }
  return true;
}

bool CScenario::ComposeStage() {
  CDib* screen = cdib[CDIB_SCREEN];
  const std::uint8_t mode = g_GameMain ? g_GameMain->mode : std::uint8_t{MODE_MESSAGE};
  const RECT first = DestRect(stageLayers[0].cur);
  if (mode == MODE_LAYER_WAIT) {
    RECT u = first;
    std::int64_t angles = 0;
    for (int i = 0; i < 10; ++i) {
      angles += stageLayers[i].angleFrom;
      if (!g_LayerDib[i] || !stageLayers[i].started) continue;
      const RECT r = DestRect(stageLayers[i].cur);
      u.left = std::min(u.left, r.left);
      u.top = std::min(u.top, r.top);
      u.right = std::max(u.right, r.right);
      u.bottom = std::max(u.bottom, r.bottom);
    }
    u.left = std::max<LONG>(u.left, 0);
    u.top = std::max<LONG>(u.top, 0);
    u.right = std::min<LONG>(u.right, 800);
    u.bottom = std::min<LONG>(u.bottom, 600);
    particleState = first;
    if (angles != 0) {
      CopyDib(screen, 0, 0, cdib[0], 0, 0, 800, 600);
    } else if (shakeKind != 10 && layerMask == 0 && u.right > u.left && u.bottom > u.top) {
      CopyDib(screen, u.left, u.top, cdib[0], u.left, u.top, u.right - u.left, u.bottom - u.top);
    }
    SetDirtyScreen();
  } else if (mode != MODE_MESSAGE) {
    particleState = first;
    CopyDib(screen, 0, 0, cdib[0], 0, 0, 800, 600);
    SetDirtyScreen();
  }

  for (int i = 0; i < 10; ++i) DrawLayer(i);

  if (layerMask != 0 && cdib[1])
    DrawTransition(TRANS_MASK_SOFT, screen, cdib[1], cdib[0], 0, 0, 0, 0, 800, 600, stageLayers[0].level, 0);

  if (shakeActive) {
    SetDirtyScreen();
    if (shakeKind == 10 && cdib[1] && screen) {
      // The picture enlarged 1.2 times about its centre, turned, its centre at (350, 350).
      const double theta = static_cast<double>(static_cast<std::uint32_t>(shakePeriod) % 360u) * kDegree;
      const double c = std::cos(theta), s = std::sin(theta);
      const POINT src[4] = {{0, 0}, {800, 0}, {0, 600}, {800, 600}};
      POINT dst[4];
      for (int i = 0; i < 4; ++i) {
        const double dx = (src[i].x - 400) * 960 / 800, dy = (src[i].y - 300) * 720 / 600;
        dst[i] = POINT{static_cast<LONG>(std::trunc(dx * c - dy * s)) + 350,
                       static_cast<LONG>(std::trunc(dx * s + dy * c)) + 350};
      }
      screen->QuadBltBlend(cdib[1], src, dst, 0, 0xFFFFFFu, nullptr, QUADMODE_SRCRECT);
      cdib[1]->Fill(cdib[1]->GetFillColor(), nullptr);
    }
  }
  return true;
}
