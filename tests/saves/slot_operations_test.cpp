// The operations of the slot screens that no state reaches, called directly:
// the two fades, the header animation, the slot readers and label, the older
// page layout and date readouts, the compact readout, the hand-over, the load
// screen's decision and the save screen's box cancel.
#include "graphics/glyph_renderer.h"
#include "platform/comment_dialog.h"
#include "platform/sjis.h"
#include "screens/screen_slots.h"
#include "tests/saves/slot_fixture.h"

namespace velmora::test {
namespace {

// A glyph source of fixed advance (half the height for one byte) whose glyph
// is one pixel at its cell's corner, so glyphs can be counted.
DWORD DotOutline(HDC, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer, const MAT2*) {
  const int height = g_GlyphRenderer->height;
  const auto advance = static_cast<short>(code > 0xFF ? height : height / 2);
  *metrics = GLYPHMETRICS{1, 1, POINT{0, g_GlyphRenderer->tm.tmAscent}, advance, 0};
  if (format == GGO_METRICS || !buffer || size < 4) return 4;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::memset(bytes, 0, 4);
  bytes[0] = 64;
  return 4;
}

// What a level blend of a part of the parts sheet, or a cross-fade, gives at
// one point, worked on copies of the screens' own surfaces (the kernels' rounding
// depends on the surfaces and the rows they are given).
std::uint32_t Levelled(const CDib* under, int x, int y, int sx, int sy, int w, int h, int level, int px, int py) {
  CDib ref;
  ref.Create(nullptr, 800, 600, 24);
  CopyDib(&ref, 0, 0, const_cast<CDib*>(under), 0, 0, 800, 600);
  BlendDibLevel(&ref, x, y, cdib[22], sx, sy, w, h, level);
  return ref.GetPixel(px, py) & 0xFFFFFF;
}

// A flat cell colour blended at a level over a pixel of a 32-bit surface.
std::uint32_t Levelled(std::uint32_t cell, std::uint32_t under, int level) {
  CDib ref, src;
  ref.Create(nullptr, 1, 1, 32);
  src.Create(nullptr, 1, 1, 32);
  ref.SetPixel(0, 0, under);
  src.SetPixel(0, 0, 0xFF000000u | cell);
  BlendDibLevel(&ref, 0, 0, &src, 0, 0, 1, 1, level);
  return ref.GetPixel(0, 0) & 0xFFFFFF;
}

std::uint32_t Faded(CDib* to, CDib* from, int level, int px, int py) {
  CDib dst;
  dst.Create(nullptr, 800, 600, 24);
  FadeDib(&dst, 0, 0, to, from, 0, 0, 800, 600, level);
  return dst.GetPixel(px, py) & 0xFFFFFF;
}

class SlotOperationsTest : public SlotScreenTest {
 protected:
  void SetUp() override {
    SlotScreenTest::SetUp();
    dst_.Create(nullptr, 800, 600, 32);
    dst_.FillRect(0, 0, 800, 600, kUnder);
  }
  static std::uint32_t Screen(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }
  std::uint32_t Px(int x, int y) const { return dst_.GetPixel(x, y) & 0xFFFFFF; }
  // Pixels of the row band that are not the background.
  int Marks(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Px(x, y) != kUnder;
    return n;
  }
  void Restart() { screen().startTime = timeGetTime(); }

  static constexpr std::uint32_t kUnder = 0x010203;
  CDib dst_;
};

TEST_F(SlotOperationsTest, FadeInAndFadeOutAsFunctions) {
  At(0, 0);
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0x102030);
  g_GameMain->mode = MODE_SAVE;
  Run();
  CSlotScreen& s = *g_SaveScreen;
  ASSERT_EQ(s.state, 1);
  const std::uint32_t page = cdib[20]->GetPixel(400, 50) & 0xFFFFFF;
  h_.clock().Advance(250);
  s.FadeIn();
  // (the frame of the set-up ran its own few milliseconds)
  EXPECT_EQ(Screen(400, 50), Faded(cdib[20], cdib[23], PhaseValue(s.Elapsed(), 255, 500), 400, 50));
  EXPECT_NE(Screen(400, 50), page);
  EXPECT_NE(Screen(400, 50), 0x102030u);
  EXPECT_EQ(s.state, 1);
  h_.clock().Advance(250);
  s.FadeIn();
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(Screen(400, 50), page);

