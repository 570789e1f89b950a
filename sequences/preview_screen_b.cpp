/*
 * Plays the second trailer as a state machine that Step drives: set-up, two step tables, a hold, a
 * fade to black and the clean-up. The tables carry the timing; their draw functions restore a
 * patch from slot 0 and blend lettering or photographs over it, so slot 0 must hold the current
 * background. The strips, dissolves and builds share one set of layer arrays, which has to be
 * cleared before a new group starts. Phase 0 captures the entry screen, and a skip jumps to phase
 * 5, which hands control back to the script.
 */
#include "sequences/preview_screen_b.h"

#include <cstring>

#include "graphics/dib.h"
#include "platform/time.h"
#include "sequences/timeline.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

CPreviewScreenB* g_PreviewScreenB = nullptr;

namespace {

using namespace timeline;
using B = CPreviewScreenB;
using Row = StepRow<B>;
using T = const StepTime&;
// The kind decides how a row's third value is read: a length in milliseconds for kTimed, a moment
// counted from musicStart for kMusic. kOnce and kUntil rows put 0 there, the first lasting a
// single frame, the second waiting for the predicate at the end of the row.
constexpr StepKind kTimed = StepKind::kTimed;
constexpr StepKind kMusic = StepKind::kUntilMusic;
constexpr StepKind kOnce = StepKind::kOneFrame;
constexpr StepKind kUntil = StepKind::kUntil;

void ClearLayers(B& s) {
  // A layerActive[1] left over from an earlier group would keep the next one from starting its
  // second layer at the cue, because that start happens only while the flag is 0. stripRect is
  // left alone; phase 1 fills it just before use.
  std::memset(s.layerActive, 0, sizeof s.layerActive);
  std::memset(s.layerOffsetX, 0, sizeof s.layerOffsetX);
  std::memset(s.layerOffsetY, 0, sizeof s.layerOffsetY);
  std::memset(s.layerStart, 0, sizeof s.layerStart);
  std::memset(s.layerAlpha, 0, sizeof s.layerAlpha);
  std::memset(s.layerAngle, 0, sizeof s.layerAngle);
}

// Layer 0 starts with the next step (whose start is this same moment).
void StartFirstLayer(B& s, DWORD now) {
  s.layerActive[0] = 1;
  s.layerStart[0] = now;
}

void ClearAndStart(B& s, T t) {
  ClearLayers(s);
  StartFirstLayer(s, t.now);
}

void Start(B& s, int k, DWORD now) {
  s.layerActive[k] = 1;
  s.layerStart[k] = now;
}

// Stops the music before a voice line, where there is music to stop.
void StopMusicForVoice() {
  if (g_BgmChannel) StopMusic(true);
}

void Voice(const char* name) { StartVoice(name, g_SystemData.voiceVolume[0]); }

void Screen0(B&, T) { ScreenFromSlot(0); }

// ---- phase 1: the title line over the entry screen, the drifting strips ----

void TitleRect() { RectFromSlot(0, 258, 260, 284, 64); }
void TitleLine(int level) { Piece(2, 0, 0, 284, 64, 258, 260, level); }
void TitleHeld(B&, T) {
  TitleRect();
  TitleLine(255);
}
void StripRows(B&, T) { RowsFromSlot(0, 264, 323); }

// Each strip fades in and out over 8500 ms along a sine while it drifts 128
// pixels: strip 0 to the left, strip 1 (started at strip 0's 52) to the right.
void DriftStrips(B& s, T t) {
  RowsFromSlot(0, 264, 323);
  for (int k = 0; k < 2; ++k) {
    if (!s.layerActive[k]) continue;
    const DWORD e = Elapsed(t.now, s.layerStart[k]);
    s.layerAngle[k] = Ramp(e, 180, 8500);
    s.layerAlpha[k] = static_cast<std::uint16_t>(SineLevel(s.layerAngle[k]));
    s.layerOffsetX[k] = Ramp(e, 128, 8500);
    // 52 of 128 pixels is reached after about 3450 ms. Since k runs upwards, strip 1 is handled in
    // this same frame, with an elapsed time of 0.
    if (k == 0 && !s.layerActive[1] && s.layerOffsetX[0] >= 52) Start(s, 1, t.now);
    const RECT& r = s.stripRect[k];
    // The rect's left is the mid-point of the drift, reached at 90 degrees where the sine peaks:
    // strip 0 goes from 116 + 64 = 180 to 52, strip 1 from 90 - 64 = 26 to 154.
    const int x = k == 0 ? r.left + 64 - s.layerOffsetX[k] : r.left - 64 + s.layerOffsetX[k];
    Piece(2, 0, 64 + 26 * k, r.right, r.bottom, x, r.top, s.layerAlpha[k]);
  }
}

// A row gives the step number, kind, time, draw function, closing function and next step, then,
// where needed, the next phase and a predicate. Step numbers are labels, not positions: 7 and 8 do
// not exist, and 6 leads to 9. After the music starts, 500 ms of pause and about 11950 ms of
// drifting leave roughly 3000 ms before the cue at 15500.
const Row kPhase1[] = {
    {0, kTimed, 1000, Screen0, nullptr, 1},
    {1, kTimed, 2000,
     [](B&, T t) {
       TitleRect();
       TitleLine(t.p);
     },
     TitleHeld, 2},
    {2, kTimed, 3000, TitleHeld, nullptr, 3},
    {3, kTimed, 2000,
     [](B&, T t) {
       TitleRect();
       TitleLine(255 - t.p);
     },
     [](B&, T) { TitleRect(); }, 4},
    {4, kOnce, 0,
     [](B& s, T t) {
       s.musicStart = StartMusicOnce("bgm16.ogg", t.now);
       TitleRect();
     },
     nullptr, 5},
    {5, kTimed, 500, [](B&, T) { TitleRect(); },
     [](B& s, T t) {
       s.stripRect[0] = RECT{116, 264, 544, 26};
       s.stripRect[1] = RECT{90, 298, 620, 26};
       StartFirstLayer(s, t.now);
     },
     6},
    {6, kUntil, 0, DriftStrips, [](B&, T) { Voice("voice\\kto0056a.ogg"); }, 9, kSamePhase,
     [](const B& s) { return s.layerActive[1] && s.layerOffsetX[1] >= 128; }},
    {9, kOnce, 0,
     [](B& s, T t) {
       // The entry screen in slot 0 is given up for black here, so later restores erase to black.
       // Loading comes after the strips have faded, and the following row waits for a point in the
       // music, so a slow load shortens that wait and does not push back the next picture.
       CreateSlot(0, kBlack);
       LoadSlot(1, "system\\yokoku02_b01.bmp");
       LoadSlot(2, "system\\yokoku02_p02.bmp");
       StripRows(s, t);
     },
     nullptr, 10},
    {10, kMusic, 15500, StripRows, [](B& s, T) { ClearLayers(s); }, 0, 2},
};

// ---- phase 2 ----

// A window of a photograph for layer j, o pixels into its travel.
struct LayerWindow {
  int slot;
  int x0, dx, y0, dy;  // window = (x0 + dx * o, y0 + dy * o)
};

// Each frame: the band black, then layers 0, 1, 2 in turn blended over it, each
// rising and falling along a sine over 5000 ms while its window travels 200;
// a layer starts when the one before it is half-way.
void Dissolve(B& s, T t, const LayerWindow (&w)[3]) {
  BandLayer layers[3];
  int n = 0;
  for (int j = 0; j < 3; ++j) {
    if (!s.layerActive[j]) continue;
    const DWORD e = Elapsed(t.now, s.layerStart[j]);
    s.layerAngle[j] = Ramp(e, 180, 5000);
    s.layerAlpha[j] = static_cast<std::uint16_t>(SineLevel(s.layerAngle[j]));
    const int o = Ramp(e, 200, 5000);
    s.layerOffsetX[j] = s.layerOffsetY[j] = o;
    // o reaches 100 after 2500 ms, when layer j is at its brightest, and layer j + 1 begins at
    // level 0. Three layers thus take 2500 + 2500 + 5000 = 10000 ms.
    if (j < 2 && !s.layerActive[j + 1] && o >= 100) Start(s, j + 1, t.now);
    // A layer at level 0 is left out; with n at 0 only the black band is drawn.
    if (s.layerAlpha[j] != 0)
      layers[n++] = {w[j].slot, w[j].x0 + w[j].dx * o, w[j].y0 + w[j].dy * o, s.layerAlpha[j]};
  }
  DissolveBand(0, layers, n);
}

constexpr LayerWindow kDissolve1[3] = {{2, 0, 1, 0, 1}, {3, 0, 1, 300, -1}, {4, 200, -1, 200, -1}};
constexpr LayerWindow kDissolve2[3] = {{2, 0, 1, 200, -1}, {4, 200, -1, 200, -1}, {3, 0, 1, 250, -1}};

bool LastLayerThrough(const B& s) { return s.layerActive[2] && s.layerOffsetX[2] >= 200; }

// Builds of two pieces of slot 1: each rises over `length` ms, the second
// starting once the first is past `threshold`.
struct Build {
  // Must enclose both pieces: for kTwoPieces 212 + 130 = 342 is also the lower edge of the second
  // piece, 314 + 28. A piece reaching outside would be blended over its own earlier frames and
  // come up too fast.
  RECT restore;  // x, y, w, h copied back from slot 0 each frame
  int piece[2][6];  // sx, sy, w, h, x, y
  DWORD length;
  int threshold;
};

// Level 198, the first above 197, comes about 1550 ms into a 2000 ms rise, so the two lines take
// some 3550 ms together; for the pieces, 164 comes after about 1610 ms of 2500, giving some 4110
// ms.
constexpr Build kTwoLines = {{116, 258, 570, 88}, {{0, 0, 570, 44, 116, 258}, {0, 44, 570, 44, 116, 302}}, 2000, 197};
constexpr Build kTwoPieces = {{326, 212, 148, 130}, {{0, 0, 148, 94, 326, 212}, {148, 0, 148, 28, 326, 314}}, 2500, 163};

void BuildFrame(B& s, T t, const Build& b) {
  RectFromSlot(0, b.restore.left, b.restore.top, b.restore.right, b.restore.bottom);
  for (int k = 0; k < 2; ++k) {
    if (!s.layerActive[k]) continue;
    s.layerAlpha[k] = static_cast<std::uint16_t>(Ramp(Elapsed(t.now, s.layerStart[k]), 255, b.length));
    if (k == 0 && !s.layerActive[1] && s.layerAlpha[0] > b.threshold) Start(s, 1, t.now);
  }
  for (int k = 0; k < 2; ++k)
    if (s.layerActive[k]) {
      const int* p = b.piece[k];
      Piece(1, p[0], p[1], p[2], p[3], p[4], p[5], s.layerAlpha[k]);
    }
}

bool SecondPieceUp(const B& s) { return s.layerActive[1] && s.layerAlpha[1] >= 255; }

void Rows258(B&, T) { RowsFromSlot(0, 258, 323); }
void LinesRect() { RectFromSlot(0, 116, 258, 570, 88); }
void TwoLines(int level) { Piece(1, 0, 0, 570, 88, 116, 258, level); }
void TwoLinesHeld(B&, T) {
  LinesRect();
  TwoLines(255);
}
void ShortRect() { RectFromSlot(0, 140, 282, 524, 42); }
void ShortLine(int level) { Piece(1, 0, 0, 524, 42, 140, 282, level); }
void ShortHeld(B&, T) {
  ShortRect();
  ShortLine(255);
}
void ClosingRect() { RectFromSlot(0, 300, 40, 200, 520); }
void Closing(int level) { Piece(1, 0, 0, 200, 520, 300, 40, level); }
void ClosingHeld(B&, T) {
  ClosingRect();
  Closing(255);
}
void Band0(B&, T) { BandFromSlot(0); }

// The closing functions of the lettering fades draw the settled picture, level 255 or the bare
// background, because the last frame of a fade can fall short of its end value.
const Row kPhase2[] = {
    // the photograph pans and fades in and out
    {0, kTimed, 5000,
     [](B&, T t) {
       BandFromSlot(0);
       const int o = static_cast<int>(Scale(t.e, 200, 5000));
       CrossFadeWindow(0, 1, o, 300 - o, SineLevel(static_cast<int>(Scale(t.e, 180, 5000))));
     },
     [](B& s, T t) {
       BandFromSlot(0);
       ClearAndStart(s, t);
     },
     1},
    {1, kTimed, 2000,
     [](B&, T t) {
       RowsFromSlot(0, 248, 333);
       Piece(2, 0, 0, 700, 66, 50, 258, t.p);
     },
     [](B&, T) {
       RowsFromSlot(0, 258, 323);
       Piece(2, 0, 0, 700, 66, 50, 258, 255);
     },
     2},
    {2, kTimed, 2500,
     [](B&, T) {
       RowsFromSlot(0, 258, 323);
       Piece(2, 0, 0, 700, 66, 50, 258, 255);
     },
     [](B&, T) {
       RowsFromSlot(0, 258, 323);
       Piece(2, 0, 0, 700, 66, 50, 258, 255);
     },
     3},
    {3, kTimed, 2000,
     [](B&, T t) {
       RowsFromSlot(0, 258, 323);
       Piece(2, 0, 0, 700, 66, 50, 258, 255 - t.p);
     },
     Rows258, 4},
    {4, kOnce, 0,
     [](B& s, T t) {
       // The slots swap roles: slot 1, until now a photograph, takes lettering, and slot 2, until
       // now lettering, takes a photograph. This has to wait until step 3 has faded the old
       // lettering out.
       CreateSlot(0, kBlack);
       LoadSlot(1, "system\\yokoku02_p03.bmp");
       LoadSlot(2, "system\\yokoku02_b02.bmp");
       LoadSlot(3, "system\\yokoku02_b03.bmp");
       LoadSlot(4, "system\\yokoku02_b10.bmp");
       Rows258(s, t);
     },
     nullptr, 5},
    {5, kMusic, 27500, [](B&, T) { RowsFromSlot(0, 264, 323); }, ClearAndStart, 6},
    {6, kUntil, 0, [](B& s, T t) { Dissolve(s, t, kDissolve1); }, Band0, 7, kSamePhase, LastLayerThrough},
    {7, kTimed, 500, Band0, ClearAndStart, 8},
    {8, kUntil, 0, [](B& s, T t) { BuildFrame(s, t, kTwoLines); }, TwoLinesHeld, 9, kSamePhase, SecondPieceUp},
    {9, kTimed, 2500, TwoLinesHeld, [](B& s, T) { ClearLayers(s); }, 10},
    {10, kTimed, 2000,
     [](B&, T t) {
       LinesRect();
       TwoLines(255 - t.p);
     },
     [](B&, T) { LinesRect(); }, 11},
    {11, kOnce, 0,
     [](B&, T) {
       CreateSlot(0, kBlack);
       LoadSlot(1, "system\\yokoku02_p04.bmp");
       LoadSlot(2, "system\\yokoku02_b04.bmp");
       LoadSlot(3, "system\\yokoku02_b05.bmp");
       LoadSlot(4, "system\\yokoku02_b11.bmp");
       LinesRect();
     },
     nullptr, 12},
    {12, kMusic, 45500, [](B&, T) { LinesRect(); }, ClearAndStart, 13},
    {13, kUntil, 0, [](B& s, T t) { Dissolve(s, t, kDissolve2); }, Band0, 14, kSamePhase, LastLayerThrough},
    {14, kTimed, 500, Band0, ClearAndStart, 15},
    {15, kTimed, 2000,
     [](B&, T t) {
       ShortRect();
       ShortLine(t.p);
     },
     ShortHeld, 16},
    {16, kTimed, 2500, ShortHeld, nullptr, 17},
    {17, kTimed, 2000,
     [](B&, T t) {
       ShortRect();
       ShortLine(255 - t.p);
     },
     [](B&, T) { ShortRect(); }, 18},
    {18, kOnce, 0,
     [](B&, T) {
       CreateSlot(0, kBlack);
       LoadSlot(1, "system\\yokoku_p06.bmp");
       LoadSlot(2, "system\\yokoku02_b06.bmp");
       LoadSlot(3, "system\\base09_1.bmp");
       ShortRect();
     },
     nullptr, 19},
    {19, kMusic, 62000, [](B&, T) { ShortRect(); }, nullptr, 20},
    // the tall photograph pans up from source y 550 to 150 while it fades in and out
    {20, kTimed, 12500,
     [](B&, T t) {
       BandFromSlot(0);
       CrossFadeWindow(0, 2, 0, 550 - static_cast<int>(Scale(t.e, 400, 12500)), SineLevel(Ramp(t.e, 180, 12500)));
     },
     [](B&, T) {
       BandFromSlot(0);
       // Later kMusic rows still work after this, since musicStart is a clock reading, not a
       // position in the sound: step 31 waits for 90000 although the music has been stopped.
       StopMusicForVoice();
       Voice("voice\\kto0754.ogg");
     },
     21},
    {21, kTimed, 5000, Band0, nullptr, 23},
    {23, kTimed, 3000,
     [](B&, T t) {
       ClosingRect();
       Closing(t.p);
     },
     [](B& s, T t) {
       ClosingHeld(s, t);
       StopMusicForVoice();
       Voice("voice\\kto0810.ogg");
     },
     24},
    {24, kTimed, 3100, ClosingHeld, nullptr, 25},
    {25, kTimed, 3000,
     [](B&, T t) {
       ClosingRect();
       Closing(255 - t.p);
     },
     [](B&, T) { ClosingRect(); }, 26},
    // as the sequence has it: the left edge, not the picture's place, is restored
    {26, kTimed, 1000, [](B&, T) { RectFromSlot(0, 0, 40, 200, 520); }, nullptr, 27},
    {27, kTimed, 2000, [](B&, T t) { CrossFadeScreen(0, 3, t.p); }, [](B&, T) { ScreenFromSlot(3); }, 28},
    {28, kTimed, 4000, [](B&, T) { ScreenFromSlot(3); }, nullptr, 29},
    {29, kTimed, 2000, [](B&, T t) { CrossFadeScreen(3, 0, t.p); }, Screen0, 30},
    {30, kOnce, 0,
     [](B&, T) {
       CreateSlot(0, kBlack);
       LoadSlot(1, "system\\yokoku02_p05.bmp");
       ScreenFromSlot(0);
     },
     nullptr, 31},
    {31, kMusic, 90000, Screen0, ClearAndStart, 32},
    {32, kUntil, 0, [](B& s, T t) { BuildFrame(s, t, kTwoPieces); },
     [](B&, T) {
       // Passing Slot(0) draws the finished pieces into the background itself. Hold can then show
       // them by copying from slot 0, and slot 1 is free to become the black that the fade ends
       // on.
       Piece(1, 0, 0, 148, 94, 326, 212, 255, Slot(0));
       Piece(1, 148, 0, 148, 28, 326, 314, 255, Slot(0));
       RectFromSlot(0, 326, 212, 148, 130);
     },
     0, 3, SecondPieceUp},
};

void SetUp(B& s, DWORD now) {
  if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
  CopyScreenToSlot(0);
  CreateSlot(1, kBlack);
  LoadSlot(2, "system\\yokoku02_p01.bmp");
  ClearLayers(s);
  BeginFirstPhase(s, now);
}

// The two pieces held for 5000 ms, or until the left button.
void Hold(B& s, DWORD now) {
  const DWORD e = Elapsed(now, s.stepStart);
  s.lastElapsed = e;
  if (e < 5000 && !g_MouseState->lButton) {
    RectFromSlot(0, 326, 212, 148, 130);
    return;
  }
  // The pieces already stand in slot 0, so slot 1 can be blackened for StepFadeOut, which blends
  // from 0 to 1. stepStart is reset because that fade is measured from it.
  CreateSlot(1, kBlack);
  s.stepStart = now;
  g_MouseState->lButton = 0;
  s.phase = 4;
  s.step = 0;
}

void Finish() {
  // Comes before the fill, so slot 0 keeps the last picture, also when the trailer was skipped.
  // Slots 1 to 4 are the others it used.
  CopyScreenToSlot(0);
  for (int n = 1; n <= 4; ++n) FreeSlot(n);
  Back()->FillRect(0, 0, 800, 600, kBlack);
  // deliberately leaves CScenario::bgmNameCopy naming the music
  StopMusic(false);
  StopVoice();
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
}

}  // namespace

