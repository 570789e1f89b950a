// Small helpers for tests of files, paths and archives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tools/lib/pack_writer.h"

namespace velmora::test {

// The drive path of a Linux folder, as GetCurrentDirectoryA shows it ("Z:\tmp\x").
std::string DrivePath(const std::filesystem::path& p);

inline tools::Bytes ToBytes(std::string_view s) { return tools::Bytes(s.begin(), s.end()); }
inline std::string ToString(const tools::Bytes& b) { return std::string(b.begin(), b.end()); }

// Overwrites a little-endian u32 of an archive image (a directory field, the count).
void PutLe32(tools::Bytes& b, std::size_t at, DWORD v);

}  // namespace velmora::test
