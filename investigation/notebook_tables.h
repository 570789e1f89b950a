// Fixed layout tables of the notebook: diary calendar cells, map places and
// markers, chart node positions and relation drawings.
#pragma once

#include <cstdint>

struct NotePoint {
  std::int32_t x, y;
};

struct NoteCell {
  std::int16_t x, y, w, h;
};

// Marker position of each day 0..54 in the diary calendar; a day without a
// cell is (0, 0).
constexpr int kCalendarDays = 55;
extern const NotePoint g_CalendarCell[kCalendarDays];
bool CalendarHasCell(int day);

// Map places 1..19 (index n - 1): label width and screen position.
constexpr int kMapPlaces = 19;
struct MapPlace {
  std::int16_t w, x, y;
};
extern const MapPlace g_MapPlace[kMapPlaces];

// Map markers 1..9 (index m - 1): hit rectangle (left, top, right, bottom).
constexpr int kMapMarkers = 9;
struct MapMarker {
  std::int16_t left, top, right, bottom;
};
extern const MapMarker g_MapMarker[kMapMarkers];

// Top-left corner of chart nodes 0..44.
constexpr int kChartNodes = 45;
extern const NotePoint g_ChartNodePos[kChartNodes];

// One relation of the chart: up to six 1-pixel lines, at most one arrowhead
// (cell in "system\correl_yaji.bmp"), and its label (cell in
// "system\correl_p03.bmp").
constexpr int kChartRelations = 48;
struct ChartRelation {
  std::uint8_t lineCount;
  NoteCell lines[6];
  bool arrow;
  NotePoint arrowPos;
  NotePoint arrowCell;
  NotePoint labelPos;
  NoteCell labelCell;
};
// Relations 1..48 at index k - 1.
extern const ChartRelation g_ChartRelation[kChartRelations];
