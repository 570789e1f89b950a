// The "PACKDAT." archive writer and an encoder for every entry stage, each the
// exact inverse of the game's decoder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace velmora::tools {

using Bytes = std::vector<BYTE>;

// Size of the archive header before the first 48-byte directory record.
constexpr std::size_t kPackHeaderSize = 16;

void ScrambleWords(BYTE* data, std::size_t length);
Bytes EncodeRankCode(const Bytes& data);
Bytes EncodeRangeCode(const Bytes& data);
Bytes EncodeLzss(const Bytes& data);
Bytes EncodeBwt(const Bytes& data);
// Applies the stages named by the flags, last decoded first.
Bytes EncodePackStages(DWORD flags, const Bytes& data);

struct PackItem {
  std::string name;  // relative to the archive's folder, '\' between folders, at most 31 bytes
  Bytes data;        // the resource as the game reads it
  DWORD flags = 0;   // PACK_* stages to store it through
};

// The whole archive in memory. Throws std::invalid_argument for a name that does
// not fit or an empty item list.
Bytes BuildPackArchive(const std::vector<PackItem>& items);
// Writes the archive to a Linux path; false with a message on failure.
bool WritePackArchive(const std::string& path, const std::vector<PackItem>& items, std::string* error);

}  // namespace velmora::tools
