// The game's sound channels as the tests look at them and clear them.
#pragma once

#include "platform/types.h"
#include "sound/sound_channel.h"

namespace velmora::test {

// The channel's buffer is playing.
bool Playing(CSoundChannel* c);
// The channel's buffer volume (in hundredths of a decibel); a channel without
// a buffer fails the test.
LONG VolumeOf(CSoundChannel* c);
// Deletes every sound channel (music, effects, voices), their fade timers
// stopped first.
void ClearChannels();

}  // namespace velmora::test
