#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/handle.h"
#include "platform/last_error.h"

namespace {

struct MutexHandle : PlatformHandle {
  int fd = -1;  // holds the lock while open; -1 for a handle to another's mutex
  ~MutexHandle() override {
    if (fd >= 0) ::close(fd);
  }
};

// "<runtime dir>/velmora-<hex of the name>.lock"; in /tmp the user id is part of
// the name, so users never meet each other's lock.
std::string LockPath(const char* name) {
  std::string hex;
  for (const char* p = name; *p; ++p) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(*p));
    hex += b;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime && *runtime == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
    return std::string(runtime) + "/velmora-" + hex + ".lock";
  return "/tmp/velmora-" + std::to_string(::getuid()) + "-" + hex + ".lock";
}

int OpenLock(const char* name, bool create) {
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  return ::open(LockPath(name).c_str(), flags, 0600);
}

bool TryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

HANDLE OpenMutexA(DWORD, BOOL, const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int fd = OpenLock(name, false);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  bool free = TryLock(fd);
  ::close(fd);  // a lock taken just to look is given back at once
  if (free) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  SetLastError(0);
  return platform::AddHandle(std::make_shared<MutexHandle>());
}

HANDLE CreateMutexA(void*, BOOL, const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto m = std::make_shared<MutexHandle>();
  int fd = OpenLock(name, true);
  if (fd >= 0 && TryLock(fd)) {
    m->fd = fd;
    SetLastError(0);
  } else if (fd >= 0) {
    ::close(fd);
    SetLastError(ERROR_ALREADY_EXISTS);
  } else {
    // the lock file cannot be made (another user's file in /tmp): run unguarded
    SetLastError(0);
  }
  return platform::AddHandle(std::move(m));
}

// The program never owns its mutex (it is made without initial ownership and
// never waited on), so a release fails the way Windows fails it for a thread
// that does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex) {
  SetLastError(platform::FindHandle<MutexHandle>(mutex) ? ERROR_NOT_OWNER : ERROR_INVALID_HANDLE);
  return FALSE;
}
