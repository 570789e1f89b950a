// Files and folders with Windows paths on the emulated drive Z:.
// Subset: plain files and folders; share modes and security attributes are
// accepted and ignored; FindFirstFileA reports the first match in name order
// and never "." or "..".
// Names cross the edge as an ANSI program on Windows sees them: the game's paths
// are Shift-JIS while Linux names are normally UTF-8, so a Linux name shown to the
// game (the current directory, a found file) is given in CP932 when it converts
// both ways without loss, and a game name that matches nothing by its own bytes is
// looked for again as UTF-8.
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/drive_storage.h"
#include "platform/handle.h"
#include "platform/sjis.h"

namespace {

using platform::Storage;

// A file of the Linux file system, by its descriptor.
class DiskStream final : public platform::FileStream {
 public:
  explicit DiskStream(int fd) : fd_(fd) {}
  ~DiskStream() override { ::close(fd_); }
  DiskStream(const DiskStream&) = delete;
  DiskStream& operator=(const DiskStream&) = delete;

  long long Read(void* buffer, std::size_t count) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, count);
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  long long Write(const void* buffer, std::size_t count) override {
    for (;;) {
      const ssize_t n = ::write(fd_, buffer, count);
      if (n >= 0 || errno != EINTR) return n;
    }
  }
  long long Seek(long long offset, int whence) override { return ::lseek(fd_, static_cast<off_t>(offset), whence); }
  std::optional<unsigned long long> Size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return static_cast<unsigned long long>(st.st_size);
  }
  bool Sync() override { return ::fsync(fd_) == 0; }

 private:
  int fd_;
};

// The Linux file system itself.
class DiskStorage final : public platform::DriveStorage {
 public:
  std::string CurrentDir() override {
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
  }
  bool SetCurrentDir(const std::string& path) override { return ::chdir(path.c_str()) == 0; }
  std::optional<platform::NodeInfo> Info(const std::string& path, bool link) override {
    struct stat st;
    if ((link ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) return std::nullopt;
    return platform::NodeInfo{S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size)};
  }
  std::vector<std::string> List(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
  }
  std::unique_ptr<platform::FileStream> Open(const std::string& path, bool reads, bool writes,
                                             DWORD disposition) override {
    int mode = O_CLOEXEC;
    mode |= (reads && writes) ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
      case CREATE_NEW: mode |= O_CREAT | O_EXCL; break;
      case CREATE_ALWAYS: mode |= O_CREAT | O_TRUNC; break;
      case OPEN_EXISTING: break;
      case OPEN_ALWAYS: mode |= O_CREAT; break;
      case TRUNCATE_EXISTING: mode |= O_TRUNC; break;
      default: return nullptr;
    }
    const int fd = ::open(path.c_str(), mode, 0666);
    if (fd < 0) return nullptr;
    auto stream = std::make_unique<DiskStream>(fd);
    struct stat st;
    // a folder is not a file to read (Windows refuses it the same way)
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
    return stream;
  }
  std::FILE* OpenBuffered(const std::string& path, const char* mode) override {
    return std::fopen(path.c_str(), mode);
  }
  bool MakeFolder(const std::string& path) override { return ::mkdir(path.c_str(), 0777) == 0; }
  bool Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  void SyncFolder(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
};

std::atomic<platform::DriveStorage*> g_storage{nullptr};

struct FileHandle : PlatformHandle {
  explicit FileHandle(std::unique_ptr<platform::FileStream> s) : stream(std::move(s)) {}
  std::unique_ptr<platform::FileStream> stream;
};

struct SearchHandle : PlatformHandle {};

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
  std::vector<std::string> names = Storage().List(folder.empty() ? "/" : folder);
  std::sort(names.begin(), names.end());
  return names;
}

