/*
 * Inspects channel buffers and empties the global channel slots between tests.
 */
#include "tests/support/sound_channels.h"

#include <gtest/gtest.h>

#include "sound/stream_buffer.h"

namespace velmora::test {

bool Playing(CSoundChannel* c) { return c && c->buffer && c->buffer->IsPlaying(); }

LONG VolumeOf(CSoundChannel* c) {
  // DirectSound volumes end at 0, so 1 cannot pass for a volume that was read.
  LONG v = 1;
  EXPECT_TRUE(c && c->buffer && c->buffer->GetVolume(&v));
  return v;
}

void ClearChannels() {
  if (g_BgmChannel) {
    g_BgmChannel->KillFadeTimer();
    delete g_BgmChannel;
    g_BgmChannel = nullptr;
  }
  // Iterating by reference lets the global slots themselves become null.
  for (CSeChannel*& c : g_SeChannel) {
    if (c) c->KillFadeTimer();
    delete c;
    c = nullptr;
  }
  for (CVoiceChannel*& c : g_VoiceChannel) {
    delete c;
    c = nullptr;
  }
}

}  // namespace velmora::test
