// Displacement maps: a source offset for every pixel of a rectangle, drawn
// through CPixelBuf::BltDisplace, and three generators of distortion maps.
#pragma once

#include <vector>

#include "platform/types.h"

class CDisplaceMap {
 public:
  // w * h offsets of (0, 0); sizes of 0 or less leave an empty map.
  void Resize(int w, int h);
  POINT* GetOffsets() { return offsets.data(); }
  const POINT* GetOffsets() const { return offsets.data(); }
  POINT* const* GetRows() { return rows.data(); }
  void GetSize(int* w, int* h) const;
  // The entry at column x, row y, or null outside the map.
  const POINT* At(int x, int y) const;

  std::vector<POINT> offsets;
  std::vector<POINT*> rows;
  int width = 0;
  int height = 0;
};

// k = 0 leaves the map untouched; otherwise the map becomes w x h.
void MakePinchMap(CDisplaceMap* map, int w, int h, int k);
void MakeSwirlMap(CDisplaceMap* map, int w, int h, int k);
void MakeTwirlMap(CDisplaceMap* map, int w, int h, int k);
