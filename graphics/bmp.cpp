#include "graphics/bmp.h"

#include <cstring>
#include <vector>
#include <new>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "graphics/dib.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "resources/mem_file.h"

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

DWORD Le32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Bytes of the colour table (or masks) area of a packed DIB.
std::size_t TableBytes(unsigned n, DWORD compression) {
  if (n < 16) return (std::size_t{1} << n) * 4;
  return compression == BI_BITFIELDS ? 12 : 0;
}

// Bytes of one stored row, in 64 bits: the header can claim anything.
std::uint64_t StoredRowBytes(unsigned n, std::uint64_t w) { return ((n * w + 31) >> 5) * 4; }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_BMP_SSSE3 1
// Widens the leading 24-bit pixels of a row of w, four at a time, reading
// only bytes of the row; returns how many pixels it did.
__attribute__((target("ssse3"))) int Widen24Ssse3(std::uint32_t* d, const BYTE* s, int w) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  for (; 3 * x + 16 <= 3 * w; x += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x)), spread));
  return x;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

bool SupportedDepth(unsigned n) { return n == 1 || n == 4 || n == 8 || n == 16 || n == 24 || n == 32; }

}  // namespace

std::unique_ptr<PackedDib> ReadBmpBytes(const BYTE* data, std::size_t size, DWORD* bitCount) {
  // the 54 header bytes, zero where the file is shorter
  BYTE head[kFileHeader + kInfoHeader] = {};
  if (!data) return nullptr;
  std::memcpy(head, data, size < sizeof head ? size : sizeof head);
  if (Le16(head) != 0x4D42) return nullptr;
  const BYTE* info = head + kFileHeader;
  const DWORD offBits = Le32(head + 10);
  const auto width = static_cast<LONG>(Le32(info + 4));
  const auto height = static_cast<LONG>(Le32(info + 8));
  const unsigned n = Le16(info + 14);
  const DWORD compression = Le32(info + 16);
  const DWORD clrUsed = Le32(info + 32);
  if (bitCount) *bitCount = n;
  // top-down, empty and oversized pictures are refused, and so are run-length
  // files and depths past 32 bits, whose sizes the header cannot be trusted for
  if (width <= 0 || height <= 0 || width > MAX_DIB_SIDE || height > MAX_DIB_SIDE) return nullptr;
  if (n == 0 || n > 32 || compression == 1 || compression == 2) return nullptr;

  const std::size_t tableArea = TableBytes(n, compression);
  std::size_t tableRead = clrUsed != 0 ? static_cast<std::size_t>(clrUsed) * 4 : tableArea;
  if (compression == BI_BITFIELDS) tableRead += 12;
  if (tableRead > tableArea) tableRead = tableArea;  // a longer table is cut to the area
  const std::uint64_t pixelBytes = StoredRowBytes(n, static_cast<std::uint64_t>(width)) * static_cast<std::uint64_t>(height);

  // the block is built in order: header and table, pixel rows, 4 spare
  // bytes; whatever the file does not hold is zero
  const std::size_t total = kInfoHeader + tableArea + static_cast<std::size_t>(pixelBytes) + 4;
  auto dib = std::make_unique<PackedDib>();
  std::vector<BYTE>& out = dib->bytes;
  try {
    out.reserve(total);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  auto append = [&](std::size_t from, std::size_t count) {
    std::size_t have = 0;
    if (from < size) have = count < size - from ? count : size - from;  // a short file leaves zeros
    if (have) out.insert(out.end(), data + from, data + from + have);
    out.resize(out.size() + (count - have), 0);
  };
  append(kFileHeader, kInfoHeader + tableRead);
  out.resize(kInfoHeader + tableArea, 0);
  append(offBits, static_cast<std::size_t>(pixelBytes));
  out.resize(total, 0);
  BYTE* block = out.data();

  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block);
  h->biSize = 40;
  h->biClrUsed = 0;
  h->biClrImportant = 0;
  return dib;
}

