// The hard-coded effect sequence: flash cuts through rule wipes, a panel
// montage, tilted strikes, slow layered pans, a glint and its trail, and a
// closing zoom into white, in numbered steps 0 to 43 with four effect channels.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "graphics/quad_map.h"
#include "graphics/transition.h"
#include "resources/paths.h"
#include "sequences/test_scenes.h"
#include "sequences/sequence_util.h"
#include "sequences/test_scenes_common.h"
#include "sequences/timeline.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

// Plays a fixed show one frame per call, as a state machine over a step number and the time that
// step began. While a step's time lasts, its case composes pictures from the numbered slots onto
// the back surface. In the call where the time is up, the case usually draws the end state,
// prepares slots, rule picture or sound for what follows, and advances. Slots are reused under the
// same numbers, so a step relies on what earlier ones left there, and steps cannot be reordered or
// entered alone. The last step waits for a click and returns to step 0, which loads its set again.
EffectSequenceTestState g_EffectSequenceTest;

namespace {

using namespace scenes;
using timeline::Back;
using timeline::Slot;

constexpr double kPi = std::numbers::pi;

double SinD(double deg) { return std::sin(deg * kPi / 180.0); }
double CosD(double deg) { return std::cos(deg * kPi / 180.0); }
// Truncates before clamping, so a sine that has gone negative gives 0 and a blend level stays
// within 0 to 255.
int Level(double v) { return std::clamp(static_cast<int>(v), 0, 255); }
// Takes time, duration, span, while Ramp wants the span second. The result stops at span:
// Fraction(75, 150, 255) is 127, and from 150 ms on it stays 255.
int Fraction(DWORD t, DWORD d, int span) { return timeline::Ramp(t, span, d); }

// Frees the old surface first, so a pointer taken earlier from Slot(n) must not be used
// afterwards. The returned pointer is set even when Create fails; only the fill is skipped then.
CDib* Black(int n, int w = 800, int h = 600) {
  timeline::FreeSlot(n);
  cdib[n] = new CDib;
  if (cdib[n]->Create(nullptr, w, h, 32)) cdib[n]->FillRect(0, 0, w, h, 0x000000);
  return cdib[n];
}

// Gives an effect a fresh copy to write on, leaving the source picture unchanged. The destination
// is created only when its slot is empty, so it is reused from frame to frame.
void CopyInto(int dst, int src) {
  if (!Slot(dst)) Black(dst);
  CopyDib(Slot(dst), 0, 0, Slot(src), 0, 0, 800, 600);
}

// Swaps the one global mask that the soft wipes go through. Steps call it as they end, so the mask
// is in place before the next wipe's first frame.
void Rule(const char* path) {
  delete g_TransMask;
  g_TransMask = new CDib;
  g_TransMask->LoadFile(nullptr, path);
}

// DrawTransition takes the incoming picture before the outgoing one, the reverse of this parameter
// order.
void CrossFade(int from, int to, int level) {
  DrawTransition(TRANS_CROSSFADE, Back(), Slot(to), Slot(from), 0, 0, 0, 0, 800, 600, level, 0);
}

void RuleWipe(int from, int to, int level) {
  DrawTransition(TRANS_MASK_SOFT, Back(), Slot(to), Slot(from), 0, 0, 0, 0, 800, 600, level, 0);
}

// sx and sy choose which 800x600 window of a larger picture is shown, which lets a pan or rotation
// end on a plain copy.
void Screen(int n, int sx = 0, int sy = 0) { CopyDib(Back(), 0, 0, Slot(n), sx, sy, 800, 600); }

void ClearScreen() {
  if (Back()) Back()->FillRect(0, 0, 800, 600, 0x000000);
}

void Sound(int channel) {
  if (CSeChannel* se = g_SeChannel[channel]) se->Play(false);
}

const char* const kSounds[4] = {"se056.ogg", "se057.ogg", "se058.ogg", "se005.ogg"};

// Opens all four channels once, so later steps only have to call Play. The base folder must be set
// before Open because kSounds holds bare file names; the index in kSounds is the channel number.
void OpenSounds() {
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  for (int k = 0; k < 4; ++k) {
    DeleteSeChannel(k);
    g_SeChannel[k] = new CSeChannel;
    g_SeChannel[k]->Open(kSounds[k]);
    g_SeChannel[k]->PostOpen();
    g_SeChannel[k]->SetMasterVolume(g_SystemData.seVolume);
  }
}

CBlender& Blend() {
  static CBlender blender;
  return blender;
}

// A flash cut: slot 1 is the picture with itself (or an overlay) added along
// a sine, wiped in through the rule picture from `from`.
void FlashCut(int picture, int from, DWORD t, DWORD d, DWORD wipe) {
  // Slot 1 is rebuilt from the picture each frame; without this the additions would pile up.
  CopyInto(1, picture);
  // Half a sine: with d = 350 the level is 0 at the start, 255 at 175 ms and back near 0 at the
  // end, where the caller shows the plain picture.
  Blend().AddLevel(Slot(1), 0, 0, Slot(picture), 0, 0, 800, 600, Level(255 * SinD(180.0 * t / d)));
  RuleWipe(from, 1, Fraction(t, wipe, 255));
}

// One pass of a strike into dst: the right half of the strike picture, added
// stretched to w x h about the middle row, at full level and along a sine.
void Strike(CDib* dst, int w, int h, int midY, int sx, DWORD t, DWORD d) {
  CDib* src = Slot(2);
  // The first pass is at full strength; the second adds a pulse that peaks halfway. Empty sizes
  // are skipped, which covers the first frame, when w and h are 0, and the last, when h is 0.
  const int levels[2] = {255, Level(255 * SinD(180.0 * t / d))};
  for (int level : levels)
    if (level > 0 && w > 0 && h > 0) Blend().AddStretch(dst, 0, midY - h / 2, w, h, src, sx, 0, 400, 600, level);
}

// The panels of the montage: 454x340 cells of slot 3.
constexpr POINT kPanels[5] = {{0, 0}, {454, 0}, {0, 340}, {454, 340}, {0, 680}};

void Panel(int k, int level) {
  // Callers may pass an index outside the table: step 5 asks for panel -1 as the one leaving.
  if (k < 0 || k > 4 || level <= 0) return;
  Blend().AddAlphaStretch(Back(), 0, 0, 800, 600, Slot(3), kPanels[k].x, kPanels[k].y, 454, 340, level);
}

void Glint(int cx, int cy, double size, int level) {
  // cx and cy are the centre. A size of 24 at (476, 134) covers 24x24 from (464, 122), the same
  // square step 22 blits directly.
  const int s = static_cast<int>(size);
  if (s <= 0 || level <= 0) return;
  Blend().AddAlphaStretch(Back(), cx - s / 2, cy - s / 2, s, s, Slot(12), 0, 0, 64, 64, level);
}

// The glint trail: each sprite runs half a turn in 500 ms once the one before
// it has passed a degree; sprite 0 stays where its turn ends.
bool Trail(DWORD now) {
  EffectSequenceTestState& s = g_EffectSequenceTest;
  ClearScreen();
  bool allDone = true;
  for (int i = 0; i < 64; ++i) {
    TestParticle& p = g_TestParticles[i];
    if (!p.active) {
      // The previous sprite was already updated in this pass. A new sprite begins at angle 0, so
      // the one after it must wait for a later frame: at most one starts per call. One degree
      // takes about 2.8 ms.
      if (i > 0 && g_TestParticles[i - 1].active && g_TestParticles[i - 1].angle > 1.0) {
        p.active = 1;
        p.start = now;
        s.trailCount = i + 1;
      } else {
        allDone = false;
        continue;
      }
    }
    p.angle = std::min(180.0, 180.0 * (now - p.start) / 500.0);
    // Half the angle is used, so sn climbs from 0 to 1 over the run and the sprite grows from 0 to
    // 64 pixels without shrinking again.
    const double sn = SinD(p.angle / 2);
    p.size = 64 * sn;
    // The path starts at (464, 122) and approaches (451, 197), since at 180 degrees sn is 1 and
    // the sideways swing is 0. Both offsets use the radius stored by the previous frame, so the
    // radius must be updated after them.
    p.offX = 464 - 13 * sn - p.radius * SinD(2 * p.angle);
    p.offY = 122 + p.radius * sn;
    p.radius = 75 * sn;  // the next frame's radius
    // Finished sprites stay active, so they still let their successor start, but all except sprite
    // 0 stop being drawn.
    if (p.angle >= 180.0) {
      if (i == 0) StretchBlendDibLevel(Back(), 451, 197, 64, 64, Slot(12), 0, 0, 64, 64, 255);
      continue;
    }
    allDone = false;
    StretchBlendDibLevel(Back(), static_cast<int>(p.offX), static_cast<int>(p.offY), static_cast<int>(p.size),
                         static_cast<int>(p.size), Slot(12), 0, 0, 64, 64, p.opacity);
  }
  // Waiting and running sprites both clear allDone, so the result is true only when all 64 have
  // started and finished.
  return allDone && g_TestParticles[63].active;
}

// shift is the x position on the screen, row the first source row shown, and level the opacity.
struct Tilt {
  int slot, shift, row, level;
};

void DrawTilt(const Tilt& a) {
  if (a.level <= 0) return;
  // Full level needs no blending and becomes a plain copy. A shift leaves a strip uncovered at the
  // left, which is why the caller clears the screen first.
  if (a.level >= 255)
    CopyDib(Back(), a.shift, 0, Slot(a.slot), 0, a.row, 800, 600);
  else
    FadeDib(Back(), a.shift, 0, Slot(a.slot), nullptr, 0, a.row, 800, 600, a.level);
}

// Steps 27 to 33: the fades between the f003b pictures (slots 11 to 15, black 17).
constexpr int kFades[7][2] = {{11, 12}, {12, 13}, {13, 14}, {14, 15}, {14, 15}, {15, 17}, {17, 17}};

}  // namespace

