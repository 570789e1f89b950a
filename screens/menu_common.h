// Small pieces the menu screens opened from play share: the skip test of their
// timed phases, hit tests and the replayed voice's channel.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Ctrl held or effects switched off: a timed phase shows its last frame now.
bool MenuSkip();
// The point lies in the rectangle (right and bottom edges outside).
bool InsideRect(const RECT& r, int x, int y);
// Stops and deletes voice channel 0 when there is one.
void StopReplayVoice();
// Milliseconds since start on the wrapping clock.
std::int32_t ElapsedSince(std::uint32_t start);
