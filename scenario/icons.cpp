// Animated icons: five slots of small pictures from system\t_icon.bmp that
// open, run and end beside the story, advanced by the clock and drawn onto
// the back surface whenever the message-window painter draws a frame.
#include <cstdint>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/quad_map.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"

namespace {

constexpr int kIconSlots = 5;
constexpr int kCanvasSlot = 60;  // the shared 800x600 canvas of the swinging face

double Sine(std::int64_t deg) {
  int d = static_cast<int>(deg % 360);
  if (d < 0) d += 360;
  return d < 180 ? g_SinTable[d] : -g_SinTable[d - 180];
}

// One cell of the sheet.
struct Cell {
  int x, y, w, h;
};

void DrawCell(const Cell& c, int px, int py, int dw, int dh, int level) {
  StretchBlendDibLevel(cdib[CDIB_SCREEN], px, py, dw, dh, g_TIconDib, c.x, c.y, c.w, c.h, level);
}
void DrawCell(const Cell& c, int px, int py, int level) { DrawCell(c, px, py, c.w, c.h, level); }

bool MakeCanvas(HWND window) {
  DeleteDib(cdib[kCanvasSlot]);
  CDib* canvas = new CDib;
  if (!canvas->Create(window, 800, 600, 32)) {
    delete canvas;
    return false;
  }
  cdib[kCanvasSlot] = canvas;
  return true;
}

// The three-frame loops: their first cell and the step between frames.
struct Loop {
  Cell first;
  int dx, dy;  // offset of frame f = f x (dx, dy)
  std::uint32_t stepMs;
};
bool LoopOf(int kind, Loop* out) {
  switch (kind) {
    case 35:
    case 36: *out = {{0, 232, 224, 80}, 0, 80, 200}; return true;
    case 40: *out = {{284, 232, 50, 56}, 0, 56, 200}; return true;
    case 45: *out = {{224, 232, 60, 66}, 0, 66, 200}; return true;
    case 50: *out = {{0, 472, 60, 50}, 60, 0, 150}; return true;
    default: return false;
  }
}

// The badge of the framed kinds.
bool BadgeOf(int kind, Cell* out) {
  switch (kind) {
    case 10: *out = {116, 0, 58, 58}; return true;
    case 15: *out = {174, 0, 58, 58}; return true;
    case 20: *out = {290, 0, 58, 58}; return true;
    case 25: *out = {232, 0, 58, 58}; return true;
    default: return false;
  }
}

constexpr Cell kGrowCell{0, 0, 58, 58};
constexpr Cell kSlideCell{58, 0, 58, 58};
constexpr Cell kDropCell{58, 58, 58, 58};
constexpr Cell kFrameCell{0, 116, 116, 116};
constexpr Cell kFrame11Cell{116, 116, 116, 116};
constexpr Cell kBadge11Cell{116, 58, 58, 58};
constexpr Cell kCornerCell{224, 430, 50, 26};

class IconAnimator {
 public:
  IconAnimator(CScenario& s, int slot, std::uint32_t now) : s_(s), i_(slot), now_(now) {}

  void Step() {
    const int kind = s_.iconType[i_];
    if (s_.iconSubState[i_] == 0) {
      if (kind == 6)
        DropAndHold();
      else if (kind == 36)
        Loop36Opening();
      else
        Opening(kind);
    } else {
      Running(kind);
    }
  }

 private:
  int x() const { return s_.iconX[i_]; }
  int y() const { return s_.iconY[i_]; }
  int w() const { return s_.iconW[i_]; }
  int h() const { return s_.iconH[i_]; }
  std::int64_t Elapsed() const { return static_cast<std::uint32_t>(now_ - s_.iconStart[i_]); }
  int level() const { return s_.iconAlpha[i_]; }
  // value x e / D of the opening, in 64 bits; a duration of 0 or less has
  // no opening, so it counts as over
  std::int64_t Part(std::int64_t e, int value) const {
    const std::int32_t d = s_.iconDuration[i_];
    return d > 0 ? e * value / d : value;
  }

