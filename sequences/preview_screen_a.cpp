/*
 * Plays a timed sequence of lettering, panning photographs, flashes and fades against one piece of
 * music, then hands the game back to the script. Step picks the work by phase: phases 0, 1, 8 and
 * 10 have their own functions, while 2 to 7 and 9 are tables whose rows give a length, a function
 * drawn meanwhile, one run at the end, and the step or phase that follows. Slots 0 and 1 carry
 * pictures from row to row: an end function often prepares what the next fade reads, so rows
 * cannot be moved or dropped singly. A skip jumps to phase 10 from anywhere.
 */
#include "sequences/preview_screen_a.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/degree.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "sequences/timeline.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"

CPreviewScreenA* g_PreviewScreenA = nullptr;

namespace {

using namespace timeline;
using A = CPreviewScreenA;
using Row = StepRow<A>;
using T = const StepTime&;
constexpr StepKind kTimed = StepKind::kTimed;
// For these rows the length is not a duration but a position on the music clock, counted from
// musicStart. The values rise through the phases (18000, 30500, 35500 and so on), so time lost to
// loading or slow frames is taken up by the wait and does not add up.
constexpr StepKind kMusic = StepKind::kUntilMusic;
constexpr StepKind kOnce = StepKind::kOneFrame;

// Slots 0 and 1 are the working pair of backgrounds for fades and holds; the slots named here hold
// loaded pictures, which later phases replace under the same numbers.
constexpr int kSheet = 2;    // the current lettering sheet
constexpr int kPhotoA = 3;   // the current pair of photographs
constexpr int kPhotoB = 4;
constexpr int kClosing = 5;  // the closing picture, 200x520

// ---- phase 2 and 3: the white letterbox and the first lines ----

void Screen0(A&, T) { ScreenFromSlot(0); }
void Screen1(A&, T) { ScreenFromSlot(1); }

// The three title lines of the first sheet, one under the other.
void TitleLine(int k, int level, CDib* dst = nullptr) {
  // Line k is 62 rows high both on the sheet and on the screen: k = 2 reads from row 124 and lands
  // at y 343.
  Piece(kSheet, 0, 62 * k, 170, 62, 315, 219 + 62 * k, level, dst);
}
template <int K>
void TitleLineRising(A&, T t) {
  // The background is laid down again on every frame, because the piece is blended: drawn over its
  // own previous frame it would build up faster than its level says.
  ScreenFromSlot(1);
  TitleLine(K, t.p);
}
// Draws the finished line into slot 1 itself, so that Screen1 shows it from then on and the next
// line rises over a background that already holds it.
template <int K>
void TitleLineBaked(A&, T) {
  TitleLine(K, 255, Slot(1));
  ScreenFromSlot(1);
}

// The two 270x40 lines drawn in turn at (266, 280).
template <int SY>
void SubLine(A&, T t) {
  ScreenFromSlot(1);
  Piece(kSheet, 0, SY, 270, 40, 266, 280, t.p);
}
template <int SY>
void SubLineHeld(A&, T) {
  ScreenFromSlot(1);
  Piece(kSheet, 0, SY, 270, 40, 266, 280, 255);
}
template <int SY>
void SubLineFalling(A&, T t) {
  ScreenFromSlot(1);
  Piece(kSheet, 0, SY, 270, 40, 266, 280, 255 - t.p);
}

// The first column is the number the other rows refer to, not an index, so gaps such as 14 to 18
// are allowed. A last column, where given, names the phase to enter; this table leads to phase 3.
const Row kPhase2[] = {
    {0, kTimed, 1000, [](A&, T t) { CrossFadeScreen(0, 1, t.p); }, Screen1, 1},
    {1, kTimed, 750, nullptr, nullptr, 0, 3},
};

// Title lines are baked one by one and cleared together; then two lines take turns at one place,
// each with 2000 ms in, 2500 ms held and 2000 ms out. Sheet rows 0 to 185 hold the three title
// lines, which is why the turns start at row 186 and the second at 226.
const Row kPhase3[] = {
    {0, kTimed, 750, TitleLineRising<0>, TitleLineBaked<0>, 1},
    {1, kTimed, 500, Screen1, nullptr, 2},
    {2, kTimed, 750, TitleLineRising<1>, TitleLineBaked<1>, 3},
    {3, kTimed, 500, Screen1, nullptr, 4},
    {4, kTimed, 750, TitleLineRising<2>, TitleLineBaked<2>, 5},
    {5, kTimed, 2000, Screen1,
     [](A&, T) {
       // The screen with its three lines goes to slot 0 before slot 1 is replaced by an empty
       // letterbox; the next row's fade from 0 to 1 then removes all three lines at once.
       CopyScreenToSlot(0);
       CreateLetterboxSlot(1);
     },
     6},
    {6, kTimed, 1000, [](A&, T t) { CrossFadeScreen(0, 1, t.p); },
     [](A& s, T t) {
       ScreenFromSlot(1);
       // Zero point for each later row that waits on the music; its cues shift with the moment
       // this row ends.
       s.musicStart = StartMusicOnce("bgm11b.ogg", t.now);
     },
     7},
    {7, kTimed, 1500, Screen1, nullptr, 8},
    {8, kTimed, 2000, SubLine<186>, SubLineHeld<186>, 9},
    {9, kTimed, 2500, SubLineHeld<186>, nullptr, 10},
    {10, kTimed, 2000, SubLineFalling<186>, Screen1, 11},
    {11, kTimed, 1000, Screen1, nullptr, 12},
    {12, kTimed, 2000, SubLine<226>, SubLineHeld<226>, 13},
    {13, kTimed, 2500, SubLineHeld<226>, nullptr, 14},
    // the copy for the fade to black is taken of the last, faint frame as it stands
    {14, kTimed, 2000, SubLineFalling<226>,
     [](A&, T) {
       CopyScreenToSlot(0);
       CreateSlot(1, kBlack);
     },
     18},
    {18, kTimed, 1000, [](A&, T t) { CrossFadeScreen(0, 1, t.p); }, Screen1, 19},
    {19, kOnce, 0,
     [](A&, T) {
       // Pictures for the next phase are loaded while slot 1, black since the end of step 14, is
       // shown, so a slow load only lengthens a black screen. The music wait that follows evens
       // this out.
       LoadSlot(kSheet, "system\\yokoku_p02.bmp");
       LoadSlot(kPhotoA, "system\\base01_1.bmp");
       LoadSlot(kPhotoB, "system\\base01_2.bmp");
       ScreenFromSlot(1);
     },
     nullptr, 20},
    {20, kMusic, 18000, Screen1, nullptr, 0, 4},
};

// ---- phase 4: the four-piece plate, a line over a panning photograph ----

void PieceA(int x, int y, int l) { Piece(kSheet, 0, 0, 120, 244, x, y, l); }
void PieceB(int x, int y, int l) { Piece(kSheet, 120, 0, 246, 120, x, y, l); }
void PieceC(int x, int y, int l) { Piece(kSheet, 120, 120, 114, 112, x, y, l); }
void PieceD(int x, int y, int l) { Piece(kSheet, 234, 120, 114, 112, x, y, l); }
void PieceE(int x, int y, int l) { Piece(kSheet, 0, 244, 304, 62, x, y, l); }

// C and D rest on the same rectangle, so the drawing order matters: D goes last and lies on top,
// as it does while C slides in beneath it.
void PlateHeld(A&, T) {
  BandFromSlot(1);
  PieceA(25, 110, 255);
  PieceB(145, 350, 255);
  PieceC(25, 356, 255);
  PieceD(25, 356, 255);
}

// The photograph's window copied into the black band of slot 1.
void PhotoIntoSlot1(A&, T) {
  // The slot is blackened first so that only the band holds the photograph and the bars above and
  // below stay black.
  FillSlot(1, kBlack);
  CopyDib(Slot(1), 0, kBandY, Slot(kPhotoB), 200, 0, 800, kBandH);
}

// Each moving row must end where its end function and the following row draw the pieces. In step 0
// A goes from y 86 to 110 and B from x 177 to 145; line E goes from x 205 to 245 and drifts on
// from 245 while it fades, so no join jumps.
const Row kPhase4[] = {
    {0, kTimed, 1500,
     [](A&, T t) {
       BandFromSlot(1);
       PieceA(25, 86 + Ramp(t.e, 24, 1500), t.p);
       PieceB(177 - Ramp(t.e, 32, 1500), 350, t.p);
     },
     [](A&, T) {
       BandFromSlot(1);
       PieceA(25, 110, 255);
       PieceB(145, 350, 255);
     },
     1},
    // C enters from x -75, under D
    {1, kTimed, 1000,
     [](A&, T t) {
       BandFromSlot(1);
       PieceA(25, 110, 255);
       PieceB(145, 350, 255);
       PieceC(Ramp(t.e, 100, 1000) - 75, 356, 255);
       PieceD(25, 356, 255);
     },
     PlateHeld, 2},
    {2, kTimed, 1000, PlateHeld, PlateHeld, 3},
    {3, kTimed, 1500,
     [](A&, T t) {
       const int m = Ramp(t.e, 24, 1500), l = 255 - t.p;
       BandFromSlot(1);
       PieceA(25, 110 - m, l);
       PieceB(145 + m, 350, l);
       PieceC(25, 356 + m, l);
       PieceD(25, 356 + m, l);
     },
     [](A&, T) { Back()->FillRect(0, kBandY, 800, kBandH, kBlack); }, 4},
    {4, kTimed, 3300,
     [](A&, T t) {
       BandFromSlot(1);
       PieceE(205 + Ramp(t.e, 40, 3300), 274, t.p);
     },
     [](A&, T) {
       BandFromSlot(1);
       PieceE(245, 274, 255);
     },
     5},
    {5, kTimed, 3300,
     [](A&, T t) {
       CrossFadeWindow(1, kPhotoA, 100 + Ramp(t.e, 100, 3300), 0, t.p);
       PieceE(245 + Ramp(t.e, 40, 3300), 274, 255 - t.p);
     },
     [](A&, T) { BandFromSlot(kPhotoA, 200, 0); }, 6},
    {6, kMusic, 30500, [](A&, T) { BandFromSlot(kPhotoA, 200, 0); },
     [](A& s, T t) {
       // Slot 0 must hold the letterbox before step 7 ends, since that end function and all of
       // step 8 show it as the white cut.
       FillLetterbox(0);
       PhotoIntoSlot1(s, t);
     },
     7},
    // the white cut comes at the first frame at least 1 ms later
    {7, kTimed, 1, [](A&, T) { BandFromSlot(kPhotoB, 200, 0); }, Screen0, 8},
    {8, kTimed, 50, Screen0, PhotoIntoSlot1, 9},
    {9, kTimed, 2000,
     [](A&, T t) {
       BandFromSlot(kPhotoB, 200, 0);
       FlashAdd(255 - t.p);
     },
     Screen1, 10},
    {10, kTimed, 500, Screen1, [](A&, T) { FillSlot(0, kBlack); }, 11},
    {11, kTimed, 1000,
     [](A&, T t) {
       BandFromSlot(0);
       FlashAdd(255 - t.p, true);
     },
     [](A&, T) {
       ScreenFromSlot(0);
       // Both slots are left black: slot 1 is the background of the waits below and of the plate
       // that opens phase 5.
       FillSlot(0, kBlack);
       FillSlot(1, kBlack);
     },
     12},
    {12, kOnce, 0,
     [](A&, T) {
       LoadSlot(kSheet, "system\\yokoku_p03.bmp");
       LoadSlot(kPhotoA, "system\\base02_1.bmp");
       LoadSlot(kPhotoB, "system\\base02_2.bmp");
       ScreenFromSlot(1);
     },
     nullptr, 13},
    {13, kMusic, 35500, Screen1, nullptr, 0, 5},
};

// ---- phase 5: the title plate and four photograph blocks ----

void PieceP(int x, int y, int l) { Piece(kSheet, 0, 0, 496, 118, x, y, l); }
void PieceQ(int x, int y, int l) { Piece(kSheet, 0, 118, 120, 244, x, y, l); }
void PieceR(int x, int y, int l) { Piece(kSheet, 120, 118, 121, 121, x, y, l); }
void PieceS(int x, int y, int l) { Piece(kSheet, 241, 118, 121, 121, x, y, l); }

// R and S share one resting place, with S drawn last to cover R. That lets R slide up from
// underneath while S stands still at full level.
void PlateRestingPieces() {
  PieceP(282, 106, 255);
  PieceQ(664, 228, 255);
  PieceR(156, 108, 255);
  PieceS(156, 108, 255);
}

// The photographs named in an entry belong to the block after it. The first block uses the pair
// loaded at the end of phase 4, and the last entry loads the sheet for phase 6.
struct Block {
  int startX, startY, endX, endY;  // the pan of the first photograph
  int row, letters, x0, centre;    // the line of letters on the sheet
  int flashX, flashY;              // the window of the second photograph
  const char* photoA;              // loaded at the block's end (null: the next sheet)
  const char* photoB;
  DWORD cue;                       // music clock at which the next block begins
};

// The centre must equal 186 + x0 + 30 x (letters - 1), so that the spread letters land exactly on
// the single strip BlockPanned draws at x 186. First entry: 186 + 35 + 150 = 371. A change to one
// of these numbers needs the others to follow, or the line jumps when the pan ends.
constexpr Block kBlocks[4] = {
    {200, 300, 0, 0, 362, 6, 35, 371, 0, 0, "system\\base03_1.bmp", "system\\base03_2.bmp", 48500},
    {0, 300, 200, 0, 426, 6, 31, 367, 200, 0, "system\\base04_1.bmp", "system\\base04_2.bmp", 56000},
    {0, 0, 200, 300, 490, 5, 68, 374, 200, 300, "system\\base05_1.bmp", "system\\base05_2.bmp", 63500},
    {200, 300, 0, 0, 554, 7, 3, 369, 0, 0, nullptr, nullptr, 71000},
};

// Blocks start at steps 5, 15, 25 and 35, so the block follows from the step number alone: step 23
// gives 18 / 10 = 1. The clamp keeps the index inside the table for other steps.
const Block& BlockOf(const A& s) { return kBlocks[std::clamp((s.step - 5) / 10, 0, 3)]; }

// A component of the pan, e ms into its 5000.
int PanTo(int from, int to, DWORD e) {
  // Ramp is given the distance as a positive number and the direction is applied afterwards, so
  // pans both ways round alike.
  const int d = Ramp(e, to > from ? to - from : from - to, 5000);
  return to > from ? from + d : from - d;
}

// k(c) = min(c, trunc(E x c)), E = log10(9 sin(theta) + 1): the letters leave
// the centre fast and ease out over the first 2500 ms.
int Spread(int c, DWORD e) {
  // The angle runs from 0 to 90 degrees, so the logarithm's argument runs from 1 to 10 and E from
  // 0 to 1. At 30 degrees E is log10(5.5), about 0.74, and a letter with c = 150 stands 111 pixels
  // out. The minimum stops rounding from carrying it past its place. The pan lasts 5000 ms, so the
  // letters stay put in its second half only while Ramp holds at 90.
  const double E = std::log10(9.0 * SinDeg(Ramp(e, 90, 2500)) + 1.0);
  return std::min(c, static_cast<int>(E * c));
}

void BlockLetters(const Block& b, DWORD e, int level) {
  for (int i = 0; i < b.letters; ++i) {
    // Final distance from the centre, 60 pixels between neighbours: six letters give -150, -90,
    // -30, 30, 90 and 150. Spread gets the magnitude, so both sides truncate towards the centre
    // and stay symmetrical.
    const int offset = (2 * i - (b.letters - 1)) * 30;
    const int x = b.centre + (offset < 0 ? -Spread(-offset, e) : Spread(offset, e));
    Piece(kSheet, b.x0 + 60 * i, b.row, 60, 64, x, 274, level);
  }
}

void BlockPanned(const Block& b) {
  BandFromSlot(kPhotoA, b.endX, b.endY);
  Piece(kSheet, 0, b.row, 424, 64, 186, 274, 255);
}

void BlockFlashFrame(const Block& b, int level) {
  BandFromSlot(kPhotoB, b.flashX, b.flashY);
  FlashAdd(level);
}

// Steps a..i of a block; the numbers, the cue and what follows are filled in per block.
const Row kBlockSteps[9] = {
    {0, kTimed, 300,
     [](A& s, T t) { CrossFadeWindow(0, kPhotoA, BlockOf(s).startX, BlockOf(s).startY, t.p); },
     [](A& s, T) { BandFromSlot(kPhotoA, BlockOf(s).startX, BlockOf(s).startY); }, 0},
    {0, kTimed, 5000,
     [](A& s, T t) {
       const Block& b = BlockOf(s);
       BandFromSlot(kPhotoA, PanTo(b.startX, b.endX, t.e), PanTo(b.startY, b.endY, t.e));
       BlockLetters(b, t.e, Ramp(t.e, 255, 1000));
     },
     [](A& s, T) { BlockPanned(BlockOf(s)); }, 0},
    {0, kTimed, 800, [](A& s, T) { BlockPanned(BlockOf(s)); },
     [](A& s, T) {
       const Block& b = BlockOf(s);
       BlockPanned(b);
       // Slot 1 becomes the white letterbox that the two rows around the peak of the flash show.
       FillSlot(0, kBlack);
       CopyDib(Slot(0), 0, kBandY, Slot(kPhotoB), b.flashX, b.flashY, 800, kBandH);
       FillLetterbox(1);
     },
     0},
    {0, kTimed, 180, [](A& s, T t) { BlockFlashFrame(BlockOf(s), t.p); }, [](A&, T) { BandFromSlot(1); }, 0},
    {0, kTimed, 150, [](A&, T) { BandFromSlot(1); }, nullptr, 0},
    {0, kTimed, 300, [](A& s, T t) { BlockFlashFrame(BlockOf(s), 255 - t.p); },
     [](A& s, T) {
       // The photograph is drawn once more without the flash before the screen is copied, so the
       // fade to black starts from the plain picture.
       BandFromSlot(kPhotoB, BlockOf(s).flashX, BlockOf(s).flashY);
       CopyScreenToSlot(1);
       FillSlot(0, kBlack);
     },
     0},
    {0, kTimed, 300, [](A&, T t) { CrossFadeScreen(1, 0, t.p); }, Screen0, 0},
    {0, kOnce, 0,
     [](A& s, T) {
       const Block& b = BlockOf(s);
       // Runs with slot 0 black on the screen, and slot 0 stays black as the start of the next
       // block's fade-in.
       if (b.photoA) {
         LoadSlot(kPhotoA, b.photoA);
         LoadSlot(kPhotoB, b.photoB);
       } else {
         LoadSlot(kSheet, "system\\yokoku_p04.bmp");
       }
       ScreenFromSlot(0);
     },
     nullptr, 0},
    {0, kMusic, 0, Screen0, nullptr, 0},
};

// Joins three rows for the plate with four copies of the nine block rows, 39 in all, giving each
// copy its own step numbers. BlockOf depends on this numbering, so a tenth row per block would
// still fit a decade but an eleventh would not.
const auto kPhase5 = [] {
  std::array<Row, 3 + 4 * 9> rows{{
      {0, kTimed, 2000,
       [](A&, T t) {
         ScreenFromSlot(1);
         PieceP(314 - Ramp(t.e, 32, 2000), 106, t.p);
         PieceQ(664, 252 - Ramp(t.e, 24, 2000), t.p);
         PieceR(156, 222 - Ramp(t.e, 112, 2000), 255);
         PieceS(156, 108, 255);
       },
       [](A&, T) {
         ScreenFromSlot(1);
         PlateRestingPieces();
       },
       1},
      {1, kTimed, 1000,
       [](A&, T) {
         BandFromSlot(1);
         PlateRestingPieces();
       },
       [](A&, T) {
         BandFromSlot(1);
         PlateRestingPieces();
       },
       2},
      {2, kTimed, 2000,
       [](A&, T t) {
         // R and S leave to the left together, but S keeps its full level while the rest fade; it
         // goes only when the end function shows the black slot.
         const int v = Ramp(t.e, 24, 2000), x = 156 - Ramp(t.e, 112, 2000), l = 255 - t.p;
         ScreenFromSlot(1);
         PieceP(282, 106 - v, l);
         PieceQ(664, 228 + v, l);
         PieceR(x, 108, l);
         PieceS(x, 108, 255);
       },
       [](A&, T) {
         ScreenFromSlot(1);
         FillSlot(0, kBlack);
       },
       5},
  }};
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 9; ++i) {
      Row r = kBlockSteps[i];
      r.step = static_cast<std::uint8_t>(5 + 10 * b + i);
      r.next = static_cast<std::uint8_t>(r.step + 1);
      if (i == 8) {
        // The timed rows of a block add up to 7030 ms and the later cues lie 7500 ms apart, which
        // leaves about 470 ms for loading. Longer rows would eat that reserve and start the next
        // block late.
        r.length = kBlocks[b].cue;
        if (b < 3)
          r.next = static_cast<std::uint8_t>(5 + 10 * (b + 1));
        else
          r.nextPhase = 6;
      }
      rows[static_cast<std::size_t>(3 + 9 * b + i)] = r;
    }
  }
  return rows;
}();

