#include "tests/previews/preview_a_fixture.h"

#include <string>
#include <vector>

namespace velmora::test {

void PreviewATest::SetUp() {
  PreviewTest::SetUp();
  Back()->FillRect(0, 0, 800, 600, kEntry);
}

void PreviewATest::WritePictures() const {
  WriteSheet("system/yokoku_p01.bmp", 270, 266,
             {{0, 0, 170, 62, kTitleLine[0]}, {0, 62, 170, 62, kTitleLine[1]}, {0, 124, 170, 62, kTitleLine[2]},
              {0, 186, 270, 40, kSubLine[0]}, {0, 226, 270, 40, kSubLine[1]}});
  WriteSheet("system/yokoku_p02.bmp", 366, 306,
             {{0, 0, 120, 244, kPieceA}, {120, 0, 246, 120, kPieceB}, {120, 120, 114, 112, kPieceC},
              {234, 120, 114, 112, kPieceD}, {0, 244, 304, 62, kPieceE}});
  struct BlockLine {
    int y, n, x0;
  };
  const BlockLine lines[4] = {{362, 6, 35}, {426, 6, 31}, {490, 5, 68}, {554, 7, 3}};
  std::vector<SheetCell> p03 = {{0, 0, 496, 118, kPieceP}, {0, 118, 120, 244, kPieceQ},
                                {120, 118, 121, 121, kPieceR}, {241, 118, 121, 121, kPieceS}};
  for (int b = 0; b < 4; ++b) {
    p03.push_back({0, lines[b].y, 424, 64, LineGround(b)});
    for (int i = 0; i < lines[b].n; ++i) p03.push_back({lines[b].x0 + 60 * i, lines[b].y, 60, 64, LetterColour(b, i)});
  }
  WriteSheet("system/yokoku_p03.bmp", 496, 618, p03);
  std::vector<SheetCell> p04 = {{124, 0, 124, 121, 0xB01010}, {248, 0, 124, 121, 0xB02020},
                                {372, 0, 124, 121, 0xB03030}, {0, 0, 121, 121, 0xB04040},
                                {0, 121, 121, 121, 0xB05050}};
  for (int i = 0; i < 5; ++i) p04.push_back({129 + 60 * i, 121, 60, 64, 0xC00000u + static_cast<std::uint32_t>(i)});
  WriteSheet("system/yokoku_p04.bmp", 496, 242, p04);
  WriteSheet("system/yokoku_p05.bmp", 598, 222,
             {{0, 0, 598, 64, 0xE01010}, {0, 64, 598, 64, 0xE02020}, {0, 128, 148, 94, 0xE03030},
              {148, 128, 148, 28, 0xE04040}});
  WriteSheet("system/yokoku_p06.bmp", 200, 520, {{0, 0, 200, 520, kClosingColour}});
  for (int n : {1, 2, 3, 4, 5, 7})
    for (int k : {1, 2})
      WritePhoto("system/base0" + std::to_string(n) + "_" + std::to_string(k) + ".bmp", 1000, 750, PhotoId(n, k));
  WritePhoto("system/base08_1.bmp", 1000, 750, PhotoId(8, 1));
  WritePhoto("system/base09_1.bmp", 1000, 750, PhotoId(9, 1));
}

void PreviewATest::WriteSounds() const {
  WriteSound("bgm/bgm11b.ogg", 22050);
  WriteSound("se/SE209.ogg");
  WriteSound("voice/kto0810.ogg", 22050);
}

DWORD PreviewATest::RunUntil(CPreviewScreenA& a, DWORD from, DWORD frame, const std::function<bool()>& until) {
  DWORD t = from;
  for (int k = 0; k < 1000000; ++k, t += frame) {
    StepAt(a, t);
    if (until() || g_GameMain->mode == MODE_SCRIPT) break;
  }
  return t;
}

}  // namespace velmora::test
