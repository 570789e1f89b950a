// The picture commands through the real interpreter: CG seen flags, place
// labels and groups, the scene slots and their copies, sprite placement and
// blending by exact pixels, the sprite boxes, the scene rebuild, the sprite
// redraw from saved names, and operands outside their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/kernels.h"
#include "platform/msgbox.h"
#include "shell/system_data.h"
#include "tests/scenario/picture_fixture.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace velmora::test {
namespace {

constexpr std::uint32_t kBg = 0x285078;      // R 40, G 80, B 120
// The top byte is the alpha of a 32-bit picture. Pixel checks mask the colour with kRgb, since
// only the lower three bytes are compared.
constexpr std::uint32_t kSprite = 0xFFC86432;  // opaque R 200, G 100, B 50

using PictureCommands = PictureFixture;

// Both a null slot and a CDib of width 0 count as empty, so a test need not know which of the two
// a failed load leaves behind.
bool Empty(const CDib* d) { return !d || d->GetWidth() == 0; }

TEST_F(PictureCommands, EventCgMarksTheFirstMatchingNameInAnyCaseAndNothingForOthers) {
  struct Case {
    const char* name;
    int seen;  // cgSeen index, -1 none
  };
  // The index is (CG number - 1) * 10 plus the column of the name within that CG: e101 gives 100 *
  // 10 + 0 = 1000 and e005k6 gives 4 * 10 + 5 = 45. The column does not follow from the number
  // after the k, as e023k2 stands in column 0 and e023 in column 2.
  const Case cases[] = {
      {"e005k6.bmp", 45}, {"E005K6.BMP", 45}, {"e005K6.Bmp", 45}, {"e023.bmp", 222},  // CG 23 column 2
      {"E023K2.bmp", 220}, {"e096k1.bmp", 951}, {"e101.bmp", 1000}, {"e102.bmp", -1},
      {"e005k5.bmp", -1},  {"e005k6", -1},      {"xe001.bmp", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are cleared for each case, because a flag left from the case before would fail the
    // scan of the whole table below.
    std::memset(g_SystemData.cgSeen, 0, sizeof g_SystemData.cgSeen);
    // The label is switched on first, so that the zero expected below comes from the load, which
    // turns it off even for a name that matches no CG.
    g_Scenario->placeLabelOn = 1;
    Run(std::string("SCR_LOAD_EVENT_CG slot=2 \"") + c.name + "\"", 1);
    for (int i = 0; i < static_cast<int>(sizeof g_SystemData.cgSeen); ++i)
      EXPECT_EQ(g_SystemData.cgSeen[i], i == c.seen ? 1 : 0) << i;
    EXPECT_STREQ(g_GameMain->layerName[2], c.name);
    EXPECT_EQ(g_Scenario->placeLabelOn, 0);
  }
}

TEST_F(PictureCommands, EachLoadForgetsPlacedSpritesAndStageLayersAsItsKindSays) {
  struct Case {
    const char* line;
    bool layersDeleted;
    int labelOn, label;
  };
  const Case cases[] = {
      {"SCR_LOAD_EVENT_CG slot=3 \"e001.bmp\"", false, 0, 0},
      {"SCR_LOAD_BG slot=3 \"zz01.bmp\"", true, 1, 0},
      {"SCR_LOAD_IMAGE slot=3 \"zz01.bmp\"", true, 1, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CGameMain& gm = *g_GameMain;
    CScenario& s = *g_Scenario;
    // The name has to survive the load while position, visibility and parameter are reset. All the
    // fields below get non-zero values, so that each zero checked later is the work of the
    // command.
    std::strcpy(gm.spriteName[3], "keep.bmp");
    gm.spriteX[3] = 5;
    gm.spriteVisible[14] = 1;
    gm.spriteParam[0] = 2;
    std::strcpy(gm.stageLayerName[2], "layer.bmp");
    gm.stageLayerAttr[8][2] = 9;
    gm.stageLayerWordA[2] = 7;
    gm.stageLayerWordB[9] = 7;
    // The event CG keeps this layer picture, so the second case finds it still there and deletes
    // it, and the third has to create it again.
    if (!g_LayerDib[4]) g_LayerDib[4] = new CDib();
    s.screenFilter = 1;
    s.placeLabel = 9;
    s.keepWindow = 1;
    s.blendColor = 7;
    s.slotSnapshot = 1;
    Run(c.line, 1);
    EXPECT_STREQ(gm.spriteName[3], "keep.bmp");
    EXPECT_EQ(gm.spriteX[3], 0);
    EXPECT_EQ(gm.spriteVisible[14], 0);
    EXPECT_EQ(gm.spriteParam[0], 0);
    EXPECT_EQ(gm.stageLayerName[2][0], 0);
    EXPECT_EQ(gm.stageLayerAttr[8][2], 0);
    EXPECT_EQ(gm.stageLayerWordA[2], 0);
    EXPECT_EQ(gm.stageLayerWordB[9], 0);
    // Event CGs keep the layer pictures although the names and attributes of the layers are
    // cleared; the other two kinds delete the pictures as well.
    EXPECT_EQ(g_LayerDib[4] == nullptr, c.layersDeleted);
    EXPECT_EQ(s.screenFilter, 0);
    EXPECT_EQ(s.placeLabelOn, c.labelOn);
    EXPECT_EQ(s.placeLabel, c.label);
    EXPECT_EQ(s.keepWindow, 0);
    EXPECT_EQ(s.blendColor, 0);
    EXPECT_EQ(s.slotSnapshot, 0);
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
  }
}

// The label comes from the two letters and two digits that open the file name, in any case.
// Several places can share one group and differ in its value: bg71 sets note 4 to 1, while bg04
// and bg03 set it to 2. Names with a label but no group, such as bg75, mark nothing, and names
// that do not fit get label 0.
TEST_F(PictureCommands, BackgroundPrefixGivesThePlaceLabelAndMarksItsPlaceGroup) {
  struct Case {
    const char* name;
    int label;
    int note;  // noteState index set, -1 none
    int value;
  };
  const Case cases[] = {
      {"bg71_01.bmp", 2, 4, 1},   {"BG04a.bmp", 4, 4, 2},   {"bg03.bmp", 3, 4, 2},   {"bg36.bmp", 35, 13, 1},
      {"Bg65x.bmp", 49, 15, 1},   {"bg21.bmp", 21, 0, 1},   {"bg64.bmp", 65, 18, 1}, {"bg75.bmp", 74, -1, 0},
      {"bg70.bmp", 70, -1, 0},    {"cg01.bmp", 0, -1, 0},   {"bg7.bmp", 0, -1, 0},   {"bg", 0, -1, 0},
      {"sub\\\\bg72.bmp", 71, 7, 1},  // the prefix of the file-name part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(g_Scenario->noteState, 0, sizeof g_Scenario->noteState);
    // The old label 33 shows that a name without a known prefix writes 0 and does not just leave
    // the field.
    g_Scenario->placeLabel = 33;
    Run(std::string("SCR_LOAD_BG slot=4 \"") + c.name + "\"", 1);
    EXPECT_EQ(g_Scenario->placeLabel, c.label);
    EXPECT_EQ(g_Scenario->placeLabelOn, 1);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(g_Scenario->noteState[i], i == c.note ? c.value : 0) << i;
  }
  // Only the file-name part is kept as the name of the slot; the folder given in the script is
  // dropped.
  EXPECT_STREQ(g_GameMain->layerName[4], "bg72.bmp");

  std::memset(g_Scenario->noteState, 0, sizeof g_Scenario->noteState);
  // The image command uses the fixed label 77 whatever the name, so even a background prefix marks
  // no group.
  Run("SCR_LOAD_IMAGE slot=4 \"bg71.bmp\"", 1);
  EXPECT_EQ(g_Scenario->placeLabel, 77);
  EXPECT_EQ(g_Scenario->placeLabelOn, 1);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(g_Scenario->noteState[i], 0) << i;
}

TEST_F(PictureCommands, SlotOneGetsTwoCleanCopiesAndOtherSlotsLeaveThemAlone) {
  // One pixel differs from all the others, so a copy that was merely filled with the background
  // colour would be noticed.
  std::vector<std::uint32_t> pixels(800 * 600, kBg);
  pixels[0] = 0x123456;
  Picture("bmp/bg01.bmp", 800, 600, pixels);
  Picture("bmp/other.bmp", 4, 4, 0x00FF00);
  // The script holds three loads but only the first runs here; each Step below runs one more, with
  // checks in between.
  Run("SCR_LOAD_BG slot=1 \"bg01.bmp\"\n"
      "SCR_LOAD_IMAGE slot=2 \"other.bmp\"\n"
      "SCR_LOAD_EVENT_CG slot=1 \"missing.bmp\"\n",
      1);
  // The addresses are kept to show that a load into slot 2 neither replaces nor rebuilds the
  // copies.
  CDib* copy65 = cdib[65];
  CDib* copy66 = cdib[66];
  for (CDib* d : {cdib[1], copy65, copy66}) {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetWidth(), 800);
    EXPECT_EQ(d->GetHeight(), 600);
    EXPECT_EQ(Rgb(d, 0, 0), 0x123456u);
    EXPECT_EQ(Rgb(d, 799, 599), kBg);
  }
  // All three must be separate objects, or a sprite drawn into the scene would also spoil the
  // clean copies.
  EXPECT_NE(copy65, cdib[1]);
  EXPECT_NE(copy66, cdib[1]);
  EXPECT_NE(copy65, copy66);

  Step();
  EXPECT_EQ(cdib[65], copy65);
  EXPECT_EQ(cdib[66], copy66);
  EXPECT_EQ(Rgb(cdib[2], 3, 3), 0x00FF00u);

  // A picture that cannot be loaded leaves slot 1 empty and its copies black.
  Step();
  EXPECT_TRUE(Empty(cdib[1]));
  for (CDib* d : {cdib[65], cdib[66]}) {
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetWidth(), 800);
    EXPECT_EQ(Rgb(d, 0, 0), 0u);
    EXPECT_EQ(Rgb(d, 799, 599), 0u);
  }
}

// The left edge is x - w / 2 with integer division. Width 201 at x 400 gives 400 - 100 = 300, the
// same as width 200; width 5 at x 3 gives 1, and at x -1 it gives -3, which leaves columns 0 and 1
// visible.
TEST_F(PictureCommands, SpriteLeftEdgeIsXMinusHalfItsWidthAndItsTopIsY) {
  Picture("bmp/bg.bmp", 800, 600, kBg);
  Picture("chara/w201.bmp", 201, 3, kSprite, 32);
  Picture("chara/w200.bmp", 200, 3, kSprite, 32);
  Picture("chara/w5.bmp", 5, 2, kSprite, 32);
  Run("SCR_LOAD_BG slot=1 \"bg.bmp\"\n"
      "SCR_LOAD_CHARA sprite=0 \"w201.bmp\"\n"
      "SCR_LOAD_CHARA sprite=1 \"w200.bmp\"\n"
      "SCR_LOAD_CHARA sprite=2 \"w5.bmp\"\n"
      "SCR_SHOW_CHARA sprite=0 param=7 x=400 y=10\n"
      "SCR_SHOW_CHARA sprite=1 x=400 y=100\n"
      "SCR_SHOW_CHARA sprite=2 x=3 y=-1\n"
      "SCR_SHOW_CHARA sprite=3 x=0 y=0\n"  // not loaded: only a box
      "SCR_LOAD_CHARA sprite=3 \"w5.bmp\"\n"
      "SCR_SHOW_CHARA sprite=3 x=-1 y=300\n"
      "SCR_SHOW_CHARA sprite=2 x=-32768 y=-32768\n",  // wholly outside
      11);
  struct Case {
    int left, top, w, h;
  };
  const Case cases[] = {
      {300, 10, 201, 3},  // odd width
      {300, 100, 200, 3},  // even width
      {1, -1, 5, 2},       // above the top: only its second row shows
      {-3, 300, 5, 2},     // left of the picture: two columns show
  };
  CDib* scene = cdib[1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left * 1000 + c.top);
    // Right and bottom are the last covered pixels, so the background has to start at right + 1
    // and bottom + 1.
    const int right = c.left + c.w - 1, bottom = c.top + c.h - 1;
    // The first corner is moved inside the scene when the sprite starts above or left of it, since
    // pixels outside cannot be read.
    const int in = std::max(c.left, 0), top = std::max(c.top, 0);
    EXPECT_EQ(Rgb(scene, in, top), kSprite & kRgb);
    EXPECT_EQ(Rgb(scene, right, bottom), kSprite & kRgb);
    // A neighbour on the left or above exists only if the sprite does not touch or cross that edge
    // of the scene.
    if (c.left > 0) {
      EXPECT_EQ(Rgb(scene, c.left - 1, top), kBg);
    }
    EXPECT_EQ(Rgb(scene, right + 1, top), kBg);
    if (c.top > 0) {
      EXPECT_EQ(Rgb(scene, in, c.top - 1), kBg);
    }
    EXPECT_EQ(Rgb(scene, in, bottom + 1), kBg);
  }
  EXPECT_EQ(g_GameMain->spriteX[0], 400);
  EXPECT_EQ(g_GameMain->spriteParam[0], 7);
  EXPECT_EQ(g_GameMain->spriteVisible[0], 1);
  EXPECT_EQ(g_GameMain->spriteX[3], -1);
  EXPECT_EQ(g_GameMain->spriteVisible[3], 1);
  // Sprite 2 was shown twice and the later position wins, even though nothing of the sprite is
  // visible there.
  EXPECT_EQ(g_GameMain->spriteX[2], -32768);
  // Both coordinates are packed into one 32-bit value with 16 bits each, and -32768 is 0x8000. As
  // the halves are equal, this check does not tell which one holds x.
  EXPECT_EQ(g_LastCharaPos, static_cast<std::int32_t>(0x80008000u));
  EXPECT_EQ(h_.boxes().boxes().size(), 1u);  // sprite 3 before its load
}

