// Character sprite motion: five slots that move, fade, bob and hop the first
// five standing sprites over the scene while the message window is painted.
// The window painter calls the animator right after it has copied slot 0 to
// the back surface, so a moving sprite lies above the scene and below the
// window.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "shell/game_main.h"

namespace {

constexpr int kMotionSlots = 5;
constexpr double kPi = 3.14159265358979323846;

// Motion time arithmetic is done in 64 bits: an elapsed time of hours times
// 255 or 360 does not fit 32.
struct MotionClock {
  std::int64_t t;  // ms since the start
  std::int64_t d;  // duration; 0 or less ends the motion at once
  bool Ended() const { return d <= 0 || t * 255 / d >= 255; }
  // v * t / d, toward zero
  std::int64_t Scale(std::int64_t v) const { return d > 0 ? v * t / d : v; }
};

// The difference of two 16-bit fields as the game takes it: in 16 bits, then
// widened (a difference beyond the 16-bit range wraps).
std::int64_t Diff16(std::int16_t to, std::int16_t from) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(to) -
                                                              static_cast<std::uint16_t>(from)));
}

// The vertical offset of a bob or hop angle, cut toward zero.
int SwingY(std::int64_t angle, double amplitude) {
  return static_cast<int>(std::sin(static_cast<double>(angle) * kPi / 180.0) * amplitude);
}

// Draws the whole sprite at a level with its left edge half its width left of x.
void DrawAt(CDib* dst, CDib* sprite, int x, int y, int level) {
  if (!dst || !sprite || sprite->GetWidth() <= 0) return;
  const int w = sprite->GetWidth();
  BlendDibLevel(dst, x - w / 2, y, sprite, 0, 0, w, sprite->GetHeight(), level);
}

}  // namespace

const std::uint8_t* CScenario::CmdCharaMotion(const std::uint8_t* cmd) {
  const int slot = static_cast<std::int8_t>(ScrByte(cmd, 2));
  if (slot < 0 || slot >= kMotionSlots) return ScrContinue(cmd);  // clamp: the slot comes from the script
  charaMotionType[slot] = ScrByte(cmd, 3);
  charaMotionFromX[slot] = ScrShort(cmd, 4);
  charaMotionToX[slot] = ScrShort(cmd, 8);
  charaMotionFromLevel[slot] = ScrShort(cmd, 12);
  charaMotionToLevel[slot] = ScrShort(cmd, 14);
  charaMotionDuration[slot] = ScrWord(cmd, 16);
  charaMotionStart[slot] = timeGetTime();
  charaMotionElapsed[slot] = 0;
  charaMotionActive[slot] = 1;
  charaMotionState[slot] = CHARA_STATE_START;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdCharaMotionEnd(const std::uint8_t* cmd) {
  const int slot = static_cast<std::int8_t>(ScrByte(cmd, 2));
  if (slot < 0 || slot >= kMotionSlots) return ScrContinue(cmd);  // clamp: the slot comes from the script
  if (charaMotionType[slot] == CHARA_MOTION_BOB) {
    // a bob stops where it is: its picture is not kept in the scene
    charaMotionState[slot] = CHARA_STATE_FINAL;
    charaMotionActive[slot] = 0;
  } else if (charaMotionState[slot] == CHARA_STATE_START || charaMotionState[slot] == CHARA_STATE_RUN) {
    charaMotionState[slot] = CHARA_STATE_FINAL;
  }
  return ScrContinue(cmd);
}

bool CScenario::AnimateCharSprites() {
  if (!g_GameMain) return true;
  CDib* back = cdib[CDIB_SCREEN];
  for (int i = 0; i < kMotionSlots; ++i) {
    if (charaMotionActive[i] != 1) continue;
    CDib* sprite = g_CharaDib[i];
    const std::uint32_t now = timeGetTime();
    charaMotionElapsed[i] = static_cast<std::int32_t>(now - charaMotionStart[i]);
    const MotionClock clock{charaMotionElapsed[i], charaMotionDuration[i]};
    std::int16_t& endX = g_GameMain->spriteX[i];
    const int toLevel = charaMotionToLevel[i];
    const int level = static_cast<int>(charaMotionFromLevel[i] +
                                       clock.Scale(Diff16(charaMotionToLevel[i], charaMotionFromLevel[i])));
    const int linearX =
        static_cast<int>(charaMotionFromX[i] + clock.Scale(Diff16(charaMotionToX[i], charaMotionFromX[i])));

    switch (charaMotionState[i]) {
      case CHARA_STATE_START:
        endX = charaMotionToX[i];
        g_GameMain->spriteVisible[i] = 1;
        charaMotionState[i] = CHARA_STATE_RUN;
        CopyDib(cdib[0], 0, 0, cdib[65], 0, 0, 800, 600);
        // the scene as it will look when the motion ends (the save thumbnail meanwhile)
        ReplaceByScreenCopy(g_MotionEndDib, cdib[0]);
        DrawAt(g_MotionEndDib, sprite, endX, 0, toLevel);
        charaMotionStart[i] = now;
        break;

      case CHARA_STATE_RUN: {
        // where the sprite is now, and the state its end leads to
        int x = endX, y = 0;
        std::uint8_t next = CHARA_STATE_FINAL;
        switch (charaMotionType[i]) {
          case CHARA_MOTION_LINEAR:
            x = linearX;
            break;
          case CHARA_MOTION_EASE: {
            const double p = std::log10(9.0 * SinDeg(static_cast<int>(clock.Scale(90))) + 1.0);
            x = static_cast<int>(p * static_cast<double>(Diff16(charaMotionToX[i], charaMotionFromX[i])) +
                                 static_cast<double>(charaMotionFromX[i]));
            break;
          }
          case CHARA_MOTION_BOB: {
            const std::int64_t a = clock.Scale(180);
            charaMotionAngle[i] = static_cast<std::int32_t>(a);
            if (a >= 180) charaMotionStart[i] = now;
            x = linearX;
            y = SwingY(a, 12.0);
            next = CHARA_STATE_IDLE_BOB;
            break;
          }
          case CHARA_MOTION_HOP2:
          case CHARA_MOTION_HOP1: {
            const std::int64_t turn = charaMotionType[i] == CHARA_MOTION_HOP2 ? 360 : 180;
            const std::int64_t a = std::min(clock.Scale(turn), turn);
            charaMotionAngle[i] = static_cast<std::int32_t>(a);
            y = std::abs(SwingY(a, 16.0));
            break;
          }
          default:
            continue;  // an unknown kind draws nothing and waits for the end command
        }
        if (clock.Ended()) {
          DrawAt(back, sprite, endX, y, toLevel);
          charaMotionState[i] = next;
        } else {
          DrawAt(back, sprite, x, y, level);
        }
        break;
      }

      case CHARA_STATE_FINAL:
        DrawAt(back, sprite, endX, 0, toLevel);
        DrawAt(cdib[0], sprite, endX, 0, toLevel);  // the sprite stays in the scene
        if (toLevel == 0) {
          endX = 0;
          g_GameMain->spriteVisible[i] = 0;
          g_GameMain->spriteParam[i] = 0;
        }
        charaMotionActive[i] = 0;
        charaMotionState[i] = CHARA_STATE_START;
        break;

      case CHARA_STATE_IDLE_BOB: {
        const std::int64_t a = clock.Scale(180);
        charaMotionAngle[i] = static_cast<std::int32_t>(a);
        if (a >= 180) charaMotionStart[i] = now;  // a new period begins
        DrawAt(back, sprite, endX, SwingY(a, 12.0), 255);
        break;
      }

      default:
        break;
    }
  }
  return true;
}
