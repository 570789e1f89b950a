/*
 * Supplies the pictures, sounds and input sequences the configuration tests run on. SetUp writes
 * the flat-colour sheets and one tone under several sound names before the harness starts, then
 * resets the settings so that tests begin alike. The helpers assert the screen's state number as
 * they go: 1 to 3 on the way in, 8 and 9 for a press, 4 and 5 on the way out. Open comes before
 * the others, and Finish needs a press that ended in state 4.
 */
#include "tests/config/config_fixture.h"

#include <string>
#include <vector>

#include "scenario/message_util.h"
#include "sound/sound_channel.h"
#include "tests/support/cell_sheet.h"
#include "tools/lib/ogg_writer.h"

namespace velmora::test {
namespace {

constexpr POINT kBoxes[19] = {{169, 344}, {281, 344}, {153, 405}, {265, 405}, {175, 447}, {319, 447}, {175, 466},
                              {527, 175}, {608, 175}, {527, 210}, {608, 210}, {477, 281}, {612, 281}, {417, 420},
                              {488, 420}, {556, 420}, {627, 420}, {556, 438}, {627, 438}};
constexpr POINT kTracks[5] = {{131, 171}, {131, 204}, {131, 295}, {131, 328}, {434, 328}};

}  // namespace

// Repeats the integer arithmetic step by step, since rounding decides exact pixel values. A cell
// channel of 32 at level 64 becomes 31 after the first shift and adds 7, so 32 below it turns into
// 39.
std::uint32_t Glowed(std::uint32_t cell, std::uint32_t d, int level) {
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t s = (cell >> (8 * c)) & 0xFF, v = (d >> (8 * c)) & 0xFF;
    const std::uint32_t sum = v + ((static_cast<std::uint32_t>(level) * ((s * 255) >> 8)) >> 8);
    out |= (sum > 255 ? 255 : sum) << (8 * c);
  }
  return out;
}

POINT OptionBox(int control) { return kBoxes[control - 6]; }
POINT SliderTrack(int control) { return kTracks[control - 1]; }

void ConfigTest::SetUp() {
  const auto& d = h_.dir();
  d.Write("system/config_base.bmp", CellSheet(800, 600, {{0, 0, 800, 600, kBase}}));
  d.Write("system/config_p.bmp",
          CellSheet(370, 140, {{0, 0, 180, 50, kTitle},           {180, 0, 186, 16, kSubtitle},
                           {180, 16, 124, 32, kDefaultsGlow},  {304, 16, 10, 10, kBoxHover},
                           {0, 50, 88, 38, kOkHover},          {88, 50, 88, 38, kOkGlow},
                           {0, 88, 88, 38, kCancelHover},      {88, 88, 88, 38, kCancelGlow},
                           {180, 50, 142, 32, kVoicePageHover}, {180, 82, 142, 32, kVoicePageGlow},
                           {180, 114, 22, 10, kMark},          {0, 126, 147, 11, kFill},
                           {147, 126, 147, 11, kFillHover}}));
  d.Write("system/chara_v_base.bmp", CellSheet(800, 600, {{0, 0, 800, 600, kVoiceBase}}));
  d.Write("system/chara_v_parts.bmp",
          CellSheet(340, 140, {{0, 112, 90, 20, kSample},          {0, 38, 90, 20, kSampleHover},
                           {0, 58, 147, 11, kVoiceFill},       {0, 69, 147, 11, kVoiceFillHover},
                           {147, 38, 92, 40, kVoiceOkHover},   {239, 38, 92, 40, kVoiceOkGlow},
                           {147, 78, 92, 40, kVoiceCancelHover}, {239, 78, 92, 40, kVoiceCancelGlow},
                           {0, 80, 122, 32, kVoiceDefaultsGlow}}));
  std::vector<SheetCell> plates;
  // One row per voice entry and one column per stage: entry 2 at stage 2 lies at (380, 76) in
  // colour 0x400880.
  for (int k = 0; k < 27; ++k)
    for (int s = 1; s <= 2; ++s) plates.push_back({380 * (s - 1), 38 * k, 380, 38, PlateColour(k, s)});
  d.Write("system/voice_p.bmp", CellSheet(760, 38 * 27, plates));
  d.Write("system/window.bmp", CellSheet(100, 100, {{0, 0, 100, 100, kWindow}}));
  d.Write("system/window_w.bmp", CellSheet(100, 100, {{20, 20, 10, 10, kText}}));
  const std::string tone = tools::EncodeOgg(tools::MakeTone(22050, 1, 22050, 660, 0.2), 1, 22050);
  for (const char* se : {"sys_010", "sys_a002", "sys_f003", "sys_e002"}) d.Write(std::string("se/") + se + ".ogg", tone);
  for (const char* voice : {"aya0001", "tak0001", "fa10001", "aok0003", "zen0001"})
    d.Write(std::string("voice/") + voice + ".ogg", tone);
  ASSERT_TRUE(h_.Start());
  ResetSystemData();
  g_GameMain->mode = 7;  // a mode without a step until a test opens the screen
}

void ConfigTest::TearDown() {
  message::StopMessageVoice();
  for (int i = 0; i < 10; ++i) message::DeleteSeSlot(i);
}

// The entry picture and the snapshot get different colours, so a test can tell which one is on the
// screen after leaving. The pointer is parked at (0, 0), where it hits no control.
void ConfigTest::Open(bool fromPlay) {
  cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, kEntry);
  message::ReplaceWithCopy(g_ScreenSnapshot, nullptr);
  g_ScreenSnapshot->FillRect(0, 0, 800, 600, kSnap);
  g_Scenario->openedFromPlay = fromPlay ? 1 : 0;
  g_GameMain->returnMode = MODE_MESSAGE;
  At(0, 0);
  g_GameMain->mode = MODE_CONFIG;
  Run();
  ASSERT_EQ(screen().state, 1);
  Skip();
  ASSERT_EQ(screen().state, 2);
  Skip();
  ASSERT_EQ(screen().state, 3);
}

// A frame runs with the pointer in place before the click, so the control is already hovered when
// the button goes down. The two skips end states 8 and 9; where the screen goes next depends on
// the control and is left to the caller.
void ConfigTest::Press(int button) {
  const RECT r = button ? screen().buttonRect[button - 1] : screen().controlRect[CONFIG_VOICE_PAGE - 1];
  At(r.left + 2, r.top + 2);
  Run();
  Click();
  ASSERT_EQ(screen().state, 8);
  Skip();
  ASSERT_EQ(screen().state, 9);
  Skip();
}

void ConfigTest::Finish() {
  ASSERT_EQ(screen().state, 4);
  Skip();
  ASSERT_EQ(screen().state, 5);
  Run();
}

// State 10 lasts a single frame, so a plain Run passes it; state 11 is timed and needs the skip.
void ConfigTest::OpenVoicePage() {
  Press(0);
  ASSERT_EQ(screen().state, 10);
  Run();
  ASSERT_EQ(screen().state, 11);
  Skip();
  ASSERT_EQ(screen().state, 12);
}

}  // namespace velmora::test
