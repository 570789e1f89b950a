#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"

namespace {

HBITMAP MakeBitmap(int w, int h, std::uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
  *bits = static_cast<std::uint32_t*>(p);
  return b;
}

}  // namespace

TEST(Gdi, EachGetDcIsItsOwnAndDeletedObjectsLeaveNoDcPointingAtThem) {
  HDC a = GetDC(nullptr);
  HDC b = GetDC(nullptr);
  ASSERT_NE(a, b);
  std::uint32_t* bits;
  HBITMAP bmp = MakeBitmap(2, 2, &bits);
  ASSERT_NE(bmp, nullptr);
  SelectObject(a, bmp);
  SelectObject(b, bmp);
  DeleteObject(bmp);
  // neither DC has a bitmap selected any more: selecting another gives none back
  std::uint32_t* other;
  HBITMAP next = MakeBitmap(1, 1, &other);
  EXPECT_EQ(SelectObject(a, next), nullptr);
  EXPECT_EQ(SelectObject(b, next), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, a), 1);
  EXPECT_EQ(ReleaseDC(nullptr, b), 1);
  DeleteObject(next);
}

TEST(Gdi, StaleAndDoublyDeletedHandlesFailSafely) {
  std::uint32_t* bits;
  HBITMAP bmp = MakeBitmap(2, 2, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(SelectObject(dc, bmp), bmp);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_FALSE(DeleteObject(bmp)) << "a second delete finds nothing";
  EXPECT_EQ(SelectObject(dc, bmp), nullptr) << "a deleted bitmap cannot be selected";
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  EXPECT_EQ(SelectObject(dc, bmp), nullptr);
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
  // handles are never given out again: a new object does not answer to an old handle
  std::uint32_t* more;
  HBITMAP fresh = MakeBitmap(2, 2, &more);
  EXPECT_NE(fresh, bmp);
  EXPECT_FALSE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteObject(fresh));
}

TEST(Gdi, BitBltCopiesTheOverlapOfBothBitmaps) {
  std::uint32_t *sbits, *dbits;
  HBITMAP sb = MakeBitmap(3, 2, &sbits);
  HBITMAP db = MakeBitmap(4, 3, &dbits);
  for (int i = 0; i < 6; ++i) sbits[i] = 0x100 + i;
  HDC s = CreateCompatibleDC(nullptr);
  HDC d = CreateCompatibleDC(nullptr);
  SelectObject(s, sb);
  SelectObject(d, db);
  // Destination (2,-1) size 5x5 from source (0,0): only the block that lies
  // inside both bitmaps arrives: destination columns 2..3, row 0, from source
  // row 1 (the destination row -1 is cut off) columns 0..1.
  EXPECT_TRUE(BitBlt(d, 2, -1, 5, 5, s, 0, 0, SRCCOPY));
  std::vector<std::uint32_t> expected(12, 0);
  expected[2] = 0x103;
  expected[3] = 0x104;
  EXPECT_EQ(std::vector<std::uint32_t>(dbits, dbits + 12), expected);
  // A source point outside the source bitmap copies nothing.
  EXPECT_TRUE(BitBlt(d, 0, 0, 2, 2, s, 3, 0, SRCCOPY));
  EXPECT_EQ(std::vector<std::uint32_t>(dbits, dbits + 12), expected);
  DeleteDC(s);
  DeleteDC(d);
  DeleteObject(sb);
  DeleteObject(db);
}
