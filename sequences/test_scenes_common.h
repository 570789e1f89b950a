// What the test scenes' files share: the clock, the random value of the rain,
// slot loading, the title and the one-press buttons.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;
class CMouseState;

namespace scenes {

DWORD Now();
// A C library random number times the millisecond clock (unsigned).
std::uint32_t RandomTimesClock();
// The slot's surface replaced by a picture (an empty surface when it cannot be loaded).
CDib* Load(int n, const char* path);
// A new 800x600 surface cleared to its fill colour.
CDib* Cleared(int n);
// The window's caption; every caller formats into a bounded buffer.
void SetTitle(HWND window, const char* text);
// True when the button byte was set; it is cleared.
bool TakeButton(std::uint8_t CMouseState::*button);

}  // namespace scenes

// The rain-and-text scene's line of story text: 43 double-byte characters.
inline constexpr const char kRainTextLine[] =
    "\x89\x4a\x82\xcc\x96\xe9\x81\x41\x8e\x9e\x8c\x76\x93\x83\x82\xcc\x8f\xe0\x82\xaa\x96\xc2\x82\xe8\x82\xe2"
    "\x82\xde\x82\xc6\x81\x41\x89\xae\x95\x7e\x82\xcc\x91\x8b\x82\xc9\x82\xd0\x82\xc6\x82\xc2\x82\xbe\x82\xaf"
    "\x93\x94\x82\xe8\x82\xaa\x82\xc6\x82\xe0\x82\xc1\x82\xbd\x81\x42\x89\x93\x82\xa2\x91\xab\x89\xb9\x82\xaa"
    "\x8e\x7e\x82\xdc\x82\xe9\x81\x42";  // 雨の夜、時計塔の鐘が鳴りやむと、屋敷の窓にひとつだけ灯りがともった。遠い足音が止まる。
