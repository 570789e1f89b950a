/*
 * Turns a picture in memory into an uncompressed BMP and optionally saves it. EncodeBmp works out
 * all sizes first, because the headers at the front hold the file size and the pixel offset, then
 * appends the headers, masks, palette and rows in file order. WriteBmpFile wraps it with a binary
 * stream. The picture must hold width * height pixels, since the row loop indexes them directly.
 */
#include "tools/lib/bmp_writer.h"

#include <fstream>

namespace velmora::tools {
namespace {

// Low byte first, as BMP requires, whatever the byte order of the machine.
void Put16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string EncodeBmp(const BmpImage& image, const BmpOptions& options) {
  const int n = options.bitCount;
  const int w = image.width, h = image.height;
  // Rows are padded to whole 32-bit units: 7 pixels at 24 bits are 168 bits, giving (168 + 31) /
  // 32 = 6 units, or 24 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(n) * w + 31) / 32) * 4;
  const std::size_t tableBytes = options.palette.size() * 4 + (options.bitfields ? 12 : 0);
  // The file header takes 14 bytes and the info header 40; pixel data starts after them and the
  // tables.
  const std::size_t offBits = 14 + 40 + tableBytes;
  const std::size_t fileSize = offBits + stride * h;
  // Testing the depth first keeps the shift small enough to be valid.
  const bool fullTable = n <= 8 && options.palette.size() == (std::size_t{1} << n);

  std::string out;
  out.reserve(fileSize);
  out += "BM";
  Put32(out, static_cast<std::uint32_t>(fileSize));
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(offBits));
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(options.topDown ? -h : h));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(n));
  Put32(out, options.bitfields ? 3 : 0);
  Put32(out, static_cast<std::uint32_t>(stride * h));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, fullTable ? 0 : static_cast<std::uint32_t>(options.palette.size()));
  Put32(out, 0);
  if (options.bitfields) {
    // The 16-bit masks describe five bits per channel and must agree with the packing in the row
    // loop below.
    if (n == 16) {
      Put32(out, 0x7C00), Put32(out, 0x03E0), Put32(out, 0x001F);
    } else {
      Put32(out, 0x00FF0000), Put32(out, 0x0000FF00), Put32(out, 0x000000FF);
    }
  }
  for (std::uint32_t c : options.palette) Put32(out, c & 0xFFFFFF);

  for (int r = 0; r < h; ++r) {
    const int y = options.topDown ? r : h - 1 - r;  // bottom-up unless asked otherwise
    // Starting from zeros supplies the padding and lets the depths below 8 bits build up each byte
    // with OR.
    std::string row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = image.pixels[static_cast<std::size_t>(y) * w + x];
      switch (n) {
        case 1:
          // The leftmost pixel goes into the highest bit, so x = 0 sets 0x80 and x = 7 sets 0x01.
          if (v & 1) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
          break;
        case 2:
          row[x / 4] = static_cast<char>(row[x / 4] | ((v & 3) << (6 - 2 * (x % 4))));
          break;
        case 4:
          row[x / 2] = static_cast<char>(row[x / 2] | ((v & 0xF) << ((x % 2) ? 0 : 4)));
          break;
        case 8:
          row[x] = static_cast<char>(v & 0xFF);
          break;
        case 16: {
          // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8, packed as 0x7E08
          // and stored as 08 7E.
          const unsigned p = (((v >> 19) & 0x1F) << 10) | (((v >> 11) & 0x1F) << 5) | ((v >> 3) & 0x1F);
          row[x * 2] = static_cast<char>(p & 0xFF);
          row[x * 2 + 1] = static_cast<char>(p >> 8);
          break;
        }
        case 24:
          row[x * 3] = static_cast<char>(v & 0xFF);
          row[x * 3 + 1] = static_cast<char>((v >> 8) & 0xFF);
          row[x * 3 + 2] = static_cast<char>((v >> 16) & 0xFF);
          break;
        case 32:
          for (int b = 0; b < 4; ++b) row[x * 4 + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
          break;
        default:
          break;
      }
    }
    out += row;
  }
  return out;
}

bool WriteBmpFile(const std::string& path, const BmpImage& image, const BmpOptions& options) {
  std::ofstream file(path, std::ios::binary);
  // Opening comes before encoding and empties a file that already exists.
  if (!file) return false;
  const std::string bytes = EncodeBmp(image, options);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace velmora::tools
