// The sample game's map and search, played from the built game folder: the
// garden is visited and greyed, the clock house leads to the study's search,
// whose clock and desk are looked at, the desk's close-up opens and its
// letter ends the search; the search cursor is the game's own cursor1.cur.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "investigation/map_tables.h"
#include "platform/cursor.h"
#include "platform/dsound.h"
#include "platform/sjis.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameMs = 25;
constexpr int kMixFrames = platform::kMixRate * kFrameMs / 1000;

class SampleMapSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetManualMixing(true);
    fs::copy(VELMORA_SAMPLE_GAME_DIR, h_.dir().path(), fs::copy_options::recursive);
    ASSERT_TRUE(h_.Start());
  }
  void TearDown() override {
    h_.Shutdown();
    platform::SetManualMixing(false);
  }
  static std::uint8_t Mode() { return g_GameMain->mode; }
  // One frame as the reader plays it: a drawn line is clicked on; a button
  // pressed is let go after the frame it was down in.
  bool Frame() {
    const CScenario& s = *g_Scenario;
    if (Mode() == MODE_MESSAGE && s.subState == 3 && ++wait_ % 4 == 0) {
      if (s.messageText) lines_.push_back(s.messageText);
      Click(400, 300);
    }
    std::vector<std::int16_t> mix(2 * kMixFrames);
    h_.clock().Advance(kFrameMs);
    platform::MixForTest(mix.data(), kMixFrames);
    const bool ran = h_.RunFrames(1) == 1;
    if (held_) h_.Input(WM_LBUTTONUP, 0, 0);
    held_ = false;
    return ran;
  }
  bool PlayUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (!Frame()) return false;
    }
    return done();
  }
  void Move(int x, int y) { h_.Input(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
  void Click(int x, int y) {
    Move(x, y);
    h_.Input(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    held_ = true;
  }
  static bool Choosing() { return Mode() == MODE_MAP_MOVE && g_Scenario->subState == 2; }
  static bool Searching() { return Mode() == MODE_SEARCH && g_Scenario->subState == 2; }
  // The place of row 0's position k pointed at until its name settles, then clicked.
  void ChoosePosition(int k) {
    ASSERT_TRUE(PlayUntil(Choosing));
    const RECT& r = g_MapPlaceRect[g_MapDestTable[0][k - 1]];
    Move((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(PlayUntil([] { return g_Scenario->mapHoverPhase == 2; }, 40));
    EXPECT_EQ(g_Scenario->mapHover, k);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_SCRIPT; }, 200));
  }
  // A hotspot pointed at for two frames (the icon follows the frame before), then clicked.
  void ClickHotspot(int x, int y, int id) {
    ASSERT_TRUE(PlayUntil(Searching));
    Move(x, y);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_Scenario->searchHotspot, id);
    Click(x, y);
    ASSERT_TRUE(Frame());
  }
  bool Saw(const std::string& utf8) const {
    const std::string line = platform::Utf8ToCp932(utf8);
    for (const std::string& l : lines_)
      if (l == line) return true;
    return false;
  }

  Harness h_;
  bool held_ = false;
  int wait_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SampleMapSearch, TheMapLeadsToTheStudyWhoseDeskHidesTheLetter) {
  g_Scenario->LoadScript("mapsearch01.s");
  g_GameMain->mode = MODE_SCRIPT;
  // the garden, then back to the map with it greyed
  ChoosePosition(2);
  ASSERT_TRUE(PlayUntil(Choosing));
  EXPECT_TRUE(Saw("庭には誰もいない。止まった日時計が、影だけを落としている。"));
  EXPECT_EQ(g_Scenario->mapVisited[1], 1);
  const RECT& garden = g_MapPlaceRect[g_MapDestTable[0][1]];
  Move((garden.left + garden.right) / 2, (garden.top + garden.bottom) / 2);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_Scenario->mapHover, 0);
  // the clock house: the study's search, with the game's own cursor
  ChoosePosition(1);
  ASSERT_TRUE(PlayUntil(Searching));
  EXPECT_STREQ(g_GameMain->layerName[1], "bg55s.bmp");
  Move(300, 200);
  ASSERT_TRUE(Frame());
  platform::CursorImage cursor;
  ASSERT_TRUE(h_.ShownCursorImage(&cursor));
  EXPECT_EQ(cursor.hotX, 12);
  EXPECT_EQ(cursor.hotY, 12);
  // the tall clock (hotspot 2), then the desk (1) twice: its close-up
  ClickHotspot(615, 300, 2);
  ASSERT_TRUE(PlayUntil(Searching));
  EXPECT_TRUE(Saw("柱時計は九時十分で止まっている。振り子が外されていた。"));
  EXPECT_EQ(g_Scenario->searchCount[1], 1);
  ClickHotspot(230, 400, 1);
  ASSERT_TRUE(PlayUntil(Searching));
  ClickHotspot(230, 400, 1);
  ASSERT_TRUE(PlayUntil(Searching));
  EXPECT_EQ(g_Scenario->searchZoom, 1);
  EXPECT_STREQ(g_GameMain->layerName[1], "bg55u.bmp");
  // the letter ends the search, the clock having been seen
  ClickHotspot(540, 340, 3);
  ASSERT_TRUE(PlayUntil([] { return Mode() == MODE_INFER_INTRO; }));
  EXPECT_TRUE(Saw("手紙だ。「九時十分に、振り子を」……書きかけのまま途切れている。"));
  EXPECT_TRUE(Saw("柱時計の振り子を外した者が、この手紙を書いた。"));
  EXPECT_FALSE(Saw("柱時計の方も見ておこう。"));
}

}  // namespace
}  // namespace velmora::test