// ---- phase 6: the five-piece plate, one photograph with letters, white cut ----

void PieceFive(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, int fy, int level, int fLevel) {
  // The fifth piece has its own level and is drawn last, because it stands at full level from the
  // first frame while the fourth slides in under it from x 36 to 156.
  Piece(kSheet, 124, 0, 124, 121, ax, ay, level);
  Piece(kSheet, 248, 0, 124, 121, bx, by, level);
  Piece(kSheet, 372, 0, 124, 121, cx, cy, level);
  Piece(kSheet, 0, 0, 121, 121, dx, dy, level);
  Piece(kSheet, 0, 121, 121, 121, 156, fy, fLevel);
}

void FiveHeld(A&, T) {
  ScreenFromSlot(0);
  PieceFive(280, 231, 404, 231, 528, 231, 156, 231, 231, 255, 255);
}

void FiveLetters(int level) {
  for (int i = 0; i < 5; ++i) Piece(kSheet, 129 + 60 * i, 121, 60, 64, 248 + 60 * i, 276, level);
}

// Slot 0 is still black from phase 5 and serves as background up to the end of step 11. The pieces
// enter from alternating sides, 64 rows off (295, 167, 295), and meet at y 231; they leave the
// same distance up or down.
const Row kPhase6[] = {
    {0, kOnce, 0, nullptr, nullptr, 1},
    {1, kTimed, 3000,
     [](A&, T t) {
       const int m = Ramp(t.e, 64, 3000);
       ScreenFromSlot(0);
       PieceFive(280, 295 - m, 404, 167 + m, 528, 295 - m, 36 + Ramp(t.e, 120, 3000), 231, 231, t.p, 255);
     },
     FiveHeld, 2},
    {2, kTimed, 1000, FiveHeld, FiveHeld, 3},
    {3, kTimed, 3000,
     [](A&, T t) {
       const int m = Ramp(t.e, 64, 3000), l = 255 - t.p;
       ScreenFromSlot(0);
       PieceFive(280, 231 - m, 404, 231 + m, 528, 231 - m, 156, 231 + m, 231 + m, l, l);
     },
     Screen0, 5},
    {5, kTimed, 500, Screen0, nullptr, 6},
    {6, kOnce, 0,
     [](A&, T) {
       LoadSlot(kPhotoA, "system\\base07_1.bmp");
       LoadSlot(kPhotoB, "system\\base07_2.bmp");
       ScreenFromSlot(0);
     },
     nullptr, 7},
    {7, kMusic, 79000, Screen0, nullptr, 10},
    {10, kTimed, 300, [](A&, T t) { CrossFadeWindow(0, kPhotoA, 200, 200, t.p); },
     [](A&, T) { BandFromSlot(kPhotoA, 200, 200); }, 11},
    {11, kTimed, 5000,
     [](A&, T t) {
       const int o = 200 - Ramp(t.e, 200, 5000);
       BandFromSlot(kPhotoA, o, o);
       FiveLetters(Ramp(t.e, 255, 2500));
     },
     [](A&, T) {
       BandFromSlot(kPhotoA, 0, 0);
       FiveLetters(255);
       // The copy is taken with the letters on it, so the fade to white takes photograph and
       // letters together; slot 0 then turns from background into the white target.
       CopyScreenToSlot(1);
       FillSlot(0, kWhite);
     },
     12},
    {12, kTimed, 150, [](A&, T t) { CrossFadeBand(1, 0, t.p); }, [](A&, T) { BandFromSlot(0); }, 13},
    {13, kTimed, 100, [](A&, T) { BandFromSlot(0); }, nullptr, 14},
    {14, kTimed, 150,
     [](A&, T t) {
       BandFromSlot(0);
       CrossFadeWindow(0, kPhotoB, 0, 0, t.p);
     },
     [](A&, T) {
       BandFromSlot(kPhotoB, 0, 0);
       CopyScreenToSlot(1);
       FillSlot(0, kBlack);
     },
     15},
    {15, kTimed, 150, [](A&, T t) { CrossFadeScreen(1, 0, t.p); }, Screen0, 16},
    {16, kOnce, 0,
     [](A&, T) {
       // The photograph slots change their role here: phase 7 shows both as whole screens, not
       // through a moving window in the band.
       LoadSlot(kSheet, "system\\yokoku_p05.bmp");
       LoadSlot(kPhotoA, "system\\base08_1.bmp");
       LoadSlot(kPhotoB, "system\\base09_1.bmp");
       LoadSlot(kClosing, "system\\yokoku_p06.bmp");
     },
     nullptr, 17},
    {17, kMusic, 85500, Screen0, nullptr, 0, 7},
};

