// Golden pictures of the scene a load puts back (a horizontal line, a vertical
// page, a page cut at its wait and a choice) and of a save page of full, empty
// and cover slots, each with the parts of the picture worked out by hand.
// The text is the real font; every picture around it is a flat fixture cell or
// a gradient whose pixels are known.
#include "platform/sjis.h"
#include "tests/saves/slot_fixture.h"
#include "tests/support/golden.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kWindow = 0x183048;
constexpr std::uint32_t kWindowV = 0x302010;
constexpr std::uint32_t kButton = 0x00C060;
constexpr std::uint32_t kPlate = 0x603018;
constexpr std::uint32_t kName = 0x7000A0;

// The gradient background "bmp\<name>": red by x, green by y, blue the tint.
std::uint32_t GradientAt(int x, int y, std::uint32_t tint) {
  return (static_cast<std::uint32_t>(x * 255 / 799) << 16) | (static_cast<std::uint32_t>(y * 255 / 599) << 8) | tint;
}

std::string Gradient(std::uint32_t tint) {
  tools::BmpImage img{800, 600, std::vector<std::uint32_t>(800 * 600)};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) img.pixels[static_cast<std::size_t>(y) * 800 + x] = 0xFF000000u | GradientAt(x, y, tint);
  tools::BmpOptions o;
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

class SlotGoldenTest : public SlotScreenTest {
 protected:
  void BeforeStart() override {
    const Harness& h = h_;
    h.dir().Write("system/window.bmp", Sheet(800, 120, {{0, 0, 800, 120, kWindow}}));
    h.dir().Write("system/window_w.bmp", Sheet(800, 120, {}));
    h.dir().Write("system/window_p.bmp", Sheet(600, 62, {{472, 0, 64, 62, kButton}}));
    h.dir().Write("system/window2.bmp", Sheet(800, 600, {{560, 0, 240, 600, kWindowV}}));
    h.dir().Write("system/window2_w.bmp", Sheet(800, 600, {}));
    h.dir().Write("system/window2_p.bmp", Sheet(600, 62, {}));
    h.dir().Write("system/win_name.bmp", Sheet(160, 40, {{0, 0, 160, 40, kPlate}}));
    h.dir().Write("system/win_name_w.bmp", Sheet(160, 40, {}));
    h.dir().Write("system/w_name.bmp", Sheet(640, 260, {{0, 0, 128, 26, kName}}));
    h.dir().Write("bmp/street.bmp", Gradient(0x40));
    h.dir().Write("bmp/e006_a.bmp", Gradient(0xC0));
  }
  void SetUp() override {
    SlotScreenTest::SetUp();
    g_SystemData.windowTransparency = 0;
    g_SystemData.autoCursor = 0;
  }