TEST_F(PictureCommands, SpriteBlendsByItsOwnAlphaInEitherBuild) {
  Picture("bmp/bg.bmp", 800, 600, kBg);
  // opaque, transparent, half
  Picture("chara/a.bmp", 3, 1, std::vector<std::uint32_t>{0xFFC86432, 0x00C86432, 0x80C86432}, 32);
  struct Case {
    int cpu;
    // For red, the source gives 200 * 128 >> 8 = 100. The plain build adds 40 * 127 >> 8 = 19,
    // which makes 119 or 0x77; the MMX one adds 40 * 128 >> 8 = 20, which makes 120 or 0x78. Green
    // and blue differ by one in the same way.
    std::uint32_t half;
  };
  // a = 128 over R 40, G 80, B 120: (s * 128 >> 8) + (d * 127 >> 8) plain,
  // (s * 128 >> 8) + (d * 128 >> 8) with MMX.
  const Case cases[] = {{CPU_NO_MMX, 0x775954}, {CPU_MMX, 0x785A55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpu);
    // The level has to be in place before the sprite is drawn, because the expected result of the
    // blend depends on it.
    ScopedCpuLevel level(c.cpu);
    // The background is loaded again in each pass, so that the second blend starts from kBg and
    // not from the result of the first. A sprite 3 wide at x 101 covers columns 100 to 102.
    Run("SCR_LOAD_BG slot=1 \"bg.bmp\"\n"
        "SCR_LOAD_CHARA sprite=0 \"a.bmp\"\n"
        "SCR_SHOW_CHARA sprite=0 x=101 y=50\n",
        3);
    EXPECT_EQ(Rgb(cdib[1], 99, 50), kBg);
    EXPECT_EQ(Rgb(cdib[1], 100, 50), 0xC86432u);
    EXPECT_EQ(Rgb(cdib[1], 101, 50), kBg);
    EXPECT_EQ(Rgb(cdib[1], 102, 50), c.half);
    EXPECT_EQ(Rgb(cdib[1], 103, 50), kBg);
  }
}

