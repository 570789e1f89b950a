/*
 * Keeps one process-wide table that turns shared objects into HANDLE numbers and back; the typed
 * templates build on its untyped lookup and removal.
 */
#include "platform/handle.h"

#include "platform/id_table.h"

namespace platform {
namespace {

IdTable<PlatformHandle>& Table() {
  static auto* table = new IdTable<PlatformHandle>(0x10000);  // outlives every static object
  return *table;
}

std::uintptr_t IdOf(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

HANDLE AddHandle(std::shared_ptr<PlatformHandle> object) {
  if (!object) return nullptr;
  return reinterpret_cast<HANDLE>(Table().Add(std::move(object)));
}

std::shared_ptr<PlatformHandle> FindAnyHandle(HANDLE handle) { return Table().Find(IdOf(handle)); }

// The test and the removal share one lock, so of two racing closes only one succeeds.
bool RemoveHandleIf(HANDLE handle, bool (*matches)(const PlatformHandle&)) {
  return Table().RemoveIf(IdOf(handle), matches) != nullptr;
}

}  // namespace platform
