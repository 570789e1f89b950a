// Whole fields filled with a junk byte and read back byte by byte: what a
// reset must clear and what it must leave alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::test {

inline constexpr std::uint8_t kJunk = 0xA5;

template <class T>
void Junk(T& field) {
  std::memset(&field, kJunk, sizeof field);
}

// Every byte of the field is `value`.
template <class T>
bool AllBytes(const T& field, std::uint8_t value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&field);
  for (std::size_t i = 0; i < sizeof field; ++i)
    if (p[i] != value) return false;
  return true;
}
template <class T>
bool AllZero(const T& field) {
  return AllBytes(field, 0);
}
template <class T>
bool AllJunk(const T& field) {
  return AllBytes(field, kJunk);
}

}  // namespace velmora::test
