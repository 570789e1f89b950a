// The scenario object built by the real start-up: its defaults, its system
// pictures (present or missing), its fixed tables, and what the destructor
// leaves behind; and the script loader's edge cases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "tests/support/field_bytes.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"
#include "tools/lib/script_asm.h"

namespace {

using velmora::test::Harness;

// Writes a picture of one colour with a marked corner. Both sizes must be at least 1, since pixel
// 0 is set without a check.
void WriteBmp(const Harness& h, const std::string& relative, int w, int hgt, std::uint32_t colour) {
  velmora::tools::BmpImage image{w, hgt, std::vector<std::uint32_t>(static_cast<std::size_t>(w * hgt), colour)};
  image.pixels[0] = 0x00123456;  // the top-left pixel tells a copy from a fill
  h.dir().Write(relative, velmora::tools::EncodeBmp(image, {}));
}

using velmora::test::AllZero;

TEST(ScenarioObject, StartsWithItsDefaultsAndEveryOtherFieldZero) {
  Harness h;
  ASSERT_TRUE(h.Start());
  const CScenario& s = *g_Scenario;
  EXPECT_EQ(s.hwnd, h.window());
  EXPECT_EQ(s.indicatorOn, 1);
  EXPECT_EQ(s.particleLevel, 1);
  EXPECT_EQ(s.particleState.left, 0);
  EXPECT_EQ(s.particleState.top, 0);
  EXPECT_EQ(s.particleState.right, 800);
  EXPECT_EQ(s.particleState.bottom, 600);
  EXPECT_EQ(s.scriptBuffer, nullptr);
  EXPECT_EQ(s.scriptBase, nullptr);
  EXPECT_EQ(s.scriptPc, nullptr);
  EXPECT_EQ(s.resumePc, nullptr);
  EXPECT_EQ(s.messageText, nullptr);
  EXPECT_EQ(s.speakerName, nullptr);
  EXPECT_EQ(s.bgmNameCopy, nullptr);
  EXPECT_EQ(s.txText, nullptr);
  for (char* text : s.choiceText) EXPECT_EQ(text, nullptr);
  // A sample of the groups the constructor clears or leaves at zero.
  EXPECT_TRUE(AllZero(s.scriptVars));
  EXPECT_TRUE(AllZero(s.stageLayers));
  EXPECT_TRUE(AllZero(s.iconActive));
  EXPECT_TRUE(AllZero(s.charaMotionActive));
  EXPECT_TRUE(AllZero(s.personList));
  EXPECT_TRUE(AllZero(s.mapVisited));
  EXPECT_TRUE(AllZero(s.saveTime));
  EXPECT_EQ(s.windowStyle, 0);
  EXPECT_EQ(s.subState, 0);
  EXPECT_EQ(s.messageId, 0);
  EXPECT_EQ(s.shakeActive, 0);
  EXPECT_EQ(s.replayMode, 0);
  EXPECT_EQ(s.particlesOn, 0);
  EXPECT_EQ(s.fadeColor, 0u);
  EXPECT_EQ(s.scriptLength, 0);

  EXPECT_NE(g_Blender, nullptr);
  EXPECT_DOUBLE_EQ(g_SinTable[90], 1.0);  // the trigonometry tables are built
  ASSERT_NE(g_RotateDib, nullptr);
  // The surface must have the size of the screen and start out black; two opposite corners stand
  // for the rest.
  EXPECT_EQ(g_RotateDib->GetWidth(), 800);
  EXPECT_EQ(g_RotateDib->GetHeight(), 600);
  EXPECT_EQ(g_RotateDib->GetPixel(0, 0), 0u);
  EXPECT_EQ(g_RotateDib->GetPixel(799, 599), 0u);
  for (CDib* p : g_LayerDib) EXPECT_EQ(p, nullptr);
  for (CDib* p : g_CharaDib) EXPECT_EQ(p, nullptr);
}

TEST(ScenarioObject, FillsTheQuickMenuTablesAndIndicatorCurves) {
  Harness h;
  ASSERT_TRUE(h.Start());
  // The reference reads the global table itself, so the cases are built only after the start-up
  // has filled it. The expected values are copies.
  struct Case {
    const RECT& got;
    RECT want;
  };
  // The cell tables cannot hold edges as the hit and draw tables do: cell 9 has 64 in its third
  // field but 472 in its first, which fits a width beside a left edge. Keep the two readings apart
  // when adding a case.
  const Case cases[] = {
      {g_QuickMenuCellRect[0], {0, 0, 68, 30}},         {g_QuickMenuCellRect[9], {472, 0, 64, 62}},
      {g_QuickMenuHitRect[4], {740, 556, 792, 572}},    {g_QuickMenuDrawRect[6], {687, 492, 702, 504}},
      {g_QuickMenuCellRectV[8], {0, 284, 46, 30}},      {g_QuickMenuHitRectV[1], {753, 440, 780, 458}},
      {g_QuickMenuDrawRectV[4], {742, 526, 790, 552}},  {g_QuickMenuHitRectV[9], {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.left, c.want.left);
    EXPECT_EQ(c.got.top, c.want.top);
    EXPECT_EQ(c.got.right, c.want.right);
    EXPECT_EQ(c.got.bottom, c.want.bottom);
  }
  const CScenario& s = *g_Scenario;
  EXPECT_EQ(s.skipIconX[9], 519);
  EXPECT_EQ(s.skipIconX[26], 507);
  EXPECT_EQ(s.skipIconX[38], 513);
  EXPECT_EQ(s.skipIconY[16], 449);
  EXPECT_EQ(s.skipIconY[39], 435);
  EXPECT_EQ(s.autoIconY[18], 482);
  EXPECT_EQ(s.autoIconY[33], 478);
  // The levels are sampled at the full value, on the way down and at zero. The skip icon still has
  // 224 at entry 33 and is at 0 by entry 39, while the auto icon is at 0 by entry 29.
  EXPECT_EQ(s.skipIconLevel[5], 255);
  EXPECT_EQ(s.skipIconLevel[33], 224);
  EXPECT_EQ(s.skipIconLevel[39], 0);
  EXPECT_EQ(s.autoIconLevel[7], 255);
  EXPECT_EQ(s.autoIconLevel[24], 198);
  EXPECT_EQ(s.autoIconLevel[29], 0);
}

// The test checks bounds and not values. Positions are half-open, so 799 and 599 are the last ones
// allowed, while drift and size class include both ends.
TEST(ScenarioObject, SeedsEveryParticleInsideItsRanges) {
  Harness h;
  ASSERT_TRUE(h.Start());
  for (int set = 0; set < 3; ++set) {
    for (const Particle& p : g_Scenario->particleSet[set]) {
      EXPECT_GE(p.x, 0);
      EXPECT_LT(p.x, 800);
      EXPECT_GE(p.y, 0);
      EXPECT_LT(p.y, 600);
      EXPECT_GE(p.drift, -1);
      EXPECT_LE(p.drift, 1);
      // The size range depends on the set: set 0 gives 2 to 3, set 1 gives 2 to 4 and set 2 gives
      // 3 to 5.
      const int low = set == 2 ? 3 : 2, high = set == 0 ? 3 : low + 2;
      EXPECT_GE(p.sizeClass, low) << "set " << set;
      EXPECT_LE(p.sizeClass, high) << "set " << set;
      EXPECT_EQ(p.counter, 0);
    }
  }
}

TEST(ScenarioObject, MissingWindowPicturesLeaveEmptySurfacesAndNoBox) {
  Harness h;
  // Only two of the set are there.
  WriteBmp(h, "system/window_w.bmp", 6, 3, 0x00FF0000);
  // Both pictures have to be on disk before Start, because the start-up is what loads them.
  WriteBmp(h, "system/win_name.bmp", 5, 2, 0x000000FF);
  h.boxes().Clear();
  ASSERT_TRUE(h.Start());
  // Other boxes may appear during the start-up, for instance about the sound device, so only a
  // text that names a bitmap counts as a failure.
  for (const auto& box : h.boxes().boxes()) EXPECT_EQ(box.text.find(".bmp"), std::string::npos) << box.text;
  for (CDib* p : {g_WindowDib, g_WindowLDib, g_WNameDib, g_WinNameWDib, g_WinAreaWDib, g_WinAreaDib, g_WDayDib,
                  g_WAreaDib, g_WinAreaLDib, g_WinMenuDib, g_WindowPDib, g_CWaitDib, g_ClickWaitDib,
                  g_SelectBaseDib, g_TIconDib, g_GaijiDib, g_SelectPDib}) {
    // A missing picture still leaves a surface object, with a size of 0 by 0. A null test
    // therefore does not tell whether the picture was there; the size does.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWidth(), 0);
    EXPECT_EQ(p->GetHeight(), 0);
  }
  // The working copies take their picture's size and pixels.
  ASSERT_EQ(g_TextLayerDib->GetWidth(), 6);
  ASSERT_EQ(g_TextLayerDib->GetHeight(), 3);
  // The marked corner and the last pixel of the 6 by 3 picture together show that the pixels were
  // copied and not just filled with one colour. The mask drops the fourth byte.
  EXPECT_EQ(g_TextLayerDib->GetPixel(0, 0) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(g_TextLayerDib->GetPixel(5, 2) & 0xFFFFFF, 0xFF0000u);
  ASSERT_EQ(g_NamePlateDib->GetWidth(), 5);
  EXPECT_EQ(g_NamePlateDib->GetPixel(4, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(h.RunFrames(3), 3);  // and the game runs on
}

TEST(ScenarioObject, DestructorDeletesEverySurfaceItOwns) {
  Harness h;
  ASSERT_TRUE(h.Start());
  // These surfaces are put in by hand so that the destructor has more to delete than the start-up
  // made; the layer and character slots, for example, are null after a plain start. Ownership
  // passes to the scenario, so the test must not delete them itself.
  g_ScreenSnapshot = new CDib;
  g_MotionEndDib = new CDib;
  g_FadeBaseDib = new CDib;
  g_ParticleDib = new CDib;
  g_OverlayDib = new CDib;
  g_LayerDib[9] = new CDib;
  g_CharaDib[14] = new CDib;
  g_TransMask = new CDib;
  // Both strings come from new[] and have room for their terminator. They are members of the
  // scenario, so unlike the global surfaces they cannot be looked at once it is gone.
  g_Scenario->messageText = new char[4]{"abc"};
  g_Scenario->choiceText[3] = new char[2]{"x"};
  // The surface pointers are globals and outlive the scenario. Each must be reset as well as
  // deleted, or a later start in the same process would find a dangling pointer.
  h.Shutdown();
  EXPECT_EQ(g_Scenario, nullptr);
  for (CDib* p : {g_WindowDib, g_WindowWDib, g_WindowLDib, g_TextLayerDib, g_WNameDib, g_WinNameWDib, g_WinNameDib,
                  g_NamePlateDib, g_WinAreaWDib, g_WinAreaDib, g_WDayDib, g_WAreaDib, g_WinAreaLDib, g_WinMenuDib,
                  g_WindowPDib, g_CWaitDib, g_ClickWaitDib, g_SelectBaseDib, g_TIconDib, g_GaijiDib, g_SelectPDib,
                  g_RotateDib, g_MotionEndDib, g_ScreenSnapshot, g_FadeBaseDib, g_ParticleDib, g_OverlayDib,
                  g_TransMask, cdib[65], cdib[66]})
    EXPECT_EQ(p, nullptr);
  for (CDib* p : g_LayerDib) EXPECT_EQ(p, nullptr);
  for (CDib* p : g_CharaDib) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(g_Blender, nullptr);
}

// ---- The loader ------------------------------------------------------------

class LoadScriptTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use g_Scenario
  // without checking it. With the boxes cleared, a box found later comes from the test's own
  // calls.
  void SetUp() override {
    ASSERT_TRUE(h.Start());
    h.boxes().Clear();  // the start-up's own (the sound device under the dummy driver)
  }
  // The empty script is a real buffer whose first byte is zero, not a null pointer. The length
  // leaves that zero out, and the returned pointer, the base and both program counters all stand
  // at the start of the buffer.
  void ExpectEmptyScript(const std::uint8_t* pc) {
    const CScenario& s = *g_Scenario;
    ASSERT_NE(s.scriptBuffer, nullptr);
    EXPECT_EQ(s.scriptLength, 0);
    EXPECT_EQ(s.scriptBuffer[0], 0);
    EXPECT_EQ(pc, s.scriptBuffer);
    EXPECT_EQ(s.scriptBase, s.scriptBuffer);
    EXPECT_EQ(s.scriptPc, s.scriptBuffer);
    EXPECT_EQ(s.resumePc, s.scriptBuffer);
  }
  // The full qualification is needed: inside the class the bare name would find this two-argument
  // member and hide the free function.
  void WriteScript(const std::string& name, const char* text) { velmora::test::WriteScript(h, name, text); }
  Harness h;
};

TEST_F(LoadScriptTest, MissingAndZeroLengthFilesLoadAsTheEmptyScript) {
  // Odd values go in first, so the 800 by 600 found afterwards shows that the load resets the
  // rectangle even when the file is missing.
  g_Scenario->particleState = RECT{1, 2, 3, 4};
  ExpectEmptyScript(g_Scenario->LoadScript("nothere.s"));
  EXPECT_STREQ(g_GameMain->scriptName, "nothere.s");
  EXPECT_EQ(g_Scenario->particleState.right, 800);
  EXPECT_EQ(g_Scenario->particleState.bottom, 600);
  EXPECT_TRUE(h.boxes().boxes().empty());  // nothing is reported

  h.dir().Write("script/empty.s", "");
  ExpectEmptyScript(g_Scenario->LoadScript("empty.s"));
  // A null name is accepted and loads the empty script like a missing file.
  ExpectEmptyScript(g_Scenario->LoadScript(nullptr));
  EXPECT_STREQ(g_GameMain->scriptName, "");
}

TEST_F(LoadScriptTest, EmptyScriptRunsAsAnEmptyLineThatStaysPut) {
  g_Scenario->LoadScript("nothere.s");
  g_GameMain->mode = MODE_SCRIPT;
  const std::uint8_t* end = g_Scenario->scriptBase;
  // The script's length is 0, so its base is also its end. The step must leave the counter there,
  // as moving on would take it out of the loaded script.
  g_Scenario->StepScript();
  EXPECT_EQ(g_Scenario->scriptPc, end);
  EXPECT_TRUE(h.boxes().boxes().empty());
}

TEST_F(LoadScriptTest, NameLongerThanTheFieldIsCutAndTheCutNameIsOpened) {
  const std::string longName(200, 'a');
  // The file exists only under the 127-letter name. A loader that opened the uncut 200 letters
  // would find nothing and give a length of 0 instead of 1.
  WriteScript(std::string(127, 'a'), ".bytes 1");
  g_Scenario->LoadScript(longName.c_str());
  EXPECT_EQ(std::string(g_GameMain->scriptName), std::string(127, 'a'));
  EXPECT_EQ(g_GameMain->scriptName[127], '\0');
  ASSERT_EQ(g_Scenario->scriptLength, 1);
  EXPECT_EQ(g_Scenario->scriptBuffer[0], 0x01);  // complemented back
  EXPECT_EQ(g_Scenario->scriptBuffer[1], 0x00);  // the trailing zero
}

TEST_F(LoadScriptTest, TheRunningNameItselfReloadsAndKeepsVariablesAndHistory) {
  WriteScript("a.s", ".bytes 1 2");
  g_Scenario->LoadScript("a.s");
  // The counter is moved off the start and the variable and history count are set, so the checks
  // can tell what the reload resets from what it leaves alone.
  g_Scenario->scriptPc = g_Scenario->scriptBase + 1;
  g_Scenario->scriptVars[7] = -3;
  g_GameMain->historyCount = 2;
  // The caller's name lies in scriptName, which the load clears first.
  g_Scenario->LoadScript(g_GameMain->scriptName);
  EXPECT_STREQ(g_GameMain->scriptName, "a.s");
  EXPECT_EQ(g_Scenario->scriptPc, g_Scenario->scriptBase);
  // A length of 2 shows that the file was really opened again: had the name been lost when
  // scriptName was cleared, the load would have ended with the empty script.
  ASSERT_EQ(g_Scenario->scriptLength, 2);
  EXPECT_EQ(g_Scenario->scriptBuffer[1], 0x02);
  EXPECT_EQ(g_Scenario->scriptVars[7], -3);
  EXPECT_EQ(g_GameMain->historyCount, 2);
}

}  // namespace
