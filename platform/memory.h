// The one way to get memory whose size comes from data (pixels, a file's
// contents, a decoded entry): null when it cannot be had, so the caller reports
// its own "no memory" result instead of the program ending. Objects of a fixed
// size are made with std::make_unique, as any container grows: running out of
// memory there ends the program.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// One object too large to make lightly (a table of megabytes), or null.
template <class T>
std::unique_ptr<T> TryMake() {
  return std::unique_ptr<T>(new (std::nothrow) T);
}

// count elements, left uninitialised (the caller fills every one).
template <class T>
std::unique_ptr<T[]> TryAllocate(std::size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

// count elements, zero-filled.
template <class T>
std::unique_ptr<T[]> TryAllocateZeroed(std::size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

}  // namespace platform
