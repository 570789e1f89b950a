// Assets as loose files or as entries of "PACKDAT." archives.
#pragma once

#include <string>

#include "platform/types.h"

constexpr DWORD PACK_RANKCODE = 0x1;
constexpr DWORD PACK_RANGECODE = 0x2;
constexpr DWORD PACK_BWT = 0x100;
constexpr DWORD PACK_LZSS = 0x200;
constexpr DWORD PACK_SCRAMBLE = 0x10000;

// One 48-byte directory record of an archive, also the result of OpenPackFile.
struct PackEntry {
  char name[32];
  DWORD offset;
  DWORD flags;
  DWORD memSize;
  DWORD storedSize;
};
static_assert(sizeof(PackEntry) == 48);

// Finds an asset: the loose file first, else the entry of the nearest
// enclosing archive. Returns an open handle positioned at the data, or null.
// A name that lies outside the current directory (the game folder) is not found.
// The caller clears *out beforehand and closes the handle.
HANDLE OpenPackFile(const std::string& path, PackEntry* out);
