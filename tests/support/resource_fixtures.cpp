/*
 * Builds drive-style paths and patches archive bytes in place.
 */
#include "tests/support/resource_fixtures.h"

#include <algorithm>

namespace velmora::test {

std::string DrivePath(const std::filesystem::path& p) {
  std::string s = "Z:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

void PutLe32(tools::Bytes& b, std::size_t at, DWORD v) {
  // 0x12345678 is stored as 78 56 34 12; b must already hold at + 4 bytes.
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<BYTE>(v >> (8 * k));
}

}  // namespace velmora::test
