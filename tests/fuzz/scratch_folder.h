// The fuzz targets' files live in a folder of their own, on a memory file
// system where the machine has one (/dev/shm), removed when the run ends. A
// target enters it only while one input runs and goes back afterwards, so the
// relative corpus and artefact paths libFuzzer was given keep their meaning.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

// The folder, made on first use.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
    std::string path = (base / "velmora-fuzz-XXXXXX").string();
    if (!mkdtemp(path.data())) std::abort();
    static std::string removed;
    removed = path;
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(removed, e);
    });
    return path;
  }();
  return folder;
}

// The scratch folder is the current directory for the life of the object.
class ScopedScratchFolder {
 public:
  ScopedScratchFolder() : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (back_ < 0 || ::chdir(ScratchFolder().c_str()) != 0) std::abort();
  }
  ~ScopedScratchFolder() {
    if (::fchdir(back_) != 0) std::abort();
    ::close(back_);
  }
  ScopedScratchFolder(const ScopedScratchFolder&) = delete;
  ScopedScratchFolder& operator=(const ScopedScratchFolder&) = delete;

 private:
  int back_;
};

// Replaces the file `name` (relative to the current directory) with the two
// pieces, in as few calls as the system allows.
inline bool WriteScratchFile(const char* name, const void* first, std::size_t firstSize, const void* second = nullptr,
                             std::size_t secondSize = 0) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (auto [p, n] : {std::pair{static_cast<const char*>(first), firstSize},
                      std::pair{static_cast<const char*>(second), secondSize}}) {
    while (ok && n > 0) {
      const ssize_t w = ::write(fd, p, n);
      if (w <= 0) ok = false;
      else p += w, n -= static_cast<std::size_t>(w);
    }
  }
  return ::close(fd) == 0 && ok;
}

// The scratch folder made the current directory for the rest of the run
// (targets that do not care where the corpus is).
inline void EnterScratchFolder() {
  static const bool done = ::chdir(ScratchFolder().c_str()) == 0;
  if (!done) std::abort();
}
