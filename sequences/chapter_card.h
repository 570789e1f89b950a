// The chapter card's film overlay state, kept between frames.
#pragma once

#include <cstdint>

// The bar scroll (0..799, +4 a noise step) and the noise cell (0..17): two of
// a block of eight 16-bit words cleared together when the card starts and ends.
extern std::uint16_t g_CardFilmWords[8];
inline std::uint16_t& g_CardFilmScroll = g_CardFilmWords[0];
inline std::uint16_t& g_CardNoiseFrame = g_CardFilmWords[1];
