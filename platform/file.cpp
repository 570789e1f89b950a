// Files and folders with Windows paths on the emulated drive Z:.
// Subset: plain files and folders; share modes and security attributes are
// accepted and ignored; FindFirstFileA reports the first match in name order
// and never "." or "..".
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/sjis.h"

namespace {

struct FileHandle : PlatformHandle {
  explicit FileHandle(int f) : fd(f) {}
  ~FileHandle() override {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

struct FindHandle : PlatformHandle {};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares two names as Windows does for our purposes: single-byte letters
// without regard to case, the two bytes of a Shift-JIS character exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (platform::IsSjisLeadByte(static_cast<unsigned char>(a[i]))) {
      if (a[i] != b[i]) return false;
      if (i + 1 < a.size()) {
        ++i;
        if (a[i] != b[i]) return false;
      }
      continue;
    }
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// Splits at '\' and '/' outside Shift-JIS characters (a second byte may be 0x5C).
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (platform::IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < path.size()) {
      current += c;
      current += path[++i];
      continue;
    }
    if (IsSeparator(c)) {
      parts.push_back(std::move(current));
      current.clear();
      continue;
    }
    current += c;
  }
  parts.push_back(std::move(current));
  return parts;
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The name of `component` inside `folder` as it is on disk: the exact name when
// it exists, else the only name that differs from it in case, else the name as
// given (a file about to be created).
std::string MatchComponent(const std::string& folder, const std::string& component) {
  std::string exact = folder + "/" + component;
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return component;
  const std::string* found = nullptr;
  std::vector<std::string> names = ListFolder(folder);
  for (const std::string& name : names) {
    if (!SameNameIgnoringCase(name, component)) continue;
    if (found) return component;  // two candidates: neither is meant
    found = &name;
  }
  return found ? *found : component;
}

std::string Resolve(const char* path) {
  if (!path || !*path) return {};
  std::string_view p = path;
  std::vector<std::string> parts;
  bool absolute = false;
  if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
    if (FoldCase(p[0]) != 'z') return {};  // only drive Z: exists
    p.remove_prefix(2);
    absolute = !p.empty() && IsSeparator(p[0]);
  } else if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) {
    return {};  // network paths are not part of the drive
  } else {
    absolute = IsSeparator(p[0]);
  }
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return {};
  std::string_view current = cwd;
  if (absolute) {
    // The current directory's own name is Linux bytes (often UTF-8), not
    // Shift-JIS: when the path starts with it, it is taken as it is.
    std::size_t n = current.size();
    if (n > 1 && p.size() >= n && (p.size() == n || IsSeparator(p[n]))) {
      bool same = true;
      for (std::size_t i = 0; i < n && same; ++i) same = current[i] == '/' ? IsSeparator(p[i]) : FoldCase(current[i]) == FoldCase(p[i]);
      if (same) {
        absolute = false;
        p.remove_prefix(n);
      }
    }
  }
  if (!absolute) {
    std::string_view rest = current.substr(1);
    while (!rest.empty()) {
      std::size_t cut = std::min(rest.find('/'), rest.size());
      if (cut > 0) parts.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
  }
  // "." and ".." are resolved by name, as Windows does, before anything is looked up.
  for (std::string& part : SplitComponents(p)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string result;
  for (const std::string& part : parts) {
    std::string name = MatchComponent(result, part);
    result += "/";
    result += name;
  }
  return result.empty() ? "/" : result;
}

// Wildcard match of a file name against a pattern with '*' and '?', letters
// without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

FileHandle* AsFile(HANDLE handle) { return dynamic_cast<FileHandle*>(platform::HandleObject(handle)); }

void FillFindData(const std::string& linuxPath, const std::string& name, WIN32_FIND_DATAA* data) {
  struct stat st {};
  ::stat(linuxPath.c_str(), &st);
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  auto size = static_cast<unsigned long long>(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, name.data(), n);
}

}  // namespace

namespace platform {

std::string ResolveDrivePath(const char* path) { return Resolve(path); }

std::FILE* OpenFile(const char* path, const char* mode) {
  std::string linuxPath = Resolve(path);
  if (linuxPath.empty() || !mode) return nullptr;
  return std::fopen(linuxPath.c_str(), mode);
}

}  // namespace platform

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return 0;
  std::string drive = "Z:";
  drive += cwd;
  std::replace(drive.begin(), drive.end(), '/', '\\');
  // as Windows: the whole size with its 0 byte when the buffer is too small
  if (!buffer || size < drive.size() + 1) return static_cast<DWORD>(drive.size() + 1);
  std::memcpy(buffer, drive.c_str(), drive.size() + 1);
  return static_cast<DWORD>(drive.size());
}

BOOL SetCurrentDirectoryA(const char* path) {
  std::string linuxPath = Resolve(path);
  return !linuxPath.empty() && ::chdir(linuxPath.c_str()) == 0;
}

