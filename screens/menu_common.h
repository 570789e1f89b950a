// Small pieces the menu screens opened from play share: the skip test of their
// timed phases, hit tests, the click sound and the replayed voice's channel.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Ctrl held or effects switched off: a timed phase shows its last frame now.
bool MenuSkip();
// The point lies in the rectangle (right and bottom edges outside).
bool InsideRect(const RECT& r, int x, int y);
// Plays a menu sound once on effect channel 0, replacing what played there;
// a name without a folder is looked for in the sound-effect folder.
void PlayMenuSound(const char* name);
// Stops and deletes voice channel 0 when there is one.
void StopReplayVoice();
// Milliseconds since start on the wrapping clock.
std::int32_t ElapsedSince(std::uint32_t start);
