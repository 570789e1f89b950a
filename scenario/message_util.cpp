/*
 * Serves the message code with helpers for read flags, sound slots and off-screen surfaces, all of
 * which live in globals. The sound helpers stop a channel before they delete it and then null its
 * slot, so a second call finds nothing to do. The surface helpers build on CopyWhole, which does
 * nothing when either side is null; that is why a missing source leaves the black fill standing.
 */
#include "scenario/message_util.h"

#include <cstring>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "shell/system_data.h"
#include "scenario/scenario.h"
#include "sound/sound_channel.h"

namespace message {

int LineLength(const char* line) {
  if (!line) return 0;
  int n = 0;
  while (n < 255 && line[n]) ++n;
  return n;
}

bool LineRead(std::int32_t messageId) {
  // clamp: the index comes from the script
  return messageId >= 0 && messageId < static_cast<std::int32_t>(sizeof g_SystemData.readFlags) &&
         g_SystemData.readFlags[messageId] != 0;
}

void MarkLineRead(std::int32_t messageId) {
  if (messageId >= 0 && messageId < static_cast<std::int32_t>(sizeof g_SystemData.readFlags))
    g_SystemData.readFlags[messageId] = 1;
}

bool SkippingLine(bool skipKey, std::int32_t messageId) {
  return skipKey && (g_SystemData.skipAll || LineRead(messageId));
}

// The division comes last: a transparency of 40 gives 40 * 255 / 100 = 102, so a level of 153.
int WindowAlpha() { return 255 - g_SystemData.windowTransparency * 255 / 100; }

void StopMessageVoice() {
  // A reference to the array entry itself, so the null written below clears the slot and not a
  // local copy.
  if (CVoiceChannel*& voice = g_VoiceChannel[0]) {
    voice->Stop();
    delete voice;
    voice = nullptr;
  }
}

void DeleteSeSlot(int slot) {
  if (slot < 0 || slot >= 10) return;
  if (CSeChannel*& se = g_SeChannel[slot]) {
    se->Stop();
    delete se;
    se = nullptr;
  }
}

void CopyWhole(CDib* dst, CDib* src) {
  if (!dst || !src) return;
  CopyDib(dst, 0, 0, src, 0, 0, src->GetWidth(), src->GetHeight());
}

void ReplaceWithCopy(CDib*& slot, CDib* src) {
  CDib* copy = new CDib;
  if (copy->Create(nullptr, 800, 600, 32)) {
    copy->FillRect(0, 0, 800, 600, 0);
    CopyWhole(copy, src);
  }
  // The old surface goes only after the copy has been filled, so src may be the very surface that
  // slot holds.
  delete slot;
  slot = copy;
}

void TakeSnapshot(CDib* src) { ReplaceWithCopy(g_ScreenSnapshot, src); }

void ResetTextLayer(std::uint8_t windowStyle) {
  CDib* frame = g_WindowWDib;
  CDib* layer = g_TextLayerDib;
  if (!frame || !layer) return;
  const int w = frame->GetWidth(), h = frame->GetHeight();
  if (windowStyle == 1) {
    // vertical writing: the frame over a clear layer, so the scene shows through
    layer->FillRect(0, 0, w, h, 0);
    // ResetTextLayer blends here but copies in the other styles, where the frame simply replaces
    // what the layer held.
    if (g_Blender) g_Blender->BlendAlpha(layer, 0, 0, frame, 0, 0, w, h);
  } else {
    frame->CopyTo(layer, 0, 0, 0, 0, w, h);
  }
}

}  // namespace message
