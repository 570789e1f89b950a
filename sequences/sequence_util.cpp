/*
 * Gives the fixed sequences their shared timing, drawing and clean-up helpers. The channel
 * functions and ReplaceByFill free the old object and then overwrite the pointer to it, in the
 * global or through the reference, so no stale pointer stays in that place.
 */
#include "sequences/sequence_util.h"

#include <cstring>

#include "graphics/dib.h"
#include "graphics/transition.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "shell/input.h"
#include "sound/sound_channel.h"

std::uint32_t PhaseLevel(std::uint32_t elapsed, std::uint32_t scale, std::uint32_t duration) {
  // A phase of no length counts as finished. The result can exceed scale: 3000 ms of 2000 at 255
  // gives 382, so a caller has to limit it before using it as a blend level.
  if (duration == 0) return scale;
  const std::uint64_t v = static_cast<std::uint64_t>(elapsed) * scale / duration;
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

void CrossfadeScreen(CDib* to, CDib* from, int level) {
  DrawTransition(TRANS_CROSSFADE, cdib[CDIB_SCREEN], to, from, 0, 0, 0, 0, 800, 600, level, 0);
}

void ShowWhole(CDib* src) { CopyDib(cdib[CDIB_SCREEN], 0, 0, src, 0, 0, 800, 600); }

void ReplaceByFill(CDib*& dib, std::uint32_t colour) {
  CDib* fill = new CDib();
  fill->Create(nullptr, 800, 600, 32);
  fill->FillRect(0, 0, 800, 600, colour);
  DeleteDib(dib);
  dib = fill;
}

bool PhaseCutShort(const CScenario& s) {
  const CMouseState* m = g_MouseState;
  return (m && (m->ctrl || m->lButton)) || s.skipEffects || s.skipMode;
}

void ClearCtrlAndLeft() {
  if (!g_MouseState) return;
  g_MouseState->ctrl = 0;
  g_MouseState->lButton = 0;
}

void DeleteBgmChannel() {
  if (!g_BgmChannel) return;
  g_BgmChannel->KillFadeTimer();
  g_BgmChannel->Stop();
  delete g_BgmChannel;
  g_BgmChannel = nullptr;
}

void DeleteSeChannel(int i) {
  CSeChannel*& c = g_SeChannel[i];
  if (!c) return;
  c->KillFadeTimer();
  c->Stop();
  delete c;
  c = nullptr;
}

void ReplaceBgmNameCopy(CScenario& s, const char* name) {
  // name must not point into bgmNameCopy itself, which is freed before the copy is made.
  delete[] s.bgmNameCopy;
  s.bgmNameCopy = nullptr;
  if (!name) return;
  const std::size_t n = std::strlen(name);
  s.bgmNameCopy = new char[n + 1];
  std::memcpy(s.bgmNameCopy, name, n + 1);
}
