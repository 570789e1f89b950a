// The save and load screens' test game: flat-colour fixture pictures whose
// every cell names itself by its colour, a one-line script, and the steps of
// opening a screen, picking a slot and answering its box.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/blender.h"
#include "graphics/dib.h"
#include "platform/time.h"
#include "scenario/scenario.h"
#include "screens/load_screen.h"
#include "screens/save_record.h"
#include "screens/save_screen.h"
#include "screens/slot_drawing.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/ogg_writer.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {

// A rectangle in sheet pixels with its colour as 0xRRGGBB; the alpha byte is left at zero here
// because Sheet sets it.
struct Cell {
  int x, y, w, h;
  std::uint32_t colour;
};

// The picture starts as all zeros, so what no cell covers stays transparent, and later cells paint
// over earlier ones. There is no clipping: each cell must lie wholly inside w by h, or its pixels
// land in the next row or past the end of the buffer.
inline std::string Sheet(int w, int h, const std::vector<Cell>& cells) {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
  for (const Cell& c : cells)
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) img.pixels[static_cast<std::size_t>(y) * w + x] = 0xFF000000u | c.colour;
  tools::BmpOptions o;
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

constexpr std::uint8_t kNoMode = 7;  // a mode without a step: the game stands still
constexpr std::uint32_t kBase = 0x202020;
constexpr std::uint32_t kHoverBox = 0x3050F0;
constexpr std::uint32_t kBox = 0x406040;
constexpr std::uint32_t kConfirm = 0x808000;
// The digit steps the red byte: 0 gives 0x100007 and 9 gives 0xA00007, so a wrong digit shows as a
// wrong colour.
inline std::uint32_t DigitColour(int d) { return 0x100000u * static_cast<std::uint32_t>(d + 1) + 0x07; }
// The label number steps the green byte, so label 27 is 0x091C00; the last of the 60 labels
// reaches 0x3C there and never carries into red.
inline std::uint32_t LabelColour(int n) { return 0x000100u * static_cast<std::uint32_t>(n + 1) + 0x090000; }
inline std::uint32_t CoverColour(int k) { return 0x010000u * static_cast<std::uint32_t>(k + 1) + 0x0000A0; }
inline std::uint32_t ChapterColour(int n) { return 0x00A000u + static_cast<std::uint32_t>(n); }
inline std::uint32_t DayColour(int n) { return 0xA00000u + static_cast<std::uint32_t>(n); }

constexpr std::uint32_t kOldFull = 0x504030;
constexpr std::uint32_t kOldEmpty = 0x304050;
constexpr std::uint32_t kOldStrip = 0x605060;
inline std::uint32_t SmallDigitColour(int d) { return 0x300000u + 0x000100u * static_cast<std::uint32_t>(d + 1); }
inline std::uint32_t LargeDigitColour(int d) { return 0x003000u + 0x010000u * static_cast<std::uint32_t>(d + 1); }
inline std::uint32_t CompactDigitColour(int d) { return 0x000030u + 0x000100u * static_cast<std::uint32_t>(d + 1); }
inline std::uint32_t CompactLabelColour(int n) { return 0x707000u + static_cast<std::uint32_t>(n); }