HANDLE CreateFileA(const char* path, DWORD access, DWORD /*share*/, void* /*security*/, DWORD disposition,
                   DWORD /*flags*/, HANDLE /*templ*/) {
  std::string linuxPath = Resolve(path);
  if (linuxPath.empty()) return INVALID_HANDLE_VALUE;
  int mode = O_CLOEXEC;
  bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
  mode |= (reads && writes) ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: mode |= O_CREAT; break;
    case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
    default: return INVALID_HANDLE_VALUE;
  }
  int fd = ::open(linuxPath.c_str(), mode, 0666);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  struct stat st;
  // a folder is not a file to read (Windows refuses it the same way)
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  return static_cast<PlatformHandle*>(new FileHandle(fd));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* got, void* /*overlapped*/) {
  if (got) *got = 0;
  FileHandle* f = AsFile(file);
  if (!f || (!buffer && count > 0)) return FALSE;
  DWORD done = 0;
  while (done < count) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (got) *got = done;
      return FALSE;
    }
    if (n == 0) break;  // the end of the file: a short read that succeeds
    done += static_cast<DWORD>(n);
  }
  if (got) *got = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* /*overlapped*/) {
  if (written) *written = 0;
  FileHandle* f = AsFile(file);
  if (!f || (!buffer && count > 0)) return FALSE;
  DWORD done = 0;
  while (done < count) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  FileHandle* f = AsFile(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  long long offset = distanceHigh
                         ? static_cast<long long>((static_cast<unsigned long long>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                  static_cast<DWORD>(distance))
                         : static_cast<long long>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) return INVALID_SET_FILE_POINTER;
  off_t at = ::lseek(f->fd, static_cast<off_t>(offset), whence);
  if (at < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<unsigned long long>(at) >> 32);
  return static_cast<DWORD>(at);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
  FileHandle* f = AsFile(file);
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
  auto size = static_cast<unsigned long long>(st.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE file) {
  FileHandle* f = AsFile(file);
  return f && ::fsync(f->fd) == 0;
}

BOOL CloseHandle(HANDLE handle) {
  PlatformHandle* object = platform::HandleObject(handle);
  if (!object) return FALSE;
  delete object;
  return TRUE;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  std::string_view p = pattern;
  // the pattern's last component; the folder before it is resolved as a path
  std::size_t cut = std::string_view::npos;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (platform::IsSjisLeadByte(static_cast<unsigned char>(p[i]))) {
      ++i;
      continue;
    }
    if (IsSeparator(p[i])) cut = i;
  }
  std::string last(cut == std::string_view::npos ? p : p.substr(cut + 1));
  if (last.find_first_of("*?") == std::string::npos) {
    std::string linuxPath = Resolve(pattern);
    struct stat st;
    if (linuxPath.empty() || last.empty() || ::stat(linuxPath.c_str(), &st) != 0) return INVALID_HANDLE_VALUE;
    FillFindData(linuxPath, linuxPath.substr(linuxPath.rfind('/') + 1), data);
    return static_cast<PlatformHandle*>(new FindHandle);
  }
  std::string folder(cut == std::string_view::npos ? std::string_view(".") : p.substr(0, cut + 1));
  std::string linuxFolder = Resolve(folder.c_str());
  if (linuxFolder.empty()) return INVALID_HANDLE_VALUE;
  for (const std::string& name : ListFolder(linuxFolder)) {
    if (!MatchesPattern(name, last)) continue;
    FillFindData(linuxFolder + "/" + name, name, data);
    return static_cast<PlatformHandle*>(new FindHandle);
  }
  return INVALID_HANDLE_VALUE;
}

BOOL FindClose(HANDLE find) {
  auto* object = dynamic_cast<FindHandle*>(platform::HandleObject(find));
  if (!object) return FALSE;
  delete object;
  return TRUE;
}

BOOL CreateDirectoryA(const char* path, void* /*security*/) {
  std::string linuxPath = Resolve(path);
  return !linuxPath.empty() && ::mkdir(linuxPath.c_str(), 0777) == 0;
}

DWORD GetFileAttributesA(const char* path) {
  std::string linuxPath = Resolve(path);
  struct stat st;
  if (linuxPath.empty() || ::stat(linuxPath.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
  return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
  std::string source = Resolve(from), target = Resolve(to);
  if (source.empty() || target.empty()) return FALSE;
  struct stat st;
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(target.c_str(), &st) == 0) return FALSE;
  if (::rename(source.c_str(), target.c_str()) != 0) return FALSE;
  if (flags & MOVEFILE_WRITE_THROUGH) {
    std::string folder = target.substr(0, std::max<std::size_t>(target.rfind('/'), 1));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return TRUE;
}

BOOL DeleteFileA(const char* path) {
  std::string linuxPath = Resolve(path);
  return !linuxPath.empty() && ::unlink(linuxPath.c_str()) == 0;
}
