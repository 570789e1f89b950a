// A drive held in memory, for tests and fuzz targets that make and read many
// small files: while a MemoryDrive lives, the calls of platform/file.h
// (CreateFileA and the rest, FindFirstFileA, OpenFile) work on its files and
// folders instead of the Linux file system's, by the same path rules (drive Z:,
// names matched without regard to case, CP932 names). The game never makes one.
// Code that hands Linux paths to a library of its own (the movie reader, from
// ResolveDrivePath) still sees the real file system.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_storage.h"

namespace platform {

class MemoryDrive final : public DriveStorage {
 public:
  // Starts empty but for the current directory (an absolute Linux path) and
  // the folders above it, and takes the file system's place.
  explicit MemoryDrive(std::string currentDir = "/game");
  // Gives the place back to the file system (or the drive before this one).
  ~MemoryDrive() override;
  MemoryDrive(const MemoryDrive&) = delete;
  MemoryDrive& operator=(const MemoryDrive&) = delete;

  // Sets the whole content of the file at `path` (Linux form, relative to the
  // current directory unless absolute, exact names), making the folders on the
  // way; false when a file stands where a folder must be, or a folder at `path`.
  bool Put(const std::string& path, const void* data, std::size_t size);
  bool Put(const std::string& path, std::string_view bytes) { return Put(path, bytes.data(), bytes.size()); }
  // The content of the file at `path`, or nothing.
  std::optional<std::string> Get(const std::string& path) const;

  // The storage the file calls use.
  std::string CurrentDir() override;
  bool SetCurrentDir(const std::string& path) override;
  std::optional<NodeInfo> Info(const std::string& path, bool link) override;
  std::vector<std::string> List(const std::string& folder) override;
  std::unique_ptr<FileStream> Open(const std::string& path, bool reads, bool writes, DWORD disposition) override;
  std::FILE* OpenBuffered(const std::string& path, const char* mode) override;
  bool MakeFolder(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  void SyncFolder(const std::string&) override {}

  // A file's bytes, shared with the streams open on it (which keep them after
  // the file is removed, as open files on Linux do).
  struct Content {
    std::mutex mutex;
    std::vector<char> bytes;
  };

 private:
  struct Node {
    bool folder = false;
    std::shared_ptr<Content> content;  // files only
  };

  std::unique_ptr<FileStream> OpenWith(const std::string& path, bool reads, bool writes, DWORD disposition,
                                       bool appends);
  std::string Absolute(const std::string& path) const;
  // Whether the folder above `path` exists. Callers hold mutex_.
  bool ParentIsFolder(const std::string& path) const;
  bool MakeFolders(const std::string& path);

  mutable std::mutex mutex_;
  std::map<std::string, Node> nodes_;  // by absolute path; "/" is always there
  std::string currentDir_;
  DriveStorage* previous_;
};

}  // namespace platform