// Base and parts sheets are written per prefix, while the number, label, cover, chapter and day
// sheets are shared, so a second call with another prefix rewrites them with the same bytes.
inline void WriteFixtures(const Harness& h, const char* prefix) {
  const std::string p = prefix;
  h.dir().Write("system/" + p + "_base.bmp", Sheet(800, 600, {{0, 0, 800, 600, kBase}}));
  std::vector<Cell> parts = {{0, 0, 376, 93, kHoverBox}, {0, 93, 376, 93, kBox}, {204, 186, 60, 27, 0xC0C0C0},
                             {0, 220, 370, 190, kConfirm}, {0, 410, 106, 44, 0x00FF00}, {106, 410, 106, 44, 0xFF0000},
                             {0, 454, 106, 44, 0x003300}, {106, 454, 106, 44, 0x330000}};
  for (int k = 0; k < 6; ++k) parts.push_back({34 * k, 186, 34, 34, 0x0000C0u + static_cast<std::uint32_t>(k)});
  // the cells of the older layout and readouts
  parts.push_back({428, 0, 108, 82, kOldFull});
  parts.push_back({428, 82, 108, 82, kOldEmpty});
  parts.push_back({428, 171, 78, 12, kOldStrip});
  // The small digits fill y 164 to 170, exactly the gap between the empty frame above and the
  // strip at 171; a taller cell would paint into the strip.
  for (int d = 0; d < 10; ++d) {
    parts.push_back({428 + 8 * d, 164, 8, 7, SmallDigitColour(d)});
    parts.push_back({18 * d, 498, 18, 18, LargeDigitColour(d)});
    parts.push_back({8 * d, 516, 8, 11, CompactDigitColour(d)});
  }
  // The two marks follow the ten digits as cells 10 and 11 of the row, hence x 180 and 198 at 18
  // pixels each.
  parts.push_back({180, 498, 18, 18, 0x0C0C0C});
  parts.push_back({198, 498, 18, 18, 0x0D0D0D});
  parts.push_back({80, 516, 8, 11, 0x0E0E0E});
  parts.push_back({88, 516, 8, 11, 0x0F0F0F});
  for (int n = 0; n < 3; ++n) parts.push_back({0, 527 + 12 * n, 78, 12, CompactLabelColour(n)});
  h.dir().Write("system/" + p + "_parts.bmp", Sheet(536, 563, parts));
  std::vector<Cell> labels, digits, covers, chapters, days;
  for (int n = 0; n < 60; ++n) labels.push_back({18 * n, 0, 18, 74, LabelColour(n)});
  for (int d = 0; d < 10; ++d) digits.push_back({11 * d, 0, 11, 15, DigitColour(d)});
  digits.push_back({110, 0, 11, 15, 0x0A0A0A});
  digits.push_back({121, 0, 11, 15, 0x0B0B0B});
  // Covers run five to a row: number 7 stands at column 2, row 1, which is (198, 74).
  for (int k = 0; k < 35; ++k) covers.push_back({(k % 5) * 99, (k / 5) * 74, 99, 74, CoverColour(k)});
  for (int n = 0; n < 10; ++n) chapters.push_back({0, 15 * n, 82, 15, ChapterColour(n)});
  for (int n = 0; n < 10; ++n) days.push_back({0, 15 * n, 82, 15, DayColour(n)});
  h.dir().Write("system/FilleNo.bmp", Sheet(1080, 74, labels));
  h.dir().Write("system/number.bmp", Sheet(132, 15, digits));
  h.dir().Write("system/ssam.bmp", Sheet(495, 518, covers));
  h.dir().Write("system/curtain.bmp", Sheet(82, 150, chapters));
  h.dir().Write("system/s_day.bmp", Sheet(82, 150, days));
}

// A cell colour drawn over a background pixel by the alpha blend the screens
// use (opaque cells: placement and cell choice are what these tests check).
inline std::uint32_t Drawn(std::uint32_t cell, std::uint32_t under) {
  // The expected value comes from the same blender the game uses, on two 1 by 1 surfaces, so its
  // rounding is included. Without a g_Blender the background comes back unchanged, so call this
  // after the game has started.
  CDib ref, src;
  ref.Create(nullptr, 1, 1, 32);
  src.Create(nullptr, 1, 1, 32);
  ref.SetPixel(0, 0, under);
  src.SetPixel(0, 0, 0xFF000000u | cell);
  if (g_Blender) g_Blender->BlendAlpha(&ref, 0, 0, &src, 0, 0, 1, 1);
  return ref.GetPixel(0, 0) & 0xFFFFFF;
}

