// The fixed data of the map movement screen: the ten places' geometry and the
// 21 map rows with the places they offer and the scripts they start.
#pragma once

#include <cstdint>

#include "platform/types.h"

constexpr int kMapPlaceCount = 10;
constexpr int kMapRowCount = 21;
constexpr int kMapRowWidth = 7;

// Place n's label rectangle on the map (left, top, right, bottom); its width
// is the label's width, its height 28.
extern const RECT g_MapPlaceRect[kMapPlaceCount];
// The places of each row in display order (positions 1 to count), -1 after
// the last.
extern const std::int8_t g_MapDestTable[kMapRowCount][kMapRowWidth];
extern const std::uint8_t g_MapDestCount[kMapRowCount];
// The script of position k (1 to count) of row r is entry r * 7 + k; entry
// r * 7 is empty, except entry 98, which is position 7 of row 13, the only
// row with seven places. Empty entries are null.
constexpr int kMapScriptCount = kMapRowCount * kMapRowWidth;
extern const char* const g_MapScriptTable[kMapScriptCount];