  void Opening(int kind) {
    const std::int64_t e = Elapsed();
    s_.iconElapsed[i_] = static_cast<std::int32_t>(e);
    const std::int64_t L = Part(e, 255);
    s_.iconAlpha[i_] = static_cast<std::int16_t>(L < 255 ? L : 255);
    if (L >= 255) {
      s_.iconSubState[i_] = 1;
      s_.iconAlpha[i_] = 255;
      if (kind == 30 || kind == 35 || kind == 40 || kind == 45 || kind == 50 || kind == 55) s_.iconStart[i_] = now_;
      if (kind == 35 || kind == 40 || kind == 45 || kind == 50 || kind == 55) s_.iconElapsed[i_] = 1;
      if (kind == 30) MakeCanvas(s_.hwnd);
      // the slide ends where its running phase rests
      if (kind == 5) DrawCell(kSlideCell, x(), y() + static_cast<int>(Part(e, 16) < 16 ? Part(e, 16) : 16), w(), 58, 255);
      return;
    }
    const int L32 = static_cast<int>(L);
    switch (kind) {
      case 0:
      case 1: {
        const int z = static_cast<int>(Part(e, 58));
        DrawCell(kGrowCell, x() + 29 - (z >> 1), y() + 29 - (z >> 1), w() - 58 + z, h() - 58 + z, L32);
        break;
      }
      case 5: DrawCell(kSlideCell, x(), y() + static_cast<int>(Part(e, 16)), w(), 58, L32); break;
      case 10:
      case 15:
      case 20:
      case 25:
      case 30: {
        const int z = static_cast<int>(Part(e, 116));
        DrawCell(kFrameCell, x(), y() + 116 - z, z, z, L32);
        break;
      }
      case 11: {
        const int z = static_cast<int>(Part(e, 116));
        DrawCell(kFrame11Cell, x() + 116 - z, y() + 116 - z, z, z, L32);
        break;
      }
      case 35:
      case 40:
      case 45:
      case 50: {
        Loop loop{};
        LoopOf(kind, &loop);
        DrawCell(loop.first, x(), y(), L32);
        break;
      }
      case 55: {
        const int o = static_cast<int>(Part(e, 14));
        DrawCell(kCornerCell, x() - o, y() + o, L32);
        break;
      }
      default: break;
    }
  }

  // Kind 6: falls 16 pixels while it fades in over D, holds until 3 x D and
  // is then no longer drawn.
  void DropAndHold() {
    const std::int64_t e = Elapsed();
    s_.iconElapsed[i_] = static_cast<std::int32_t>(e);
    const std::int64_t L = Part(e, 255);
    s_.iconAlpha[i_] = static_cast<std::int16_t>(L < 255 ? L : 255);
    const std::int64_t o = Part(e, 16);
    DrawCell(kDropCell, x(), y() + static_cast<int>(o < 16 ? o : 16), w(), 58, s_.iconAlpha[i_]);
    if (Part(e, 255) >= 3 * 255) s_.iconSubState[i_] = 1;
  }

  // The frame number of a loop, held to the sheet's three frames, advanced
  // once its step has passed.
  int LoopFrame(std::uint32_t stepMs) {
    std::int32_t& f = s_.iconElapsed[i_];
    if (f < 0 || f > 2) f = 0;
    if (static_cast<std::uint32_t>(now_ - s_.iconStart[i_]) > stepMs) {
      s_.iconStart[i_] = now_;
      f = f + 1 == 3 ? 0 : f + 1;
    }
    return f;
  }

  // Kind 36 opens at full level and loops kind 35's frames 400 pixels left
  // of its place; nothing ever ends that opening.
  void Loop36Opening() {
    s_.iconAlpha[i_] = 255;
    Loop loop{};
    LoopOf(36, &loop);
    const int f = LoopFrame(loop.stepMs);
    DrawCell({loop.first.x, loop.first.y + loop.dy * f, loop.first.w, loop.first.h}, x() - 400, y(), 255);
  }

  void Running(int kind) {
    Loop loop{};
    Cell badge{};
    if (LoopOf(kind, &loop)) {
      const int f = LoopFrame(loop.stepMs);
      const Cell c{loop.first.x + loop.dx * f, loop.first.y + loop.dy * f, loop.first.w, loop.first.h};
      DrawCell(c, x(), y(), kind == 50 ? 255 - 60 * f : level());
      return;
    }
    if (BadgeOf(kind, &badge)) {
      DrawCell(kFrameCell, x(), y(), level());
      DrawCell(badge, x() + 29, y() + 29, level());
      return;
    }
    switch (kind) {
      case 0: DrawCell(kGrowCell, x(), y(), w(), h(), level()); break;
      case 1: Pulse(); break;
      case 5: DrawCell(kSlideCell, x(), y() + 16, w(), 58, level()); break;
      case 11:
        DrawCell(kFrame11Cell, x(), y(), level());
        DrawCell(kBadge11Cell, x() + 29, y() + 29, level());
        break;
      case 30: SwingingFace(); break;
      default: break;  // 6 and 55 keep their slot without a picture
    }
  }

