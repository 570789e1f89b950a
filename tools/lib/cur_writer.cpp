/*
 * Builds a Windows cursor file in memory from one or more pictures. EncodeCursor first has
 * EncodeImage encode each picture, since the directory at the front needs their sizes and offsets,
 * then writes the directory and appends the images in the same order. An empty string means
 * failure throughout: one picture that cannot be encoded makes the whole result empty.
 */
#include "tools/lib/cur_writer.h"

#include <algorithm>

namespace velmora::tools {
namespace {

void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Alpha 127 counts as clear and 128 as opaque. The palette, the colour rows and the mask rows all
// use this one test, so they agree on which pixels are clear.
bool Clear(std::uint32_t argb) { return (argb >> 24) < 128; }

// The image as stored: the header, the palette, the colour rows and the mask
// rows, both bottom-up and padded to four bytes.
std::string EncodeImage(const CursorPicture& p) {
  const int bits = p.bitCount;
  const int w = p.width, h = p.height;
  // The limit of 256 comes from the directory, which has one byte for each side.
  if (w < 1 || h < 1 || w > 256 || h > 256 || p.argb.size() != static_cast<std::size_t>(w) * h) return {};
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    for (std::uint32_t c : p.argb) {
      const std::uint32_t rgb = c & 0xFFFFFF;
      // Collects the distinct opaque colours in order of first appearance; clear pixels take no
      // palette entry.
      if (!Clear(c) && std::find(palette.begin(), palette.end(), rgb) == palette.end()) palette.push_back(rgb);
    }
    // A fully clear picture still needs one entry, because index 0 must exist and a stored count
    // of 0 would mean a full table.
    if (palette.empty()) palette.push_back(0);
    // Too many colours is a failure, not a reason to approximate: 1 bit allows two, 4 bits
    // sixteen.
    if (palette.size() > (1u << bits)) return {};
  } else if (bits != 24 && bits != 32) {
    return {};
  }
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  // The height is doubled because the colour rows and the mask rows count as one stacked image.
  Put32(out, static_cast<std::uint32_t>(2 * h));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(palette.size()));
  Put32(out, 0);
  for (std::uint32_t c : palette) Put32(out, c);
  // Both strides round up to four bytes. For 8 pixels at 24 bits the colour row takes 24 bytes and
  // the mask row 4.
  const std::size_t xorStride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  const std::size_t andStride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::string row(xorStride, '\0');
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = p.argb[static_cast<std::size_t>(y) * w + x];
      if (bits == 32) {
        // With maskOnly the alpha bytes are all zero, so only the mask rows carry the
        // transparency.
        const std::uint32_t v = p.maskOnly ? (c & 0xFFFFFF) : c;
        for (int k = 0; k < 4; ++k) row[x * 4 + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
      } else if (bits == 24) {
        for (int k = 0; k < 3; ++k) row[x * 3 + k] = static_cast<char>((c >> (8 * k)) & 0xFF);
      } else {
        // The search succeeds for an opaque pixel, since its colour was collected above.
        const std::uint32_t index =
            Clear(c) ? 0 : static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), c & 0xFFFFFF) -
                                                     palette.begin());
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // Fills each byte from the high bits down: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bits - bit % 8)));
      }
    }
    out += row;
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string row(andStride, '\0');
    // A set bit marks a clear pixel, leftmost in the highest bit. These rows are written at every
    // depth, 32 bits included.
    for (int x = 0; x < w; ++x)
      if (Clear(p.argb[static_cast<std::size_t>(y) * w + x])) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

}  // namespace

std::string EncodeCursor(const std::vector<CursorPicture>& pictures) {
  if (pictures.empty() || pictures.size() > 0xFFFF) return {};
  std::vector<std::string> images;
  for (const CursorPicture& p : pictures) {
    images.push_back(EncodeImage(p));
    if (images.back().empty()) return {};
  }
  std::string out;
  Put16(out, 0);
  // Type 2 marks a cursor; an icon has 1.
  Put16(out, 2);
  Put16(out, static_cast<std::uint32_t>(pictures.size()));
  // The first image follows the 6-byte header and 16 bytes per entry, so with two pictures it
  // starts at 38.
  std::size_t offset = 6 + 16 * pictures.size();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const CursorPicture& p = pictures[i];
    // A side of 256 does not fit in a byte and is stored as 0.
    out.push_back(static_cast<char>(p.width == 256 ? 0 : p.width));
    out.push_back(static_cast<char>(p.height == 256 ? 0 : p.height));
    // The colour count is 2 at 1 bit and 16 at 4 bits; 256 does not fit, so 8 bits stores 0, as do
    // the higher depths.
    out.push_back(static_cast<char>(p.bitCount <= 8 ? (p.bitCount == 8 ? 0 : 1 << p.bitCount) : 0));
    out.push_back(0);
    // In a cursor these two fields hold the hot spot; an icon keeps its planes and bit count
    // there.
    Put16(out, static_cast<std::uint32_t>(p.hotX));
    Put16(out, static_cast<std::uint32_t>(p.hotY));
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    offset += images[i].size();
  }
  for (const std::string& image : images) out += image;
  return out;
}

}  // namespace velmora::tools