// Binary mode keeps the bytes exact for comparison with a record; a file that can't be opened
// gives an empty string.
inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class SlotScreenTest : public ::testing::Test {
 protected:
  // The order matters: pictures, sounds, script and save folder must exist before Start, and the
  // globals used below it are ready only afterwards. A derived SetUp calls this one first.
  void SetUp() override {
    WriteFixtures(h_, "save");
    WriteFixtures(h_, "load");
    const std::string tone = tools::EncodeOgg(tools::MakeTone(2205, 1, 22050, 880, 0.2), 1, 22050);
    h_.dir().Write("se/sys_a002.ogg", tone);
    h_.dir().Write("se/sys_f003.ogg", tone);
    WriteScript(h_, "story.s", "SCR_END\nSCR_END\n");
    std::filesystem::create_directories(h_.dir().path() / "save");
    BeforeStart();
    ASSERT_TRUE(h_.Start());
    g_Scenario->LoadScript("story.s");
    g_Scenario->openedFromPlay = 1;
    g_GameMain->returnMode = MODE_MESSAGE;
    g_Scenario->windowStyle = 0;
    // The third field of SYSTEMTIME is the weekday, so 19 is the day and the time is 07:45.
    const SYSTEMTIME t{2026, 12, 6, 19, 7, 45, 0, 0};
    platform::SetFakeLocalTime(&t);
  }
  // More files of the game folder, written before the game starts.
  virtual void BeforeStart() {}
  void TearDown() override {
    // Both settings live outside the fixture object and would otherwise carry over into the next
    // test.
    platform::SetFakeLocalTime(nullptr);
    SetSlotWriteFault(0);
  }
  static CMouseState& mouse() { return *g_MouseState; }
  void Run(int n = 1) { h_.RunFrames(n); }
  // Ctrl is down for exactly one frame, which ends the fade in progress; a longer hold could skip
  // the following step too.
  void Skip() {
    mouse().ctrl = 1;
    Run();
    mouse().ctrl = 0;
  }
  void At(int x, int y) {
    mouse().x = x;
    mouse().y = y;
  }
  void Click() {
    mouse().lButton = 1;
    Run();
    mouse().lButton = 0;
  }
  void AtSlot(int i) { At(16 + SlotX(i) + 300, 83 + SlotY(i) + 40); }
  // Opens the screen and runs its fade in.
  void Open(std::uint8_t mode) {
    // Moves the pointer off whatever slot or answer the last step left it on, so the page opens
    // with nothing hovered.
    At(0, 0);
    g_GameMain->mode = mode;
    Run();
    Skip();
  }
  // Any mode but MODE_SAVE yields the load screen, so the result means something only while one of
  // the two is open.
  CSlotScreen& screen() const {
    return g_GameMain->mode == MODE_SAVE ? static_cast<CSlotScreen&>(*g_SaveScreen) : *g_LoadScreen;
  }
  // Picks slot i and answers the box.
  void Pick(int i, bool yes) {
    // The frame before the click lets the screen notice the hovered slot. State 6 is the box
    // appearing and 7 the box waiting for an answer. A failed ASSERT leaves only this helper, and
    // the caller carries on.
    AtSlot(i);
    Run();
    Click();
    ASSERT_EQ(screen().state, 6);
    Skip();
    ASSERT_EQ(screen().state, 7);
    At(yes ? 349 : 470, 342);
    Click();
  }
  // After the yes the screen is in state 10; one frame and a skip bring it back to 3. The save
  // screen stays open, so a caller that wants another mode must set it.
  void SaveInto(int i) {
    Open(MODE_SAVE);
    Pick(i, true);
    ASSERT_EQ(g_SaveScreen->state, 10);
    Run();
    Skip();
    ASSERT_EQ(g_SaveScreen->state, 3);
  }
  std::filesystem::path SlotPath(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "savefile%02d.sav", n);
    return h_.dir().path() / "save" / name;
  }

  Harness h_;
};

}  // namespace velmora::test
