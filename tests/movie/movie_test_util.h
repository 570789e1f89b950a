// Shared helpers of the movie tests: where the build put the movies, and how
// their picture and sound are read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace velmora::test {

inline std::string MovieFile(const char* name) { return std::string(VELMORA_MOVIE_DIR) + "/" + name; }

// A Linux path as the game writes it ("\dir\file" from the root of the drive).
inline std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

inline int Luma(std::uint32_t p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3; }

// The frame number the counter movie shows with its top left corner at (x, y);
// -1 when a block is neither white nor black.
inline int ShownCounter(const platform::FramebufferView& fb, int x, int y) {
  int n = 0;
  for (int bit = 0; bit < 8; ++bit) {
    int l = Luma(fb.pixels[static_cast<std::size_t>(y + 24) * fb.width + x + 8 + 40 * bit + 16]);
    if (l > 200)
      n |= 1 << bit;
    else if (l > 60)
      return -1;
  }
  return n;
}

// The movie is lossy: each channel within a few steps of the colour it was made with.
inline void ExpectNear(std::uint32_t got, std::uint32_t want, const char* what) {
  for (int shift : {16, 8, 0}) {
    int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
    EXPECT_LE(std::abs(g - w), 12) << what << ": got " << std::hex << got << " want " << want;
  }
}

// Half a second of interleaved stereo from where the sound starts: a sine of
// this frequency, made at 1/8 of full scale in mono and spread to both sides
// at -3 dB.
inline void ExpectTone(const std::vector<std::int16_t>& stereo, double hz) {
  std::size_t frames = stereo.size() / 2, start = 0;
  while (start < frames && std::abs(stereo[2 * start]) < 1000) ++start;
  start += 441;
  constexpr std::size_t kWindow = 22050;
  ASSERT_GE(frames, start + kWindow) << "too little sound";
  int crossings = 0, peak = 0;
  for (std::size_t i = start + 1; i < start + kWindow; ++i) {
    if ((stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0)) ++crossings;
    peak = std::max(peak, std::abs(static_cast<int>(stereo[2 * i])));
    EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "the mono tone on both sides";
    if (stereo[2 * i] != stereo[2 * i + 1]) break;
  }
  EXPECT_NEAR(crossings / 2.0 / 0.5, hz, hz * 0.02);
  EXPECT_NEAR(peak, 2896, 300);
}

}  // namespace velmora::test