// ---- phase 7: drifting lines, the music's end with a white burst, the closing picture ----

void LineTwo(int x, int level) { Piece(kSheet, 0, 64, 598, 64, x, 276, level); }

void PiecesFG(int level) {
  Piece(kSheet, 0, 128, 148, 94, 326, 212, level);
  Piece(kSheet, 148, 128, 148, 28, 326, 314, level);
}

// 200x520 at (300, 40) leaves equal margins on the 800x600 screen. Hold restores the same
// rectangle, so the two must change together.
void ClosingPicture(int level, CDib* dst = nullptr) { Piece(kClosing, 0, 0, 200, 520, 300, 40, level, dst); }

void LineTwoHeld(A&, T) {
  BandFromSlot(0);
  LineTwo(106, 255);
}

const Row kPhase7[] = {
    // level 255 x sin: full at 4000 ms, gone again at 8000 ms
    {0, kTimed, 8000,
     [](A&, T t) {
       BandFromSlot(0);
       Piece(kSheet, 0, 0, 598, 64, 170 - static_cast<int>(Scale(t.e, 128, 8000)), 276,
             std::min(255, SineLevel(Ramp(t.e, 180, 8000))));
     },
     [](A&, T) { BandFromSlot(0); }, 3},
    {3, kTimed, 4000,
     [](A&, T t) {
       BandFromSlot(0);
       LineTwo(170 - Ramp(t.e, 64, 4000), t.p);
     },
     LineTwoHeld, 4},
    {4, kTimed, 1000, LineTwoHeld,
     [](A&, T) {
       // Slot 1 is filled white for the burst in the next row. The music stops here, so the rows
       // from this point on are all timed and none may wait on the music clock.
       FillSlot(1, kWhite);
       StopMusic(true);
       PlayEffect("se\\SE209.ogg");
     },
     5},
    {5, kTimed, 2000,
     [](A&, T t) {
       ScreenFromSlot(kPhotoA);
       FlashAdd(255 - t.p, true, kPhotoA, 1);
     },
     [](A&, T) {
       // Slot 1 keeps the screen as the burst leaves it, and slot 0 goes back to black for the
       // fade out of it and the fades that follow.
       FillSlot(0, kBlack);
       CopyScreenToSlot(1);
     },
     6},
    {6, kTimed, 800, [](A&, T t) { CrossFadeScreen(1, 0, t.p); }, Screen0, 7},
    {7, kTimed, 2000, [](A&, T t) { CrossFadeScreen(0, kPhotoB, t.p); }, [](A&, T) { ScreenFromSlot(kPhotoB); }, 8},
    {8, kTimed, 3500, [](A&, T) { ScreenFromSlot(kPhotoB); }, nullptr, 9},
    {9, kTimed, 2000, [](A&, T t) { CrossFadeScreen(kPhotoB, 0, t.p); }, Screen0, 10},
    {10, kTimed, 1000,
     [](A&, T t) {
       BandFromSlot(0);
       PiecesFG(t.p);
     },
     [](A&, T) {
       BandFromSlot(0);
       PiecesFG(255);
     },
     11},
    {11, kTimed, 1000,
     [](A&, T) {
       BandFromSlot(0);
       PiecesFG(255);
     },
     nullptr, 12},
    {12, kTimed, 1000,
     [](A&, T t) {
       BandFromSlot(0);
       PiecesFG(255 - t.p);
     },
     [](A&, T) { BandFromSlot(0); }, 13},
    {13, kTimed, 1000,
     [](A&, T t) {
       ScreenFromSlot(0);
       ClosingPicture(t.p);
     },
     [](A&, T) {
       ScreenFromSlot(0);
       ClosingPicture(255);
       StartVoice("voice\\kto0810.ogg", g_SystemData.voiceVolume[0]);
     },
     14},
    {14, kTimed, 2000,
     [](A&, T) {
       ScreenFromSlot(0);
       ClosingPicture(255);
     },
     nullptr, 0, 8},
};