  delete g_ScreenSnapshot;
  g_ScreenSnapshot = new CDib;
  g_ScreenSnapshot->Create(nullptr, 800, 600, 32);
  g_ScreenSnapshot->FillRect(0, 0, 800, 600, 0x405060);
  Restart();
  h_.clock().Advance(100);
  s.FadeOut();
  EXPECT_EQ(Screen(400, 50), Faded(g_ScreenSnapshot, cdib[20], PhaseValue(100, 255, 300), 400, 50));
  EXPECT_NE(Screen(400, 50), page);
  h_.clock().Advance(200);
  s.FadeOut();
  EXPECT_EQ(s.state, 5);
  EXPECT_EQ(Screen(400, 50), 0x405060u);
}

// The save screen's rule grows from x 21 by 235 pixels, the load screen's
// from x 15 by 246; then the title (parts (0, 0), 272 x 70) slides up from
// y 12 and the subtitle (parts (272, 0), 142 x 20) right from x 268, fading in.
TEST_F(SlotOperationsTest, HeaderAnimationOfBothScreens) {
  for (std::uint8_t mode : {MODE_SAVE, MODE_LOAD}) {
    SCOPED_TRACE(mode);
    const bool load = mode == MODE_LOAD;
    const int lineX = load ? 15 : 21, lineW = load ? 246 : 235;
    Open(mode);
    CSlotScreen& s = screen();
    // the header stands over the page's flat base
    const std::uint32_t under = Screen(300, 60);
    ASSERT_EQ(Screen(5, 6), under);
    ASSERT_EQ(Screen(400, 64), under);
    const std::uint32_t line = Drawn(kHoverBox, under);
    s.state = 2;
    s.headerPhase = 0;
    Restart();
    h_.clock().Advance(100);
    s.Header();
    const int w = PhaseValue(100, lineW, 200);
    EXPECT_EQ(Screen(lineX, 60), line);
    EXPECT_EQ(Screen(lineX + w - 1, 60), line);
    EXPECT_EQ(Screen(lineX + w, 60), under);
    EXPECT_EQ(Screen(lineX - 1, 60), under);
    h_.clock().Advance(100);
    s.Header();
    EXPECT_EQ(s.headerPhase, 1);
    EXPECT_EQ(Screen(lineX + lineW - 1, 60), line);
    EXPECT_EQ(Screen(lineX + lineW, 60), under);
    h_.clock().Advance(150);
    s.Header();
    const int level = PhaseValue(150, 255, 300), y = 12 - PhaseValue(150, 12, 300);
    EXPECT_EQ(Screen(5, y), Levelled(cdib[20], 0, y, 0, 0, 272, 70, level, 5, y));
    EXPECT_NE(Screen(5, y), under);
    EXPECT_EQ(Screen(5, y - 1), under);
    const int x = 268 + PhaseValue(150, 6, 300) + 5;  // past the title's 272 columns
    // the subtitle at y 46..65
    EXPECT_EQ(Screen(x, 64), Levelled(cdib[20], x - 5, 46, 272, 0, 142, 20, level, x, 64));
    EXPECT_NE(Screen(x, 64), under);
    EXPECT_EQ(Screen(x, 66), under);
    EXPECT_EQ(s.state, 2);
    h_.clock().Advance(150);
    s.Header();
    EXPECT_EQ(s.state, 3);
    EXPECT_EQ(Screen(5, 0), Levelled(cdib[20], 0, 0, 0, 0, 272, 70, 255, 5, 0));
    EXPECT_EQ(Screen(5, 69), Screen(5, 0));
    EXPECT_EQ(Screen(5, 70), under);
    EXPECT_EQ(Screen(274 + 101, 50), Screen(5, 0));  // parts x 373: the hover cell
    EXPECT_EQ(Screen(274 + 105, 50), under);                    // parts x 377: transparent
    g_GameMain->mode = kNoMode;
    Run();
  }
}

TEST_F(SlotOperationsTest, SlotReadersAndLabel) {
  SaveInto(3);
  CSlotScreen& s = *g_SaveScreen;
  EXPECT_TRUE(s.SlotExists(3));
  for (int i : {-1, 4, 10}) EXPECT_FALSE(s.SlotExists(i)) << i;
  std::memset(&s.Previews()[3], 0x5A, sizeof(SaveRecord));
  EXPECT_TRUE(s.ReadPreview(3));
  EXPECT_EQ(std::memcmp(&s.Previews()[3], ReadAll(SlotPath(3)).data(), kSaveRecordSize), 0);
  std::memset(&s.Previews()[4], 0x5A, sizeof(SaveRecord));
  EXPECT_FALSE(s.ReadPreview(4));
  EXPECT_EQ(s.Previews()[4].saveTime[0], 0);
  EXPECT_FALSE(s.ReadPreview(10));
  EXPECT_TRUE(s.Ready());
  s.page = 2;
  EXPECT_FALSE(s.SlotExists(3));
  s.DrawSlotLabel(&dst_, 7);
  EXPECT_EQ(Px(23 + SlotX(7) + 9, 93 + SlotY(7) + 40), Drawn(LabelColour(27), kUnder));
  EXPECT_EQ(Px(23 + SlotX(7) + 18, 93 + SlotY(7) + 40), kUnder);
}

// Slot i of the older page stands at (36 + 148 (i mod 5), 120 + 200 (i / 5)).
TEST_F(SlotOperationsTest, OlderPageLayout) {
  SaveInto(6);
  CSlotScreen& s = *g_SaveScreen;
  s.DrawOlderPage(&dst_);
  const auto frame = [](int i) { return std::pair{36 + 148 * (i % 5), 120 + 200 * (i / 5)}; };
  auto [x6, y6] = frame(6);
  auto [x0, y0] = frame(0);
  EXPECT_EQ(Px(x6 + 50, y6 + 40), Drawn(kOldFull, kUnder));
  EXPECT_EQ(Px(x0 + 50, y0 + 40), Drawn(kOldEmpty, kUnder));
  EXPECT_EQ(Px(x6 + 107, y6 + 81), Drawn(kOldFull, kUnder));
  EXPECT_EQ(Px(x6 + 108, y6 + 40), kUnder);
  // the number 06 in 8 x 7 digits, the strip below the frame
  EXPECT_EQ(Px(x6 + 4, y6 + 4), Drawn(SmallDigitColour(0), Drawn(kOldFull, kUnder)));
  EXPECT_EQ(Px(x6 + 12 + 7, y6 + 4 + 6), Drawn(SmallDigitColour(6), Drawn(kOldFull, kUnder)));
  EXPECT_EQ(Px(x6 + 15, y6 + 86), Drawn(kOldStrip, kUnder));
  EXPECT_EQ(Px(x6 + 15 + 77, y6 + 97), Drawn(kOldStrip, kUnder));
  s.page = 5;
  dst_.FillRect(0, 0, 800, 600, kUnder);
  s.DrawOlderPage(&dst_);
  auto [x9, y9] = frame(9);
  EXPECT_EQ(Px(x9 + 4, y9 + 4), Drawn(SmallDigitColour(5), Drawn(kOldEmpty, kUnder)));
  EXPECT_EQ(Px(x9 + 12, y9 + 4), Drawn(SmallDigitColour(9), Drawn(kOldEmpty, kUnder)));
}

// Cells of 18 along y 445 from x 180: year 180..234, date marks at 252 and
// 306, month 270, day 324, hour 378, time mark 414, minute 432.
TEST_F(SlotOperationsTest, OlderDateReadoutsAndTheGreyLine) {
  for (std::uint8_t mode : {MODE_SAVE, MODE_LOAD}) {
    SCOPED_TRACE(mode);
    Open(mode);
    CSlotScreen& s = screen();
    SaveRecord& r = s.Previews()[2];
    std::memset(&r, 0, sizeof r);
    const std::int16_t t[5] = {987, 3, 14, 5, 60};
    std::memcpy(r.saveTime, t, sizeof t);
    std::memset(r.lineText, 'w', 40);
    g_GlyphRenderer->outline = &DotOutline;
    dst_.FillRect(0, 0, 800, 600, kUnder);
    s.DrawOlderDate(&dst_, 2, false);
    EXPECT_EQ(Px(180 + 9, 454), kUnder);  // no thousands below 1000
    EXPECT_EQ(Px(198 + 9, 454), Drawn(LargeDigitColour(9), kUnder));
    EXPECT_EQ(Px(234 + 17, 462), Drawn(LargeDigitColour(7), kUnder));
    const int mark = mode == MODE_LOAD ? 196 : 255;
    const auto marked = [&](std::uint32_t c) { return mark == 255 ? Drawn(c, kUnder) : Levelled(c, kUnder, mark); };
    EXPECT_EQ(Px(252 + 9, 454), marked(0x0C0C0C));
    EXPECT_EQ(Px(306 + 9, 454), marked(0x0C0C0C));
    EXPECT_EQ(Px(270 + 9, 454), Drawn(LargeDigitColour(0), kUnder));
    EXPECT_EQ(Px(288 + 9, 454), Drawn(LargeDigitColour(3), kUnder));
    EXPECT_EQ(Px(342 + 9, 454), Drawn(LargeDigitColour(4), kUnder));
    EXPECT_EQ(Px(360 + 9, 454), kUnder);  // the gap
    EXPECT_EQ(Px(396 + 9, 454), Drawn(LargeDigitColour(5), kUnder));
    EXPECT_EQ(Px(414 + 9, 454), marked(0x0D0D0D));
    EXPECT_EQ(Px(432 + 9, 454), Drawn(LargeDigitColour(6), kUnder));
    EXPECT_EQ(Px(450 + 9, 454), Drawn(LargeDigitColour(0), kUnder));
    EXPECT_EQ(Marks(0, 470, 800, 600), 0);
    // the grey line: the characters that fit in 28 bytes, one dot each
    s.DrawOlderDate(&dst_, 2, true);
    EXPECT_EQ(Marks(0, 470, 800, 600), 28);
    EXPECT_EQ(Marks(166, 470, 167, 600), 1);
    // the page's own line draws the one that starts at byte 28 as well
    dst_.FillRect(0, 0, 800, 600, kUnder);
    DrawSlotInfo(&dst_, 0, r);
    EXPECT_EQ(Marks(150, 150, 800, 175), 29);
    g_GlyphRenderer->outline = &GetGlyphOutlineA;
    g_GameMain->mode = kNoMode;
    Run();
  }
}

TEST_F(SlotOperationsTest, CompactReadoutAtAPositionAndLevel) {
  Open(MODE_LOAD);
  CSlotScreen& s = *g_LoadScreen;
  SaveRecord& r = s.Previews()[5];
  const std::int16_t t[5] = {2026, 12, 19, 7, 45};
  std::memcpy(r.saveTime, t, sizeof t);
  r.savedByte = 2;
  s.DrawCompactDate(&dst_, 5, 100, 200, 255);
  const int digits[16] = {2, 0, 2, 6, -1, 1, 2, -1, 1, 9, -2, 0, 7, -3, 4, 5};
  for (int k = 0; k < 16; ++k) {
    const std::uint32_t want = digits[k] >= 0 ? Drawn(CompactDigitColour(digits[k]), kUnder)
                               : digits[k] == -1 ? Drawn(0x0E0E0E, kUnder)
                               : digits[k] == -3 ? Drawn(0x0F0F0F, kUnder)
                                                 : kUnder;
    EXPECT_EQ(Px(100 + 8 * k + 4, 205), want) << k;
  }
  EXPECT_EQ(Px(100 + 8 * 16, 205), kUnder);
  EXPECT_EQ(Px(100, 224), Drawn(CompactLabelColour(2), kUnder));
  EXPECT_EQ(Px(177, 235), Drawn(CompactLabelColour(2), kUnder));
  EXPECT_EQ(Px(100, 236), kUnder);
  dst_.FillRect(0, 0, 800, 600, kUnder);
  s.DrawCompactDate(&dst_, 5, 300, 20, 128);
  EXPECT_EQ(Px(300 + 4, 25), Levelled(CompactDigitColour(2), kUnder, 128));
  EXPECT_EQ(Px(300 + 32 + 4, 25), Levelled(0x0E0E0E, kUnder, 128));
  EXPECT_EQ(Px(300, 44), Levelled(CompactLabelColour(2), kUnder, 128));
  // level 0 and a label past the sheet draw nothing
  dst_.FillRect(0, 0, 800, 600, kUnder);
  s.DrawCompactDate(&dst_, 5, 300, 20, 0);
  r.savedByte = 200;
  s.DrawCompactDate(&dst_, 5, 100, 300, 255);
  EXPECT_EQ(Marks(0, 0, 800, 300), 0);
  EXPECT_EQ(Marks(0, 320, 800, 600), 0);
}

TEST_F(SlotOperationsTest, HandOverAndTheDecision) {
  Open(MODE_LOAD);
  CSlotScreen& s = *g_LoadScreen;
  struct Case {
    std::uint8_t saved, resumed;
  } cases[] = {{MODE_MESSAGE, MODE_MESSAGE}, {MODE_PAGE_WAIT, MODE_PAGE_WAIT}, {MODE_CHOICE, MODE_SCRIPT},
               {MODE_MAP_MOVE, MODE_SCRIPT}, {0, MODE_SCRIPT}};
  for (const Case& c : cases) {
    g_SaveRecord.returnMode = c.saved;
    g_GameMain->mode = MODE_LOAD;
    s.HandOver();
    EXPECT_EQ(g_GameMain->mode, c.resumed) << int(c.saved);
  }
  g_GameMain->mode = MODE_LOAD;
  s.answer = 1;
  s.hoverSlot = 4;
  s.Decide();
  EXPECT_EQ(s.state, 10);
  s.answer = 2;
  s.Decide();
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.hoverSlot, 0);
  EXPECT_EQ(s.answer, 0);
}