TEST_F(PictureCommands, MissingSpriteOrSceneShowsItsBoxAndTheScriptGoesOn) {
  ASSERT_TRUE(Empty(cdib[1]));
  Picture("chara/s.bmp", 4, 2, kSprite, 32);
  // Five of the six commands run here, and the fade waits for the Step below. The two shows of
  // sprite 4 fail for different reasons: first its picture is missing, then, once that is loaded,
  // the scene in slot 1.
  Run("SCR_SHOW_CHARA sprite=4 param=9 x=100 y=0\n"
      "SCR_LOAD_CHARA sprite=4 \"s.bmp\"\n"
      "SCR_SHOW_CHARA sprite=4 param=9 x=100 y=0\n"
      "SCR_LOAD_CHARA sprite=5 \"missing.bmp\"\n"
      "SCR_SHOW_CHARA sprite=5 x=100 y=0\n"
      "SCR_SHOW_CHARA_FADE slot=7 kind=2 ms=300\n",
      5);
  // This is a reference to the recorder's own list, so the box that Step adds further down appears
  // in it without asking again.
  const auto& boxes = h_.boxes().boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Not Base");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[1].text, "Not cdib[1]");
  EXPECT_EQ(boxes[1].caption, "Error:SetScrCharSet");
  EXPECT_EQ(boxes[1].owner, h_.window());
  EXPECT_EQ(boxes[2].text, "Not Base");  // a sprite whose picture could not be loaded
  EXPECT_EQ(boxes[2].owner, nullptr);
  // With no scene the sprite is still recorded; the missing one is not.
  EXPECT_EQ(g_GameMain->spriteX[4], 100);
  // The placement is recorded before the lack of a scene matters, whereas a sprite without a
  // picture leaves no record at all.
  EXPECT_EQ(g_GameMain->spriteVisible[4], 1);
  EXPECT_EQ(g_GameMain->spriteParam[4], 9);
  EXPECT_EQ(g_GameMain->spriteVisible[5], 0);
  EXPECT_TRUE(Empty(cdib[1]));
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);

  Step();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].text, "Not Frame");
  EXPECT_EQ(boxes[3].caption, "Error:SetScrCharSet");
  EXPECT_EQ(boxes[3].owner, h_.window());
  // The fade starts even though slot 7 has no picture: layer, kind and duration are stored and the
  // mode changes. Only the sprite record is skipped.
  EXPECT_EQ(g_GameMain->mode, MODE_CROSSFADE);
  EXPECT_EQ(g_Scenario->currentLayer, 7);
  EXPECT_EQ(g_Scenario->waitKind, 2);
  EXPECT_EQ(g_Scenario->waitDuration, 300);
  EXPECT_EQ(g_GameMain->spriteVisible[7], 0);
}

