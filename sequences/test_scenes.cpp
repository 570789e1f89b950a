/*
 * Runs small drawing scenes as state machines: state 0 loads pictures into work slots, and later
 * calls animate them onto the back surface from the clock, a frame counter or the input. Each
 * scene has its own state struct, but the slots are shared and slot 1 is loaded by every scene
 * here, so one scene's set-up replaces pictures another still expects. Both rain scenes also
 * reseed and move the same particle table. Switching scenes therefore needs ResetTestScenes first,
 * so that the next call runs its set-up again.
 */
#include "sequences/test_scenes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "graphics/quad_map.h"
#include "graphics/transition.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/window.h"
#include "scenario/scenario.h"
#include "sequences/test_scenes_common.h"
#include "sequences/timeline.h"
#include "shell/game_main.h"
#include "shell/input.h"

// The rain scenes seed all 128 records but draw two ranges: 0..31 as far drops and 64..95 as near
// ones.
TestParticle g_TestParticles[kTestParticleCount];
RainTestState g_RainTest;
TransitionTestState g_TransitionTest;
PointFieldTestState g_PointFieldTest;
SpriteTransformTestState g_SpriteTransformTest;
DrawModeTestState g_DrawModeTest;
RainTextTestState g_RainTextTest;
BlurTestState g_BlurTest;
SwayTestState g_SwayTest;

namespace scenes {

using timeline::Back;
using timeline::Slot;

DWORD Now() { return timeGetTime(); }

// The product wraps in 32 unsigned bits, so the remainders and masks taken from it are never
// negative.
std::uint32_t RandomTimesClock() { return static_cast<std::uint32_t>(platform::rand()) * Now(); }

CDib* Load(int n, const char* path) { return timeline::LoadSlot(n, path); }

// The old picture is freed before the slot is overwritten, or it would leak. If Create fails, the
// slot still holds the new CDib, but unfilled.
CDib* Cleared(int n) {
  timeline::FreeSlot(n);
  cdib[n] = new CDib;
  if (cdib[n]->Create(nullptr, 800, 600, 32)) cdib[n]->FillRect(0, 0, 800, 600, static_cast<DWORD>(-1));
  return cdib[n];
}

void SetTitle(HWND window, const char* text) { SetWindowTextA(window, text); }

// Reads and clears the button named by the member pointer, so one press triggers one action even
// though the scenes run every frame. Without a mouse state it reports no press.
bool TakeButton(std::uint8_t CMouseState::*button) {
  if (!g_MouseState || !(g_MouseState->*button)) return false;
  g_MouseState->*button = 0;
  return true;
}

}  // namespace scenes

using namespace scenes;

