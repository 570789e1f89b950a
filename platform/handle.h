// The objects behind HANDLE values: files, folder searches and the other kernel
// objects of the layer derive from PlatformHandle, so CloseHandle can end any of them.
#pragma once

#include "platform/types.h"

struct PlatformHandle {
  virtual ~PlatformHandle() = default;
};

namespace platform {

// The object behind a handle, or null for a null or invalid handle.
inline PlatformHandle* HandleObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<PlatformHandle*>(handle);
}

}  // namespace platform