TEST_F(PictureCommands, FadedSpriteIsDrawnCentredOnTheLastShownPosition) {
  Picture("bmp/bg.bmp", 800, 600, kBg);
  Picture("bmp/frame.bmp", 5, 3, 0xFF0000FF, 32);
  Picture("chara/s.bmp", 4, 2, kSprite, 32);
  // The fade command has no coordinates; it takes them from the last show command, here 400 and
  // 20. Its picture comes from slot 5 of the scene slots and not from the sprites.
  Run("SCR_LOAD_IMAGE slot=5 \"frame.bmp\"\n"
      "SCR_LOAD_BG slot=1 \"bg.bmp\"\n"
      "SCR_LOAD_CHARA sprite=0 \"s.bmp\"\n"
      "SCR_SHOW_CHARA sprite=0 x=400 y=20\n"
      "SCR_SHOW_CHARA_FADE slot=5 kind=3 ms=500\n",
      5);
  CDib* scene = cdib[1];
  EXPECT_EQ(Rgb(scene, 398, 20), 0x0000FFu);  // 400 - 5 / 2, over the sprite
  // The frame is 5 by 3, so from 398 and 20 it reaches 402 and 22. It covers the whole 4 by 2
  // sprite, which began at the same corner.
  EXPECT_EQ(Rgb(scene, 402, 22), 0x0000FFu);
  EXPECT_EQ(Rgb(scene, 397, 20), kBg);
  EXPECT_EQ(Rgb(scene, 403, 20), kBg);
  EXPECT_EQ(Rgb(scene, 398, 19), kBg);
  EXPECT_EQ(Rgb(scene, 398, 23), kBg);
  // The slot number also serves as the index of the sprite record, and the kind of the fade is
  // stored as its parameter.
  EXPECT_EQ(g_GameMain->spriteX[5], 400);
  EXPECT_EQ(g_GameMain->spriteVisible[5], 1);
  EXPECT_EQ(g_GameMain->spriteParam[5], 3);
  EXPECT_EQ(g_GameMain->mode, MODE_CROSSFADE);
  EXPECT_EQ(g_Scenario->currentLayer, 5);
  EXPECT_EQ(g_Scenario->waitDuration, 500);
  EXPECT_TRUE(h_.boxes().boxes().empty());
}