namespace {

// ---- rain ---------------------------------------------------------------------

void SeedDrop(TestParticle& p) {
  // Leaves y and the splash fields alone. The caller must then set y to -length, which puts the
  // new streak's lower end at row 0, just above the screen.
  p.x = static_cast<std::int32_t>(RandomTimesClock() % 800);
  p.z = static_cast<std::int32_t>(RandomTimesClock() & 127);
  p.length = p.ground = p.z / 2 + 240;
}

void SeedRain() {
  for (TestParticle& p : g_TestParticles) {
    p = TestParticle{};
    p.x = static_cast<std::int32_t>(RandomTimesClock() % 800);
    // Starts anywhere from -480 to 479, so the first drops don't arrive in one line; later ones
    // start just above the screen.
    p.y = static_cast<std::int32_t>(RandomTimesClock() % 960) - 480;
    p.z = static_cast<std::int32_t>(RandomTimesClock() & 127);
    p.length = p.ground = p.z / 2 + 240;
  }
}

// Drops 0..31: thin streaks at their depth's opacity that sink into a ground
// line by depth and splash there; the fall is counted per frame.
void DrawFarRain(CDib* back, CDib* rain, CDib* splash) {
  const DWORD now = Now();
  for (int i = 0; i < 32; ++i) {
    TestParticle& p = g_TestParticles[i];
    // The depth is also the blend level, so z = 0 is the faintest drop and z = 127 the strongest,
    // about half opacity.
    BlendDibLevel(back, p.x, p.y, rain, 0, 0, 1, p.length, p.z);
    p.y += 48;
    // The streak has landed once its lower end reaches row z + 472. With z = 100 the ground offset
    // is 290, so that happens from y = 282 on.
    if (p.y + p.ground < p.z + 472) continue;
    // Each landed frame moves the top down 48 rows and cuts 48 rows off the length, so the lower
    // end stays put and the drop seems to sink. A length of 290 is used up after 7 such frames.
    p.length -= 48;
    // SeedRain leaves this flag at 0, so the splash clock of a drop's first fall starts here, at
    // landing.
    if (!p.armed) {
      p.armed = 1;
      p.splashTime = now;
    }
    if (p.splashFrame < 3) {
      // Nearer splashes are larger: z = 127 gives 29 by 23 pixels, z = 0 gives 10 by 8. The top is
      // chosen so that the lower edge always falls on row z + 472, the line where the streak
      // sinks.
      const int w = 10 * p.z / 64 + 10;
      StretchBlendDibLevel(back, p.x - w / 2, p.z - p.z / 8 + 464, w, p.z / 8 + 8, splash, 20 * p.splashFrame, 0, 20,
                           16, p.z + 100);
      if (now - p.splashTime > 100) {
        ++p.splashFrame;
        p.splashTime = now;
      }
    }
    if (p.length > 0) continue;
    SeedDrop(p);
    p.y = -p.length;
    p.splashFrame = 0;
    // armed again at once: the new drop's splash runs from its first ground frame
    p.armed = 1;
    p.splashTime = now;
  }
}

// Drops 64..95: wide streaks at half opacity, falling faster, without splashes.
void DrawNearRain(CDib* back, CDib* rain) {
  // Depth affects just the length here, since the level is fixed at 128. A drop is reseeded once
  // its top has passed row 600, when none of it is visible.
  for (int i = 64; i < 96; ++i) {
    TestParticle& p = g_TestParticles[i];
    BlendDibLevel(back, p.x, p.y, rain, 0, 0, 2, p.length, 128);
    p.y += 64;
    if (p.y < 600) continue;
    SeedDrop(p);
    p.y = -p.length;
  }
}

void DrawWindowPicture(CDib* back) {
  CDib* window = Slot(10);
  if (window) BlendDib(back, 0, 480, window, 0, 0, window->GetWidth(), window->GetHeight());
}

void Whole(CDib* back, int slot) { CopyDib(back, 0, 0, Slot(slot), 0, 0, 800, 600); }

void Compose(CBlender& blender, CDib* dst, CDib* src, int x, int y) {
  if (src) blender.BlendAlpha(dst, x, y, src, 0, 0, src->GetWidth(), src->GetHeight(), 255);
}

}  // namespace

// The figures are composed once into slot 20 during set-up, then drawn between the two rain
// layers, so far drops pass behind them and near drops in front. Set-up falls through to drawing,
// so the first call already shows a frame.
void RunRainTest(HWND) {
  RainTestState& s = g_RainTest;
  CDib* back = Back();
  if (s.state == 0) {
    Load(1, "bmp\\bg13a.bmp");
    Load(2, "bmp\\rain.bmp");
    Load(3, "bmp\\rin201.bmp");
    Load(7, "chara\\chi0201a.bmp");
    Load(4, "bmp\\rain-drop01.bmp");
    Load(5, "bmp\\test.bmp");
    Load(10, "system\\window.bmp");
    s.blender = std::make_unique<CBlender>();
    CDib* figures = Cleared(20);
    Compose(*s.blender, figures, Slot(3), 100, 0);
    Compose(*s.blender, figures, Slot(7), 300, 0);
    SeedRain();
    s.state = 1;
  } else if (s.state == 2) {
    // a clean-up state nothing enters: a left click lets the blender go and starts over
    if (TakeButton(&CMouseState::lButton)) {
      s.blender.reset();
      s.state = 0;
    }
    return;
  }
  Whole(back, 1);
  if (s.farOn) DrawFarRain(back, Slot(2), Slot(4));
  BlendDib(back, 0, 0, Slot(20), 0, 0, 800, 600);
  if (s.nearOn) DrawNearRain(back, Slot(2));
  DrawWindowPicture(back);
}