bool HasHighBytes(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A Linux name as the game sees it: in CP932 when the UTF-8 name converts and
// converts back to the same bytes, else the bytes as they are (a name that is not
// UTF-8, or has characters CP932 lacks).
std::string GameName(std::string_view linuxName) {
  if (!HasHighBytes(linuxName)) return std::string(linuxName);
  std::string cp932 = platform::Utf8ToCp932(linuxName);
  if (platform::Cp932ToUtf8(cp932) != linuxName) return std::string(linuxName);
  return cp932;
}

// The UTF-8 form of a CP932 game name, or empty when it has no other form (plain
// ASCII) or is not CP932 text that converts both ways.
std::string Utf8Name(std::string_view gameName) {
  if (!HasHighBytes(gameName)) return {};
  std::string utf8 = platform::Cp932ToUtf8(gameName);
  if (platform::Utf8ToCp932(utf8) != gameName) return {};
  return utf8;
}

// The current directory as the game sees it, '/' between components ("/home/u/game").
std::string GameCurrentDir(std::string_view cwd) {
  std::string out;
  while (!cwd.empty()) {
    std::size_t cut = std::min(cwd.find('/'), cwd.size());
    out += GameName(cwd.substr(0, cut));
    if (cut < cwd.size()) out += '/';
    cwd.remove_prefix(std::min(cut + 1, cwd.size()));
  }
  return out;
}

// UTF-8 names with the ASCII letters compared without regard to case (every
// byte of a multi-byte UTF-8 character is 0x80 or above, so none is folded).
bool SameUtf8IgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// The name of `component` inside `folder` as it is on disk, the first of: the
// exact name; the only name that differs from it in case; the same two for its
// UTF-8 form; else the name as given (a file about to be created). Two names that
// differ only in case are both refused: neither is meant.
std::string MatchComponent(const std::string& folder, const std::string& component) {
  platform::DriveStorage& storage = Storage();
  if (storage.Info(folder + "/" + component, true)) return component;
  std::vector<std::string> names = ListFolder(folder);
  const std::string* found = nullptr;
  for (const std::string& name : names) {
    if (!SameNameIgnoringCase(name, component)) continue;
    if (found) return component;
    found = &name;
  }
  if (found) return *found;
  std::string utf8 = Utf8Name(component);
  if (utf8.empty()) return component;
  if (storage.Info(folder + "/" + utf8, true)) return utf8;
  for (const std::string& name : names) {
    if (!SameUtf8IgnoringCase(name, utf8)) continue;
    if (found) return component;
    found = &name;
  }
  return found ? *found : component;
}

// Length of the prefix of `p` that names `folder` ('/' between its components,
// each matching '\' or '/'), 0 when `p` does not start with it as a whole folder.
// Letters are compared without regard to case; with `sjis` the two bytes of a
// Shift-JIS character are compared exactly.
std::size_t FolderPrefix(std::string_view p, std::string_view folder, bool sjis) {
  std::size_t n = folder.size();
  if (n <= 1 || p.size() < n || (p.size() > n && !IsSeparator(p[n]))) return 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (sjis && platform::IsSjisLeadByte(static_cast<unsigned char>(folder[i])) && i + 1 < n) {
      if (p[i] != folder[i] || p[i + 1] != folder[i + 1]) return 0;
      ++i;
      continue;
    }
    if (folder[i] == '/' ? !IsSeparator(p[i]) : FoldCase(folder[i]) != FoldCase(p[i])) return 0;
  }
  return n;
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
  const std::string cwd = Storage().CurrentDir();
  if (cwd.empty()) return {};
  std::string_view current = cwd;
  if (absolute) {
    // A path that starts with the current directory, as the game was shown it
    // (CP932) or in its Linux bytes, goes on from the current directory itself.
    std::size_t n = FolderPrefix(p, GameCurrentDir(current), true);
    if (n == 0) n = FolderPrefix(p, current, false);
    if (n > 0) {
      absolute = false;
      p.remove_prefix(n);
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

std::shared_ptr<FileHandle> AsFile(HANDLE handle) { return platform::FindHandle<FileHandle>(handle); }

void FillFindData(const std::string& linuxPath, const std::string& name, WIN32_FIND_DATAA* data) {
  const platform::NodeInfo info = Storage().Info(linuxPath, false).value_or(platform::NodeInfo{});
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = info.folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  const unsigned long long size = info.size;
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  std::string shown = GameName(name);
  std::size_t n = std::min<std::size_t>(shown.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, shown.data(), n);
}

}  // namespace

namespace platform {

DriveStorage& Storage() {
  static DiskStorage disk;
  DriveStorage* storage = g_storage.load(std::memory_order_acquire);
  return storage ? *storage : disk;
}

DriveStorage* SetStorage(DriveStorage* storage) { return g_storage.exchange(storage, std::memory_order_acq_rel); }

std::string ResolveDrivePath(const char* path) { return Resolve(path); }

std::FILE* OpenFile(const char* path, const char* mode) {
  std::string linuxPath = Resolve(path);
  if (linuxPath.empty() || !mode) return nullptr;
  return Storage().OpenBuffered(linuxPath, mode);
}

}  // namespace platform

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  const std::string cwd = Storage().CurrentDir();
  if (cwd.empty()) return 0;
  // '/' is never the second byte of a CP932 character, so every '/' is a separator
  std::string drive = "Z:" + GameCurrentDir(cwd);
  std::replace(drive.begin(), drive.end(), '/', '\\');
  // as Windows: the whole size with its 0 byte when the buffer is too small
  if (!buffer || size < drive.size() + 1) return static_cast<DWORD>(drive.size() + 1);
  std::memcpy(buffer, drive.c_str(), drive.size() + 1);
  return static_cast<DWORD>(drive.size());
}

BOOL SetCurrentDirectoryA(const char* path) {
  std::string linuxPath = Resolve(path);
  return !linuxPath.empty() && Storage().SetCurrentDir(linuxPath);
}

HANDLE CreateFileA(const char* path, DWORD access, DWORD /*share*/, void* /*security*/, DWORD disposition,
                   DWORD /*flags*/, HANDLE /*templ*/) {
  std::string linuxPath = Resolve(path);
  if (linuxPath.empty()) return INVALID_HANDLE_VALUE;
  std::unique_ptr<platform::FileStream> stream =
      Storage().Open(linuxPath, (access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0, disposition);
  if (!stream) return INVALID_HANDLE_VALUE;
  return platform::AddHandle(std::make_shared<FileHandle>(std::move(stream)));
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* got, void* /*overlapped*/) {
  if (got) *got = 0;
  const std::shared_ptr<FileHandle> f = AsFile(file);
  if (!f || (!buffer && count > 0)) return FALSE;
  DWORD done = 0;
  while (done < count) {
    const long long n = f->stream->Read(static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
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
  const std::shared_ptr<FileHandle> f = AsFile(file);
  if (!f || (!buffer && count > 0)) return FALSE;
  DWORD done = 0;
  while (done < count) {
    const long long n = f->stream->Write(static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  const std::shared_ptr<FileHandle> f = AsFile(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  long long offset = distanceHigh
                         ? static_cast<long long>((static_cast<unsigned long long>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                  static_cast<DWORD>(distance))
                         : static_cast<long long>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) return INVALID_SET_FILE_POINTER;
  const long long at = f->stream->Seek(offset, whence);
  if (at < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<unsigned long long>(at) >> 32);
  return static_cast<DWORD>(at);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
  const std::shared_ptr<FileHandle> f = AsFile(file);
  const std::optional<unsigned long long> size = f ? f->stream->Size() : std::nullopt;
  if (!size) return INVALID_FILE_SIZE;
  if (high) *high = static_cast<DWORD>(*size >> 32);
  return static_cast<DWORD>(*size);
}

BOOL FlushFileBuffers(HANDLE file) {
  const std::shared_ptr<FileHandle> f = AsFile(file);
  return f && f->stream->Sync();
}

BOOL CloseHandle(HANDLE handle) { return platform::RemoveHandle<PlatformHandle>(handle) ? TRUE : FALSE; }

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
    if (linuxPath.empty() || last.empty() || !Storage().Info(linuxPath, false)) return INVALID_HANDLE_VALUE;
    FillFindData(linuxPath, linuxPath.substr(linuxPath.rfind('/') + 1), data);
    return platform::AddHandle(std::make_shared<SearchHandle>());
  }
  std::string folder(cut == std::string_view::npos ? std::string_view(".") : p.substr(0, cut + 1));
  std::string linuxFolder = Resolve(folder.c_str());
  if (linuxFolder.empty()) return INVALID_HANDLE_VALUE;
  for (const std::string& name : ListFolder(linuxFolder)) {
    if (!MatchesPattern(GameName(name), last)) continue;  // the name the game is shown
    FillFindData(linuxFolder + "/" + name, name, data);
    return platform::AddHandle(std::make_shared<SearchHandle>());
  }
  return INVALID_HANDLE_VALUE;
}

BOOL FindClose(HANDLE find) { return platform::RemoveHandle<SearchHandle>(find) ? TRUE : FALSE; }

BOOL CreateDirectoryA(const char* path, void* /*security*/) {
  std::string linuxPath = Resolve(path);
  return !linuxPath.empty() && Storage().MakeFolder(linuxPath);
}

DWORD GetFileAttributesA(const char* path) {
  std::string linuxPath = Resolve(path);
  const std::optional<platform::NodeInfo> info = linuxPath.empty() ? std::nullopt : Storage().Info(linuxPath, false);
  if (!info) return INVALID_FILE_ATTRIBUTES;
  return info->folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
  std::string source = Resolve(from), target = Resolve(to);
  if (source.empty() || target.empty()) return FALSE;
  platform::DriveStorage& storage = Storage();
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && storage.Info(target, true)) return FALSE;
  if (!storage.Rename(source, target)) return FALSE;
  if (flags & MOVEFILE_WRITE_THROUGH) storage.SyncFolder(target.substr(0, std::max<std::size_t>(target.rfind('/'), 1)));
  return TRUE;
}

BOOL DeleteFileA(const char* path) {
  std::string linuxPath = Resolve(path);
  return !linuxPath.empty() && Storage().Remove(linuxPath);
}