TEST_F(PictureCommands, RebuildRestoresTheCleanSceneAndClearsTheFirstTenSprites) {
  // Without a clean copy nothing is rebuilt, but the sprites are still cleared.
  for (int i = 0; i < 15; ++i) g_GameMain->spriteVisible[i] = 1;
  g_Scenario->screenFilter = 1;
  Run("SCR_REBUILD_SCREEN reload=1", 1);
  // Only sprites 0 to 9 are cleared by a rebuild; 10 to 14 keep their records.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(g_GameMain->spriteVisible[i], i >= 10 ? 1 : 0) << i;
  EXPECT_TRUE(Empty(cdib[1]));
  EXPECT_EQ(cdib[65], nullptr);
  EXPECT_EQ(g_Scenario->keepWindow, 1);
  EXPECT_EQ(g_Scenario->screenFilter, 0);

  Picture("bmp/bg.bmp", 800, 600, kBg);
  Picture("bmp/lay.bmp", 2, 2, 0x00FF00);
  Picture("chara/s.bmp", 4, 2, kSprite, 32);
  // The rebuild is the seventh command and is held back, so that the drawn sprite and the loaded
  // layer can be checked first.
  Run("SCR_LOAD_BG slot=1 \"bg.bmp\"\n"
      "SCR_LOAD_CHARA sprite=0 \"s.bmp\"\n"
      "SCR_LOAD_CHARA sprite=12 \"s.bmp\"\n"
      "SCR_SHOW_CHARA sprite=0 param=1 x=100 y=0\n"
      "SCR_SHOW_CHARA sprite=12 param=2 x=300 y=0\n"
      "SCR_LOAD_LAYER layer=3 \"lay.bmp\"\n"
      "SCR_REBUILD_SCREEN reload=0\n",
      6);
  ASSERT_EQ(Rgb(cdib[1], 100, 0), kSprite & kRgb);
  ASSERT_NE(g_LayerDib[3], nullptr);
  // The old address is only compared, never read, as the rebuild puts a different object into the
  // slot.
  CDib* before = cdib[1];
  // These three are set to values the rebuild must change, since the loads before it may already
  // have left them as expected.
  g_Scenario->keepWindow = 0;
  g_Scenario->blendColor = 5;
  g_Scenario->slotSnapshot = 1;
  Step();
  EXPECT_NE(cdib[1], before);
  EXPECT_EQ(Rgb(cdib[1], 100, 0), kBg);
  // The pixels of sprite 12 vanish with the old scene although its record stays, so the record
  // alone does not mean that the sprite is on the screen.
  EXPECT_EQ(Rgb(cdib[1], 300, 0), kBg);
  EXPECT_EQ(g_GameMain->spriteX[0], 0);
  EXPECT_EQ(g_GameMain->spriteVisible[0], 0);
  EXPECT_EQ(g_GameMain->spriteParam[0], 0);
  EXPECT_EQ(g_GameMain->spriteX[12], 300);
  EXPECT_EQ(g_GameMain->spriteVisible[12], 1);
  EXPECT_EQ(g_GameMain->spriteParam[12], 2);
  EXPECT_EQ(g_LayerDib[3], nullptr);
  EXPECT_EQ(g_Scenario->keepWindow, 1);
  EXPECT_EQ(g_Scenario->blendColor, 0);
  EXPECT_EQ(g_Scenario->slotSnapshot, 0);

  // Reloading reads the background again into the clean copy, slot 0 and the
  // screen; the scene in slot 1 stays as it was.
  Picture("bmp/bg.bmp", 800, 600, 0x0000FF);
  // Unlike the rebuild from the clean copy above, this one must leave the same object with the old
  // colour in slot 1.
  CDib* scene = cdib[1];
  Run("SCR_REBUILD_SCREEN reload=1", 1);
  EXPECT_EQ(Rgb(cdib[65], 5, 5), 0x0000FFu);
  EXPECT_EQ(Rgb(cdib[0], 5, 5), 0x0000FFu);
  EXPECT_EQ(Rgb(cdib[CDIB_SCREEN], 799, 599), 0x0000FFu);
  EXPECT_EQ(cdib[1], scene);
  EXPECT_EQ(Rgb(cdib[1], 5, 5), kBg);
}

