// Shake and weather commands, the shake offset the window's paint handler
// asks for, and the overlay band and particle drawers of the weather state.
#include <cstdint>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "platform/random.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

namespace {

// The sine of a whole number of degrees, any sign: the table holds 0..179,
// the other half circle is its negation.
double Sine(std::int64_t deg) {
  int d = static_cast<int>(deg % 360);
  if (d < 0) d += 360;
  return d < 180 ? g_SinTable[d] : -g_SinTable[d - 180];
}

// Slot 1 becomes the black 800x600 surface the compositor rotates the scene into.
void PrepareRotationSlot() {
  CDib* dib = new CDib;
  dib->Create(nullptr, 800, 600, 32);
  dib->FillRect(0, 0, 800, 600, 0);
  DeleteDib(cdib[1]);
  cdib[1] = dib;
}

bool CtrlHeld() { return g_MouseState && g_MouseState->ctrl; }

}  // namespace

const std::uint8_t* CScenario::CmdShake(const std::uint8_t* cmd) {
  shakeKind = ScrByte(cmd, 2);
  shakeRepeat = ScrByte(cmd, 3);
  shakeAmplitude = ScrShort(cmd, 4);
  shakePeriod = ScrWord(cmd, 8);
  if (CtrlHeld() || g_SystemData.skipMotion) {
    // skipping leaves the picture still; only the rotation, which the
    // compositor draws into the picture itself, still starts
    if (shakeKind == 10) {
      shakeStart = timeGetTime();
      shakeActive = 1;
      PrepareRotationSlot();
    }
  } else {
    shakeStart = timeGetTime();
    shakeActive = 1;
    switch (shakeKind) {
      case 2:
      case 4: shakeDirection = 1; break;
      case 3:
      case 5: shakeDirection = 2; break;
      case 10: PrepareRotationSlot(); break;
      default: shakeDirection = 0; break;
    }
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdShakeStop(const std::uint8_t* cmd) {
  shakeActive = 0;
  shakeKind = 0;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdWeather(const std::uint8_t* cmd) {
  const std::uint8_t kind = ScrByte(cmd, 2);
  weatherKind = kind;
  overlayScroll = 0;
  const char* name = kind == 1 ? "noise.bmp" : kind == 2 ? "cloud.bmp" : nullptr;
  if (name && !ReplaceByPicture(g_OverlayDib, hwnd, FOLDER_BMP, name)) DeleteDib(g_OverlayDib);
  overlayStepTime = timeGetTime();
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdWeatherStop(const std::uint8_t* cmd) {
  weatherKind = 0;
  overlayScroll = 0;
  overlayStepTime = 0;
  DeleteDib(g_OverlayDib);
  return ScrContinue(cmd);
}

std::int16_t CScenario::GetShakeOffset(int line) {
  if (shakeKind == 10) return 0;
  const std::uint32_t now = timeGetTime();
  if (shakeKind == 6 || shakeKind == 7) {
    const std::uint32_t d = now - shakeStart;
    // the wave swells over the first period, then keeps its full height
    int amplitude = shakeAmplitude;
    if (shakePeriod > 0 && d < static_cast<std::uint32_t>(shakePeriod)) {
      const std::int64_t deg = static_cast<std::int64_t>(d) * 180 / shakePeriod;
      amplitude = static_cast<int>(Sine(deg) * shakeAmplitude);
    }
    if (line == 0) {
      int phase = (shakeDirection + 4) % 360;
      shakeDirection = phase < 0 ? phase + 360 : phase;
    }
    return static_cast<std::int16_t>(Sine(static_cast<std::int64_t>(shakeDirection) + line) * amplitude);
  }
  // a period of 0 (or a negative one) has no swing: the shake is over
  if (shakePeriod <= 0) {
    shakeActive = 0;
    return 0;
  }
  std::uint64_t q = static_cast<std::uint64_t>(now - shakeStart) * 360 / static_cast<std::uint32_t>(shakePeriod);
  if (q >= 360) {
    if (!shakeRepeat) {
      shakeActive = 0;
      return 0;
    }
    shakeStart = now;
    if (shakeKind >= 2 && shakeKind <= 5) shakeDirection = shakeDirection + 1 > 2 ? 1 : shakeDirection + 1;
    q = 0;
  }
  return static_cast<std::int16_t>(Sine(static_cast<std::int64_t>(q)) * shakeAmplitude);
}

bool CScenario::DrawOverlayBand() {
  CDib* back = cdib[CDIB_SCREEN];
  if (EmptyDib(g_OverlayDib) || !back) return true;
  if (cdib[0]) CopyDib(back, 0, 110, cdib[0], 0, 110, 800, 380);
  int o = overlayScroll % 800;
  if (o < 0) o += 800;
  // the band wraps: the overlay's right end comes in again at the left
  if (o > 0) StretchBlendDibLevel(back, 0, 110, o, 380, g_OverlayDib, 800 - o, 75, o, 380, 255);
  StretchBlendDibLevel(back, o, 110, 800 - o, 380, g_OverlayDib, 0, 75, 800 - o, 380, 255);
  const std::uint32_t now = timeGetTime();
  if (now - overlayStepTime > 166) {
    overlayScroll = (o + 1) % 800;
    overlayStepTime = now;
  }
  return true;
}

namespace {

// The three particle sets: drawn size, level, the fall of a new particle
// (lowest and count of values), and whether it drifts sideways. The size
// class holds the fall plus the set's base.
struct ParticleSetRule {
  int count;
  int size;
  int level;
  int fallLow, fallSpan;
  int base;  // size class = fall + base
  bool drifts;
};
constexpr ParticleSetRule kParticleRules[3] = {
    {32, 8, 160, 1, 2, 1, false},
    {32, 12, 200, 1, 3, 1, false},
    {4, 16, 240, 1, 3, 2, true},
};

int Random(int low, int span) { return low + platform::rand() % span; }

}  // namespace

bool CScenario::DrawParticles(bool move) {
  CDib* back = cdib[CDIB_SCREEN];
  if (!back || EmptyDib(g_ParticleDib)) return true;
  const std::uint32_t now = timeGetTime();
  if (move) {
    const RECT r = particleState;
    const int width = r.right - r.left;
    // an empty or inverted rectangle has nowhere for a particle to fall
    if (width <= 0 || r.bottom <= r.top) return true;
    const bool step = now - particleTime > 20;
    if (step) particleTime = now;
    for (int set = 0; set < 3; ++set) {
      const ParticleSetRule& rule = kParticleRules[set];
      for (int i = 0; i < rule.count; ++i) {
        Particle& p = particleSet[set][i];
        if (step) {
          p.y += p.sizeClass - rule.base;
          if (rule.drifts) p.x += p.drift;
          if (p.x > r.right - rule.size || p.y > r.bottom - rule.size || p.x < r.left || p.y < r.top) {
            p.x = r.left + platform::rand() % width;
            p.y = r.top + (rule.drifts ? 16 : 0);
            p.sizeClass = Random(rule.fallLow, rule.fallSpan) + rule.base;
            if (rule.drifts) p.drift = Random(-1, 3);
          }
        }
        if (rule.size == 16)
          BlendDibLevel(back, p.x, p.y, g_ParticleDib, 0, 0, 16, 16, rule.level);
        else
          StretchBlendDibLevel(back, p.x, p.y, rule.size, rule.size, g_ParticleDib, 0, 0, 16, 16, rule.level);
      }
    }
    return true;
  }
  if (!starFieldOn || !particlesOn) return true;
  const CGameMain* game = g_GameMain;
  if (game && game->mode == MODE_MESSAGE && windowStyle == 1) return true;
  // The stars fly towards an eye on the sphere's z axis; each is a point of
  // the third particle set: x, y and (in the drift field) z.
  const bool step = now - particleTime > 16;
  if (step) particleTime = now;
  const CameraPos camera{800, 0.0, 0.0};
  const CSphereCamera sphere;
  for (Particle& star : particleSet[2]) {
    if (step) {
      star.drift += 2;
      if (star.drift > 800 || star.drift < -800) {
        star.drift = -800;
        star.x = Random(-800, 1600);
        star.y = Random(-800, 1600);
      }
    }
    Point3D pt{star.x, star.y, star.drift, 0, 0, 0.0};
    sphere.Project(camera, &pt);
    // a star in the eye's plane has no place on the screen, one behind the eye is not seen
    if (pt.depth <= 0.0) continue;
    const double nearness = pt.depth >= 2.0 ? 0.0 : 1.0 - pt.depth / 2.0;
    const int size = 2 + static_cast<int>(14 * nearness);
    const DWORD weight = static_cast<DWORD>(255 * nearness);
    const int dstSize[2] = {size, size};
    const RECT src{0, 0, 16, 16};
    back->BltAlphaBlend(g_ParticleDib, 400 + pt.sx - size / 2, 300 + pt.sy - size / 2,
                        LevelWeightDst(weight), LevelWeightSrc(weight), &src, dstSize, nullptr);
  }
  return true;
}

bool CScenario::DrawRandomParticles(CDib* target) {
  if (starFieldOn != 0 || particlesOn != 1 || !target || EmptyDib(g_ParticleDib)) return true;
  int levels[3];
  switch (particleLevel) {
    case 0: levels[0] = 240, levels[1] = 254, levels[2] = 254; break;
    case 1: levels[0] = 128, levels[1] = 180, levels[2] = 200; break;
    case 2: levels[0] = 100, levels[1] = 120, levels[2] = 160; break;
    default: return true;
  }
  const RECT r = particleState;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return true;
  // 96 particles are scattered; the first 32 of the two small sets and 4 of
  // the large one are drawn
  for (int set = 0; set < 3; ++set) {
    for (int i = 0; i < 32; ++i) {
      Particle& p = particleSet[set][i];
      p.x = r.left + platform::rand() % width;
      p.y = r.top + platform::rand() % height;
      p.drift = Random(-1, 3);
      p.sizeClass = Random(kParticleRules[set].fallLow, kParticleRules[set].fallSpan) + kParticleRules[set].base;
    }
  }
  for (int set = 0; set < 3; ++set) {
    const ParticleSetRule& rule = kParticleRules[set];
    for (int i = 0; i < rule.count; ++i) {
      const Particle& p = particleSet[set][i];
      StretchBlendDibLevel(target, p.x, p.y, rule.size, rule.size, g_ParticleDib, 0, 0, 16, 16, levels[set]);
    }
  }
  return true;
}
