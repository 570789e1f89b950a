// Cursors: the .cur reader, the cursor table, the class cursor and the cursor
// shown. The native window is told of every change (sdl_cursor.cpp).
#include "platform/cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/file.h"
#include "platform/id_table.h"
#include "platform/window_internal.h"

namespace platform {

// sdl_cursor.cpp: the native pointer takes image (null: the system arrow).
void ShowNativeCursor(HCURSOR cursor, const CursorImage* image);

namespace {

// The arrow is a record without a picture; the flag makes CursorImageOf refuse it, and SetCursor
// then passes a null image on.
struct CursorRecord {
  bool arrow = false;
  CursorImage image;
};

// Cursor handles are numbers of their own, far from the window and file handles.
IdTable<CursorRecord>& Cursors() {
  // Built on first use, so it exists whenever the first cursor is added.
  static IdTable<CursorRecord> table(0x300000);
  return table;
}

// Guards g_shown alone, and is held just long enough to read or replace it.
std::mutex g_shownMutex;
HCURSOR g_shown = nullptr;

HCURSOR ToHandle(std::uintptr_t id) { return reinterpret_cast<HCURSOR>(id); }
std::uintptr_t ToId(HCURSOR h) { return reinterpret_cast<std::uintptr_t>(h); }

// Assembles little-endian values byte by byte, so the fields need no alignment: 20 01 reads as
// 0x0120.
std::uint32_t U16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Bounds both sides, which keeps a decoded picture within 65536 pixels.
constexpr int kMaxSide = 256;
constexpr std::size_t kHeader = 6, kEntry = 16, kInfoHeader = 40;
// clamp: a cursor file is a few kilobytes; anything past this is not read
constexpr std::size_t kMaxFile = 4u << 20;

// One BMP-style image at offset of the file; false when it is not one.
bool ParseImage(const std::uint8_t* data, std::size_t size, std::uint64_t offset, CursorImage* out) {
  // The offset is tested first so that the subtraction cannot wrap round.
  if (offset > size || size - offset < kInfoHeader) return false;
  const std::uint8_t* h = data + offset;
  if (std::memcmp(h, "\x89PNG", 4) == 0) return false;
  const std::uint64_t infoSize = U32(h);
  const std::int64_t w = static_cast<std::int32_t>(U32(h + 4));
  // Read as signed, so a negative height, which in a BMP means top-down rows, fails the range
  // check below.
  const std::int64_t doubled = static_cast<std::int32_t>(U32(h + 8));
  const std::uint32_t planes = U16(h + 12), bits = U16(h + 14), compression = U32(h + 16);
  std::uint64_t colours = U32(h + 32);
  if (infoSize < kInfoHeader || planes != 1 || compression != 0) return false;
  // the height counts the colour rows and the mask's rows; rows run bottom-up
  if (w < 1 || w > kMaxSide || doubled < 2 || doubled > 2 * kMaxSide || doubled % 2 != 0) return false;
  const std::int64_t ht = doubled / 2;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  if (bits <= 8) {
    // A count of 0 stands for the full palette: 16 colours at 4 bits.
    if (colours == 0) colours = 1u << bits;
    if (colours > (1u << bits)) return false;
  } else {
    colours = 0;
  }
  // The data lies in the order header, palette, colour rows, mask rows, with each row padded to
  // four bytes. For 32 x 32 at 4 bits with a 40-byte header: the palette takes 64 bytes, the
  // colour rows 16 * 32 = 512 and the mask 4 * 32 = 128, so the image ends at offset + 744.
  const std::uint64_t palette = offset + infoSize;
  const std::uint64_t xorStride = (static_cast<std::uint64_t>(w) * bits + 31) / 32 * 4;
  const std::uint64_t andStride = (static_cast<std::uint64_t>(w) + 31) / 32 * 4;
  const std::uint64_t xorAt = palette + colours * 4;
  const std::uint64_t andAt = xorAt + xorStride * ht;
  // This one check covers every row and mask read below; it must stay ahead of them. The sums are
  // 64-bit, so large header values cannot wrap past it.
  if (andAt + andStride * ht > size) return false;

  out->width = static_cast<int>(w);
  out->height = static_cast<int>(ht);
  out->argb.assign(static_cast<std::size_t>(w * ht), 0);
  bool anyAlpha = false;
  for (std::int64_t y = 0; y < ht; ++y) {
    // Turns the picture over: output row 0 comes from the last stored row.
    const std::uint8_t* row = data + xorAt + xorStride * (ht - 1 - y);
    const std::uint8_t* mask = data + andAt + andStride * (ht - 1 - y);
    for (std::int64_t x = 0; x < w; ++x) {
      std::uint32_t colour = 0;
      if (bits == 32) {
        const std::uint8_t* p = row + x * 4;
        colour = U32(p);
        // Whether the alpha counts can be told only after the last pixel, so 32-bit colours are
        // stored unmasked for now.
        anyAlpha |= (colour >> 24) != 0;
      } else if (bits == 24) {
        const std::uint8_t* p = row + x * 3;
        colour = static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16;
      } else {
        const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 starts at bit 8
        // and shifts byte 1 by 4, while x = 3 starts at bit 12 and shifts it by 0.
        const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // an index past a short palette reads as black
        if (index < colours) colour = U32(data + palette + index * 4) & 0x00FFFFFFu;
      }
      // A set mask bit means transparent; here too the leftmost pixel is the highest bit.
      const bool clear = (mask[x / 8] >> (7 - x % 8)) & 1;
      // a 32-bit image with alpha ignores its mask, as the system does
      if (bits != 32) colour = clear ? 0 : (colour | 0xFF000000u);
      out->argb[static_cast<std::size_t>(y * w + x)] = colour;
    }
  }
  // a 32-bit image without any alpha takes its transparency from the mask
  if (bits == 32 && !anyAlpha) {
    for (std::int64_t y = 0; y < ht; ++y) {
      const std::uint8_t* mask = data + andAt + andStride * (ht - 1 - y);
      for (std::int64_t x = 0; x < w; ++x) {
        std::uint32_t& c = out->argb[static_cast<std::size_t>(y * w + x)];
        c = ((mask[x / 8] >> (7 - x % 8)) & 1) ? 0 : (c | 0xFF000000u);
      }
    }
  }
  return true;
}

// The table shares ownership of the record, and its number becomes the handle.
HCURSOR Add(CursorRecord record) { return ToHandle(Cursors().Add(std::make_shared<CursorRecord>(std::move(record)))); }

}  // namespace

bool ParseCursorFile(const std::uint8_t* data, std::size_t size, CursorImage* out) {
  if (!data || !out || size < kHeader) return false;
  // The second field is the type: 2 marks a cursor, 1 would be an icon.
  if (U16(data) != 0 || U16(data + 2) != 2) return false;
  const std::uint32_t count = U16(data + 4);
  // The whole directory must be present before any entry is read.
  if (count == 0 || kHeader + static_cast<std::uint64_t>(count) * kEntry > size) return false;
  bool found = false;
  std::int64_t bestDistance = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = data + kHeader + i * kEntry;
    CursorImage image;
    // An entry that cannot be read is passed over, so one PNG image does not spoil a file that
    // also holds a BMP-style one.
    if (!ParseImage(data, size, U32(e + 12), &image)) continue;
    // Sums the differences of both sides: 16 x 16 and 48 x 48 are both 32 away from the standard
    // size. On such a tie the earlier entry stays, as only a smaller distance replaces it.
    const std::int64_t distance = std::abs(image.width - 32) + std::abs(image.height - 32);
    if (found && distance >= bestDistance) continue;
    // a hot spot outside the picture is put on its edge
    image.hotX = std::min<int>(static_cast<int>(U16(e + 4)), image.width - 1);
    // The upper limit is enough, since the stored value is unsigned. Until an image is accepted,
    // out is left untouched.
    image.hotY = std::min<int>(static_cast<int>(U16(e + 6)), image.height - 1);
    *out = std::move(image);
    bestDistance = distance;
    found = true;
  }
  return found;
}

