// The fixed picture tables of the picture commands, shared with the CG
// gallery and the other screens that mark CGs seen.
#pragma once

constexpr int kCgTableRows = 132;     // CG r + 1 in row r; rows 101 and up are empty
constexpr int kCgTableUsedRows = 101;
constexpr int kCgTableColumns = 10;   // variants; null after the last name of a row
constexpr int kPlaceLabelCount = 75;
constexpr int kPlaceGroupRows = 20;
constexpr int kPlaceGroupColumns = 10;

// Picture-folder file names; the seen flag of row r, column c is
// SystemData::cgSeen[r * 10 + c].
extern const char* const g_CgFileTable[kCgTableRows][kCgTableColumns];
// Four-character background prefixes; a match's index is the place label.
extern const char* const g_PlaceLabelTable[kPlaceLabelCount];
// Background prefixes of the notebook's place groups, null after a row's last.
extern const char* const g_PlaceGroupTable[kPlaceGroupRows][kPlaceGroupColumns];
