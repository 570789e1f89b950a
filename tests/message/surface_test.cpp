// The surface and window commands through the interpreter, and the window
// painter: what each command leaves in the slots and the fields a saved game
// keeps, the styles' pictures and fonts, and what the painter draws where.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "tests/message/message_fixture.h"

namespace velmora::test {
namespace {

class SurfaceCommands : public MessageTest {
 protected:
  // Runs the script's commands, one a frame, until it has gone past them.
  void Run(const std::string& script, int commands) {
    RunScript(script);
    Frames(commands);
  }
};

TEST_F(SurfaceCommands, AFillReplacesItsSlotAndClearsTheSceneRecords) {
  g_GameMain->spriteVisible[3] = 1;
  g_GameMain->spriteX[14] = 7;
  std::strcpy(g_GameMain->stageLayerName[2], "x.bmp");
  g_GameMain->stageLayerAttr[8][9] = 5;
  g_Scenario->blendColor = 9;
  g_Scenario->slotSnapshot = 1;
  g_Scenario->keepWindow = 1;
  g_Scenario->placeLabelOn = 1;
  Run("SCR_FILL_SLOT slot=1 color=0x00336699\n", 1);
  ASSERT_NE(cdib[1], nullptr);
  EXPECT_EQ(Rgb(cdib[1], 799, 599), 0x336699u);
  ASSERT_NE(cdib[65], nullptr);  // slot 1's fill is the new base picture too
  EXPECT_EQ(Rgb(cdib[65], 0, 0), 0x336699u);
  EXPECT_EQ(g_Scenario->fillColor, 0x00336699);
  EXPECT_STREQ(g_GameMain->layerName[1], "\x01");
  EXPECT_EQ(g_GameMain->spriteVisible[3], 0);
  EXPECT_EQ(g_GameMain->spriteX[14], 0);
  EXPECT_EQ(g_GameMain->stageLayerName[2][0], 0);
  EXPECT_EQ(g_GameMain->stageLayerAttr[8][9], 0);
  EXPECT_EQ(g_Scenario->blendColor, 0);
  EXPECT_EQ(g_Scenario->slotSnapshot, 0);
  EXPECT_EQ(g_Scenario->keepWindow, 0);
  EXPECT_EQ(g_Scenario->placeLabelOn, 0);

  // another slot leaves the base picture; a slot past the ten names has no name
  Run("SCR_FILL_SLOT slot=20 color=0x00FF0000\nSCR_FILL_SLOT slot=200 color=0\n", 2);
  EXPECT_EQ(Rgb(cdib[20], 5, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(cdib[65], 0, 0), 0x336699u);
  EXPECT_EQ(g_Scenario->fillColor, 0x00FF0000);  // the slot that does not exist changes nothing
}

TEST_F(SurfaceCommands, ATintMovesTheNewPictureTowardItsColour) {
  Run("SCR_BLEND_COLOR level=0x80 red=0xFF\n", 1);
  EXPECT_EQ(g_Scenario->blendColor, 0);  // no new picture: nothing happens
  Run("SCR_FILL_SLOT slot=1 color=0x00336699\nSCR_BLEND_COLOR level=0x80 red=0xFF\n", 2);
  EXPECT_EQ(g_Scenario->blendColor, static_cast<std::int32_t>(0x80FF0000u));
  // each channel: (tint x 128 >> 8) + (picture x 127 >> 8)
  EXPECT_EQ(Rgb(cdib[1], 10, 10), (127u + 25u) << 16 | (0u + 50u) << 8 | (0u + 75u));
}

TEST_F(SurfaceCommands, CopyCreateAndSnapshotWorkOnSlotsThatExist) {
  Run("SCR_FILL_SLOT slot=3 color=0x00112233\n"
      "SCR_CREATE_SURFACE slot=4 width=32 height=16\n"
      "SCR_COPY_RECT dst=4 dst_x=30 dst_y=10 src=3 src_x=0 src_y=0 width=10 height=10\n"
      "SCR_CREATE_SURFACE slot=5 width=0 height=16\n"
      "SCR_CREATE_SURFACE slot=6 width=-4 height=16\n"
      "SCR_COPY_RECT dst=250 src=3 width=10 height=10\n",
      6);
  ASSERT_NE(cdib[4], nullptr);
  EXPECT_EQ(cdib[4]->GetWidth(), 32);
  EXPECT_EQ(Rgb(cdib[4], 29, 10), 0u);  // new pixels are black
  EXPECT_EQ(Rgb(cdib[4], 30, 10), 0x112233u);
  EXPECT_EQ(Rgb(cdib[4], 31, 15), 0x112233u);  // clipped at the surface's edge
  EXPECT_EQ(cdib[5], nullptr);  // sizes a surface refuses leave the slot alone
  EXPECT_EQ(cdib[6], nullptr);

  delete cdib[65];
  cdib[65] = nullptr;
  Run("SCR_FILL_SLOT slot=1 color=0x00445566\nSCR_SNAPSHOT_SLOT slot=2\n", 2);
  EXPECT_EQ(Rgb(cdib[2], 0, 0), 0x445566u);  // a copy of the base picture, left as it is
  EXPECT_EQ(g_Scenario->slotSnapshot, 1);
  EXPECT_EQ(g_Scenario->blendColor, 0);
}

TEST_F(SurfaceCommands, EachWindowStyleLoadsItsPicturesAndFont) {
  struct Case {
    std::uint8_t style;
    int layerWidth;  // 0: no text layer
    int fontHeight;
    std::uint8_t mode;
  } cases[] = {
      {2, 0, 22, MODE_SCRIPT}, {7, 0, 24, MODE_SCRIPT}, {10, 800, 24, MODE_SCRIPT},
      {0, 800, 24, MODE_SCRIPT}, {1, 800, 22, MODE_WINDOW_FADE_IN},
  };
  for (const Case& c : cases) {
    Run("SCR_SET_WINDOW_STYLE style=" + std::to_string(c.style) + "\n", 1);
    EXPECT_EQ(g_Scenario->windowStyle, c.style);
    EXPECT_EQ(g_TextLayerDib->GetWidth(), c.layerWidth) << int(c.style);
    EXPECT_EQ(g_GlyphRenderer->height, c.fontHeight) << int(c.style);
    EXPECT_EQ(Mode(), c.mode) << int(c.style);
  }
  // vertical writing: the text layer is the background's size, clear, the
  // first column at 680, and the screen kept in slot 66
  EXPECT_EQ(g_TextLayerDib->GetHeight(), 600);
  EXPECT_EQ(g_Scenario->penX, 680);
  EXPECT_NE(cdib[66], nullptr);
}

TEST_F(SurfaceCommands, EraseRestoresOnlyTheWindowBand) {
  Screen()->FillRect(0, 0, 800, 600, 0x00ABCDEF);
  g_Scenario->windowShown = 1;
  Run("SCR_ERASE_WINDOW\nSCR_SET_INDICATOR on=0\n", 2);
  EXPECT_EQ(g_Scenario->windowShown, 0);
  EXPECT_EQ(g_Scenario->indicatorOn, 0);
  EXPECT_EQ(Rgb(Screen(), 0, 479), 0xABCDEFu);
  EXPECT_EQ(Rgb(Screen(), 0, 480), kSceneColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 799, 599), kSceneColour & 0xFFFFFF);
}

TEST_F(SurfaceCommands, TheVerticalWindowIsDrawnOverTheNewPictureAndRedrawnFromItsBase) {
  Run("SCR_SET_WINDOW_STYLE style=1\n", 1);
  ASSERT_TRUE(RunUntil([this] { return Mode() == MODE_SCRIPT; }));
  g_SystemData.windowTransparency = 100;  // the background draws nothing: the base shows
  Run("SCR_FILL_SLOT slot=1 color=0x00102030\nSCR_SHOW_WINDOW\n", 2);
  EXPECT_EQ(g_Scenario->windowPreDrawn, 1);
  ASSERT_NE(g_FadeBaseDib, nullptr);
  EXPECT_EQ(Rgb(g_FadeBaseDib, 5, 5), 0x102030u);
  EXPECT_EQ(Rgb(cdib[66], 5, 5), 0x102030u);
  g_Scenario->penX = 100;
  Run("SCR_REDRAW_WINDOW\n", 1);
  EXPECT_EQ(g_Scenario->penX, 680);
  EXPECT_EQ(Rgb(cdib[0], 5, 5), 0x102030u);
  // without the base (a choice deletes it) the redraw keeps slot 0 as it is
  delete g_FadeBaseDib;
  g_FadeBaseDib = nullptr;
  cdib[0]->FillRect(0, 0, 800, 600, 0x00010203);
  Run("SCR_REDRAW_WINDOW\n", 1);
  EXPECT_EQ(Rgb(cdib[0], 5, 5), 0x010203u);
}

class Painter : public MessageTest {
 protected:
  void ShowDrawn(const std::string& sjis) {
    Show(sjis);
    ASSERT_TRUE(RunUntil([] { return g_Scenario->subState == 3; }, 10));
  }
};

TEST_F(Painter, TheWindowBackgroundIsDrawnAtTheWindowAlpha) {
  struct Case {
    std::uint8_t transparency;
    std::uint32_t rgb;
  } cases[] = {
      // alpha 153: (window x 153 >> 8) + (scene x 102 >> 8) per channel
      {40, (19u + 25u) << 16 | (28u + 31u) << 8 | (38u + 38u)},
      {0, kWindowColour & 0xFFFFFF},
      {100, kSceneColour & 0xFFFFFF},
  };
  for (const Case& c : cases) {
    g_SystemData.windowTransparency = c.transparency;
    ShowDrawn(Sjis("あ"));
    EXPECT_EQ(Rgb(Screen(), 10, 500), c.rgb) << int(c.transparency);
    // the text is drawn whatever the alpha: ink of alpha 254 over the window
    EXPECT_EQ(Rgb(Screen(), 52, 496), 0xFCFCFCu) << int(c.transparency);
  }
}

TEST_F(Painter, TheSceneIsTakenFromSlotZeroOverWhatWasOnTheScreen) {
  // the stage compositor runs before the painter; the painter then copies slot
  // 0 over the whole screen, so above the window only the scene remains
  ShowDrawn(Sjis("あ"));
  Screen()->FillRect(0, 0, 800, 480, 0x00FF00FF);
  Frames(1);
  EXPECT_EQ(Rgb(Screen(), 400, 200), kSceneColour & 0xFFFFFF);
}

TEST_F(Painter, TheNotebookButtonTheIndicatorAndTheClickWaitIcon) {
  g_Scenario->placeLabelOn = 1;
  g_Scenario->dayNumber = 3;
  g_Scenario->placeLabel = 12;
  ShowDrawn(Sjis("あ"));
  // the notebook button's cell (472, 0) at (728, 400); style 10 its disabled look
  EXPECT_EQ(Rgb(Screen(), 728, 400), kButtonNormal & 0xFFFFFF);
  // place cell 12 (column 1, row 2) at (10, 44); day 3 (cell 2) at (36, 10)
  EXPECT_EQ(Rgb(Screen(), 10, 44), (kAreaBase + 12) & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 36, 10), (kDayBase + 2) & 0xFFFFFF);
  // the click-wait icon glows at (658, 540) once 80 ms have passed
  const std::uint32_t plain = Rgb(Screen(), 670, 560);
  Frames(12);
  EXPECT_NE(Rgb(Screen(), 670, 560), plain);

