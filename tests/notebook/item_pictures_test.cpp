// The item picture table: fixed entries, the four that follow their item's
// description stage, and ids the table does not cover.
#include <gtest/gtest.h>

#include <cstring>

#include "investigation/item_pictures.h"
#include "scenario/scenario.h"

namespace {

TEST(ItemPictures, FixedAndStagedEntries) {
  CScenario scenario(nullptr);
  g_Scenario = &scenario;
  struct Case {
    int id, stage, picture;
  } cases[] = {
      {0, 0, 0},    {11, 0, 3},   {41, 0, 39},  {55, 0, 42},  {83, 0, 40},  {97, 0, 32},  {99, 0, 0},
      {12, 3, 0},   {12, 4, 6},   {28, 3, 0},   {28, 9, 30},  {67, 1, 16},  {67, 2, 29},  {85, 1, 0},
      {85, 2, 24},  {13, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::memset(g_ItemPicTable, 0xEE, sizeof g_ItemPicTable);
    scenario.evidenceStage[c.id] = static_cast<std::uint8_t>(c.stage);
    InitItemPicTable();
    EXPECT_EQ(g_ItemPicTable[c.id], c.picture);
    EXPECT_EQ(ItemPictureOf(c.id), c.picture);
    scenario.evidenceStage[c.id] = 0;
  }
  int nonZero = 0;
  for (int id = 0; id < kItemPicTableSize; ++id) nonZero += g_ItemPicTable[id] != 0;
  EXPECT_EQ(nonZero, 28);  // 27 fixed entries and item 67's first picture
  // ids past the table show the picture numbered 00
  EXPECT_EQ(ItemPictureOf(100), 0);
  EXPECT_EQ(ItemPictureOf(255), 0);
  g_Scenario = nullptr;
}

}  // namespace
