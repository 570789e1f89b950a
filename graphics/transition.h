// The numbered screen transitions: one frame, at a progress of 0 (all old
// picture) to 256 (all new picture), drawn from `from` and `to` into `dst`.
#pragma once

#include <cstdint>
#include <memory>

class CDib;

enum TransitionId : int {
  TRANS_CROSSFADE = 0,
  TRANS_CIRCLE = 1,
  TRANS_JITTER_IN = 2,
  TRANS_JITTER_OUT = 3,
  TRANS_FADE_INTERLACED = 4,
  TRANS_BLINDS_LR = 5,
  TRANS_BLINDS_RL = 6,
  TRANS_BLINDS_TB = 7,
  TRANS_BLINDS_BT = 8,
  TRANS_SPLIT_OPEN_H = 9,
  TRANS_SPLIT_CLOSE_H = 10,
  TRANS_SPLIT_OPEN_V = 11,
  TRANS_SPLIT_CLOSE_V = 12,
  TRANS_BOX_OPEN = 13,
  TRANS_BOX_CORNER = 14,
  TRANS_MOSAIC_OUT = 15,
  TRANS_SWIRL_ZOOM = 16,
  TRANS_SWIRL_FADE = 17,
  TRANS_SWIRL_IN = 18,
  TRANS_SCATTER_IN = 19,
  TRANS_SCATTER_OUT = 20,
  TRANS_SCATTER_SPIN = 21,
  TRANS_WAVE_COS = 22,
  TRANS_WAVE_SIN = 23,
  TRANS_WAVE_FADE = 24,
  TRANS_WAVE_SLIDE = 25,
  TRANS_LINES_LR = 26,
  TRANS_LINES_TB = 27,
  TRANS_STRETCH_V = 28,
  TRANS_STRETCH_H = 29,
  TRANS_BLINDS_OUT = 30,
  TRANS_BLINDS_IN = 31,
  TRANS_MASK = 32,
  TRANS_ZOOM_IN = 33,
  TRANS_ZOOM_IN_FADE = 34,
  TRANS_ZOOM_OUT = 35,
  TRANS_RIPPLE = 36,
  TRANS_FADE_NEGATIVE = 37,
  TRANS_MOSAIC_IN = 38,
  TRANS_DITHER = 39,
  TRANS_MASK_SOFT = 40,  // 40-59, 69 and 70: the same dissolve over different rule pictures
  TRANS_LINES_RL = 60,
  TRANS_LINES_BT = 61,
  TRANS_WIPE_LR = 62,
  TRANS_WIPE_RL = 63,
  TRANS_WIPE_TB = 64,
  TRANS_WIPE_BT = 65,
  TRANS_WIPE_OUT_H = 66,
  TRANS_WIPE_OUT_V = 67,
  TRANS_CROSSFADE_LUT = 68,
  TRANS_WEDGE_TB = 71,
  TRANS_WEDGE_BT = 72,
  TRANS_FADE_GREY = 73,
  TRANS_DIAGONAL_A = 74,
  TRANS_DIAGONAL_B = 75,
  TRANS_QUAD_DIAGONAL_A = 76,
  TRANS_QUAD_DIAGONAL_B = 77,
  TRANS_BLOCKS_V = 78,
  TRANS_BLOCKS_H = 79,
};

constexpr int TRANS_COUNT = 80;

// dst, to, from, x, y (area in dst), sx, sy (area in the pictures), w, h,
// progress, flag (a direction switch read by effects 16 and 17 only).
using TransitionFn = int (*)(CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w,
                             int h, int progress, int flag);

extern const TransitionFn g_TransitionTable[TRANS_COUNT];

// The lookup tables the distortion effects read instead of doing trigonometry.
struct TransTables {
  static constexpr int kDistanceRows = 450;
  static constexpr int kDistanceColumns = 600;
  std::uint8_t random[256];
  std::int32_t cosine[512];                                // cos(i * pi / 256), 16.16
  std::int32_t distance[kDistanceRows][kDistanceColumns];  // sqrt(row^2 + column^2), 16.16
};

extern std::unique_ptr<TransTables> g_TransTables;

// The rule picture of the rule dissolves (its blue byte orders the pixels);
// loaded and freed by the callers, never by the effects.
extern CDib* g_TransMask;

void BuildTransTables(TransTables& t);
// Builds the tables on first use; null when they could not be had (the effects
// that need them then draw nothing).
TransTables* EnsureTransTables();

// One frame of the numbered effect; returns the effect's result. A number
// outside 0-79 (it can come from a script), or no destination or target
// surface, draws nothing and returns 0.
int DrawTransition(int effect, CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w,
                   int h, int progress, int flag);

// The effect routines, by number.
int TransCrossfade(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransCircle(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransJitterIn(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransJitterOut(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransFadeInterlaced(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlindsLR(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlindsRL(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlindsTB(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlindsBT(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSplitOpenH(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSplitCloseH(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSplitOpenV(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSplitCloseV(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBoxOpen(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBoxCorner(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransMosaicOut(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSwirlZoom(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSwirlFade(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransSwirlIn(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransScatterIn(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransScatterOut(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransScatterSpin(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWaveCos(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWaveSin(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWaveFade(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWaveSlide(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransLinesLR(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransLinesTB(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransStretchV(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransStretchH(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlindsOut(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlindsIn(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransMask(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransZoomIn(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransZoomInFade(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransZoomOut(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransRipple(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransFadeNegative(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransMosaicIn(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransDither(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransMaskSoft(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransLinesRL(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransLinesBT(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWipeLR(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWipeRL(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWipeTB(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWipeBT(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWipeOutH(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWipeOutV(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransCrossfadeLut(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWedgeTB(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransWedgeBT(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransFadeGrey(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransDiagonalA(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransDiagonalB(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransQuadDiagonalA(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransQuadDiagonalB(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlocksV(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
int TransBlocksH(CDib*, CDib*, CDib*, int, int, int, int, int, int, int, int);
