#include "tools/lib/sample_art_infer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/lib/sample_canvas.h"

namespace velmora::tools {
namespace {

const std::uint32_t kInk = Argb(255, 40, 36, 48);
const std::uint32_t kGold = Argb(255, 190, 160, 90);

// The panel: transparent over the list on the left, paper on the right with
// the frames of the details, the list's ruled lines and the page buttons.
Canvas Panel(Lettering& l, bool evidence) {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 200; x < 800; ++x) {
      const int shade = (x + 3 * y) % 97 == 0 ? 8 : 0;
      c.Put(x, y, Argb(255, 236 - shade, 228 - shade, 208 - shade - y / 40));
    }
  c.Rect(200, 0, 6, 600, kGold);
  c.Rect(230, 40, 540, 36, Argb(255, 60, 50, 70));  // the question's band
  l.Draw(c, 250, 46, 24, evidence ? "推理　証拠を一つ選べ" : "推理　人物を選べ", 220, 200, 150);
  c.Frame(438, 104, evidence ? 109 : 137, evidence ? 138 : 170, 1, kInk);
  for (int y : {113, 169, 211}) c.Rect(612, y + 21, 168, 1, kGold);
  c.Frame(430, evidence ? 251 : 293, 359, evidence ? 276 : 234, 1, kGold);
  if (evidence) {
    for (int x : {116, 173, 252, 310}) {
      c.Rect(x, 535, 37, 37, Argb(255, 90, 80, 110));
      c.Frame(x, 535, 37, 37, 1, kGold);
    }
  }
  return c;
}

// The parts: the pick mark, the decide button and its lit look, the two
// buttons of the confirmation.
Canvas Parts(Lettering& l) {
  Canvas c(328, 278);
  c.Rect(308, 190, 20, 20, Argb(255, 200, 40, 40));
  c.Rect(312, 194, 12, 12, Argb(255, 250, 220, 200));
  for (int lit = 0; lit < 2; ++lit) {
    const int y = 190 + 40 * lit;
    c.Rect(208, y, 100, 40, lit ? Argb(255, 150, 120, 60) : Argb(255, 90, 70, 40));
    c.Frame(208, y, 100, 40, 1, kGold);
    l.Draw(c, 234, y + 9, 22, "決定", 250, 240, 210);
  }
  for (int i = 0; i < 2; ++i) {
    c.Rect(104 * i, 234, 104, 44, Argb(255, 80, 70, 110));
    c.Frame(104 * i, 234, 104, 44, 1, kGold);
    l.Draw(c, 104 * i + 28, 245, 22, i == 0 ? "はい" : "いいえ", 250, 240, 210);
  }
  return c;
}

}  // namespace

bool WriteInferenceArt(const std::filesystem::path& dir) {
  Lettering l;
  bool ok = Panel(l, false).Write(dir / "infer_00.bmp");
  ok &= Panel(l, true).Write(dir / "inrer_01.bmp");  // the name the evidence questions ask for
  ok &= Canvas(800, 600, Argb(150, 0, 0, 16)).Write(dir / "infer_black.bmp");
  ok &= Parts(l).Write(dir / "infer_p.bmp");
  return ok;
}

}  // namespace velmora::tools
