// Compares a surface with a golden image in tests/golden/<name>.bmp (a 32-bit
// BMP; every byte of every pixel counts). On a mismatch the actual picture is
// written beside it as <name>.actual.bmp; with VELMORA_UPDATE_GOLDEN=1 the
// golden file is (re)written instead and the comparison passes.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

class CDib;

namespace velmora::test {

::testing::AssertionResult MatchesGolden(const CDib& surface, const std::string& name);

// The screen surface sampled at every fourth pixel of every fourth row (200 x
// 150), each sample's fourth byte set to `fourth`, against golden `name`:
// small goldens that still hold each piece's exact colour at its place.
::testing::AssertionResult MatchesGoldenScreen(const std::string& name, std::uint8_t fourth);

}  // namespace velmora::test
