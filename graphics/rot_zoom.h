// The destination quadrilateral of a rotate-zoom blit of a surface.
#pragma once

#include "graphics/quad_map.h"
#include "platform/types.h"

class CDib;

// srcRect null means the whole source. Returns -1 when src is null, 1 when
// there is nothing to draw (scale 0, an empty rectangle or a zoomed size of 0),
// otherwise 0 with the four corners in out.
int RotZoomQuad(POINT out[4], CDib* src, const RECT* srcRect, int x, int y, int angleDeg, int scale16,
                int pivot);
