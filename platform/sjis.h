// Shift-JIS (code page 932) at the edges: the game keeps all text as CP932 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The first byte of a double-byte character: 0x81..0x9F or 0xE0..0xFC.
bool IsSjisLeadByte(unsigned char c);

// Converts CP932 text to UTF-8. Bytes that do not convert become U+FFFD.
std::string Cp932ToUtf8(std::string_view text);

// One CP932 character (lead << 8 | trail, or a single byte) to its Unicode code
// point; 0 when the code is not mapped.
std::uint32_t Cp932CharToUnicode(unsigned code);

// UTF-8 to CP932 (for tests and tools that write game text); unconvertible
// characters become '?'.
std::string Utf8ToCp932(std::string_view text);

}  // namespace platform