void RunRainTextTest(HWND) {
  RainTextTestState& s = g_RainTextTest;
  CDib* back = Back();
  CBlender blender;
  // Draws a body centred on its column and a face cell at a fixed offset inside it: 224 pixels
  // from the left edge for A, 170 for B, whatever the body's width. Face sheets have five cells
  // per row, so faceA = 7 takes column 2, row 1, at (240, 84).
  auto compose = [&](bool withB) {
    CDib* figures = Slot(20);
    CDib* bodyA = Slot(3);
    const int wa = bodyA ? bodyA->GetWidth() : 0;
    Compose(blender, figures, bodyA, 200 - wa / 2, 0);
    blender.BlendAlpha(figures, 424 - wa / 2, 160, Slot(8), s.faceA % 5 * 120, s.faceA / 5 * 84, 120, 84, 255);
    if (!withB) return;
    CDib* bodyB = Slot(7);
    const int wb = bodyB ? bodyB->GetWidth() : 0;
    Compose(blender, figures, bodyB, 600 - wb / 2, 0);
    blender.BlendAlpha(figures, 770 - wb / 2, 176, Slot(9), s.faceB % 5 * 106, s.faceB / 5 * 94, 106, 94, 255);
  };
  if (s.state == 0) {
    Load(1, "bmp\\bg01a.bmp");
    Load(2, "bmp\\rain.bmp");
    Load(4, "bmp\\rain-drop01.bmp");
    Load(5, "bmp\\test.bmp");
    Load(10, "system\\window.bmp");
    Load(3, "chara\\rin200a.bmp");
    Load(8, "chara\\rin200af.bmp");
    Load(7, "chara\\hat100a.bmp");
    Load(9, "chara\\hat100af.bmp");
    Cleared(20);
    compose(false);
    SeedRain();
    // the scene's one line, written into the window picture
    if (g_GlyphRenderer && Slot(10)) {
      g_GlyphRenderer->SetFont(24, 0);
      const char* text = kRainTextLine;
      int x = 52, y = 16;
      // Each character takes two bytes, hence the doubled index; a zero lead byte ends the text
      // early. After 28 characters the pen returns to x = 52 one row lower, so 43 characters fill
      // rows of 28 and 15.
      for (int i = 0; i < 43 && text[2 * i]; ++i) {
        if (i > 0 && i % 28 == 0) {
          x = 52;
          y += 34;
        }
        x += g_GlyphRenderer->DrawGlyph(Slot(10), x, y, text + 2 * i, 0xFFFFFF);
      }
    }
    s.state = 1;
  }
  bool changed = false;
  if (TakeButton(&CMouseState::lButton)) {
    s.faceA = (s.faceA + 1) % 10;
    changed = true;
  }
  if (TakeButton(&CMouseState::rButton)) {
    s.faceB = (s.faceB + 1) % 13;
    changed = true;
  }
  // A changed face needs the whole canvas cleared and rebuilt, or the old face would remain under
  // the new one. B is absent until the first click of either button.
  if (changed) {
    Cleared(20);
    compose(true);
    s.composedB = true;
  }
  Whole(back, 1);
  DrawFarRain(back, Slot(2), Slot(4));
  BlendDib(back, 0, 0, Slot(20), 0, 0, 400, 600);
  DrawNearRain(back, Slot(2));
  DrawWindowPicture(back);
}

// ---- the transition bench -----------------------------------------------------

int NextBenchEffect(int effect, bool up) {
  do {
    // Adding 79 modulo 80 steps down by one without going negative, so 0 leads to 79. The loop
    // repeats over skipped numbers: from 35 upwards, 36 and 37 are passed and 38 is returned.
    effect = up ? (effect + 1) % 80 : (effect + 79) % 80;
  } while (effect == 32 || effect == 36 || effect == 37 || effect == 68);
  return effect;
}