// ---- phase 9: the fade to black ----

const Row kPhase9[] = {
    {0, kTimed, 1000, [](A&, T t) { CrossFadeScreen(0, 1, t.p); },
     [](A&, T) {
       ScreenFromSlot(1);
       FillSlot(0, kBlack);
       // Drops a click made during the fade, so that it does not reach the script as a command to
       // go on.
       g_MouseState->lButton = 0;
     },
     0, 10},
};

// Phases 2 to 7 map straight onto the array, so a table added or removed in the middle shifts the
// others. Phases without a table give null, and Step then draws nothing.
const PhaseTable<A>* TableOf(int phase) {
  static const PhaseTable<A> tables[] = {
      Table(kPhase2), Table(kPhase3), Table(kPhase4), {kPhase5.data(), kPhase5.size()},
      Table(kPhase6), Table(kPhase7),
  };
  if (phase >= 2 && phase <= 7) return &tables[phase - 2];
  if (phase == 9) {
    static const PhaseTable<A> fade = Table(kPhase9);
    return &fade;
  }
  return nullptr;
}

void SetUp(A& s, DWORD now) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  // The screen as the script left it becomes the source of the first fade, with the letterbox in
  // slot 1 as its target.
  CopyScreenToSlot(0);
  CreateLetterboxSlot(1);
  LoadSlot(kSheet, "system\\yokoku_p01.bmp");
  BeginFirstPhase(s, now);
}

