#include "resources/pack_file.h"

#include <cstring>

#include "platform/file.h"
#include "resources/paths.h"

namespace {

constexpr char kPackMagic[8] = {'P', 'A', 'C', 'K', 'D', 'A', 'T', '.'};

HANDLE OpenForReading(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool ReadExactly(HANDLE file, void* buffer, DWORD count) {
  DWORD got = 0;
  return ReadFile(file, buffer, count, &got, nullptr) && got == count;
}

DWORD ReadLittleEndian32(const BYTE* p) {
  return DWORD{p[0]} | (DWORD{p[1]} << 8) | (DWORD{p[2]} << 16) | (DWORD{p[3]} << 24);
}

// True when the normalised path lies inside the current directory: names that
// come from scripts, archives and saved games must not reach other files.
bool InsideGameFolder(const std::string& full) {
  std::string root = NormalizePath(GetCurrentDir());
  if (root.empty()) return false;
  if (root.back() != '\\') root += '\\';
  if (full.size() <= root.size() || full.compare(0, root.size(), root) != 0) return false;
  // a ".." further on would climb out again when the file system resolves it
  std::size_t start = root.size();
  for (std::size_t i = start; i <= full.size(); ++i) {
    if (i < full.size() && IsPathLeadByte(static_cast<unsigned char>(full[i]))) {
      ++i;
      continue;
    }
    if (i == full.size() || full[i] == '\\' || full[i] == '/') {
      if (full.compare(start, i - start, "..") == 0 && i - start == 2) return false;
      start = i + 1;
    }
  }
  return true;
}

enum class Lookup { kFound, kNext };

// Looks for `rest` in one archive. On success the handle is left at the entry's data.
Lookup FindInArchive(HANDLE archive, const std::string& rest, bool& magicSeen, PackEntry* out) {
  BYTE header[16];
  if (!ReadExactly(archive, header, 8)) return Lookup::kNext;
  if (std::memcmp(header, kPackMagic, 8) == 0) {
    magicSeen = true;
  } else if (!magicSeen) {
    return Lookup::kNext;  // an archive of a lower level had the magic: read this one without it
  }
  if (!ReadExactly(archive, header + 8, 8)) return Lookup::kNext;
  auto count = static_cast<LONG>(ReadLittleEndian32(header + 12));
  if (count <= 0) return Lookup::kNext;
  DWORD high = 0;
  DWORD low = GetFileSize(archive, &high);
  unsigned long long fileSize = (static_cast<unsigned long long>(high) << 32) | low;
  for (LONG k = 0; k < count; ++k) {
    BYTE record[sizeof(PackEntry)];
    // a directory shorter than its count ends where the file does
    if (!ReadExactly(archive, record, sizeof record)) return Lookup::kNext;
    const void* end = std::memchr(record, 0, 32);
    if (!end) return Lookup::kNext;  // a name without its 0 byte: the directory is damaged
    std::string name(reinterpret_cast<const char*>(record), static_cast<const BYTE*>(end) - record);
    ToLowerSjis(name);
    if (name != rest) continue;
    PackEntry entry;
    entry.offset = ReadLittleEndian32(record + 32);
    entry.flags = ReadLittleEndian32(record + 36);
    entry.memSize = ReadLittleEndian32(record + 40);
    entry.storedSize = ReadLittleEndian32(record + 44);
    // the stored bytes must lie inside the archive
    if (static_cast<unsigned long long>(entry.offset) + entry.storedSize > fileSize) return Lookup::kNext;
    LONG offsetHigh = 0;  // offsets past 2 GiB are positions, not negative distances
    if (SetFilePointer(archive, static_cast<LONG>(entry.offset), &offsetHigh, FILE_BEGIN) != entry.offset) {
      return Lookup::kNext;
    }
    out->offset = entry.offset;
    out->flags = entry.flags;
    out->memSize = entry.memSize;
    out->storedSize = entry.storedSize;
    return Lookup::kFound;
  }
  return Lookup::kNext;
}

}  // namespace

HANDLE OpenPackFile(const std::string& path, PackEntry* out) {
  if (path.empty() || !out) return nullptr;
  std::string full = NormalizePath(path);
  if (!InsideGameFolder(full)) return nullptr;

  if (HANDLE file = OpenForReading(full)) {
    DWORD size = GetFileSize(file, nullptr);
    out->offset = 0;
    out->memSize = size;
    out->storedSize = size;
    return file;
  }

  std::string dir = full;
  bool magicSeen = false;
  for (;;) {
    // the drive root (or a network share) never stands for an archive: the walk
    // ends on reaching it, or "Z:\" would be looked for as "Z:.dat"
    if (StripLastPathPart(dir) != 0) return nullptr;
    std::string above = dir;
    if (StripLastPathPart(above) != 0) return nullptr;
    std::string rest = full.substr(dir.size());
    std::string archivePath = dir.substr(0, dir.size() - 1) + ".dat";
    HANDLE archive = OpenForReading(archivePath);
    if (!archive) continue;
    if (FindInArchive(archive, rest, magicSeen, out) == Lookup::kFound) return archive;
    CloseHandle(archive);
  }
}
