#include "investigation/item_pictures.h"

#include <cstring>

#include "scenario/scenario.h"

std::uint8_t g_ItemPicTable[kItemPicTableSize] = {};

namespace {

struct ItemPicture {
  std::uint8_t id, picture;
};

constexpr ItemPicture kFixed[] = {
    {11, 3},  {21, 4},  {23, 5},  {29, 7},  {34, 9},  {35, 10}, {38, 11}, {40, 13}, {41, 39},
    {54, 14}, {55, 42}, {56, 37}, {66, 15}, {68, 21}, {71, 17}, {74, 18}, {75, 19}, {76, 20},
    {81, 22}, {83, 40}, {87, 23}, {88, 25}, {89, 26}, {92, 27}, {94, 28}, {96, 31}, {97, 32},
};

// An item whose picture is shown only from a stage on, and the picture before it.
struct StagedPicture {
  std::uint8_t id, fromStage, before, after;
};

constexpr StagedPicture kStaged[] = {
    {12, 4, 0, 6},
    {28, 4, 0, 30},
    {67, 2, 16, 29},
    {85, 2, 0, 24},
};

}  // namespace

void InitItemPicTable() {
  std::memset(g_ItemPicTable, 0, sizeof g_ItemPicTable);
  for (const ItemPicture& e : kFixed) g_ItemPicTable[e.id] = e.picture;
  for (const StagedPicture& e : kStaged) {
    const int stage = g_Scenario ? g_Scenario->evidenceStage[e.id] : 0;
    g_ItemPicTable[e.id] = stage < e.fromStage ? e.before : e.after;
  }
}

int ItemPictureOf(int id) {
  // clamp: the evidence tables hold 256 ids, the picture table 100
  return id >= 0 && id < kItemPicTableSize ? g_ItemPicTable[id] : 0;
}