  // The running game as the message window would leave it: the background
  // on the scene surfaces the thumbnail is taken from, the line, the page.
  void Live(std::uint8_t style, std::uint8_t mode, const char* bg, std::uint32_t tint) {
    CScenario& s = *g_Scenario;
    CGameMain& g = *g_GameMain;
    s.windowStyle = style;
    g.returnMode = mode;
    std::memset(g.layerName, 0, sizeof g.layerName);
    std::strcpy(g.layerName[1], bg);
    if (!g_ScreenSnapshot) {
      g_ScreenSnapshot = new CDib;
      g_ScreenSnapshot->Create(nullptr, 800, 600, 32);
    }
    for (CDib* d : {cdib[0], cdib[66], g_ScreenSnapshot}) {
      if (!d) continue;
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) d->SetPixel(x, y, 0xFF000000u | GradientAt(x, y, tint));
    }
    s.namePlate = style == 1 ? 0 : 1;
    const std::string line = Sjis("今日は<晴<は>れ、風が強い。");
    std::memset(s.lineRaw, 0, sizeof s.lineRaw);
    std::memcpy(s.lineRaw, line.data(), line.size());
    std::memset(s.lineText, 0, sizeof s.lineText);
    const std::string plain = Sjis("今日は晴れ、風が強い。");
    std::memcpy(s.lineText, plain.data(), plain.size());
    const char* entries[3] = {"雨の音が続いていた。", "扉の向こうで誰かが笑った。", "足音が近づいてくる。"};
    std::memset(g.historyText, 0, sizeof g.historyText);
    for (int e = 0; e < 3; ++e) {
      const std::string t = Sjis(entries[e]);
      std::memcpy(g.historyText[e], t.data(), t.size());
    }
    g.historyCount = 3;
    s.textPage = 2;
    s.textLine = 6;  // the newest entry stands at its wait after 4 bytes
    s.dayNumber = 0;
    s.indicatorOn = 0;
  }
  // Something else entirely, so that what shows after the load came from the slot.
  void Forget() {
    CGameMain& g = *g_GameMain;
    std::memset(g.layerName, 0, sizeof g.layerName);
    std::memset(g_Scenario->lineRaw, 0, sizeof g_Scenario->lineRaw);
    g.historyCount = 0;
    g_Scenario->windowStyle = 2;
    cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, 0);
    g.mode = kNoMode;
    Run();
  }
  // Loads slot i through the load screen up to the hand-over: the screen
  // shows the restored scene.
  void LoadFrom(int i) {
    Open(MODE_LOAD);
    Pick(i, true);
    Skip();
    Run();
    Run();
    ASSERT_EQ(g_LoadScreen->state, 12);
    Skip();
    ASSERT_EQ(g_LoadScreen->state, 13);
  }
  static std::uint32_t Px(int x, int y) { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }
  // Every pixel of the rectangle that is not `plain` (within 2 a channel: the
  // rounding of a window blended over the scene) lies inside the inner one,
  // and at least one does (the text was drawn).
  static ::testing::AssertionResult InkOnlyIn(int x0, int y0, int x1, int y1, std::uint32_t plain, int left, int top,
                                              int right, int bottom) {
    int inside = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = Px(x, y);
        bool near = true;
        for (int shift : {0, 8, 16}) {
          const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((plain >> shift) & 0xFF);
          near = near && d >= -2 && d <= 2;
        }
        if (near) continue;
        if (x < left || x >= right || y < top || y >= bottom)
          return ::testing::AssertionFailure() << "ink at (" << x << ", " << y << ")";
        ++inside;
      }
    if (!inside) return ::testing::AssertionFailure() << "no ink";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(SlotGoldenTest, HorizontalLineAfterTheLoad) {
  Live(0, MODE_MESSAGE, "street.bmp", 0x40);
  SaveInto(0);
  Forget();
  LoadFrom(0);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "load_horizontal"));
  EXPECT_EQ(Px(400, 100), GradientAt(400, 100, 0x40));
  EXPECT_EQ(Px(400, 590), kWindow);
  // the notebook button over the window's top, the name plate and its name
  EXPECT_EQ(Px(740, 420), Drawn(kButton, GradientAt(740, 420, 0x40)));
  EXPECT_EQ(Px(5, 444), kPlate);
  EXPECT_EQ(Px(21, 449), Drawn(kName, kPlate));
  // the line from (52, 16) of the window at y 480, its reading above it
  EXPECT_TRUE(InkOnlyIn(0, 480, 800, 600, kWindow, 52, 484, 52 + 13 * 24, 480 + 16 + 24));
  Run();
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
  EXPECT_EQ(g_Scenario->subState, 3);
}

TEST_F(SlotGoldenTest, VerticalPageAfterTheLoad) {
  Live(1, MODE_MESSAGE, "street.bmp", 0x40);
  SaveInto(1);
  Forget();
  LoadFrom(1);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "load_vertical"));
  EXPECT_EQ(Px(100, 300), GradientAt(100, 300, 0x40));
  EXPECT_EQ(Px(565, 590), kWindowV);
  // the page's two newest entries in columns from x 680 leftwards, 22 pixels a
  // character down from y 12: 13 characters, then the newest one's 10
  EXPECT_TRUE(InkOnlyIn(660, 0, 800, 600, kWindowV, 680 - 2, 12, 680 + 24, 12 + 13 * 22 + 4));
  EXPECT_TRUE(InkOnlyIn(560, 0, 660, 600, kWindowV, 638 - 2, 12, 660, 12 + 10 * 22 + 4));
  Run();
  EXPECT_EQ(g_GameMain->mode, MODE_MESSAGE);
}

