// Fixed tables of the scenario engine.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The quick-menu buttons 1..10 (index button - 1), horizontal styles: cells
// in system\window_p.bmp as (x, y, width, height), hit and draw rectangles on
// the screen as (left, top, right, bottom).
extern const RECT kQuickMenuCellRect[10];
extern const RECT kQuickMenuHitRect[10];
extern const RECT kQuickMenuDrawRect[10];
// Vertical writing: nine buttons; the tenth entry stays empty.
extern const RECT kQuickMenuCellRectV[10];
extern const RECT kQuickMenuHitRectV[10];
extern const RECT kQuickMenuDrawRectV[10];

// The skip and auto indicator curves, in the order the scenario object holds
// them: skip x, skip y, auto y, skip level, auto level.
extern const std::int16_t kSkipIconX[39];
extern const std::int16_t kSkipIconY[40];
extern const std::int16_t kAutoIconY[34];
extern const std::uint8_t kSkipIconLevel[40];
extern const std::uint8_t kAutoIconLevel[39];
