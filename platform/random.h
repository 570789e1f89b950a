// The program's one pseudo-random generator: the classic Microsoft C runtime
// sequence, since the transition tables and several effects depend on it.
// Kept in namespace platform so it never clashes with the C library's rand.
#pragma once

namespace platform {

constexpr int RAND_MAX_VALUE = 0x7FFF;

// state = state * 214013 + 2531011; value = (state >> 16) & 0x7FFF
int rand();
void srand(unsigned int seed);

}  // namespace platform