// The closing picture held for 2000 ms, or until the left button.
void Hold(A& s, DWORD now) {
  const DWORD e = Elapsed(now, s.stepStart);
  s.lastElapsed = e;
  // The button is read as a held state, so a press left over from an earlier phase ends the hold
  // on its first frame.
  if (e < 2000 && !g_MouseState->lButton) {
    RectFromSlot(0, 300, 40, 200, 520);
    ClosingPicture(255);
    return;
  }
  // The picture is drawn into slot 0 as well, because phase 9 fades from slot 0 to the black slot
  // 1; without it the picture would vanish at the first frame of the fade. The button is cleared
  // so the click is used up here.
  ClosingPicture(255, Slot(0));
  RectFromSlot(0, 300, 40, 200, 520);
  CreateSlot(1, kBlack);
  s.stepStart = now;
  g_MouseState->lButton = 0;
  s.phase = 9;
  s.step = 0;
}

// Reached after the fade and by a skip from any phase, even before SetUp has run, so it cannot
// count on slots 1 to 5 being filled. Slot 0 is not freed, and the screen is blacked directly
// because a skip leaves a picture standing.
void Finish() {
  for (int n = 1; n <= 5; ++n) FreeSlot(n);
  Back()->FillRect(0, 0, 800, 600, kBlack);
  // deliberately leaves CScenario::bgmNameCopy naming the music
  StopMusic(false);
  StopVoice();
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
}

}  // namespace

