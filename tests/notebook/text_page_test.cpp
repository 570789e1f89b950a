// Text pages read and drawn through both holders (the notebook's and the
// scenario's): fixed-advance fake glyphs place each character on one
// pixel, so a table of pages gives the exact pen positions; one page is drawn
// with the real face against a golden picture.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "investigation/notebook_screen.h"
#include "scenario/scenario.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tools/lib/pack_writer.h"

namespace velmora::test {
namespace {

// One covered pixel at the pen: the glyph cell's top-left; the advance is the
// font height, as a full-width character's.
struct PixelGlyph {
  static inline std::vector<UINT> codes;
  static DWORD Outline(HDC, UINT code, UINT format, GLYPHMETRICS* gm, DWORD, void* buffer, const MAT2*) {
    const short advance = static_cast<short>(g_GlyphRenderer->height);
    *gm = GLYPHMETRICS{1, 1, POINT{0, g_GlyphRenderer->tm.tmAscent}, advance, 0};
    if (format == GGO_METRICS) return 0;
    codes.push_back(code);
    static constexpr std::uint8_t kFull[4] = {64, 0, 0, 0};
    std::memcpy(buffer, kFull, sizeof kFull);
    return 4;
  }
};

constexpr std::uint32_t kPaper = 0x00F0E8D0;
const std::string kA = "\x82\xa0";  // あ
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Drawn {
  int x, y;
  UINT code;
  bool operator==(const Drawn&) const = default;
};
void PrintTo(const Drawn& d, std::ostream* os) { *os << "(" << d.x << "," << d.y << " " << std::hex << d.code << ")"; }

class TextPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h_.Start());
    screen_.Create(nullptr, 800, 600, 32);
  }
  void TearDown() override { g_GlyphRenderer->outline = &GetGlyphOutlineA; }
  void Fake() {
    g_GlyphRenderer->outline = &PixelGlyph::Outline;
    PixelGlyph::codes.clear();
  }
  void Clear() { screen_.FillRect(0, 0, 800, 600, kPaper); }
  // Every changed pixel, top to bottom and left to right (the reading order of
  // a page), paired with the codes in the order they were drawn.
  std::vector<Drawn> Marks() {
    std::vector<Drawn> out;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if ((screen_.GetPixel(x, y) & 0xFFFFFF) != kPaper) out.push_back({x, y, 0});
    for (std::size_t i = 0; i < out.size() && i < PixelGlyph::codes.size(); ++i) out[i].code = PixelGlyph::codes[i];
    return out;
  }
  Harness h_;
  CDib screen_;
};

TEST_F(TextPageTest, PenPositionsOfPagesThroughBothHolders) {
  const std::string crlf = "\r\n";
  struct Case {
    const char* name;
    std::string text;
    int y;
    std::vector<Drawn> expected;
  };
  std::vector<Drawn> wrap;
  for (int k = 0; k < 19; ++k) wrap.push_back({436 + 18 * k, 297, 0x82A0});
  wrap.push_back({436, 318, 0x82A0});
  std::vector<Drawn> after19 = wrap;
  after19.back() = {436, 318, 0x82A0};
  std::vector<Drawn> after38;
  for (int k = 0; k < 38; ++k) after38.push_back({436 + 18 * (k % 19), 255 + 21 * (k / 19), 0x82A0});
  after38.push_back({436, 297, 0x82A0});
  std::vector<Drawn> tall;  // 11 lines fit a box from 297, 13 from 255
  for (int k = 0; k < 11; ++k) tall.push_back({436, 297 + 21 * k, 0x82A0});
  const Case cases[] = {
      {"wraps after 19 characters", Repeat(kA, 20), 297, wrap},
      {"break after a full line adds one line", Repeat(kA, 19) + crlf + kA, 297, after19},
      {"break after two full lines", Repeat(kA, 38) + crlf + kA, 255, after38},
      {"breaks at the start and doubled add nothing", crlf + crlf + kA + crlf + crlf + kA, 297,
       {{436, 297, 0x82A0}, {436, 318, 0x82A0}}},
      {"lone LF and odd length pair with the next byte", "\n\r\n", 297, {{436, 297, 0x0A}, {454, 297, 0x0A}}},
      {"CR LF at an odd offset is no break", "X\r\nY", 297, {{436, 297, 'X'}, {454, 297, 0x0A}}},
      {"an inner NUL ends the text", kA + std::string(1, '\0') + kA, 297, {{436, 297, 0x82A0}}},
      {"a page taller than its box stops at its bottom", Repeat(kA + crlf, 30), 297, tall},
      {"empty page", "", 297, {}},
  };
  struct Holder {
    const char* name;
    char* (*load)(const char*);
    bool (*draw)(CDib*, int);
    char** text;
  };
  CNotebookScreen notebook;
  g_NotebookScreen = &notebook;
  const Holder holders[] = {
      {"notebook", [](const char* n) { return g_NotebookScreen->LoadTx(n); },
       [](CDib* d, int y) { return g_NotebookScreen->DrawTx(d, y); }, &notebook.noteText},
      {"scenario", [](const char* n) { return g_Scenario->LoadTx(n); },
       [](CDib* d, int y) { return g_Scenario->DrawTx(d, y); }, &g_Scenario->txText},
  };
  for (const Holder& holder : holders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(holder.name) + ": " + c.name);
      h_.dir().Write("script/c01_02.tx", c.text);
      char* text = holder.load("c01_02.tx");
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text, *holder.text);
      EXPECT_EQ(std::memcmp(text, c.text.data(), c.text.size()), 0);
      EXPECT_EQ(text[c.text.size()], '\0');  // size + 1, the last byte zero
      Clear();
      Fake();
      EXPECT_TRUE(holder.draw(&screen_, c.y));
      EXPECT_EQ(Marks(), c.expected);
      EXPECT_EQ(PixelGlyph::codes.size(), c.expected.size());
      EXPECT_EQ(g_GlyphRenderer->height, 24);  // the message font again
    }
  }
  g_NotebookScreen = nullptr;
}

