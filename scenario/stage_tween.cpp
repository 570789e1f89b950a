// Layer motion tween and the layer wait. Every layer is timed from the
// millisecond clock, so a layer that was not drawn for a while is where its
// timing puts it when it is drawn again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

// The degree table with a 64-bit angle (the table itself reduces modulo 180).
double TableSin(std::int64_t deg) { return SinDeg(static_cast<int>(deg % 180)); }
double RealSin(std::int64_t deg) { return std::sin(static_cast<double>(deg % 360) * std::numbers::pi / 180.0); }

// Truncation toward zero of a real value that may be huge or not a number
// (a logarithm of nothing): kept inside a range every attribute clamp handles.
std::int64_t TruncWide(double v, std::int64_t fallback) {
  if (std::isnan(v)) return fallback;
  constexpr double kLimit = 1e15;
  return static_cast<std::int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

std::int16_t ToShort(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

// T: the easing angle reached after elapsed ms of a motion over span ms,
// never past easeEnd (on either side of 0).
std::int64_t EaseAngle(std::int32_t easeEnd, std::uint32_t elapsed, std::uint64_t span) {
  const std::int64_t t = static_cast<std::int64_t>(easeEnd) * elapsed / static_cast<std::int64_t>(span);
  return easeEnd >= 0 ? std::min<std::int64_t>(t, easeEnd) : std::max<std::int64_t>(t, easeEnd);
}

// The linear value: the magnitude of the way from s to e covered so far,
// added toward e.
std::int64_t Linear(std::int64_t s, std::int64_t e, std::uint32_t elapsed, std::uint64_t span) {
  const std::int64_t step = (e > s ? e - s : s - e) * static_cast<std::int64_t>(elapsed) / static_cast<std::int64_t>(span);
  return e > s ? s + step : s - step;
}

}  // namespace

bool CScenario::TweenLayer(int layer) {
  if (layer < 0 || layer >= 10) return true;
  StageLayer& l = stageLayers[layer];
  const std::uint32_t now = timeGetTime();
  if (!l.started) {
    if (now - l.restartTime >= l.startDelay) {
      l.started = 1;
      l.motionStart = now;
      l.pulseStart = now;
    }
    return true;
  }
  const std::uint32_t elapsed = now - l.motionStart;
  const std::uint32_t p = now - l.pulseStart;

  if (l.pulseOn == 1) {
    std::int64_t level;
    if (p > l.pulseTime) {
      level = TruncWide(RealSin(static_cast<std::int64_t>(l.pulseTo) + l.pulseFrom) * l.pulsePeak, 0);
    } else {
      std::int64_t step = (static_cast<std::int64_t>(l.pulseTo) - l.pulseFrom) * p /
                          (static_cast<std::int64_t>(l.pulseTime) + 1);
      step = std::min<std::int64_t>(step, l.pulseTo);
      const std::int64_t a = static_cast<std::int64_t>(l.pulseFrom) + step;
      const std::int64_t amplitude = static_cast<std::int64_t>(l.pulsePeak) - l.pulseFloor;
      const std::int64_t v = TruncWide(RealSin(a) * static_cast<double>(amplitude), 0);
      level = (v < 0 ? -v : v) + l.pulseFloor;
    }
    l.level = ToShort(level);
  }

  if (l.motionTime == 0) return true;
  if (l.angleHold != 0) {
    l.angle = l.angleHold;
  } else {
    // Kept modulo 360 so that a layer that turns on for hours never overflows.
    const std::int64_t turned = (static_cast<std::int64_t>(l.angleTo) - l.angleFrom) * p / l.motionTime;
    l.angle = static_cast<std::int32_t>((static_cast<std::int64_t>(l.angleFrom) + turned) % 360);
  }

  const std::uint64_t span = static_cast<std::uint64_t>(l.motionTime) + 1;
  const std::int64_t t = EaseAngle(l.easeEnd, elapsed, span);
  const std::int64_t u = std::min<std::int64_t>(90 * static_cast<std::int64_t>(elapsed) / static_cast<std::int64_t>(span), 90);
  const std::uint8_t kind = l.motionKind;
  const std::int64_t t10 = kind == 10 ? EaseAngle(l.easeEnd, elapsed, l.motionTime) : t;
  if ((kind >= 1 && kind <= 4 && t == 0) || (kind == 11 && t == 0) || (kind == 10 && t10 == 0) ||
      ((kind == 5 || kind == 6) && u == 0))
    return true;

  std::int16_t LayerRect::*const fields[8] = {&LayerRect::dstX, &LayerRect::dstY, &LayerRect::dstW,
                                                    &LayerRect::dstH, &LayerRect::srcX, &LayerRect::srcY,
                                                    &LayerRect::srcW, &LayerRect::srcH};
  for (int i = 0; i < 8; ++i) {
    const std::int64_t s = l.from.*fields[i], e = l.to.*fields[i];
    if (s == e) continue;
    const double d = static_cast<double>(e - s);
    std::int64_t v;
    switch (kind) {
      case 1: v = TruncWide(s + TableSin(t) * d, s); break;
      case 2: v = TruncWide(e - TableSin(t + 90) * d, s); break;
      case 3: v = TruncWide(s + std::log10(9 * TableSin(t) + 1) * d, s); break;
      case 4: v = TruncWide(e - std::log10(9 * TableSin(t + 90) + 1) * d, s); break;
      case 5: v = TruncWide(s + TableSin(u + 90) * d * RealSin(2 * t), s); break;
      case 6: v = TruncWide(s + TableSin(u) * d * RealSin(2 * t), s); break;
      case 10:
        v = (i == 0 || i == 2) ? TruncWide(s + TableSin(t10) * d, s) : Linear(s, e, elapsed, span);
        break;
      case 11: v = (i == 1 || i == 3) ? TruncWide(s + TableSin(t) * d, s) : Linear(s, e, elapsed, span); break;
      default: v = Linear(s, e, elapsed, span); break;
    }
    if (s > e && v < e) v = e;
    if (s < e && v > e) v = e;
    l.cur.*fields[i] = ToShort(v);
  }
  return true;
}

const std::uint8_t* CScenario::CmdWaitLayers(const std::uint8_t* cmd) {
  layerWaitKind = ScrByte(cmd, 2);
  layerWaitTime = static_cast<std::uint32_t>(ScrWord(cmd, 4));
  SetGameMode(MODE_LAYER_WAIT);
  return ScrNext(cmd);
}

namespace {

RECT DestRect(const LayerRect& r) { return RECT{r.dstX, r.dstY, r.dstX + r.dstW, r.dstY + r.dstH}; }

// Every layer with a picture jumps to its end.
void SnapLayers(CScenario& s) {
  int first = -1;
  for (int i = 0; i < 10 && first < 0; ++i)
    if (g_LayerDib[i]) first = i;
  if (first >= 0) {
    RECT u = DestRect(s.stageLayers[first].cur);
    for (int i = 0; i < 10; ++i) {
      if (!g_LayerDib[i] || !s.stageLayers[i].started) continue;
      const RECT r = DestRect(s.stageLayers[i].cur);
      u.left = std::min(u.left, r.left);
      u.top = std::min(u.top, r.top);
      u.right = std::max(u.right, r.right);
      u.bottom = std::max(u.bottom, r.bottom);
    }
    u.left = std::max<LONG>(u.left, 0);
    u.top = std::max<LONG>(u.top, 0);
    u.right = std::min<LONG>(u.right, 800);
    u.bottom = std::min<LONG>(u.bottom, 600);
    if (g_GameMain) g_GameMain->dirtyRect = u;
    s.particleState = DestRect(s.stageLayers[first].cur);
    if (u.right > u.left && u.bottom > u.top)
      CopyDib(cdib[CDIB_SCREEN], u.left, u.top, cdib[0], u.left, u.top, u.right - u.left, u.bottom - u.top);
    for (int i = 0; i < 10; ++i) {
      if (!g_LayerDib[i]) continue;
      StageLayer& l = s.stageLayers[i];
      l.cur = l.to;
      l.level = l.pulsePeak;
      l.motionTime = 0;
    }
  }
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
}

}  // namespace

bool CScenario::StepLayerWait() {
  if (subState != 0) {
    subState = 0;
    SetGameMode(MODE_SCRIPT);
    return true;
  }
  if (timeGetTime() - layerWaitStart >= layerWaitTime) subState = 1;
  if ((g_MouseState && g_MouseState->ctrl) || g_SystemData.skipMotion == 1) {
    SnapLayers(*this);
    subState = 1;
  }
  if (g_MouseState && g_MouseState->lButton) {
    SnapLayers(*this);
    g_MouseState->lButton = 0;
    subState = 1;
  }
  return true;
}
