// The voiced ending: the screen closes into a letterbox, 24 fixed lines appear
// one after another in the lower bar, most of them spoken, over two event
// pictures, a slow pan and two pieces of music; then the screen turns white,
// drifting particles fade in, the last credits roll up a centre column, the
// music fades, everything fades to white and the script resumes. A player who
// has reached the second ending may skip it with the right button or Ctrl.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

constexpr int kEndingLineCount = 24;

// The story's closing lines (Shift-JIS, double-byte characters only, 14 to 70
// bytes, no markup) and the voice of each, or null.
extern const char* const g_EndingLineTexts[kEndingLineCount];
extern const char* const g_EndingLineVoices[kEndingLineCount];

// One size of drifting particle: x, y, step per tick, sway amplitude and sway
// angle (whole degrees, one per tick).
template <int N>
struct EndingParticles {
  std::int32_t x[N];
  std::int32_t y[N];
  std::int32_t dx[N];
  std::int32_t dy[N];
  std::int32_t amplitude[N];
  std::int32_t angle[N];
};

class CEndingLinesScreen {
 public:
  CEndingLinesScreen();
  ~CEndingLinesScreen();
  CEndingLinesScreen(const CEndingLinesScreen&) = delete;
  CEndingLinesScreen& operator=(const CEndingLinesScreen&) = delete;

  bool Step(HWND window);
  // Right button or Ctrl, whatever the endings seen: both cleared and the skip
  // phase next; true then.
  bool TestSkip();
  // The two pauses before the particles fade in.
  bool StepWaitA();
  bool StepWaitB();
  // One step of drawing a line into the lower bar (called once a frame).
  void DrawLine(const char* text);
  // Moves the particles when their tick has come and draws them on dst.
  void DrawParticles(CDib* dst);
  // Seeds every record of the three sizes.
  void SeedParticles();

  std::uint8_t phase = 0;      // 0..7, 10..13
  std::uint8_t typeStep = 0;   // step of drawing the current line, 0..3
  std::uint8_t lineStep = 0;   // step of the line loop, 0..6
  std::uint8_t lineIndex = 0;  // 0..24
  std::uint8_t spare = 0;      // never read
  DWORD stepStart = 0;
  DWORD phaseMark = 0;  // never read
  DWORD particleTick = 0;
  DWORD lastElapsed = 0;  // never read
  std::uint16_t particleLevel = 0;
  char* pendingText = nullptr;  // nothing sets it
  std::uint8_t textPos = 0;
  std::uint8_t textColumn = 0;
  std::uint8_t spareText = 0;  // never read
  std::int16_t penX = 0, penY = 0;
  std::int16_t rubyX = 0, rubyY = 0;
  std::uint8_t rubyOpen = 0;
  std::int16_t rubyEndX = 0;
  DWORD lineShownAt = 0;
  // 64, 32 and 32 of the records are used.
  EndingParticles<84> smallParticles{};
  EndingParticles<64> mediumParticles{};
  EndingParticles<34> largeParticles{};
  std::int32_t frameCounter = 0;  // never read

 private:
  void SetUp();
  void Letterbox();
  void Lines();
  void ToWhite();
  void RollSetUp();
  void ParticlesIn();
  void Roll();
  void Hold();
  void FadeOut();
  void Skip();
  void Leave();
};

extern CEndingLinesScreen* g_EndingLinesScreen;
