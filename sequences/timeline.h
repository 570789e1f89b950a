// What the music-timed sequences (the previews, the voiced ending) share: the
// step clock and the music clock, the drawing operations their step tables are
// written in, the surface-slot and sound operations, and the runner that plays
// a phase written as a table of steps.
//
// A sequence keeps `phase`, `step`, `stepStart` and `musicStart` in its own
// object; the runner reads and writes them there. All drawing goes to the back
// surface (cdib[CDIB_SCREEN]); slots are the work slots of cdib.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

class CDib;

namespace timeline {

// ---- clocks ----------------------------------------------------------------

// Milliseconds from `start` to `now` on the wrapping clock.
constexpr DWORD Elapsed(DWORD now, DWORD start) { return now - start; }

// e x span / d as a 64-bit product: a stall of any length gives a large value,
// never one wrapped past 2^32.
constexpr std::int64_t Scale(DWORD e, int span, DWORD d) {
  return d == 0 ? span : static_cast<std::int64_t>(e) * span / static_cast<std::int64_t>(d);
}

// min(span, e x span / d): a movement of `span` over d ms, held at its end.
constexpr int Ramp(DWORD e, int span, DWORD d) {
  const std::int64_t v = Scale(e, span, d);
  return v < span ? static_cast<int>(v) : span;
}

// trunc(255 x sin(deg)) for whole degrees 0..180: up and down again.
int SineLevel(int deg);

// The time of the frame a step is drawn in.
struct StepTime {
  DWORD now = 0;
  DWORD e = 0;  // now - stepStart
  int p = 0;    // min(255, e x 255 / length) for a timed step, else 0
};

// ---- slots -----------------------------------------------------------------

constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;
// The picture area of the letterbox: 800x450 at (0, 75).
constexpr int kBandY = 75;
constexpr int kBandH = 450;

CDib* Back();
CDib* Slot(int n);
// Deletes the surface of a slot and empties it.
void FreeSlot(int n);
// A new 800x600 surface in the slot (the old one deleted), filled with a colour.
CDib* CreateSlot(int n, DWORD colour);
// A new 800x600 black surface with a white band.
CDib* CreateLetterboxSlot(int n);
// A new 800x600 surface holding a copy of the screen.
CDib* CopyScreenToSlot(int n);
// A new surface loaded from a picture path ("system\\base01_1.bmp"). A picture
// that cannot be loaded leaves an empty surface, from which nothing draws.
CDib* LoadSlot(int n, const char* path);
// Fills the whole surface of a slot (a missing slot stays missing).
void FillSlot(int n, DWORD colour);
// Fills the slot black and its band white.
void FillLetterbox(int n);

// ---- drawing (the notation of the step tables) -------------------------------

// screen <- slot n: the whole 800x600.
void ScreenFromSlot(int n);
// band <- slot n (sx, sy): the 800x450 window at (sx, sy) into the band.
void BandFromSlot(int n, int sx = 0, int sy = kBandY);
// rect R <- slot n: the rectangle copied to the same place of the screen.
void RectFromSlot(int n, int x, int y, int w, int h);
// rows top..bottom (inclusive) <- slot n.
void RowsFromSlot(int n, int top, int bottom);
// piece (sx, sy, w, h) of slot n at (x, y), level L: drawn by its alpha scaled
// by L; parts outside the destination are clipped.
void Piece(int n, int sx, int sy, int w, int h, int x, int y, int level, CDib* dst = nullptr);
// cross-fade X -> Y: the cross-fade transition at level over the whole screen
// or only over the band.
void CrossFadeScreen(int from, int to, int level);
void CrossFadeBand(int from, int to, int level);
// CrossFade X -> Y (sx, sy): X's band into the band, then Y's 800x450 window
// at (sx, sy) blended over it with weight `level` (0 draws nothing). With X
// the screen itself only the blend runs, so layers accumulate.
void CrossFadeWindow(int from, int to, int sx, int sy, int level);
// One layer of a band dissolve: the 800x450 window at (sx, sy) of a slot,
// blended over the band with weight `level` (0: not drawn).
struct BandLayer {
  int slot, sx, sy, level;
};
// band <- slot `base`, then each layer's CrossFadeWindow over the screen in
// order: the same pixels, drawn a strip of rows at a time so that the band
// stays in the cache from one pass to the next. A layer whose picture does not
// hold its whole window draws nothing, as CrossFade does.
void DissolveBand(int base, const BandLayer* layers, int count);
// flash add: the bands of two slots (0 and 1 unless named), each scaled by
// L/256, added to the band with saturation; screen-wide when `wholeScreen`.
void FlashAdd(int level, bool wholeScreen = false, int first = 0, int second = 1);

// ---- sound -------------------------------------------------------------------

// Replaces the music with `name` played once (no channel with the music off);
// CScenario::bgmNameCopy names it in either case. Returns the time it started.
DWORD StartMusicOnce(const char* name, DWORD now);
// Stops and deletes the music channel; with forgetName also frees
// CScenario::bgmNameCopy.
void StopMusic(bool forgetName);
// Replaces voice channel 0 with `name` (a bare name in the voice folder) at
// `volume`; it plays once when it opened and voices are on. True when opened.
bool StartVoice(const char* name, int volume);
// Stops and deletes voice channel 0.
void StopVoice();
// Replaces effect channel 0 with `name` at SystemData::seVolume, played once
// unless sound effects are off.
void PlayEffect(const char* name);

// ---- the sequences' frame ---------------------------------------------------

// The previews' skip keys: the right button (Escape, Numpad0) or Ctrl; true
// when one was down, and both are cleared.
bool TakeSkipKeys();

// The first phase begins after the set-up frame: phase 1 from step 0 at now.
template <class Screen>
void BeginFirstPhase(Screen& s, DWORD now) {
  s.phase = 1;
  s.step = 0;
  s.spare = 0;
  s.stepStart = now;
  s.lastElapsed = 0;
}

// ---- step tables -------------------------------------------------------------

enum class StepKind : std::uint8_t {
  kTimed,       // ends in the first frame with e >= length
  kUntilMusic,  // ends in the first frame with the music clock >= length
  kOneFrame,    // its frame runs once, then it ends in the same frame
  kUntil,       // its frame runs each frame; ends in the frame after which done() holds
};

constexpr std::uint8_t kSamePhase = 0xFF;

// One row of a phase's table: a step that is not in the table never occurs.
// In the frame a step ends its `frame` is not drawn (except for kOneFrame and
// kUntil); `end` draws the end state, then stepStart becomes now and the step
// (or the phase, from step 0) named by the row follows.
template <class Screen>
struct StepRow {
  std::uint8_t step;
  StepKind kind;
  DWORD length;  // ms of a timed step, or the cue on the music clock
  void (*frame)(Screen&, const StepTime&);
  void (*end)(Screen&, const StepTime&);
  std::uint8_t next;
  std::uint8_t nextPhase = kSamePhase;
  bool (*done)(const Screen&) = nullptr;
};

template <class Screen>
struct PhaseTable {
  const StepRow<Screen>* rows;
  std::size_t count;
};

template <class Screen, std::size_t N>
constexpr PhaseTable<Screen> Table(const StepRow<Screen> (&rows)[N]) {
  return {rows, N};
}

template <class Screen>
const StepRow<Screen>* FindStep(const PhaseTable<Screen>& t, std::uint8_t step) {
  for (std::size_t i = 0; i < t.count; ++i)
    if (t.rows[i].step == step) return &t.rows[i];
  return nullptr;
}

// One frame of the current step of `s` (fields phase, step, stepStart,
// musicStart) from its phase's table.
template <class Screen>
void RunStep(Screen& s, const PhaseTable<Screen>& t, DWORD now) {
  const StepRow<Screen>* row = FindStep(t, s.step);
  if (!row) return;
  StepTime time;
  time.now = now;
  time.e = Elapsed(now, s.stepStart);
  bool over = false;
  switch (row->kind) {
    case StepKind::kTimed:
      over = time.e >= row->length;
      time.p = Ramp(time.e, 255, row->length);
      if (!over && row->frame) row->frame(s, time);
      break;
    case StepKind::kUntilMusic:
      over = Elapsed(now, s.musicStart) >= row->length;
      if (!over && row->frame) row->frame(s, time);
      break;
    case StepKind::kOneFrame:
      if (row->frame) row->frame(s, time);
      over = true;
      break;
    case StepKind::kUntil:
      if (row->frame) row->frame(s, time);
      over = row->done && row->done(s);
      break;
  }
  if (!over) return;
  if (row->end) row->end(s, time);
  s.stepStart = now;
  if (row->nextPhase != kSamePhase) {
    s.phase = row->nextPhase;
    s.step = 0;
  } else {
    s.step = row->next;
  }
}

}  // namespace timeline