  // Kind 1 breathes between 12 pixels smaller than W x H and W x H once per D.
  void Pulse() {
    const std::int64_t e = Elapsed();
    s_.iconElapsed[i_] = static_cast<std::int32_t>(e);
    const std::uint16_t a = static_cast<std::uint16_t>(Part(e, 180));
    const int sway = static_cast<int>(12 * Sine(a));
    if (a >= 180) s_.iconStart[i_] = now_;
    DrawCell(kGrowCell, x() + 6 - (sway >> 1), y() + 6 - (sway >> 1), w() - 12 + sway, h() - 12 + sway, level());
  }

  // Kind 30: the face turns between -24 and 24 degrees about the frame's
  // centre once every 1400 ms, mapped onto the canvas and blended whole.
  void SwingingFace() {
    DrawCell(kFrameCell, x(), y(), level());
    const std::int64_t e = Elapsed();
    s_.iconElapsed[i_] = static_cast<std::int32_t>(e);
    const std::uint16_t a = static_cast<std::uint16_t>(e * 180 / 1400);
    const int theta = static_cast<int>(24 * Sine(2 * static_cast<std::int64_t>(a)));
    if (a >= 180) s_.iconStart[i_] = now_;
    // a loaded game, or a slot that ended beside this one, leaves no canvas
    if (!cdib[kCanvasSlot] && !MakeCanvas(s_.hwnd)) return;
    CDib* canvas = cdib[kCanvasSlot];
    canvas->Fill(0xFFFFFFFF, nullptr);
    const POINT src[4] = {{232, 116}, {348, 116}, {232, 232}, {348, 232}};
    const double sn = Sine(theta), cs = Sine(theta + 90);
    POINT dst[4];
    for (int k = 0; k < 4; ++k) {
      const double dx = src[k].x - 290, dy = src[k].y - 174;
      dst[k].x = static_cast<LONG>(dx * cs - dy * sn) + x() + 58;
      dst[k].y = static_cast<LONG>(dx * sn + dy * cs) + y() + 58;
    }
    canvas->QuadBlt(g_TIconDib, src, dst, nullptr, QUADMODE_SRCRECT);
    const DWORD L = 255;
    cdib[CDIB_SCREEN]->BltAlphaBlend(canvas, 0, 0, (256 - L) * 0x010101u, L * 0x010101u, nullptr, nullptr, nullptr);
  }

  CScenario& s_;
  int i_;
  std::uint32_t now_;
};

}  // namespace

const std::uint8_t* CScenario::CmdIconStart(const std::uint8_t* cmd) {
  const int slot = ScrByte(cmd, 2);
  // a slot outside the five is no slot: the command only goes on
  if (slot < kIconSlots) {
    iconType[slot] = ScrByte(cmd, 3);
    iconX[slot] = ScrShort(cmd, 4);
    iconY[slot] = ScrShort(cmd, 6);
    iconW[slot] = ScrShort(cmd, 8);
    iconH[slot] = ScrShort(cmd, 10);
    iconDuration[slot] = ScrWord(cmd, 12);
    iconActive[slot] = 1;
    iconStart[slot] = timeGetTime();
    iconSubState[slot] = 0;
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdIconEnd(const std::uint8_t* cmd) {
  const int slot = ScrByte(cmd, 2);
  if (slot < kIconSlots) iconActive[slot] = 2;
  return ScrContinue(cmd);
}

bool CScenario::AnimateIcons() {
  if (!cdib[CDIB_SCREEN]) return true;
  const std::uint32_t now = timeGetTime();
  for (int i = 0; i < kIconSlots; ++i)
    if (iconActive[i] == 1) IconAnimator(*this, i, now).Step();
  bool ended = false;
  for (int i = 0; i < kIconSlots; ++i) {
    if (iconActive[i] == 2) {
      iconActive[i] = 0;
      ended = true;
    }
  }
  // the canvas is shared: it goes with an ending slot only when no other
  // swinging face still draws on it
  if (ended) {
    bool faceRuns = false;
    for (int i = 0; i < kIconSlots; ++i)
      if (iconActive[i] == 1 && iconType[i] == 30) faceRuns = true;
    if (!faceRuns) DeleteDib(cdib[kCanvasSlot]);
  }
  return true;
}
