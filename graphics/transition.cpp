/*
 * Turns a transition number into one drawn frame and holds the lookup tables that distortion
 * effects read. DrawTransition checks the number and the two required surfaces, then jumps through
 * a function table indexed by that number. It does not prepare anything itself: the trigonometry
 * tables come from EnsureTransTables, and the rule picture is a global the callers set beforehand.
 */
#include "graphics/transition.h"

#include <cmath>

#include "platform/memory.h"
#include "platform/random.h"

std::unique_ptr<TransTables> g_TransTables;
CDib* g_TransMask = nullptr;

// The position is the effect number, so the order must match TransitionId. A missing entry at the
// end would still compile and leave a null pointer that DrawTransition would call.
const TransitionFn g_TransitionTable[TRANS_COUNT] = {
    TransCrossfade,      TransCircle,        TransJitterIn,      TransJitterOut,     // 0-3
    TransFadeInterlaced, TransBlindsLR,      TransBlindsRL,      TransBlindsTB,      // 4-7
    TransBlindsBT,       TransSplitOpenH,    TransSplitCloseH,   TransSplitOpenV,    // 8-11
    TransSplitCloseV,    TransBoxOpen,       TransBoxCorner,     TransMosaicOut,     // 12-15
    TransSwirlZoom,      TransSwirlFade,     TransSwirlIn,       TransScatterIn,     // 16-19
    TransScatterOut,     TransScatterSpin,   TransWaveCos,       TransWaveSin,       // 20-23
    TransWaveFade,       TransWaveSlide,     TransLinesLR,       TransLinesTB,       // 24-27
    TransStretchV,       TransStretchH,      TransBlindsOut,     TransBlindsIn,      // 28-31
    TransMask,           TransZoomIn,        TransZoomInFade,    TransZoomOut,       // 32-35
    TransRipple,         TransFadeNegative,  TransMosaicIn,      TransDither,        // 36-39
    TransMaskSoft,       TransMaskSoft,      TransMaskSoft,      TransMaskSoft,      // 40-43
    TransMaskSoft,       TransMaskSoft,      TransMaskSoft,      TransMaskSoft,      // 44-47
    TransMaskSoft,       TransMaskSoft,      TransMaskSoft,      TransMaskSoft,      // 48-51
    TransMaskSoft,       TransMaskSoft,      TransMaskSoft,      TransMaskSoft,      // 52-55
    TransMaskSoft,       TransMaskSoft,      TransMaskSoft,      TransMaskSoft,      // 56-59
    TransLinesRL,        TransLinesBT,       TransWipeLR,        TransWipeRL,        // 60-63
    TransWipeTB,         TransWipeBT,        TransWipeOutH,      TransWipeOutV,      // 64-67
    TransCrossfadeLut,   TransMaskSoft,      TransMaskSoft,      TransWedgeTB,       // 68-71
    TransWedgeBT,        TransFadeGrey,      TransDiagonalA,     TransDiagonalB,     // 72-75
    TransQuadDiagonalA,  TransQuadDiagonalB, TransBlocksV,       TransBlocksH,       // 76-79
};

void BuildTransTables(TransTables& t) {
  // The reseed is part of the tables: everything drawn from the generator
  // afterwards continues the sequence that starts from seed 0 here.
  platform::srand(0);
  // Takes 256 draws, so the next user of the generator continues from the 257th.
  for (int i = 0; i < 256; ++i) t.random[i] = static_cast<std::uint8_t>(platform::rand() & 0xFF);
  const double pi = 3.141592653589793;
  for (int i = 0; i < 512; ++i) {
    // The factor is 1/256, making 512 entries one full turn: entry 64 is 46340, entry 256 is
    // -65536. The cast cuts toward zero.
    t.cosine[i] = static_cast<std::int32_t>(std::cos(i * pi * 0.00390625) * 65536.0);
  }
  for (int r = 0; r < TransTables::kDistanceRows; ++r) {
    for (int c = 0; c < TransTables::kDistanceColumns; ++c) {
      // Row 3, column 4 gives 5 * 65536 = 327680. The farthest corner is about 749, well within 32
      // bits in 16.16.
      t.distance[r][c] = static_cast<std::int32_t>(std::sqrt(static_cast<double>(r * r + c * c)) * 65536.0);
    }
  }
}

TransTables* EnsureTransTables() {
  // The generator is reseeded only when the tables are built, not on later calls.
  if (!g_TransTables) {
    std::unique_ptr<TransTables> t = platform::TryMake<TransTables>();
    if (!t) return nullptr;
    BuildTransTables(*t);
    // Published only once filled; after a failed allocation the global stays null and the next
    // call tries again.
    g_TransTables = std::move(t);
  }
  return g_TransTables.get();
}

int DrawTransition(int effect, CDib* dst, CDib* to, CDib* from, int x, int y, int sx, int sy, int w,
                   int h, int progress, int flag) {
  // the number comes from a script: an unknown one draws nothing and is done at once
  if (effect < 0 || effect >= TRANS_COUNT) return 0;
  if (!dst || !to) return 0;  // nothing to draw into or toward
  // A null from is passed on unchecked, so each effect has to cope with it.
  return g_TransitionTable[effect](dst, to, from, x, y, sx, sy, w, h, progress, flag);
}
