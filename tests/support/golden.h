// Compares a surface with a golden image in tests/golden/<name>.bmp (a 32-bit
// BMP; every byte of every pixel counts). On a mismatch the actual picture is
// written beside it as <name>.actual.bmp; with VELMORA_UPDATE_GOLDEN=1 the
// golden file is (re)written instead and the comparison passes.
#pragma once

#include <string>

#include <gtest/gtest.h>

class CDib;

namespace velmora::test {

::testing::AssertionResult MatchesGolden(const CDib& surface, const std::string& name);

}  // namespace velmora::test
