#include "platform/random.h"

#include <cstdint>

namespace platform {
namespace {
// The runtime's linear congruential step and the bits of the state it returns.
constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;
constexpr int kValueShift = 16;
// Used on the user-interface thread only, like the runtime's shared generator.
std::uint32_t g_state = 1;
}  // namespace

int rand() {
  g_state = g_state * kMultiplier + kIncrement;
  return static_cast<int>((g_state >> kValueShift) & RAND_MAX_VALUE);
}

void srand(unsigned int seed) { g_state = seed; }

}  // namespace platform
