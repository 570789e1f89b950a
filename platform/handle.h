// The objects behind HANDLE values: files, folder searches and the other kernel
// objects of the layer derive from PlatformHandle, so CloseHandle can end any of
// them. A handle is a number looked up in a table (platform/id_table.h), as
// event handles are, so a stale or doubly closed handle makes its call fail.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/types.h"

struct PlatformHandle {
  virtual ~PlatformHandle() = default;
};

namespace platform {

// Enters the object into the table; its handle, never null or INVALID_HANDLE_VALUE.
HANDLE AddHandle(std::shared_ptr<PlatformHandle> object);

// The object behind a live handle of type T, or null (null, invalid, closed,
// or another kind of object). The object stays alive while the pointer is held.
template <class T>
std::shared_ptr<T> FindHandle(HANDLE handle);

// Removes a live handle of type T from the table; false when there is none.
// The object ends when its last user lets go of it.
template <class T>
bool RemoveHandle(HANDLE handle);

// Untyped forms the templates are made of.
std::shared_ptr<PlatformHandle> FindAnyHandle(HANDLE handle);
bool RemoveHandleIf(HANDLE handle, bool (*matches)(const PlatformHandle&));

template <class T>
std::shared_ptr<T> FindHandle(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindAnyHandle(handle));
}

template <class T>
bool RemoveHandle(HANDLE handle) {
  if constexpr (std::is_same_v<T, PlatformHandle>) {
    return RemoveHandleIf(handle, [](const PlatformHandle&) { return true; });
  } else {
    return RemoveHandleIf(handle, [](const PlatformHandle& h) { return dynamic_cast<const T*>(&h) != nullptr; });
  }
}

}  // namespace platform