// Handles one step per call: next() only changes the state, and the new step draws from the
// following call on. After a stall the steps still run one at a time.
void RunEffectSequenceTest(HWND) {
  EffectSequenceTestState& s = g_EffectSequenceTest;
  const DWORD now = Now();
  const DWORD t = now - s.start;
  auto next = [&] {
    ++s.step;
    // The new step counts from this frame, not from the planned end of the old one, so any
    // overshoot is dropped.
    s.start = now;
  };
  // a timed step: false while it runs; its final frame is drawn by the caller
  auto over = [&](DWORD d) { return t >= d; };
  switch (s.step) {
    case 0:
      Black(0);
      Black(1);
      ClearScreen();
      Load(2, "bmp\\f036bk3.bmp");
      Load(3, "bmp\\01f.bmp");
      Load(4, "bmp\\f036bk3-1.bmp");
      // Slots 11 to 15 are loaded here but first shown in steps 13 to 18.
      Load(11, "bmp\\test001.bmp");
      Load(12, "bmp\\test002.bmp");
      Load(13, "bmp\\test003.bmp");
      Load(14, "bmp\\test004.bmp");
      Load(15, "bmp\\test005.bmp");
      Rule("bmp\\mask32.bmp");
      OpenSounds();
      Sound(1);
      next();
      break;
    case 1:
    case 2:
    case 3: {
      const int picture = s.step == 1 ? 2 : s.step == 2 ? 4 : 3;
      if (!over(350)) {
        FlashCut(picture, 0, t, 350, 150);
        break;
      }
      Screen(picture);
      if (s.step == 1) {
        Rule("bmp\\mask34.bmp");
        Sound(1);
      } else if (s.step == 2) {
        Rule("bmp\\mask33.bmp");
        Sound(0);
      } else {
        Rule("bmp\\Mask35.bmp");
        // Slot 3 may be replaced only now, after Screen has shown its old picture; step 4 works on
        // the new one.
        Load(3, "bmp\\f036bk2-1.bmp");
        Sound(2);
      }
      next();
      break;
    }
    case 4:
      if (!over(250)) {
        CopyInto(1, 3);
        Blend().Multiply(Slot(1), 0, 0, Slot(3), 0, 0, 800, 600, Level(255 * SinD(180.0 * t / 250)));
        RuleWipe(0, 1, Fraction(t, 100, 255));
        break;
      }
      Screen(3);
      Load(2, "bmp\\f036bk2-1.bmp");
      // The sheet for the montage. The cells in kPanels reach to x 908 and y 1020.
      Load(3, "bmp\\sample003.bmp");
      Black(4);
      Sound(3);
      next();
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
      const int in = s.step - 5;  // panel coming in (5: none leaves, 10: none comes)
      // The two levels add up to 255: at 40 ms the incoming panel has 127 and the outgoing 128.
      // Drawing comes before the time check, so the last frame shows the new panel alone at 255.
      const int level = over(80) ? 255 : Fraction(t, 80, 255);
      ClearScreen();
      Panel(in - 1, 255 - level);
      if (in <= 4) Panel(in, level);
      if (!over(80)) break;
      if (s.step == 10) {
        Rule("bmp\\Mask02.bmp");
        Load(2, "bmp\\sample004.bmp");
        // Slots 0 and 4 become the larger work surfaces for the rotated strike of step 12.
        Black(0, 1024, 768);
        Black(4, 1024, 768);
        ClearScreen();
        Sound(2);
      }
      next();
      break;
    }
    case 11:
    case 12: {
      // two passes: the strike opens out, then closes while its window slides
      const DWORD pass = s.step == 11 ? 100 : 150;
      const bool second = t >= pass;
      // tp restarts for the second pass and is capped at its length. In step 11 at t = 150, tp is
      // 50 and f is 0.5, so the strike is 800x300 and its window starts at x 200.
      const DWORD tp = second ? std::min<DWORD>(t - pass, pass) : t;
      const double f = static_cast<double>(tp) / pass;
      const bool tilted = s.step == 12;
      const int fullW = tilted ? 1024 : 800, fullH = tilted ? 768 : 600, mid = tilted ? 384 : 300;
      CDib* target = tilted ? Slot(4) : Back();
      if (target) target->FillRect(0, 0, fullW, fullH, 0x000000);
      if (!second)
        Strike(target, static_cast<int>(fullW * f), static_cast<int>(fullH * f), mid, 400, tp, pass);
      else
        Strike(target, fullW, static_cast<int>(fullH * (1 - f)), mid, static_cast<int>(400 * (1 - f)), tp, pass);
      if (tilted) {
        // Slot 0 is cleared each frame so that the previous rotated strike does not remain around
        // the new one.
        if (Slot(0)) Slot(0)->FillRect(0, 0, 1024, 768, 0x000000);
        if (Slot(0)) Slot(0)->RotZoomBlt(Slot(4), nullptr, 35, -60, 46, 65536, PIVOT_CENTER, nullptr);
        Screen(0, 124, 84);
      }
      // Checked after drawing, so the last frame has f = 1, a strike of height 0 and therefore a
      // black picture.
      if (t < 2 * pass) break;
      Black(0, 1024, 768);
      Rule("bmp\\Mask03.bmp");
      if (s.step == 11) Sound(0);
      next();
      break;
    }
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
      static constexpr struct {
        DWORD d;
        int from, to;
        bool rule;
      } kRows[] = {{150, 0, 11, false},  {300, 11, 12, false}, {3000, 12, 13, true},
                   {1000, 13, 14, false}, {1000, 14, 15, false}, {1000, 15, 1, true}};
      // The rows match steps 13 to 18 in order; adding a case means adding a row.
      const auto& r = kRows[s.step - 13];
      if (!over(r.d)) {
        (r.rule ? RuleWipe : CrossFade)(r.from, r.to, Fraction(t, r.d, 255));
        break;
      }
      Screen(r.to);
      if (s.step == 17) {
        // Slot 1 still holds the picture of step 4, and step 18 wipes to this slot, so it must be
        // black by then.
        Black(1);
        Rule("bmp\\Mask17.bmp");
      } else if (s.step == 18) {
        Load(11, "bmp\\test006.bmp");
        Load(12, "bmp\\test007.bmp");
        Load(13, "bmp\\test008.bmp");
      }
      next();
      break;
    }
    case 19: {
      // Shared pan of 206 pixels over 9 s, 103 at the halfway point. All three layers use it, so
      // they stay aligned while they fade in at different speeds.
      const int e = Fraction(t, 9000, 206);
      if (!over(9000)) {
        ClearScreen();
        FadeDib(Back(), 0, 0, Slot(12), nullptr, e, 0, 800, 600, Level(255 * SinD(std::min(90.0, 90.0 * t / 500))));
        FadeDib(Back(), 0, 0, Slot(11), nullptr, e, 0, 800, 600, Level(255 * SinD(std::min(90.0, 90.0 * t / 6000))));
        FadeDib(Back(), 0, 0, Slot(13), nullptr, e, 0, 800, 600, std::min(254, Level(255 * SinD(90.0 * t / 9000))));
        break;
      }
      Screen(13, 206, 0);
      // Keeps the pan's last view as an 800x600 still, from which the glint steps redraw. Slot 12
      // then changes from a picture to the glint sprite.
      timeline::CopyScreenToSlot(11);
      Load(12, "bmp\\red_eye.bmp");
      next();
      break;
    }
    case 20:
      if (over(1000)) next();
      break;
    case 21:
      if (!over(300)) {
        const double sn = SinD(90.0 * t / 300);
        Screen(11);
        Glint(476, 134, 24 * sn, Level(255 * sn));
        // The second glint overshoots: it reaches 48 pixels at 200 ms and shrinks to about 34 by
        // the end, while the first grows steadily to 24.
        Glint(476, 134, 48 * SinD(135.0 * t / 300), Level(255 * sn));
        break;
      }
      next();
      break;
    case 22:
      if (!over(500)) {
        const double c = CosD(90.0 * t / 500);
        ClearScreen();
        FadeDib(Back(), 0, 0, Slot(11), nullptr, 0, 0, 800, 600, Level(255 * c));
        StretchBlendDibLevel(Back(), 464, 122, 24, 24, Slot(12), 0, 0, 64, 64, Level(255 * c));
        Glint(476, 134, 24 * c, 255);
        break;
      }
      ClearScreen();
      for (int i = 0; i < 64; ++i) {
        TestParticle& p = g_TestParticles[i];
        // Clears what the previous run left; old angles and active flags would otherwise make the
        // trail count as finished.
        p = TestParticle{};
        // Later sprites are fainter, from 255 for the first down to 3 for sprite 63.
        p.opacity = 255 - 4 * i;
      }
      // Trail starts a sprite only from the one before it, so the first has to be started here.
      g_TestParticles[0].active = 1;
      g_TestParticles[0].start = now;
      s.trailCount = 1;
      next();
      break;
    case 23:
      if (!Trail(now)) break;
      Black(1);
      // Rebuilds the trail's final image in slot 1, where the wipe of step 25 begins. It must
      // happen before step 24 loads another picture into slot 12.
      StretchBlendDibLevel(Slot(1), 451, 197, 64, 64, Slot(12), 0, 0, 64, 64, 255);
      next();
      break;
    case 24:
      Load(11, "bmp\\f003b.bmp");
      Load(12, "bmp\\f003b01-1.bmp");
      Load(13, "bmp\\f003b02.bmp");
      Load(14, "bmp\\f003b03.bmp");
      Load(15, "bmp\\f003b04.bmp");
      Load(16, "bmp\\f003b05.bmp");
      Black(17);
      Rule("bmp\\Mask36.bmp");
      next();
      break;
    case 25:
    case 26: {
      const DWORD d = s.step == 25 ? 2000 : 1000;
      const int from = s.step == 25 ? 1 : 11, to = s.step == 25 ? 11 : 12;
      if (!over(d)) {
        RuleWipe(from, to, Fraction(t, d, 255));
        break;
      }
      if (s.step == 25)
        Screen(to);
      else
        Load(12, "bmp\\f003b01.bmp");  // the screen keeps the wipe's last frame
      next();
      break;
    }
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33: {
      // Steps 30 and 31 use the same pair, so the picture jumps back to slot 14 and fades to 15
      // again. Step 33 fades black to black, a 100 ms hold.
      const int* f = kFades[s.step - 27];
      if (!over(100)) {
        CrossFade(f[0], f[1], Fraction(t, 100, 255));
        break;
      }
      Screen(f[1]);
      next();
      break;
    }
    case 34:
      Black(10);
      Load(11, "bmp\\f003c01-01.bmp");
      Load(12, "bmp\\f003c01-02.bmp");
      Load(13, "bmp\\f003c01.bmp");
      next();
      break;
    case 35:
    case 36:
    case 37: {
      const DWORD d = s.step == 37 ? 500 : 300;
      // Capped so that the last frame lands exactly on the end position. Step 35 ends at shift 32,
      // row 200, which is where step 36 starts.
      const DWORD tt = std::min(t, d);
      const double a = 90.0 * tt / d;
      const int level = Fraction(tt, d, 255);
      ClearScreen();
      if (s.step == 35) {
        DrawTilt({11, static_cast<int>(32 * SinD(a)), static_cast<int>(400 - 200 * SinD(a)), level});
      } else if (s.step == 36) {
        const int shift = static_cast<int>(32 * CosD(a)), row = static_cast<int>(200 - 200 * SinD(a));
        DrawTilt({11, shift, row, 255});
        DrawTilt({12, shift, row, level});
      } else {
        // Moves the picture up and left by as much as 16 pixels at 250 ms and back to 0, leaving
        // black at the right and bottom edges.
        const int jolt = static_cast<int>(-16 * SinD(180.0 * tt / d));
        CopyDib(Back(), jolt, jolt, Slot(12), 0, 0, 800, 600);
        if (level > 0) FadeDib(Back(), jolt, jolt, Slot(13), nullptr, 0, 0, 800, 600, std::min(level, 255));
      }
      if (!over(d)) break;
      if (s.step == 37) {
        Load(11, "bmp\\sample0007.bmp");
        Load(12, "bmp\\sample0006.bmp");
        Load(13, "bmp\\f003c01.bmp");
        Load(14, "bmp\\f003c02.bmp");
        Load(15, "bmp\\f003c03.bmp");
        Load(16, "bmp\\f003c04.bmp");
        // Slot 17 changes from black to white here, for the closing fade of step 42.
        timeline::CreateSlot(17, timeline::kWhite);
        Rule("bmp\\mask34.bmp");
        Black(1);
        Sound(0);
      }
      next();
      break;
    }
    case 38:
    case 39: {
      const int overlay = s.step == 38 ? 11 : 12;
      if (!over(350)) {
        CopyInto(1, 13);
        // The first addition rises to full and stays; the second is a pulse that has died away at
        // 350 ms.
        Blend().AddAlpha(Slot(1), 0, 0, Slot(overlay), 0, 0, 800, 600, Level(255 * SinD(90.0 * t / 350)));
        Blend().AddAlpha(Slot(1), 0, 0, Slot(overlay), 0, 0, 800, 600, Level(255 * SinD(180.0 * t / 350)));
        RuleWipe(13, 1, Fraction(t, 150, 255));
        break;
      }
      // Makes the overlay a lasting part of slot 13, so step 39 adds to the result of step 38 and
      // step 40 fades from both.
      Blend().AddAlpha(Slot(13), 0, 0, Slot(overlay), 0, 0, 800, 600, 255);
      Screen(13);
      if (s.step == 38) {
        Rule("bmp\\mask33.bmp");
        Sound(0);
      }
      next();
      break;
    }
    case 40:
      if (!over(100)) {
        CrossFade(13, 14, Fraction(t, 100, 255));
        break;
      }
      Screen(14);
      Sound(1);
      next();
      break;
    case 41:
      if (!over(300)) {
        // The sideways shift goes to 32 and back, while the row ends at 100, matching the Screen
        // call that closes the step.
        const int shift = static_cast<int>(32 * SinD(180.0 * t / 300)), row = static_cast<int>(100 * SinD(90.0 * t / 300));
        CopyDib(Back(), shift, 0, Slot(14), 0, row, 800, 600);
        FadeDib(Back(), shift, 0, Slot(15), nullptr, 0, row, 800, 600, Fraction(t, 300, 255));
        break;
      }
      Screen(15, 0, 100);
      next();
      break;
    case 42:
      if (!over(300)) {
        const double th = 90.0 * t / 300, sn = SinD(th);
        // The source window narrows from 800x600 to 440x320 at (180, 140) and is stretched to the
        // whole screen, which gives the zoom.
        const int ix = static_cast<int>(180 * sn), iy = static_cast<int>(140 * sn);
        ClearScreen();
        StretchFadeDib(Back(), 0, 0, 800, 600, Slot(15), 0, ix, iy, 800 - 2 * ix, 600 - 2 * iy, Level(255 * CosD(th)));
        StretchFadeDib(Back(), 0, 0, 800, 600, Slot(16), 0, ix, iy, 800 - 2 * ix, 600 - 2 * iy, Level(255 * sn));
        // A logarithm makes the white rise early: at 100 ms sn is 0.5 and the level is already
        // 178. It is negative while sn is under 0.1, and minus infinity at t = 0, so the test
        // below skips those frames.
        const double white = 255 * std::log10(10 * sn);
        if (white > 0) FadeDib(Back(), 0, 0, Slot(17), nullptr, 0, 0, 800, 600, std::min(255, static_cast<int>(white)));
        break;
      }
      Screen(17);
      next();
      break;
    case 43:
      // the click is left set: the new run's first steps see it too
      if (!g_MouseState || !g_MouseState->lButton) break;
      // Only the channels and slot 1 are reset here; the other slots keep their pictures until a
      // step of the next run replaces them.
      for (int k = 0; k < 4; ++k) DeleteSeChannel(k);
      Black(1);
      ClearScreen();
      s.step = 0;
      s.start = now;
      break;
    default:
      break;
  }
}