  g_Scenario->windowStyle = 10;
  g_Scenario->indicatorOn = 0;
  g_Scenario->autoMode = 1;
  g_SystemData.autoSpeed = 0;
  ShowDrawn(Sjis("あ"));
  Frames(12);
  EXPECT_EQ(Rgb(Screen(), 728, 400), kButtonDisabled & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 10, 44), kSceneColour & 0xFFFFFF);
  EXPECT_EQ(Rgb(Screen(), 670, 560), plain);  // no icon in auto mode
}

TEST_F(Painter, EndingSkipOrAutoErasesItsIndicatorAroundItsButton) {
  struct Case {
    std::uint8_t style;
    bool skip;
    int left, top, bottom;  // the area repainted from slot 0, to the right edge
  } cases[] = {
      {0, true, 715, 443, 488},   // 15 left of and above (730, 458), 45 rows
      {0, false, 715, 467, 512},  // (730, 482)
      {1, true, 727, 379, 434},   // (742, 394), the 40-row cell + 15
  };
  for (const Case& c : cases) {
    g_Scenario->windowStyle = c.style;
    (c.skip ? g_Scenario->skipMode : g_Scenario->autoMode) = 1;
    g_Scenario->quickMenuPhase = 1;
    g_Scenario->quickMenuItem = c.skip ? 1 : 2;
    g_Scenario->popupState = 3;
    Screen()->FillRect(0, 0, 800, 600, 0x00FF00FF);
    g_MouseState->rButton = 1;
    g_Scenario->EndSkipAuto();
    EXPECT_EQ(g_Scenario->skipMode | g_Scenario->autoMode, 0);
    EXPECT_EQ(g_Scenario->quickMenuPhase | g_Scenario->quickMenuItem | g_Scenario->popupState, 0);
    EXPECT_EQ(g_MouseState->rButton, 0);  // the click is taken
    const std::uint32_t scene = kSceneColour & 0xFFFFFF;
    EXPECT_EQ(Rgb(Screen(), c.left, c.top), scene) << int(c.style);
    EXPECT_EQ(Rgb(Screen(), 799, c.bottom - 1), scene) << int(c.style);
    EXPECT_EQ(Rgb(Screen(), c.left - 1, c.top), 0xFF00FFu) << int(c.style);
    EXPECT_EQ(Rgb(Screen(), c.left, c.bottom), 0xFF00FFu) << int(c.style);
  }
  // without a click, or without the mode, nothing happens
  g_Scenario->skipMode = 1;
  Screen()->FillRect(0, 0, 800, 600, 0x00FF00FF);
  g_Scenario->EndSkipAuto();
  EXPECT_EQ(g_Scenario->skipMode, 1);
  EXPECT_EQ(Rgb(Screen(), 740, 460), 0xFF00FFu);
}

}  // namespace
}  // namespace velmora::test