TEST_F(PictureCommands, SavedSpritesAreReloadedAndTheVisibleOnesDrawnAtTheTop) {
  Picture("chara/a.bmp", 5, 2, 0xFF112233, 32);
  Picture("chara/b.bmp", 4, 2, 0xFF445566, 32);
  CGameMain& gm = *g_GameMain;
  std::strcpy(gm.spriteName[2], "old\\a.bmp");  // the file-name part is what is loaded
  // Width 5 at x 50 puts the sprite on columns 48 to 52. No height is set for any of these
  // sprites; they are drawn from row 0.
  gm.spriteX[2] = 50;
  gm.spriteVisible[2] = 1;
  std::strcpy(gm.spriteName[7], "b.bmp");
  // Sprite 7 has a name and a position but is not visible, so its picture is loaded and nothing is
  // drawn.
  gm.spriteX[7] = 200;
  std::strcpy(gm.spriteName[9], "gone.bmp");
  gm.spriteX[9] = 300;
  gm.spriteVisible[9] = 1;
  std::strcpy(gm.spriteName[11], "b.bmp");
  gm.spriteX[11] = -1;
  gm.spriteVisible[11] = 1;
  gm.spriteVisible[13] = 1;  // visible but without a name: nothing to load

  // The sprites go into the picture passed in and not into slot 1. Filling it with black first
  // makes every untouched pixel read 0.
  CDib target;
  target.Create(nullptr, 800, 600, 32);
  target.FillRect(0, 0, 800, 600, 0);
  // The result is true even though the picture of sprite 9 cannot be found; that failure shows
  // only as a box.
  EXPECT_TRUE(g_Scenario->SetScrCharSet(&target));

  EXPECT_EQ(Rgb(&target, 48, 0), 0x112233u);
  EXPECT_EQ(Rgb(&target, 52, 1), 0x112233u);
  EXPECT_EQ(Rgb(&target, 47, 0), 0u);
  EXPECT_EQ(Rgb(&target, 53, 0), 0u);
  EXPECT_EQ(Rgb(&target, 48, 2), 0u);
  ASSERT_NE(g_CharaDib[7], nullptr);  // loaded, not drawn
  EXPECT_EQ(g_CharaDib[7]->GetWidth(), 4);
  // Width 4 at x 200 would cover columns 198 to 201, so the scan has two columns to spare on each
  // side.
  for (int x = 196; x < 204; ++x) EXPECT_EQ(Rgb(&target, x, 0), 0u) << x;
  EXPECT_EQ(Rgb(&target, 0, 0), 0x445566u);  // -1 - 2: one column shows
  EXPECT_EQ(Rgb(&target, 1, 0), 0u);
  EXPECT_EQ(g_CharaDib[13], nullptr);
  for (int x = 290; x < 310; ++x) EXPECT_EQ(Rgb(&target, x, 0), 0u) << x;
  const auto& boxes = h_.boxes().boxes();
  // The one box belongs to sprite 9. Sprite 13 is visible but has no name, and is passed over
  // without a message.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Not Frame");
  EXPECT_EQ(boxes[0].caption, "Error:SetScrCharSet");
}

