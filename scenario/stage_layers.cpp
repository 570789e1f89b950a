// Stage layer commands: placement, motion, level pulse, restart, the rule
// picture of the masked mode, and the reset, clear and bake of the layers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "shell/game_main.h"

namespace {

constexpr int kLayerCount = 10;
// The mask numbers run on without the gap in the file names: 1 to 20, then 21 to 28 for the second
// series; 0 means no mask.
constexpr int kLastMask = 28;

// The layer number of byte 2, or -1 when it names none of the ten (the
// command then only advances).
int LayerOf(const CScenario& s, const std::uint8_t* cmd) {
  // The byte is taken as signed, so 0xFF becomes -1 and fails the range test just as 10 does.
  const int layer = static_cast<std::int8_t>(s.ScrByte(cmd, 2));
  return layer >= 0 && layer < kLayerCount ? layer : -1;
}

LayerRect ReadRect(const CScenario& s, const std::uint8_t* cmd) {
  LayerRect r;
  // The order is that of the command's eight shorts at offsets 4, 6, up to 18; CmdLayerMotion's
  // attribute rows 0 to 7 follow the same order.
  std::int16_t* f[8] = {&r.dstX, &r.dstY, &r.dstW, &r.dstH, &r.srcX, &r.srcY, &r.srcW, &r.srcH};
  for (int i = 0; i < 8; ++i) *f[i] = s.ScrShort(cmd, 4 + 2 * i);
  return r;
}

// "bmp\mask01.bmp" .. "bmp\mask20.bmp", then "bmp\mask30.bmp" .. "bmp\mask37.bmp".
void MaskPath(int mask, char* out, std::size_t size) {
  // Mask 20 gives mask20, 21 gives 21 + 9 = mask30, and 28 gives mask37.
  std::snprintf(out, size, "bmp\\mask%02d.bmp", mask <= 20 ? mask : mask + 9);
}

// The level a layer rests at once its pulse has run: the sine of the pulse's
// end angle times its peak (a negative product draws nothing).
int SettledLayerLevel(const StageLayer& l) {
  // The two angles are added, as TweenLayer does once the pulse time is over: from 0, to 90 and a
  // peak of 255 rest at 255.
  const double v = std::sin((static_cast<double>(l.pulseFrom) + l.pulseTo) * std::numbers::pi / 180.0) * l.pulsePeak;
  const int level = static_cast<int>(std::trunc(v));
  return level < 0 ? 0 : level;
}

}  // namespace

const std::uint8_t* CScenario::CmdLayerSetup(const std::uint8_t* cmd) {
  const int layer = LayerOf(*this, cmd);
  const int mask = ScrByte(cmd, 3);
  // A mask number past the last drops the whole command, placement included, before any state has
  // changed.
  if (layer < 0 || mask > kLastMask) return ScrContinue(cmd);
  currentLayer = static_cast<std::uint8_t>(layer);
  StageLayer& l = stageLayers[layer];
  l.from = ReadRect(*this, cmd);
  // TweenLayer writes only fields whose start and end differ, so cur must already hold the start
  // rectangle for the others.
  l.cur = l.from;
  l.angleHold = ScrWord(cmd, 20);
  // DrawLayer takes its turned path only when this start angle is not 0, whatever angle the tween
  // reaches later.
  l.angleFrom = ScrWord(cmd, 24);
  l.angle = l.angleFrom;
  l.startDelay = static_cast<std::uint32_t>(ScrWord(cmd, 28));
  // There is one mask for the whole stage, so the latest setup decides for all ten layers, and a 0
  // here ends the masked mode.
  layerMask = static_cast<std::uint8_t>(mask);
  if (mask != 0) {
    // The layers are drawn onto what slot 1 holds, so it starts black rather
    // than with whatever the new memory held.
    DeleteDib(cdib[1]);
    cdib[1] = new CDib();
    if (cdib[1]->Create(hwnd, 800, 600, 32)) cdib[1]->Fill(0, nullptr);
    DeleteDib(g_TransMask);
    g_TransMask = new CDib();
    char path[32];
    MaskPath(mask, path, sizeof path);
    g_TransMask->LoadFile(hwnd, path);  // a missing rule picture leaves an empty surface
  }
  return ScrContinue(cmd);
}

