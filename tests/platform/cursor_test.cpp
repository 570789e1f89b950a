// Cursors: .cur files of every depth read back from our writer, the image
// nearest 32 x 32, the mask's part, files that are no cursor, the arrow, the
// class cursor and the cursor a mouse move shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/cursor.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/cur_writer.h"

namespace velmora::test {
namespace {

using tools::CursorPicture;

constexpr std::uint32_t kClear = 0;

// 6 x 3: a clear pixel, then colours; the palette depths use two colours.
CursorPicture Picture(int bits) {
  CursorPicture p;
  p.width = 6;
  p.height = 3;
  p.hotX = 2;
  p.hotY = 1;
  p.bitCount = bits;
  const std::uint32_t a = 0xFF102030, b = bits <= 1 ? 0xFFFFFFFF : 0xFF405060;
  p.argb = {kClear, a, b, a, b, a, b, b, a, a, kClear, a, a, a, a, a, a, kClear};
  if (bits == 32) p.argb[4] = 0x80112233;  // a part-clear pixel keeps its alpha
  return p;
}

platform::CursorImage Parse(const std::string& bytes) {
  platform::CursorImage image;
  EXPECT_TRUE(platform::ParseCursorFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &image));
  return image;
}

TEST(Cursor, EveryDepthReadsBackAsWritten) {
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    const CursorPicture p = Picture(bits);
    const platform::CursorImage image = Parse(tools::EncodeCursor({p}));
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 3);
    EXPECT_EQ(image.hotX, 2);
    EXPECT_EQ(image.hotY, 1);
    for (std::size_t i = 0; i < p.argb.size(); ++i) {
      // below 32 bits a pixel is opaque or clear
      const std::uint32_t want = bits == 32 ? p.argb[i] : ((p.argb[i] >> 24) < 128 ? 0 : p.argb[i] | 0xFF000000u);
      EXPECT_EQ(image.argb[i], want) << i;
    }
  }
}

TEST(Cursor, WithoutAlphaTheMaskGivesTheShapeAndTheNearestSizeIsTaken) {
  CursorPicture p = Picture(32);
  p.argb[4] = 0xFF112233;
  p.maskOnly = true;
  platform::CursorImage image = Parse(tools::EncodeCursor({p}));
  EXPECT_EQ(image.argb[0], kClear);
  EXPECT_EQ(image.argb[1], 0xFF102030u);
  EXPECT_EQ(image.argb[17], kClear);

  CursorPicture big;
  big.width = big.height = 32;
  big.hotX = 40;  // past the picture: put on its edge
  big.hotY = 3;
  big.argb.assign(32 * 32, 0xFF00FF00u);
  image = Parse(tools::EncodeCursor({p, big, Picture(8)}));
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.hotX, 31);
  EXPECT_EQ(image.hotY, 3);
  EXPECT_EQ(image.argb[5], 0xFF00FF00u);
}

TEST(Cursor, BytesThatAreNoCursorAreRefused) {
  const std::string good = tools::EncodeCursor({Picture(8)});
  std::string icon = good;
  icon[2] = 1;  // an icon file
  std::string none = good;
  none[4] = 0;  // no image
  std::string cut = good.substr(0, good.size() - 1);
  std::string png = good;
  png.replace(22, 4, "\x89PNG");
  std::string wide = good;
  wide[22 + 5] = 1;  // 262 pixels wide
  std::string odd = good;
  odd[22 + 8] = 7;  // a height that is not two halves
  std::string depth = good;
  depth[22 + 14] = 16;
  std::string rle = good;
  rle[22 + 16] = 1;
  std::string palette = good;
  palette[22 + 32] = static_cast<char>(0xFF);
  palette[22 + 33] = 1;  // 511 colours for 8 bits
  std::string offset = good;
  offset[18] = static_cast<char>(0xF0);  // the image past the end
  for (const std::string& bytes : {icon, none, cut, png, wide, odd, depth, rle, palette, offset, std::string()}) {
    platform::CursorImage image;
    EXPECT_FALSE(
        platform::ParseCursorFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &image));
  }
}

TEST(Cursor, FilesTheArrowTheClassCursorAndWhatAMouseMoveShows) {
  TempDir dir;
  dir.Write("c.cur", tools::EncodeCursor({Picture(32)}));
  dir.Write("bad.cur", "not a cursor");
  ScopedCurrentDir cwd(dir.path());
  HWND window = MakeTestWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(LoadCursorFromFileA("missing.cur"), nullptr);
  EXPECT_EQ(LoadCursorFromFileA("bad.cur"), nullptr);
  HCURSOR c = LoadCursorFromFileA("C.CUR");  // found as Windows finds files
  ASSERT_NE(c, nullptr);
  platform::CursorImage image;
  ASSERT_TRUE(platform::CursorImageOf(c, &image));
  EXPECT_EQ(image.width, 6);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_EQ(arrow, platform::ArrowCursor());
  EXPECT_FALSE(platform::CursorImageOf(arrow, &image));
  EXPECT_EQ(LoadCursorA(nullptr, "other"), nullptr);

  EXPECT_EQ(platform::ShownCursor(), nullptr);
  // the test class has no cursor: a move changes nothing
  platform::PostInputMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(platform::ShownCursor(), nullptr);
  const LONG value = static_cast<LONG>(reinterpret_cast<std::uintptr_t>(c));
  EXPECT_EQ(SetClassLongA(window, GCL_HCURSOR, value), 0u);
  EXPECT_EQ(GetClassLongA(window, GCL_HCURSOR), static_cast<DWORD>(value));
  EXPECT_EQ(SetClassLongA(window, -26, 1), 0u);  // an index this layer does not keep
  platform::PostInputMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(platform::ShownCursor(), c);
  EXPECT_EQ(SetCursor(arrow), c);
  EXPECT_EQ(platform::ShownCursor(), arrow);
  // the next move shows the class's cursor again
  platform::PostInputMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(7, 5));
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_EQ(platform::ShownCursor(), c);
  platform::ResetWindowSystem();
  EXPECT_EQ(platform::ShownCursor(), nullptr);
}

}  // namespace
}  // namespace velmora::test