TEST_F(PictureCommands, LayerPicturesComeFromTheirFoldersAndNamesAreCutToTheirFields) {
  // Both pictures have the same file name but different colours, so the pixel read later tells
  // which folder was used.
  Picture("bmp/sub/lay.bmp", 2, 2, 0x0000FF);
  Picture("chara/lay.bmp", 2, 2, 0xFF0000);
  // A name of 200 characters is longer than the fields, which keep 127 of them and the terminator.
  const std::string longName(200, 'a');
  Run("SCR_LOAD_CHARA sprite=1 \"" + longName + "\"\n"
      "SCR_LOAD_BG slot=2 \"" + longName + "\"\n"
      "SCR_LOAD_LAYER layer=9 \"sub\\\\lay.bmp\"\n"
      "SCR_LOAD_LAYER_CHARA layer=8 \"lay.bmp\"\n",
      2);
  std::strcpy(g_GameMain->stageLayerName[8], "keep");  // the background load cleared the names
  Step(2);
  // The picture is read from the subfolder, but only the file-name part is stored as the layer's
  // name.
  EXPECT_STREQ(g_GameMain->stageLayerName[9], "lay.bmp");
  EXPECT_EQ(Rgb(g_LayerDib[9], 1, 1), 0x0000FFu);
  // Loading a layer from the sprite folder does not touch the stored name, which is why the
  // planted one is still there.
  EXPECT_STREQ(g_GameMain->stageLayerName[8], "keep");
  EXPECT_EQ(Rgb(g_LayerDib[8], 1, 1), 0xFF0000u);
  EXPECT_EQ(std::string(g_GameMain->spriteName[1]), longName.substr(0, 127));
  EXPECT_EQ(std::string(g_GameMain->layerName[2]), longName.substr(0, 127));
}

// What the commands may touch, to see that an operand outside its table
// changes none of it.
struct PictureState {
  std::string names;
  std::int16_t spriteX[15];
  std::uint8_t visible[15], param[15];
  CDib* slots[CDIB_COUNT];
  CDib* layers[10];
  CDib* sprites[15];
  std::int32_t lastPos, placeLabel, blendColor, slotSnapshot, waitDuration;
  std::uint8_t labelOn, filter, keepWindow, currentLayer, waitKind;
  std::uint8_t motionActive[5], motionType[5];
  std::int32_t motionDuration[5];
  std::string seen;
  // Slots, layers and sprites are compared by address: a picture that was replaced is noticed, but
  // drawing into an existing one is not.
  bool operator==(const PictureState&) const = default;

