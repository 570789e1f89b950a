// Inside the file layer: the storage the drive's Windows-shaped calls stand on.
// file.cpp turns Windows paths into Linux paths (absolute, '/' between their
// components, "/" for the root) and asks the storage for what is there; the
// storage is the Linux file system, unless a test has put a memory drive in its
// place (platform/memory_drive.h). Only platform/ sources include this header.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct NodeInfo {
  bool folder = false;
  unsigned long long size = 0;
};

// One open file: reads and writes at its own position, as a file descriptor.
class FileStream {
 public:
  virtual ~FileStream() = default;
  // Bytes moved, 0 at the end of the file, -1 on failure.
  virtual long long Read(void* buffer, std::size_t count) = 0;
  virtual long long Write(const void* buffer, std::size_t count) = 0;
  // whence is SEEK_SET, SEEK_CUR or SEEK_END; the new position, or -1.
  virtual long long Seek(long long offset, int whence) = 0;
  virtual std::optional<unsigned long long> Size() = 0;
  virtual bool Sync() = 0;
};

class DriveStorage {
 public:
  virtual ~DriveStorage() = default;
  // The current directory, or empty when it cannot be told.
  virtual std::string CurrentDir() = 0;
  virtual bool SetCurrentDir(const std::string& path) = 0;
  // What the path names, without following a last symbolic link when `link`.
  virtual std::optional<NodeInfo> Info(const std::string& path, bool link) = 0;
  // The names in a folder, "." and ".." left out, in any order.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
  // Opens a file (never a folder) by a CreateFileA disposition; null when refused.
  virtual std::unique_ptr<FileStream> Open(const std::string& path, bool reads, bool writes, DWORD disposition) = 0;
  // The file as a runtime library stream, by an fopen mode.
  virtual std::FILE* OpenBuffered(const std::string& path, const char* mode) = 0;
  virtual bool MakeFolder(const std::string& path) = 0;
  // Moves a file over whatever `to` names.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Makes a folder's entries durable (after a rename into it).
  virtual void SyncFolder(const std::string& path) = 0;
};

// The storage the file calls use now: the memory drive in place, else the
// Linux file system.
DriveStorage& Storage();
// Puts a storage in place of the file system, or the file system back (null);
// gives the one in place before (null for the file system).
DriveStorage* SetStorage(DriveStorage* storage);

}  // namespace platform