TEST_F(SlotGoldenTest, PageCutAtItsWaitAfterTheLoad) {
  Live(1, MODE_PAGE_WAIT, "street.bmp", 0x40);
  SaveInto(2);
  Forget();
  LoadFrom(2);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "load_page_wait"));
  EXPECT_EQ(Px(100, 300), GradientAt(100, 300, 0x40));
  // the window is drawn by its own alpha here; the newest entry shows only its
  // first 4 bytes: two characters of its column
  const std::uint32_t window = Drawn(kWindowV, 0);
  EXPECT_EQ(Px(565, 590), window);
  EXPECT_TRUE(InkOnlyIn(560, 0, 660, 600, window, 638 - 2, 12, 660, 12 + 2 * 22 + 4));
  EXPECT_TRUE(InkOnlyIn(660, 0, 800, 600, window, 680 - 2, 12, 680 + 24, 12 + 13 * 22 + 4));
  EXPECT_EQ(g_Scenario->textLine, 6);
  Run();
  EXPECT_EQ(g_GameMain->mode, MODE_PAGE_WAIT);
}

TEST_F(SlotGoldenTest, ChoiceLineAfterTheLoadResumesTheScript) {
  Live(0, MODE_CHOICE, "e006_a.bmp", 0xC0);
  SaveInto(3);
  Forget();
  LoadFrom(3);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "load_choice"));
  EXPECT_EQ(Px(400, 100), GradientAt(400, 100, 0xC0));
  EXPECT_EQ(Px(5, 444), kPlate);
  // the line over the window, no notebook button in a choice
  EXPECT_EQ(Px(740, 420), GradientAt(740, 420, 0xC0));
  EXPECT_EQ(Px(400, 590), Px(400, 595));
  Run();
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
}

// Slot 0 full (thumbnail), slot 1 empty, slot 2 an event picture's cover,
// slot 3 the same background saved on a choice (thumbnail again).
TEST_F(SlotGoldenTest, PageOfFullEmptyAndCoverSlots) {
  Live(0, MODE_MESSAGE, "street.bmp", 0x40);
  SaveInto(0);
  Live(0, MODE_MESSAGE, "e006_a.bmp", 0xC0);
  SaveInto(2);
  Live(0, MODE_CHOICE, "E006_a.bmp", 0xC0);
  SaveInto(3);
  g_GameMain->mode = kNoMode;
  Run();
  Open(MODE_SAVE);
  EXPECT_TRUE(MatchesGolden(*cdib[CDIB_SCREEN], "save_page_slots"));
  const std::uint32_t box = Drawn(kBox, kBase);
  // thumbnails: pixel (c, r) of the picture is the scene's (8c, 8r)
  EXPECT_EQ(Px(48 + 10, 93 + 5), GradientAt(80, 40, 0x40));
  EXPECT_EQ(Px(48 + 98, 93 + 73), GradientAt(784, 584, 0x40));
  EXPECT_EQ(Px(48 + 10, 93 + 5 + SlotY(3)), GradientAt(80, 40, 0xC0));
  EXPECT_EQ(Px(48 + 10, 93 + 5 + SlotY(2)), CoverColour(0));
  // the empty slot: its box and its label, nothing else
  EXPECT_EQ(Px(48 + 10, 93 + 5 + SlotY(1)), box);
  EXPECT_EQ(Px(214, 100 + SlotY(1)), box);
  EXPECT_EQ(Px(23 + 5, 93 + 10 + SlotY(1)), Drawn(LabelColour(1), box));
  // a full slot's date: 2026/12/19 19:45
  EXPECT_EQ(Px(214, 100 + SlotY(2)), Drawn(DigitColour(2), box));
  EXPECT_EQ(Px(362, 100 + SlotY(3)), Drawn(DigitColour(5), box));
  // the other column is empty
  EXPECT_EQ(Px(48 + 10 + 391, 93 + 5), box);
}

}  // namespace
}  // namespace velmora::test