// State 9 of the save screen fades the box away without a write.
TEST_F(SlotOperationsTest, SaveScreenBoxCancel) {
  Open(MODE_SAVE);
  const std::uint32_t page = Screen(400, 300);
  AtSlot(1);
  Run();
  Click();
  Skip();
  ASSERT_EQ(g_SaveScreen->state, 7);
  ASSERT_NE(Screen(400, 300), page);
  g_SaveScreen->state = 9;
  g_SaveScreen->answer = 1;
  Restart();
  h_.clock().Advance(150);
  Run();
  EXPECT_EQ(g_SaveScreen->state, 9);
  Skip();
  EXPECT_EQ(g_SaveScreen->state, 3);
  EXPECT_EQ(g_SaveScreen->answer, 0);
  EXPECT_EQ(cdib[30], nullptr);
  EXPECT_EQ(cdib[31], nullptr);
  EXPECT_FALSE(std::filesystem::exists(SlotPath(1)));
  EXPECT_EQ(Screen(400, 300), page);
}

// The dialog answered from its hook: pass 0 types the text (when there is
// one), pass 1 presses the key.
struct Answer {
  const char* text;
  const char* key;
  static void Hook(const platform::CommentDialogView& v, void* user) {
    const auto* a = static_cast<const Answer*>(user);
    if (v.pass == 0 && a->text) platform::PushCommentText(a->text);
    if (v.pass == 1) platform::PushCommentKey(a->key);
    if (v.pass > 50) platform::PushCommentKey("Escape");
  }
};

TEST_F(SlotOperationsTest, CommentDialogFillsTheCommentOnOk) {
  std::strcpy(g_CommentText, "stale");
  Open(MODE_SAVE);
  EXPECT_STREQ(g_CommentText, "");  // the set-up clears it
  CSlotScreen& s = *g_SaveScreen;
  const std::string rain = platform::Utf8ToCp932("雨の夜");
  struct Case {
    Answer answer;
    int result;
    std::string comment;
  } cases[] = {{{"雨の夜", "Return"}, IDOK, rain},
               {{"晴れ", "Escape"}, IDCANCEL, rain},
               {{nullptr, "Return"}, IDOK, ""}};
  for (const Case& c : cases) {
    platform::ScopedCommentDialogHook hook(&Answer::Hook, const_cast<Answer*>(&c.answer));
    EXPECT_EQ(s.AskComment(h_.window()), c.result);
    EXPECT_EQ(std::string(g_CommentText), c.comment);
  }
  // the load screen leaves the comment alone
  g_GameMain->mode = kNoMode;
  Run();
  std::strcpy(g_CommentText, "kept");
  Open(MODE_LOAD);
  EXPECT_STREQ(g_CommentText, "kept");
}

}  // namespace
}  // namespace velmora::test

