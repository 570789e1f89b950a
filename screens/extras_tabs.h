// What the CG gallery and the music room share: the three tabs along the
// bottom and the back button at the top right, their highlights, and the glow
// of the back button on the way to the title.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

// Tabs 1 to 3 (gallery, scene replay, music room) and the back button (tab 4).
extern const RECT g_ExtrasTabRect[4];

// The header animation of an extras screen (no transition leads to it): a
// one-pixel rule grows under the header, then the header and its label slide
// into place; both are left in the page picture.
struct ExtrasIntro {
  int ruleWidth;
  int headerWidth;
  int labelFromX, labelWidth;       // while sliding
  int labelX, labelFinalWidth;      // where it stays
};

// Where a screen's parts sheet holds the tab pictures.
struct ExtrasTabCells {
  int tabRowY;          // tab k's normal cell at (128 (k - 1), tabRowY), 128x20
  POINT tabFrame;       // the hover frame, 132x24
  POINT backLit;        // the lit back button
  int backLitHeight;
};

// The highlight moves from the tab `left` to the tab `entered` (0 none) on the
// screen; `clean` is the screen's bare background.
void MoveTabHighlight(CDib* screen, CDib* clean, CDib* parts, const ExtrasTabCells& cells, int left, int entered);
// Blends the three normal tabs and the screen's own tab lit (its cell at lit).
void DrawExtrasTabs(CDib* dst, CDib* parts, const ExtrasTabCells& cells, int ownTab, POINT lit);
// One frame of the back button's glow begun at phaseStart: it builds up for
// the first half and fades on the plain button for the second. True when it
// is over (its time is up or a fade is being skipped).
bool GlowBackButton(std::uint32_t phaseStart, CDib* screen, CDib* clean, CDib* parts, const ExtrasTabCells& cells);
// One frame of the header animation; true when it is over and the page shows.
bool StepExtrasIntro(std::uint8_t& introPhase, std::uint32_t& phaseStart, CDib* screen, CDib* page, CDib* parts,
                     const ExtrasIntro& intro);
// One frame of the screens' 500 ms cross-fade from `from` to `to` begun at
// phaseStart (elapsed is refreshed); true when it is over (nothing drawn).
bool StepExtrasCrossfade(std::uint32_t phaseStart, std::int32_t& elapsed, CDib* to, CDib* from);