  static PictureState Take() {
    PictureState p{};
    const CGameMain& gm = *g_GameMain;
    const CScenario& s = *g_Scenario;
    // One copy starting at layerName takes in three name tables, which holds only while spriteName
    // and stageLayerName follow it directly in the object. The length is given because the tables
    // are full of zero bytes.
    p.names.assign(&gm.layerName[0][0], sizeof gm.layerName + sizeof gm.spriteName + sizeof gm.stageLayerName);
    std::copy(std::begin(gm.spriteX), std::end(gm.spriteX), p.spriteX);
    std::copy(std::begin(gm.spriteVisible), std::end(gm.spriteVisible), p.visible);
    std::copy(std::begin(gm.spriteParam), std::end(gm.spriteParam), p.param);
    std::copy(std::begin(cdib), std::end(cdib), p.slots);
    std::copy(std::begin(g_LayerDib), std::end(g_LayerDib), p.layers);
    std::copy(std::begin(g_CharaDib), std::end(g_CharaDib), p.sprites);
    p.lastPos = g_LastCharaPos;
    p.placeLabel = s.placeLabel;
    p.blendColor = s.blendColor;
    p.slotSnapshot = s.slotSnapshot;
    p.waitDuration = s.waitDuration;
    p.labelOn = s.placeLabelOn;
    p.filter = s.screenFilter;
    p.keepWindow = s.keepWindow;
    p.currentLayer = s.currentLayer;
    p.waitKind = s.waitKind;
    std::copy(std::begin(s.charaMotionActive), std::end(s.charaMotionActive), p.motionActive);
    std::copy(std::begin(s.charaMotionType), std::end(s.charaMotionType), p.motionType);
    std::copy(std::begin(s.charaMotionDuration), std::end(s.charaMotionDuration), p.motionDuration);
    p.seen.assign(reinterpret_cast<const char*>(g_SystemData.cgSeen), sizeof g_SystemData.cgSeen);
    return p;
  }
};

// Each table is tried from its first invalid index: 64 for slots, 10 for layers, 15 for sprites
// and 5 for motions, with negative values as well. Slot 64 is refused although the array goes on,
// since entries 65 and 66 hold the clean copies.
TEST_F(PictureCommands, OperandsOutsideTheirTablesChangeNothingAndTheScriptGoesOn) {
  Picture("bmp/bg.bmp", 800, 600, kBg);
  Picture("chara/s.bmp", 4, 2, kSprite, 32);
  Run("SCR_LOAD_BG slot=1 \"bg.bmp\"\n"
      "SCR_LOAD_CHARA sprite=0 \"s.bmp\"\n"
      "SCR_SHOW_CHARA sprite=0 x=10 y=0\n",
      3);
  CScenario& s = *g_Scenario;
  // A load that passed would reset most of these fields. The odd values therefore expose a command
  // that clears the state before it checks its operand.
  s.placeLabelOn = 5;
  s.placeLabel = 6;
  s.screenFilter = 1;
  s.keepWindow = 1;
  s.blendColor = 3;
  s.slotSnapshot = 1;
  s.currentLayer = 9;
  s.waitKind = 4;
  s.waitDuration = 99;
  const char* lines[] = {
      "SCR_LOAD_EVENT_CG slot=-1 \"e001.bmp\"",
      "SCR_LOAD_EVENT_CG slot=64 \"e001.bmp\"",
      "SCR_LOAD_BG slot=64 \"bg71.bmp\"",
      "SCR_LOAD_BG slot=255 \"bg71.bmp\"",
      "SCR_LOAD_IMAGE slot=100 \"bg.bmp\"",
      "SCR_LOAD_LAYER layer=10 \"bg.bmp\"",
      "SCR_LOAD_LAYER_CHARA layer=200 \"s.bmp\"",
      "SCR_LOAD_CHARA sprite=15 \"s.bmp\"",
      "SCR_SHOW_CHARA sprite=15 x=5 y=5",
      "SCR_SHOW_CHARA_FADE slot=64 kind=1 ms=5",
      "SCR_CHARA_MOTION slot=5 type=0 from_x=1 to_x=2 from_level=3 to_level=4 ms=10",
      "SCR_CHARA_MOTION slot=-1 type=0 ms=10",
      "SCR_CHARA_MOTION_END slot=5",
      "SCR_CHARA_MOTION_END slot=-128",
  };
  // The snapshot is taken once and must hold after every line, so a change made by one command
  // also fails the lines after it.
  const PictureState before = PictureState::Take();
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Run(line, 1);
    EXPECT_TRUE(PictureState::Take() == before);
    // A fade with an invalid slot must not enter the crossfade, unlike a fade from a valid slot
    // that is merely empty.
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_EQ(s.scriptPc, s.scriptBase + s.scriptLength);  // the command was passed
  }
  EXPECT_TRUE(h_.boxes().boxes().empty());
}

}  // namespace
}  // namespace velmora::test