CPreviewScreenA::CPreviewScreenA() = default;

CPreviewScreenA::~CPreviewScreenA() = default;

// Sets only the phase; the fade in phase 9 is passed over, and Finish does the clearing up.
bool CPreviewScreenA::TestSkip() {
  if (!TakeSkipKeys()) return false;
  phase = 10;
  return true;
}

// Holds for at least 1500 ms after stepStart, then restarts the clock so that phase 2 counts from
// its own beginning.
bool CPreviewScreenA::StepWait() {
  const DWORD now = timeGetTime();
  if (Elapsed(now, stepStart) >= 1500) {
    stepStart = now;
    phase = 2;
    step = 0;
  }
  return true;
}

bool CPreviewScreenA::Step(HWND) {
  // Hold and the end of phase 9 use the mouse state, and Finish the screen, without a check of
  // their own, so nothing runs until both exist. The result is true in every case and says nothing
  // about progress.
  if (!g_MouseState || !Back()) return true;
  // Comes before the switch, so a skip is carried out in the same call and no further frame of the
  // old phase is drawn.
  TestSkip();
  const DWORD now = timeGetTime();
  switch (phase) {
    case 0: SetUp(*this, now); break;
    case 1: StepWait(); break;
    case 8: Hold(*this, now); break;
    case 10: Finish(); break;
    default:
      if (const PhaseTable<A>* t = TableOf(phase)) RunStep(*this, *t, now);
      break;
  }
  return true;
}