// Sets only the goal and the timing; TweenLayer does the moving, from the rectangle CmdLayerSetup
// stored. With a motion time of 0 it leaves position and angle as they are.
const std::uint8_t* CScenario::CmdLayerMotion(const std::uint8_t* cmd) {
  const int layer = LayerOf(*this, cmd);
  if (layer < 0) return ScrContinue(cmd);
  currentLayer = static_cast<std::uint8_t>(layer);
  StageLayer& l = stageLayers[layer];
  l.motionKind = ScrByte(cmd, 3);
  l.to = ReadRect(*this, cmd);
  l.easeEnd = ScrWord(cmd, 20);
  l.angleTo = ScrWord(cmd, 24);
  l.motionTime = static_cast<std::uint32_t>(ScrWord(cmd, 28));
  if (g_GameMain) {
    for (int row = 0; row < 8; ++row) g_GameMain->stageLayerAttr[row][layer] = ScrShort(cmd, 4 + 2 * row);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLayerParam(const std::uint8_t* cmd) {
  const int layer = LayerOf(*this, cmd);
  if (layer < 0) return ScrContinue(cmd);
  currentLayer = static_cast<std::uint8_t>(layer);
  StageLayer& l = stageLayers[layer];
  l.pulseTo = ScrWord(cmd, 4);
  l.pulsePeak = ScrShort(cmd, 8);
  l.pulseTime = static_cast<std::uint32_t>(ScrWord(cmd, 12));
  // TweenLayer times the turning from this stamp too, so a new pulse also restarts the turn. For a
  // layer not yet started, the stamp is set again when its delay ends.
  l.pulseStart = timeGetTime();
  l.pulseOn = 1;
  if (g_GameMain) g_GameMain->stageLayerAttr[8][layer] = l.pulsePeak;
  return ScrContinue(cmd);
}

// Gives the pulse its start angle and floor without starting it. While the pulse runs, the sine
// spans floor to peak: floor 55 and peak 255 give 55 at angle 0 and 255 at 90.
const std::uint8_t* CScenario::CmdLayerSway(const std::uint8_t* cmd) {
  const int layer = LayerOf(*this, cmd);
  if (layer < 0) return ScrContinue(cmd);
  currentLayer = static_cast<std::uint8_t>(layer);
  stageLayers[layer].pulseFrom = ScrWord(cmd, 4);
  stageLayers[layer].pulseFloor = ScrShort(cmd, 8);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLayerRestart(const std::uint8_t* cmd) {
  const int layer = LayerOf(*this, cmd);
  if (layer < 0) return ScrContinue(cmd);
  currentLayer = static_cast<std::uint8_t>(layer);
  StageLayer& l = stageLayers[layer];
  const std::uint32_t now = timeGetTime();
  // With a delay, TweenLayer stamps the motion's start itself when it starts the layer.
  if (l.startDelay == 0) l.motionStart = now;
  // StepLayerWait counts from here, so a wait is measured from the latest restart of any layer,
  // not from the wait command.
  layerWaitStart = now;
  l.restartTime = now;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLayerReset(const std::uint8_t* cmd) {
  for (StageLayer& l : stageLayers) l = StageLayer{};
  layerMask = 0;
  for (CDib*& picture : g_LayerDib) DeleteDib(picture);
  windowShown = 0;
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  ReplaceByScreenCopy(cdib[2], cdib[0]);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdLayerClear(const std::uint8_t* cmd) {
  const int layer = LayerOf(*this, cmd);
  if (layer < 0) return ScrContinue(cmd);
  // The stage's mask and the other layers stay as they are, unlike in CmdLayerReset.
  stageLayers[layer] = StageLayer{};
  DeleteDib(g_LayerDib[layer]);
  return ScrContinue(cmd);
}

// Bakes layers 0 to the given number into both the base picture and the screen. ComposeStage
// restores the screen from slot 0, so drawing on the screen alone would be lost at the next
// restore.
const std::uint8_t* CScenario::CmdLayerDraw(const std::uint8_t* cmd) {
  // A negative number makes the loop below draw nothing; one above 9 means all ten.
  int last = static_cast<std::int8_t>(ScrByte(cmd, 2));
  if (last >= kLayerCount) last = kLayerCount - 1;
  for (int i = 0; i <= last; ++i) {
    CDib* picture = g_LayerDib[i];
    if (!picture) continue;
    const StageLayer& l = stageLayers[i];
    const LayerRect& r = l.cur;
    // The end level is computed rather than read from the layer, whose pulse may still be on its
    // way.
    const int level = SettledLayerLevel(l);
    for (CDib* target : {cdib[0], cdib[CDIB_SCREEN]}) {
      if (!target) continue;
      if (picture->GetBitCount() == 32)
        StretchBlendDibLevel(target, r.dstX, r.dstY, r.dstW, r.dstH, picture, r.srcX, r.srcY, r.srcW, r.srcH, level);
      else
        StretchFadeDib(target, r.dstX, r.dstY, r.dstW, r.dstH, picture, 0, r.srcX, r.srcY, r.srcW, r.srcH, level);
    }
  }
  return ScrContinue(cmd);
}
