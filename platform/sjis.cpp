/*
 * Converts text between CP932, UTF-8 and UTF-32 with iconv. Three shared converters are opened on
 * first use, and the public functions pass them the text along with how many bytes to skip and
 * what to write when input does not convert. If a converter could not be opened, the string
 * functions return their input unchanged and the single-character one returns 0.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// iconv descriptors keep conversion state, so each conversion takes the lock.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole input; an unconvertible sequence of `skip` bytes is
  // replaced by `replacement`. Returns false when the converter is unusable.
  bool Run(std::string_view in, std::string& out, std::size_t skip, std::string_view replacement) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // Null buffers put the descriptor back in its initial state, so nothing left by the previous
    // call affects this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        // The 256-byte buffer is full. Its contents are already appended and src has moved on, so
        // the loop just resumes.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a cut-off character): replace and go on.
        std::size_t n = skip < srcLeft ? skip : srcLeft;
        // A bad byte that cannot start a pair is dropped alone, so the character after it
        // survives. A lone lead byte at the end also gives n = 1, through the srcLeft limit.
        if (skip == 2 && srcLeft > 0 && !IsSjisLeadByte(static_cast<unsigned char>(*src))) n = 1;
        src += n;
        srcLeft -= n;
        out.append(replacement);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Converter& FromCp932() {
  static Converter c("UTF-8", "CP932");
  return c;
}

Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}

Converter& Cp932ToUtf32() {
  static Converter c("UTF-32LE", "CP932");
  return c;
}

}  // namespace

bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string Cp932ToUtf8(std::string_view text) {
  std::string out;
  if (!FromCp932().Run(text, out, 2, "\xEF\xBF\xBD")) return std::string(text);
  return out;
}

std::string Utf8ToCp932(std::string_view text) {
  std::string out;
  if (!ToCp932().Run(text, out, 1, "?")) return std::string(text);
  return out;
}

std::uint32_t Cp932CharToUnicode(unsigned code) {
  char bytes[2];
  std::size_t n;
  if (code > 0xFF) {
    bytes[0] = static_cast<char>(code >> 8);
    bytes[1] = static_cast<char>(code & 0xFF);
    n = 2;
  } else {
    bytes[0] = static_cast<char>(code);
    n = 1;
  }
  std::string out;
  if (!Cp932ToUtf32().Run(std::string_view(bytes, n), out, 2, std::string_view("\0\0\0\0", 4))) return 0;
  // A code such as 0x4142 has no lead byte and converts as two characters, giving 8 bytes, so it
  // counts as unmapped.
  if (out.size() != 4) return 0;
  auto b = reinterpret_cast<const unsigned char*>(out.data());
  // The bytes are little-endian whatever the host: 0x82A0 arrives as 42 30 00 00 and gives 0x3042.
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace platform
