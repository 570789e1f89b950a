// The fixed picture tables, sampled: the CG names and their variant columns,
// the place-label prefixes and the place groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenario/picture_tables.h"

namespace {

// Counts the names up to the first null of a row. The column bound is tested before the cell is
// read, so a full row ends at kCgTableColumns instead of being read past its end.
int NamesInRow(int row) {
  int n = 0;
  while (n < kCgTableColumns && g_CgFileTable[row][n]) ++n;
  return n;
}

TEST(PictureTables, CgTableHoldsEveryNameInItsVariantColumn) {
  int total = 0, singles = 0;
  for (int row = 0; row < kCgTableRows; ++row) {
    const int n = NamesInRow(row);
    // The count stops at the first null, so a name behind a gap would go unnoticed; this loop
    // wants null in each cell from n to the end of the row.
    for (int c = n; c < kCgTableColumns; ++c) EXPECT_EQ(g_CgFileTable[row][c], nullptr) << row << "," << c;
    if (row >= kCgTableUsedRows) {
      EXPECT_EQ(n, 0) << row;  // the gallery's last page past CG 101
      continue;
    }
    EXPECT_GE(n, 1) << row;
    EXPECT_LE(n, 8) << row;
    total += n;
    singles += n == 1;
  }
  EXPECT_EQ(total, 178);
  EXPECT_EQ(singles, 53);

  struct Case {
    int cg, column;
    const char* name;
  };
  const Case cases[] = {
      {1, 0, "e001.bmp"},   {5, 5, "e005k6.bmp"}, {5, 7, "e005k8.bmp"}, {23, 0, "e023k2.bmp"},
      {23, 2, "e023.bmp"},  {23, 4, "e023k5.bmp"}, {40, 1, "e040k2.bmp"}, {82, 4, "e082k4.bmp"},
      {96, 1, "e096k1.bmp"}, {101, 0, "e101.bmp"},
  };
  // CG numbers start at 1 and rows at 0: CG 5 with column 7 is read from g_CgFileTable[4][7].
  for (const Case& c : cases) {
    ASSERT_NE(g_CgFileTable[c.cg - 1][c.column], nullptr) << c.name;
    EXPECT_STREQ(g_CgFileTable[c.cg - 1][c.column], c.name);
  }
  EXPECT_EQ(NamesInRow(5 - 1), 8);
  EXPECT_EQ(NamesInRow(97 - 1), 1);
}

TEST(PictureTables, PlaceLabelsAndGroupsSitWhereTheSheetsExpectThem) {
  struct Case {
    int index;
    const char* prefix;
  };
  const Case labels[] = {{0, "bg01"},  {2, "bg71"},  {3, "bg03"},  {34, "bg34"}, {35, "bg36"},
                         {36, "bg35"}, {48, "bg48"}, {49, "bg65"}, {50, "bg49"}, {65, "bg64"},
                         {66, "bg66"}, {70, "bg70"}, {71, "bg72"}, {74, "bg75"}};
  for (const Case& c : labels) EXPECT_STREQ(g_PlaceLabelTable[c.index], c.prefix) << c.index;
  // strlen needs a real string, so this relies on the table having no null entry.
  for (const char* p : g_PlaceLabelTable) EXPECT_EQ(std::strlen(p), 4u);

  const int rowSizes[kPlaceGroupRows] = {10, 2, 2, 4, 1, 1, 2, 1, 2, 1, 4, 5, 2, 2, 2, 4, 2, 2, 1, 2};
  // The count ends at the first null here too. Row 0 gives 10, which puts its last name at column
  // 9, the cell compared below.
  for (int row = 0; row < kPlaceGroupRows; ++row) {
    int n = 0;
    while (n < kPlaceGroupColumns && g_PlaceGroupTable[row][n]) ++n;
    EXPECT_EQ(n, rowSizes[row]) << row;
  }
  EXPECT_STREQ(g_PlaceGroupTable[0][9], "bg21");
  EXPECT_STREQ(g_PlaceGroupTable[13][0], "bg36");
  EXPECT_STREQ(g_PlaceGroupTable[15][3], "bg65");
  EXPECT_STREQ(g_PlaceGroupTable[19][1], "bg04");
}

}  // namespace