std::unique_ptr<PackedDib> CDib::ReadBmp(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string path;
  if (name.size() >= 2 && name[1] == ':') {
    path = name;
  } else {
    char cwd[MAX_PATH + 1] = {};
    const DWORD got = GetCurrentDirectoryA(MAX_PATH, cwd);
    if (got == 0 || got >= MAX_PATH) return nullptr;
    path = std::string(cwd) + "\\" + name;
  }
  if (path.size() >= MAX_PATH) return nullptr;
  CMemFile file;
  if (file.Open(path) != 0) return nullptr;
  std::unique_ptr<PackedDib> dib = ReadBmpBytes(file.GetData(), file.GetSize(), &bitCount);
  file.Close();
  return dib;
}

int CPixelBuf::ImportDib(std::unique_ptr<PackedDib> dib, int) {
  if (!dib || dib->bytes.size() < kInfoHeader) return 1;
  const BYTE* block = dib->bytes.data();
  const std::size_t blockSize = dib->bytes.size();
  BITMAPINFOHEADER h;
  std::memcpy(&h, block, sizeof h);
  const unsigned n = h.biBitCount;
  // an unsupported depth is refused before the buffer is touched, so the
  // surface keeps what it had
  if (!SupportedDepth(n)) return 2;
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > MAX_DIB_SIDE || h.biHeight > MAX_DIB_SIDE) return 1;
  const int w = h.biWidth, ht = h.biHeight;

  std::uint64_t rowsAt = kInfoHeader;
  if (n <= 8)
    rowsAt += static_cast<std::uint64_t>(h.biClrUsed ? h.biClrUsed : (1u << n)) * 4;
  else
    rowsAt += static_cast<std::uint64_t>(h.biClrUsed) * 4 + (h.biCompression == BI_BITFIELDS ? 12 : 0);
  const std::uint64_t stride = StoredRowBytes(n, static_cast<std::uint64_t>(w));
  if (rowsAt + stride * static_cast<std::uint64_t>(ht) > blockSize) return 1;  // not a whole packed DIB

  int cw, ch;
  GetSize(&cw, &ch);
  if (cw != w || ch != ht) {
    if (Alloc(w, ht) != 1 || !bits) return 1;
  }
  const BYTE* table = block + kInfoHeader;
  const std::size_t tableEntries = n <= 8 ? static_cast<std::size_t>(rowsAt - kInfoHeader) / 4 : 0;
  auto entry = [&](unsigned index) -> std::uint32_t {
    if (index >= tableEntries) return 0;
    const BYTE* e = table + index * 4;
    return static_cast<std::uint32_t>(e[0]) | (static_cast<std::uint32_t>(e[1]) << 8) |
           (static_cast<std::uint32_t>(e[2]) << 16);
  };
  for (int y = 0; y < ht; ++y) {
    // stored rows run bottom-up
    const BYTE* s = block + rowsAt + stride * static_cast<std::uint64_t>(ht - 1 - y);
    std::uint32_t* d = rows[y];
    switch (n) {
      case 1:
        for (int x = 0; x < w; ++x) d[x] = entry((s[x >> 3] >> (7 - (x & 7))) & 1);
        break;
      case 4:
        for (int x = 0; x < w; ++x) d[x] = entry((x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4));
        break;
      case 8:
        for (int x = 0; x < w; ++x) d[x] = entry(s[x]);
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          const unsigned v = Le16(s + x * 2);
          d[x] = ((v & 0x1F) << 3) | (((v >> 5) & 0x1F) << 11) | (((v >> 10) & 0x1F) << 19);
        }
        break;
      case 24: {
        // four bytes at a time, the fourth masked off; the row's last pixel
        // bytewise so that nothing past the row is read
        int x = 0;
#if VELMORA_BMP_SSSE3
        if (HasSsse3()) x = Widen24Ssse3(d, s, w);
#endif
        for (; x + 1 < w; ++x) {
          std::uint32_t v;
          std::memcpy(&v, s + x * 3, 4);
          d[x] = v & 0x00FFFFFF;
        }
        d[x] = static_cast<std::uint32_t>(s[x * 3]) | (static_cast<std::uint32_t>(s[x * 3 + 1]) << 8) |
               (static_cast<std::uint32_t>(s[x * 3 + 2]) << 16);
        break;
      }
      case 32:
        std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
        break;
    }
  }
  return 0;
}