HCURSOR ShownCursor() {
  std::lock_guard<std::mutex> lock(g_shownMutex);
  return g_shown;
}

HCURSOR ArrowCursor() {
  // The static is initialised once, even with several threads, so every caller gets the same
  // handle.
  static const HCURSOR arrow = [] {
    CursorRecord r;
    r.arrow = true;
    return Add(std::move(r));
  }();
  return arrow;
}

bool CursorImageOf(HCURSOR cursor, CursorImage* out) {
  auto record = Cursors().Find(ToId(cursor));
  if (!record || record->arrow) return false;
  // A null out is allowed and merely asks whether the cursor has a picture.
  if (out) *out = record->image;
  return true;
}

void ShowClassCursor(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return;
  auto it = Sys().classes.find(w->className);
  // A class without a cursor leaves the one shown in place rather than hiding it.
  if (it == Sys().classes.end() || !it->second.wc.hCursor) return;
  SetCursor(it->second.wc.hCursor);
}

void ResetShownCursor() {
  std::lock_guard<std::mutex> lock(g_shownMutex);
  // Clears the remembered handle without telling the native window, so the next SetCursor with a
  // non-null handle counts as a change.
  g_shown = nullptr;
}

}  // namespace platform

HCURSOR LoadCursorFromFileA(const char* path) {
  if (!path) return nullptr;
  std::FILE* f = platform::OpenFile(path, "rb");
  if (!f) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  std::size_t got = 0;
  // Reaching the size cap ends the reading without an error; the parser then checks its bounds
  // against the bytes that were kept.
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < platform::kMaxFile)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);
  platform::CursorRecord record;
  // An empty file fails here too, because the parser refuses input shorter than its header.
  if (!platform::ParseCursorFile(bytes.data(), bytes.size(), &record.image)) return nullptr;
  return platform::Add(std::move(record));
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
  // IDC_ARROW is a number in the shape of a pointer, so the name is compared by value and never
  // read as text.
  if (instance || name != IDC_ARROW) return nullptr;
  return platform::ArrowCursor();
}

