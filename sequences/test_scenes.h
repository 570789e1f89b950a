// Nine test benches and prototypes of the drawing layer, kept beside the game
// though no mode, script command or menu leads to them: each is called once a
// frame with the main window, in the manner of a mode step, starts at its
// set-up on the first call and then animates by itself, drawing into the back
// surface and the work slots it names. Each keeps its state in one struct of
// its own; ResetTestScenes puts them all back to their first call.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/degree.h"
#include "platform/types.h"

class CBlender;
class CGlyphRenderer;

// One record of the particle table the rain scenes and the effect sequence
// share: the rain's fields, and the glint trail's.
struct TestParticle {
  // rain
  std::int32_t x, y;
  std::int32_t z;       // depth 0..127
  std::int32_t length;  // rows of the streak
  std::int32_t ground;  // the streak's ground offset
  std::uint8_t armed;   // the splash is armed
  std::uint8_t splashFrame;  // 0..3
  DWORD splashTime;
  // glint trail
  double angle;  // degrees 0..180
  double radius;
  double offX, offY;
  double size;
  std::int32_t opacity;
  DWORD start;
  std::uint8_t active;
};

constexpr int kTestParticleCount = 128;
extern TestParticle g_TestParticles[kTestParticleCount];

struct RainTestState {
  int state = 0;
  bool farOn = true, nearOn = true;
  std::unique_ptr<CBlender> blender;
};

struct TransitionTestState {
  int state = 0;
  int effect = 0;
  int runs = 0;
  std::uint8_t frames = 0;  // frames drawn in the run, counted in 8 bits
  DWORD start = 0;
};

struct PointFieldTestState {
  static constexpr int kPoints = 198;
  int state = 0;
  std::unique_ptr<CSphereCamera> camera;
  CameraPos cam{};
  Point3D eye{};
  std::unique_ptr<Point3D[]> points;
  int offsetY = 300;
  double pitchStep = 0;
};

struct SpriteTransformTestState {
  int state = 0;
  int phase = 128;  // 0..511
  int mode = 2;     // 1 rotated copy, 2 quad mapping
};

struct DrawModeTestState {
  int state = 0;
  bool alpha = true, blend = false, opaque = true;
  std::uint8_t lastButton = 0;
  std::unique_ptr<CGlyphRenderer> glyphs;
};

struct RainTextTestState {
  int state = 0;
  int faceA = 0, faceB = 0;
  bool composedB = false;
};

struct BlurTestState {
  int state = 0;
  std::unique_ptr<CBlender> blender;
};

struct SwayTestState {
  int state = 0;
  DWORD start = 0;
};

struct EffectSequenceTestState {
  int step = 0;
  DWORD start = 0;
  int trailCount = 0;  // sprites of the glint trail started
};

extern RainTestState g_RainTest;
extern TransitionTestState g_TransitionTest;
extern PointFieldTestState g_PointFieldTest;
extern SpriteTransformTestState g_SpriteTransformTest;
extern DrawModeTestState g_DrawModeTest;
extern RainTextTestState g_RainTextTest;
extern BlurTestState g_BlurTest;
extern SwayTestState g_SwayTest;
extern EffectSequenceTestState g_EffectSequenceTest;

void RunRainTest(HWND window);
void RunTransitionTest(HWND window);
void RunPointFieldTest(HWND window);
void RunSpriteTransformTest(HWND window);
void RunDrawModeTest(HWND window);
void RunRainTextTest(HWND window);
void RunBlurTest(HWND window);
void RunSwayTest(HWND window);
void RunEffectSequenceTest(HWND window);

// Every scene back to its first call (the particle table emptied).
void ResetTestScenes();

// The bench's next effect number from `effect` (up when `up`), wrapping within
// 0..79 and stepping over the numbers that have no effect of their own.
int NextBenchEffect(int effect, bool up);
// The sway scene's offset along the diagonal `ms` into its run.
int SwayOffset(DWORD ms);