namespace {

void BenchTitle(HWND window, const TransitionTestState& s, bool withFrames) {
  char title[32];
  if (withFrames)
    std::snprintf(title, sizeof title, "%d:%d", s.effect, s.frames);
  else
    std::snprintf(title, sizeof title, "%d", s.effect);
  SetTitle(window, title);
}

// Effects 40..59 use masks 1..20, so effect 45 loads mask06; 69 and 70 use masks 30 and 31. Other
// effects return early and leave the present mask in place. The global owns its mask, so the old
// one is deleted before replacement.
void LoadBenchMask(int effect) {
  int n = 0;
  if (effect >= 40 && effect <= 59) n = effect - 39;
  if (effect == 69) n = 30;
  if (effect == 70) n = 31;
  if (n == 0) return;
  char path[32];
  std::snprintf(path, sizeof path, "bmp\\mask%02d.bmp", n);
  delete g_TransMask;
  g_TransMask = new CDib;
  g_TransMask->LoadFile(nullptr, path);
}

}  // namespace

// States 0, 1 and 2 are tested one after another, so set-up draws at once and a finished run is
// closed in the same call. State 3 then waits for a click: left starts a run, right and middle
// only select the effect for it.
void RunTransitionTest(HWND window) {
  TransitionTestState& s = g_TransitionTest;
  CDib* back = Back();
  if (s.state == 0) {
    if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
    BenchTitle(window, s, false);
    // Even and odd runs use different pictures, so a transition always has something new to show.
    Load(1, s.runs % 2 == 0 ? "bmp\\e035.bmp" : "bmp\\e037.bmp");
    LoadBenchMask(s.effect);
    s.start = Now();
    s.state = 1;
  }
  if (s.state == 1) {
    if (TakeButton(&CMouseState::ctrl)) {
      s.state = 2;
    } else {
      const int duration = s.effect >= 40 && s.effect <= 59 ? 2000 : 1000;
      const int progress = timeline::Ramp(Now() - s.start, 255, static_cast<DWORD>(duration));
      if (progress < 255) {
        DrawTransition(s.effect, back, Slot(1), Slot(0), 0, 0, 0, 0, 800, 600, progress, 0);
        ++s.frames;
      } else {
        s.state = 2;
      }
    }
  }
  if (s.state == 2) {
    if (!Slot(0)) timeline::CreateSlot(0, timeline::kBlack);
    // The picture just shown becomes the source of the next run. This copy must come before slot 1
    // is freed.
    CopyDib(Slot(0), 0, 0, Slot(1), 0, 0, 800, 600);
    // kept as the bench always had it: effect 34 leaves its last frame on screen
    if (s.effect != 34) CopyDib(back, 0, 0, Slot(1), 0, 0, 800, 600);
    timeline::FreeSlot(1);
    BenchTitle(window, s, true);
    s.state = 3;
  } else if (s.state == 3) {
    if (TakeButton(&CMouseState::lButton)) {
      ++s.runs;
      s.frames = 0;
      s.state = 0;
    } else if (TakeButton(&CMouseState::rButton)) {
      s.effect = NextBenchEffect(s.effect, true);
      BenchTitle(window, s, true);
    } else if (TakeButton(&CMouseState::mButton)) {
      s.effect = NextBenchEffect(s.effect, false);
      BenchTitle(window, s, true);
    }
  }
  const RECT whole{0, 0, 800, 600};
  // Requests a repaint of the whole area on every call, without erasing the background first.
  InvalidateRect(window, &whole, FALSE);
}

// ---- the point field ----------------------------------------------------------