DWORD GetClassLongA(HWND window, int index) {
  platform::WindowRecord* w = platform::Find(window);
  if (!w || index != GCL_HCURSOR) return 0;
  auto it = platform::Sys().classes.find(w->className);
  if (it == platform::Sys().classes.end()) return 0;
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(it->second.wc.hCursor));
}

// The cursor belongs to the class, so the change holds for all its windows. The pointer itself
// changes only when ShowClassCursor or SetCursor next runs.
DWORD SetClassLongA(HWND window, int index, LONG value) {
  platform::WindowRecord* w = platform::Find(window);
  if (!w || index != GCL_HCURSOR) return 0;
  auto it = platform::Sys().classes.find(w->className);
  if (it == platform::Sys().classes.end()) return 0;
  const DWORD old = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(it->second.wc.hCursor));
  // handle numbers fit in 32 bits, as the class's long value holds them
  it->second.wc.hCursor = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(static_cast<DWORD>(value)));
  return old;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    // The block ends the lock before the native call, so that call does not run with the mutex
    // held.
    std::lock_guard<std::mutex> lock(platform::g_shownMutex);
    old = platform::g_shown;
    platform::g_shown = cursor;
  }
  // Setting the same handle again, as happens on repeated mouse moves, costs no native call.
  if (old != cursor) {
    platform::CursorImage image;
    const bool drawn = platform::CursorImageOf(cursor, &image);
    // The handle goes along with the image because both the arrow and a null cursor arrive with a
    // null image.
    platform::ShowNativeCursor(cursor, drawn ? &image : nullptr);
  }
  return old;
}
