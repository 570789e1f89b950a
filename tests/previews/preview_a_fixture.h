// The first preview's pictures and sounds: every piece of every lettering sheet
// one flat colour of its own, the photographs patterned (PhotoPixel) with ids
// by picture, and short sounds for the music, the effect and the voice.
#pragma once

#include <cstdint>
#include <functional>

#include "sequences/preview_screen_a.h"
#include "tests/previews/preview_fixture.h"

namespace velmora::test {

// Colours of the pieces (0x00RRGGBB).
constexpr std::uint32_t kTitleLine[3] = {0xD01010, 0xD02020, 0xD03030};
constexpr std::uint32_t kSubLine[2] = {0x10D010, 0x20D020};
constexpr std::uint32_t kPieceA = 0xA01000, kPieceB = 0xA02000, kPieceC = 0xA03000, kPieceD = 0xA04000,
                        kPieceE = 0xA05000;
constexpr std::uint32_t kPieceP = 0x1000A0, kPieceQ = 0x2000A0, kPieceR = 0x3000A0, kPieceS = 0x4000A0;
// Letter i of block b's line (row y 362 + 64 b), and the line's ground between letters.
constexpr std::uint32_t LetterColour(int block, int i) {
  return 0x806000u + static_cast<std::uint32_t>(block) * 0x100000u + static_cast<std::uint32_t>(i) * 0x10u;
}
constexpr std::uint32_t LineGround(int block) { return 0x604000u + static_cast<std::uint32_t>(block) * 0x10u; }
constexpr std::uint32_t kClosingColour = 0x5090C0;
constexpr std::uint32_t kEntry = 0x304050;  // the screen when the sequence is entered

// Photograph ids: "system\\base0N_K.bmp" for N 1..5 is 2(N - 1) + K - 1; base07 is 10
// and 11, base08_1 12 and base09_1 13.
constexpr int PhotoId(int n, int k) { return n <= 5 ? 2 * (n - 1) + k - 1 : n == 7 ? 9 + k : n == 8 ? 12 : 13; }

class PreviewATest : public PreviewTest {
 protected:
  void SetUp() override;
  void WritePictures() const;
  void WriteSounds() const;
  // A sequence object stepped directly (not through the mode machine).
  void StepAt(CPreviewScreenA& a, DWORD t) {
    h_.clock().Set(t);
    a.Step(nullptr);
  }
  // Frames every `frame` ms from the clock's time until `until` holds or the
  // sequence has ended; returns the time of the last frame.
  DWORD RunUntil(CPreviewScreenA& a, DWORD from, DWORD frame, const std::function<bool()>& until);
};

}  // namespace velmora::test