void RunPointFieldTest(HWND window) {
  PointFieldTestState& s = g_PointFieldTest;
  CDib* back = Back();
  constexpr int n = PointFieldTestState::kPoints;
  if (s.state == 0) {
    CopyDib(back, 0, 0, Load(1, "bmp\\bg01a.bmp"), 0, 0, 800, 600);
    // A fixed seed gives the same starting field at every set-up.
    platform::srand(0);
    s.camera = std::make_unique<CSphereCamera>();
    s.points = std::make_unique<Point3D[]>(n);
    for (int i = 0; i < n; ++i) {
      Point3D& p = s.points[i];
      p = Point3D{};
      // The index multiplies the random number, so point 0 starts at -800 on all three axes.
      p.x = platform::rand() * i % 1600 - 800;
      p.y = platform::rand() * i % 1600 - 800;
      p.z = platform::rand() * i % 1600 - 800;
    }
    s.cam = CameraPos{400, 0.0, 0.0};
    s.offsetY = 300;
    s.state = 1;
  } else if (s.state == 2) {
    // a clean-up state nothing enters: the camera and the points go
    s.camera.reset();
    s.points.reset();
    return;
  }
  // Restores the background under last frame's points, using their old projections. It must run
  // before the keys change offsetY and before Project moves the points, or trails would remain. A
  // 16 by 16 patch suffices because no point is drawn larger.
  for (int i = 0; i < n; ++i) {
    const Point3D& p = s.points[i];
    CopyDib(back, p.sx + 400, p.sy + s.offsetY, Slot(1), p.sx + 400, p.sy + s.offsetY, 16, 16);
  }
  const CKeyState* keys = g_KeyState;
  const CMouseState* mouse = g_MouseState;
  // Keys and buttons are read without being cleared, so holding one keeps turning the view.
  // Opposite inputs held together cancel out.
  double yaw = 0;
  if (keys && keys->left) yaw += 0.01;
  if (keys && keys->right) yaw -= 0.01;
  double pitch = 0;
  if (mouse && mouse->lButton) pitch += 0.01;
  if (mouse && mouse->rButton) pitch -= 0.01;
  s.pitchStep = pitch;
  if (keys && keys->up) ++s.offsetY;
  if (keys && keys->down) --s.offsetY;
  s.camera->Turn(&s.cam, s.cam, yaw, pitch);
  s.camera->GetEyePos(s.cam, &s.eye);
  for (int i = 0; i < n; ++i) {
    Point3D& p = s.points[i];
    p.y += 2;
    // A point that falls out of the cube re-enters at its top with a new x and z; at 2 units per
    // frame the full fall takes 800 frames.
    if (p.y >= 800 || p.y < -800) {
      p.y = -800;
      p.x = platform::rand() % 1600 - 800;
      p.z = platform::rand() % 1600 - 800;
    }
    s.camera->Project(s.cam, &p);
    if (p.depth > 0) {
      // Size and opacity shrink with depth: 1.5 gives size 10 and level 111, while from depth 4
      // the size is 0 and nothing is drawn.
      const int size = 16 - static_cast<int>(p.depth * 4);
      if (size > 0 && g_ParticleDib)
        StretchBlendDibLevel(back, p.sx + 400, p.sy + s.offsetY, size, size, g_ParticleDib, 0, 0, 16, 16,
                             11 * size + 1);
    }
    if (i == 0) {
      char title[96];
      std::snprintf(title, sizeof title, "<%d> [%.2f] point[%4d:%4d][%.2f]", g_TransitionTest.runs, s.pitchStep,
                    p.sx, p.sy, p.depth);
      SetTitle(window, title);
    }
  }
}

// ---- the sprite transforms ----------------------------------------------------

