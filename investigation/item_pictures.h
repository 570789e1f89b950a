// Evidence id to the number of its item picture ("system\item0%02d.bmp"),
// for the notebook's evidence page and the deduction screens.
#pragma once

#include <cstdint>

constexpr int kItemPicTableSize = 100;
extern std::uint8_t g_ItemPicTable[kItemPicTableSize];

// Fills the table; four items change picture with their description stage.
void InitItemPicTable();

// The picture number of an evidence id: the table's entry, 0 (the picture
// numbered 00) for an id the table does not cover.
int ItemPictureOf(int id);