TEST_F(TextPageTest, ArchivedAndMissingPages) {
  // the archive's entry is the text as it stands, not complemented like a script
  const std::string page = kA + "\r\n" + kA;
  tools::PackItem item{"i123_01.tx", tools::Bytes(page.begin(), page.end()), 0};
  std::string error;
  ASSERT_TRUE(tools::WritePackArchive((h_.dir().path() / "script.dat").string(), {item}, &error)) << error;
  char* text = g_Scenario->LoadTx("i123_01.tx");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), page);

  // a missing page is one NUL byte and draws nothing; the old text is gone
  text = g_Scenario->LoadTx("c09_09.tx");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], '\0');
  Clear();
  Fake();
  g_Scenario->DrawTx(&screen_, 297);
  EXPECT_TRUE(Marks().empty());
  EXPECT_TRUE(PixelGlyph::codes.empty());
}

TEST_F(TextPageTest, RealFaceGolden) {
  // 館の主人は、十九年前の嵐の夜にこの島へ来た。 / 書斎の鍵は、今も見つかっていない。
  const std::string page =
      "\x8a\xd9\x82\xcc\x8e\xe5\x90\x6c\x82\xcd\x81\x41\x8f\x5c\x8b\xe3\x94\x4e\x91\x4f\x82\xcc\x97\x92\x82\xcc"
      "\x96\xe9\x82\xc9\x82\xb1\x82\xcc\x93\x87\x82\xd6\x97\x88\x82\xbd\x81\x42\r\n\r\n"
      "\x8f\x91\x8d\xd6\x82\xcc\x8c\xae\x82\xcd\x81\x41\x8d\xa1\x82\xe0\x8c\xa9\x82\xc2\x82\xa9\x82\xc1\x82\xc4"
      "\x82\xa2\x82\xc8\x82\xa2\x81\x42";
  h_.dir().Write("script/d09_01.tx", page);
  g_Scenario->LoadTx("d09_01.tx");
  Clear();
  g_Scenario->DrawTx(&screen_, 297);
  // the characters stay on their three lines and inside the box
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const bool inLines = x >= 436 && x < 787 && y >= 297 && y < 297 + 3 * 21;
      if (!inLines) {
        ASSERT_EQ(screen_.GetPixel(x, y) & 0xFFFFFF, kPaper) << x << "," << y;
      }
    }
  CDib box;
  box.Create(nullptr, 355, 230, 32);
  CopyDib(&box, 0, 0, &screen_, 432, 295, 355, 230);
  EXPECT_TRUE(MatchesGolden(box, "notebook_text_page"));
}

}  // namespace
}  // namespace velmora::test