void RunSpriteTransformTest(HWND) {
  SpriteTransformTestState& s = g_SpriteTransformTest;
  CDib* back = Back();
  if (s.state == 0) {
    Load(1, "bmp\\bg13a.bmp");
    Load(3, "bmp\\rin201.bmp");
    // The file only supplies the canvas and its dimensions; its pixels are painted over at once.
    Load(6, "bmp\\bg01a.bmp")->FillRect(0, 0, 800, 600, static_cast<DWORD>(-1));
    s.phase = 128;
    s.mode = 2;
    s.state = 1;
  }
  CDib* canvas = Slot(6);
  CDib* sprite = Slot(3);
  Whole(back, 1);
  // Without usable pictures only the background is drawn, but the phase still advances.
  if (!canvas || canvas->GetWidth() == 0 || !sprite || sprite->GetWidth() == 0) {
    s.phase = (s.phase + 4) % 512;
    return;
  }
  canvas->FillRect(0, 0, canvas->GetWidth(), canvas->GetHeight(), static_cast<DWORD>(-1));
  // Folds the phase into a triangle wave, 0 up to 255 and back: phase 128 gives 128, phase 384
  // gives 127.
  const int u = s.phase < 256 ? s.phase : 511 - s.phase;
  const int cx = canvas->GetWidth() / 2, cy = canvas->GetHeight() / 2;
  const int w = sprite->GetWidth(), h = sprite->GetHeight();
  if (s.mode == 1) {
    canvas->RotZoomBlt(sprite, nullptr, cx - w / 2, cy - h / 2, s.phase % 256, 65536, PIVOT_CENTER, nullptr);
  } else {
    // One phase cycle is one full turn: phase 128 is 90 degrees, 256 is 180.
    const double turn = s.phase * 180.0 / 256 * std::numbers::pi / 180.0;
    const double c = std::cos(turn), sn = std::sin(turn);
    const POINT src[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    POINT dst[4];
    for (int k = 0; k < 4; ++k) {
      // The corners are scaled about the sprite's centre before they are rotated. At u = 128 the
      // sprite is half as wide and one and a half times as tall; at u = 0 it has no width and
      // double height.
      const double rx = u * (src[k].x - w / 2) / 256.0, ry = (512 - u) * (src[k].y - h / 2) / 256.0;
      dst[k] = POINT{static_cast<LONG>(rx * c - ry * sn) + cx, static_cast<LONG>(rx * sn + ry * c) + cy};
    }
    canvas->QuadBlt(sprite, src, dst, nullptr, 0);
  }
  // Copies u into all three colour bytes. The two factors add up to 0xFFFFFF without borrowing
  // between bytes: u = 128 gives 0x808080 and 0x7F7F7F.
  const DWORD level = static_cast<DWORD>(u) * 0x010101u;
  back->BltAlphaBlend(canvas, 0, 0, level, 0xFFFFFFu - level);
  s.phase = (s.phase + 4) % 512;
}

// ---- the drawing modes ---------------------------------------------------------

void RunDrawModeTest(HWND window) {
  DrawModeTestState& s = g_DrawModeTest;
  CDib* back = Back();
  if (s.state == 0) {
    Load(1, "bmp\\bg01a.bmp");
    Load(3, "bmp\\rin201.bmp");
    Load(10, "system\\window.bmp");
    CDib* composed = Load(6, "bmp\\bg01a.bmp");
    if (CDib* sprite = Slot(3)) {
      BlendDib(composed, 100, 0, sprite, 0, 0, sprite->GetWidth(), sprite->GetHeight());
      BlendDib(composed, 400, 0, sprite, 0, 0, sprite->GetWidth(), sprite->GetHeight());
    }
    s.glyphs = std::make_unique<CGlyphRenderer>(window);
    s.glyphs->SetFont(16, 0);
    s.state = 1;
  }
  const CMouseState* mouse = g_MouseState;
  const std::uint8_t button = mouse ? mouse->lButton : 0;
  // A nonzero button proves that mouse is not null. Comparing with lastButton makes a held button
  // toggle once. The hit boxes are the 16-pixel rows where the labels are drawn, so a click at y =
  // 40 flips blend.
  if (button && !s.lastButton && mouse->x >= 10 && mouse->x <= 25) {
    if (mouse->y >= 16 && mouse->y <= 31) s.alpha = !s.alpha;
    if (mouse->y >= 32 && mouse->y <= 47) s.blend = !s.blend;
    if (mouse->y >= 48 && mouse->y <= 63) s.opaque = !s.opaque;
  }
  s.lastButton = button;
  back->BltKeyed(Slot(1), 0, 0);
  if (CDib* sprite = Slot(3)) {
    // Blend takes precedence over opaque, and with both off the keyed copy is used whatever alpha
    // says. Drawing from right to left puts the left copies on top where they overlap.
    for (int x : {500, 300, 100}) {
      if (s.blend && s.alpha)
        back->BltAlphaBlend(sprite, x, 0, 0x808080, 0x808080);
      else if (s.blend)
        back->BltBlend(sprite, x, 0, 0x808080, 0x808080);
      else if (s.opaque && s.alpha)
        back->BltAlpha(sprite, x, 0);
      else if (s.opaque)
        back->Blt(sprite, x, 0);
      else
        back->BltKeyed(sprite, x, 0);
    }
  }
  const struct {
    const char* label;
    bool on;
  } toggles[] = {{"A", s.alpha}, {"B", s.blend}, {"F", s.opaque}};
  for (int k = 0; k < 3; ++k)
    s.glyphs->DrawGlyphAlpha(back, 10, 16 + 16 * k, toggles[k].label, toggles[k].on ? 0xFF0000 : 0xFFFFFF);
  DrawWindowPicture(back);
}

// ---- blur and sway ------------------------------------------------------------

void RunBlurTest(HWND) {
  BlurTestState& s = g_BlurTest;
  // The blur is drawn once and never refreshed, so the scene relies on the back surface keeping
  // it.
  if (s.state != 0) return;
  Load(1, "bmp\\bg13a.bmp");
  s.blender = std::make_unique<CBlender>();
  s.blender->BlurCross(Back(), 0, 0, Slot(1), 0, 0, 800, 600, 28);
  s.state = 1;
}

int SwayOffset(DWORD ms) {
  // The product is widened to 64 bits because ms * 360 passes 32 bits after about 3.3 hours. A
  // period of 2500 ms maps to 360 degrees.
  const int d = static_cast<int>(static_cast<std::int64_t>(ms) * 360 / 2500);
  const auto sine = [](int deg) { return std::sin(deg * std::numbers::pi / 180.0); };
  // both halves of the sine: the picture swings to both sides of its centre
  const double a = 300 - 300 * sine(d / 4);
  return static_cast<int>(a * sine(d));
}

void RunSwayTest(HWND) {
  SwayTestState& s = g_SwayTest;
  CDib* back = Back();
  if (s.state == 0) {
    CopyDib(back, 0, 0, Load(1, "bmp\\e027.bmp"), 400, 400, 800, 600);
    s.start = Now();
    s.state = 1;
    return;
  }
  if (s.state == 2) {
    if (!TakeButton(&CMouseState::lButton)) return;
    s.start = Now();
    s.state = 1;
  }
  const DWORD e = Now() - s.start;
  // The run ends at 2500 ms, when the swing has died away, so the last frame can stay on screen.
  if (static_cast<std::int64_t>(e) * 360 / 2500 >= 360) {
    s.state = 2;  // at rest until a click
    return;
  }
  const int g = SwayOffset(e);
  // Opposite signs move the source window along a diagonal: an offset of 187 reads from (587,
  // 213).
  CopyDib(back, 0, 0, Slot(1), 400 + g, 400 - g, 800, 600);
}

// Assigning fresh structs also destroys the blenders, camera, points and glyph renderer they own.
// Work slots and the transition mask are not released here.
void ResetTestScenes() {
  for (TestParticle& p : g_TestParticles) p = TestParticle{};
  g_RainTest = RainTestState{};
  g_TransitionTest = TransitionTestState{};
  g_PointFieldTest = PointFieldTestState{};
  g_SpriteTransformTest = SpriteTransformTestState{};
  g_DrawModeTest = DrawModeTestState{};
  g_RainTextTest = RainTextTestState{};
  g_BlurTest = BlurTestState{};
  g_SwayTest = SwayTestState{};
  g_EffectSequenceTest = EffectSequenceTestState{};
}