CPreviewScreenB::CPreviewScreenB() = default;

CPreviewScreenB::~CPreviewScreenB() = default;

bool CPreviewScreenB::TestSkip() {
  if (!TakeSkipKeys()) return false;
  phase = 5;
  return true;
}

bool CPreviewScreenB::StepFadeOut() {
  const DWORD now = timeGetTime();
  const DWORD e = Elapsed(now, stepStart);
  lastElapsed = e;
  if (e < 2000) {
    CrossFadeScreen(0, 1, Ramp(e, 255, 2000));
    return true;
  }
  // The blend stops short of 255, so slot 1 is shown whole to end on full black.
  ScreenFromSlot(1);
  stepStart = now;
  phase = 5;
  step = 0;
  return true;
}

bool CPreviewScreenB::Step(HWND) {
  // Covers Hold, which reads g_MouseState, and Finish, which draws through Back(), without checks
  // of their own. Until both exist the phase stays as it is.
  if (!g_MouseState || !Back()) return true;
  // Tested before the switch, so a skip reaches Finish in the same frame and nothing more of the
  // trailer is drawn.
  TestSkip();
  const DWORD now = timeGetTime();
  switch (phase) {
    case 0: SetUp(*this, now); break;
    case 1: RunStep(*this, Table(kPhase1), now); break;
    case 2: RunStep(*this, Table(kPhase2), now); break;
    case 3: Hold(*this, now); break;
    case 4: StepFadeOut(); break;
    case 5: Finish(); break;
    default: break;
  }
  return true;
}
