// The saved-game record: its bytes at worked offsets, the thumbnail source,
// a round trip of a full state through build and restore, and the checks a
// record from disk must pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "scenario/scenario.h"
#include "screens/save_record.h"
#include "shell/game_main.h"
#include "tests/support/harness.h"
#include "tools/lib/bmp_writer.h"
#include "sound/sound_channel.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {
namespace {

// Fills the live game and scenario objects with known values, has BuildSaveRecord pack them into
// the global g_SaveRecord, and checks that record either as raw bytes or through what
// RestoreSaveRecord puts back. The fixture starts the program on a tiny script and two flat
// pictures, so every expected offset, pixel and name follows from values set here. Build, validate
// and restore work on shared globals, so a test copies g_SaveRecord before building again if it
// still needs the earlier image, and an expectation speaks only of the latest build.
const std::uint8_t* Bytes() { return reinterpret_cast<const std::uint8_t*>(&g_SaveRecord); }
// Copies four bytes out instead of casting the pointer, so any offset can be read whatever its
// alignment; the value comes back in the machine's own byte order.
std::int32_t Int32At(std::size_t off) {
  std::int32_t v;
  std::memcpy(&v, Bytes() + off, 4);
  return v;
}
std::int16_t Int16At(std::size_t off) {
  std::int16_t v;
  std::memcpy(&v, Bytes() + off, 2);
  return v;
}

// The fourth byte of every pixel is forced to 0xFF and the picture is encoded at 32 bits; callers
// give only the lower three bytes, as in 0x204060.
std::string Flat(int w, int h, std::uint32_t colour) {
  tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF000000u | colour)};
  tools::BmpOptions o;
  o.bitCount = 32;
  return tools::EncodeBmp(img, o);
}

class SaveRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be written before LoadScript below. Three commands leave room for resume points inside
    // the script: the tests use offsets 2 and 4, and the returned size as its end.
    scriptSize_ = WriteScript(h_, "story.s", "SCR_END\nSCR_END\nSCR_END\n");
    h_.dir().Write("bmp/bg01.bmp", Flat(800, 600, 0x204060));
    h_.dir().Write("bmp/layer.bmp", Flat(800, 600, 0xF0F0F0));
    ASSERT_TRUE(h_.Start());
    g_Scenario->LoadScript("story.s");
  }
  static CScenario& s() { return *g_Scenario; }
  static CGameMain& g() { return *g_GameMain; }

  // Every covered field gets a value of its own.
  void FillState() {
    CGameMain& gm = g();
    CScenario& sc = s();
    gm.returnMode = MODE_SCRIPT;
    std::strcpy(gm.layerName[1], "bg01.bmp");
    // A first byte of 1 in place of a file name marks the slot as a colour fill; the round trip
    // expects slot 3 to come back in colour 0.
    gm.layerName[3][0] = 1;
    std::strcpy(gm.spriteName[2], "girl.bmp");
    std::strcpy(gm.stageLayerName[4], "layer.bmp");
    // The first index is the attribute and the second the layer. The values run from 1 to 90
    // without a repeat, so a swapped row or column shows in the comparison.
    for (int k = 0; k < 9; ++k)
      for (int i = 0; i < 10; ++i) gm.stageLayerAttr[k][i] = static_cast<std::int16_t>(k * 10 + i + 1);
    for (int i = 0; i < 10; ++i) gm.stageLayerWordA[i] = 1000 + i, gm.stageLayerWordB[i] = 2000 + i;
    std::strcpy(gm.bgmName, "bgm03.ogg");
    std::strcpy(gm.loopSeName, "rain.ogg");
    for (int i = 0; i < 15; ++i) {
      gm.spriteParam[i] = static_cast<std::uint8_t>(i + 3);
      gm.spriteX[i] = static_cast<std::int16_t>(i * 50 - 100);
      gm.spriteVisible[i] = i % 2;
    }
    // 250 is the largest count the validation takes; 251 is refused. The rows below are filled up
    // to kHistoryRows whatever the count is.
    gm.historyCount = 250;
    for (int e = 0; e < kHistoryRows; ++e) {
      std::snprintf(gm.historyText[e], 256, "text %d", e);
      std::snprintf(gm.historyName[e], 256, "name %d", e);
      std::snprintf(gm.historyVoice[e], 256, "voice%d.ogg", e);
    }
    // The record holds this as a distance from scriptBase, here 4, since a pointer would mean
    // nothing after the script is loaded again.
    sc.resumePc = sc.scriptBase + 4;
    std::strcpy(sc.lineText, "line text");
    std::strcpy(sc.lineRaw, "line <raw<ruby>");
    // Runs from -300 to 1485, so negative values and values wider than a byte are both carried.
    for (int i = 0; i < 256; ++i) sc.scriptVars[i] = i * 7 - 300;
    sc.particleLevel = 2, sc.dayNumber = 5, sc.chapterNumber = 3, sc.indicatorOn = 1;
    // The fields here and in the next lines stay within the validation's limits, several right at
    // the edge: notePage 4, mapRow 20 and searchScene 9 pass, while 5, 21 and 10 are refused.
    sc.textLine = 40, sc.textColumn = 12, sc.placeLabelOn = 1, sc.placeLabel = 37, sc.savedByte = 9;
    sc.particlesOn = 1, sc.penX = 123, sc.penY = 456, sc.textPage = 3, sc.notePage = 4, sc.namePlate = 7;
    sc.mapRow = 20, sc.mapFlag = 1, sc.searchScene = 9, sc.searchZoom = 1;
    for (int i = 0; i < 10; ++i) sc.mapVisited[i] = static_cast<std::uint8_t>(i + 1);
    for (int i = 0; i < 20; ++i) sc.searchCount[i] = static_cast<std::uint8_t>(i + 2);
    for (int i = 0; i < 45; ++i) {
      sc.personNameStage[i] = static_cast<std::uint8_t>(i + 1);
      sc.personPhoto[i] = static_cast<std::uint8_t>(i + 2);
      sc.personJob[i] = static_cast<std::uint8_t>(i + 3);
      sc.personRelation[i] = static_cast<std::uint8_t>(i + 4);
      sc.personTextStage[i] = static_cast<std::uint8_t>(i + 5);
      // Ids 44 down to 0, each once. 45 is refused as an id, and 45 persons is the largest count
      // accepted.
      sc.personList[i] = static_cast<std::uint8_t>(44 - i);
      sc.personKnown[i] = i % 2;
      sc.speakerStage[i] = static_cast<std::uint8_t>(i + 6);
    }
    sc.personCount = 45;
    for (int i = 0; i < 256; ++i) {
      // The casts wrap at the end of the table: evidenceAttrA[255] is 256 cut to a byte, that is
      // 0.
      sc.evidenceStage[i] = static_cast<std::uint8_t>(i);
      sc.evidenceList[i] = static_cast<std::uint8_t>(255 - i);
      sc.evidenceAttrA[i] = static_cast<std::uint8_t>(i + 1);
      sc.evidenceAttrB[i] = static_cast<std::uint8_t>(i + 2);
      sc.evidenceAttrC[i] = static_cast<std::uint8_t>(i + 3);
      sc.evidenceObtained[i] = i % 3;
    }
    sc.evidenceCount = 200, sc.diaryCount = 100;
    for (int i = 0; i < 100; ++i) sc.diaryA[i] = static_cast<std::uint8_t>(i), sc.diaryB[i] = static_cast<std::uint8_t>(i + 9);
    for (int i = 0; i < 9; ++i) sc.areaState[i] = static_cast<std::uint8_t>(i + 1);
    for (int i = 0; i < 19; ++i) sc.noteState[i] = i % 3;
    for (int i = 0; i < 5; ++i) {
      sc.iconActive[i] = i < 3 ? 1 : 0;
      sc.iconType[i] = static_cast<std::uint8_t>(i + 1);
      sc.iconX[i] = static_cast<std::int16_t>(100 + i), sc.iconY[i] = static_cast<std::int16_t>(200 + i);
      sc.iconW[i] = static_cast<std::int16_t>(30 + i), sc.iconH[i] = static_cast<std::int16_t>(40 + i);
      // The substate is 1 and not 0, because the build writes a running icon's 0 as 1 and the
      // round trip would then differ.
      sc.iconStart[i] = 5000u + i, sc.iconElapsed[i] = 60 + i, sc.iconSubState[i] = 1;
      sc.iconAlpha[i] = static_cast<std::int16_t>(128 + i), sc.iconDuration[i] = 700 + i;
    }
    for (int i = 0; i < 50; ++i) {
      sc.portraitShown[i] = i % 2, sc.portraitAttrA[i] = static_cast<std::uint8_t>(i);
      sc.portraitAttrB[i] = static_cast<std::uint8_t>(i + 1), sc.chartOn[i] = i % 2;
      sc.chartValue[i] = static_cast<std::uint8_t>(i + 2);
    }
    sc.inferQuestion = 26;
    const std::int16_t t[5] = {2026, 12, 19, 6, 30};
    std::memcpy(sc.saveTime, t, sizeof t);
  }

  Harness h_;
  // Size of the assembled script, which is also the largest resume offset the validation must
  // accept.
  std::size_t scriptSize_ = 0;
};

TEST_F(SaveRecordTest, BytesOfAFixedStateAtWorkedOffsets) {
  CScenario& sc = s();
  // 987 does not fit one byte, so the check covers both bytes of the first number. The five 16-bit
  // values lie two bytes apart, from 0x39A88 to 0x39A90.
  const std::int16_t t[5] = {987, 1, 2, 3, 4};
  std::memcpy(sc.saveTime, t, sizeof t);
  sc.resumePc = sc.scriptBase + 2;
  g().returnMode = MODE_MESSAGE;
  g().historyCount = 0;
  cdib[0]->FillRect(0, 0, 800, 600, 0x112233);
  // The thumbnail takes every eighth pixel, so (8, 8) lands in sample (1, 1). Stored low byte
  // first, 0x7F445566 reads as 66 55 44 7F.
  cdib[0]->SetPixel(8, 8, 0x7F445566);
  // Icon 1 is active with substate 0 and must be written as 1; the 4 of icon 2 must pass through
  // unchanged.
  sc.iconActive[1] = 2;
  sc.iconSubState[1] = 0;
  sc.iconSubState[2] = 4;
  sc.speakerName = new char[6]{'H', 'a', 'n', 'a', 0, 0};
  // The stored line is the live one less 2, so 0 gives -2 and 1 gives -1; the field must therefore
  // be signed. All later expectations read the record of the second pass.
  for (int line : {0, 1}) {
    sc.textLine = static_cast<std::uint8_t>(line);
    BuildSaveRecord();
    EXPECT_EQ(Int32At(0x09048), line - 2);
  }
  EXPECT_EQ(Int16At(0x39A88), 987);
  EXPECT_EQ(Int16At(0x39A8A), 1);
  EXPECT_EQ(Int16At(0x39A90), 4);
  // The offset follows the thumbnail directly: 100 x 75 samples of 4 bytes are 30000, or 0x7530.
  EXPECT_EQ(Int32At(0x07530), 2);
  EXPECT_EQ(Bytes()[0x07534], MODE_MESSAGE);
  // an empty history is all 0xFF, the complement of its zero bytes
  for (std::size_t off : {0x09A78u, 0x19A78u, 0x29A78u + 65535u}) EXPECT_EQ(Bytes()[off], 0xFF) << off;
  // the thumbnail: sample (1, 1) is pixel (8, 8) with its fourth byte
  const std::size_t cell = (1 * 100 + 1) * 4;
  EXPECT_EQ(Bytes()[cell + 0], 0x66);
  EXPECT_EQ(Bytes()[cell + 1], 0x55);
  EXPECT_EQ(Bytes()[cell + 2], 0x44);
  EXPECT_EQ(Bytes()[cell + 3], 0x7F);
  // Sample (1, 0) comes from pixel (8, 0), which still has the fill 0x112233 and so the low byte
  // 0x33.
  EXPECT_EQ(Bytes()[4 + 0], 0x33);
  // running icons are written as restarted; the live value stays
  EXPECT_EQ(Bytes()[0x0992C + 1], 1);
  EXPECT_EQ(Bytes()[0x0992C + 2], 4);
  EXPECT_EQ(sc.iconSubState[1], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes() + 0x08BBC)), "Hana");
  // reserved bytes stay zero
  for (std::size_t off : {0x086B5u, 0x0876Au, 0x087BCu, 0x08973u, 0x0903Cu, 0x09043u, 0x09057u, 0x09931u, 0x39A92u})
    EXPECT_EQ(Bytes()[off], 0) << off;
}

// Each candidate surface is filled with its own number, so the low byte of a sample names its
// source: 1 the screen, 2 cdib[66], 3 the snapshot, 4 the motion's end picture.
TEST_F(SaveRecordTest, ThumbnailSourceByStyleModeAndMotion) {
  struct Case {
    std::uint8_t style, mode, motion;
    std::uint32_t expected;
  };
  cdib[0]->FillRect(0, 0, 800, 600, 0x000001);
  if (!cdib[66]) {
    cdib[66] = new CDib;
    cdib[66]->Create(nullptr, 800, 600, 32);
  }
  cdib[66]->FillRect(0, 0, 800, 600, 0x000002);
  if (g_ScreenSnapshot) g_ScreenSnapshot->Delete(1);
  g_ScreenSnapshot = new CDib;
  g_ScreenSnapshot->Create(nullptr, 800, 600, 32);
  g_ScreenSnapshot->FillRect(0, 0, 800, 600, 0x000003);
  if (g_MotionEndDib) g_MotionEndDib->Delete(1);
  // a surface smaller than the screen is sampled only where it has pixels
  g_MotionEndDib = new CDib;
  // At eight pixels a sample, 400 x 300 covers columns 0 to 49 and rows 0 to 37; sample (10, 10),
  // read from pixel (80, 80), lies inside.
  g_MotionEndDib->Create(nullptr, 400, 300, 32);
  g_MotionEndDib->FillRect(0, 0, 400, 300, 0x000004);
  const Case cases[] = {
      {1, MODE_CHOICE, 1, 2}, {0, MODE_CHOICE, 1, 3}, {0, MODE_SEARCH, 0, 3}, {0, MODE_INFER_ANSWER, 0, 3},
      {0, MODE_MESSAGE, 1, 4}, {0, MODE_MESSAGE, 0, 1}, {10, MODE_SCRIPT, 0, 1},
  };
  // The cases also fix the precedence: style 1 wins over the choice mode and a running motion, and
  // the choice mode wins over the motion. The motion's picture is taken in message mode only while
  // the flag is set.
  for (const Case& c : cases) {
    s().windowStyle = c.style;
    g().returnMode = c.mode;
    s().charaMotionActive[4] = c.motion;
    BuildSaveRecord();
    EXPECT_EQ(g_SaveRecord.thumbnail[10][10][0], c.expected) << int(c.style) << " " << int(c.mode);
  }
  // The last case took the full-size screen, so even the corner sample, pixel (792, 592), has a
  // value.
  EXPECT_EQ(g_SaveRecord.thumbnail[74][99][0], 1);
  s().charaMotionActive[4] = 1;
  g().returnMode = MODE_MESSAGE;
  BuildSaveRecord();
  EXPECT_EQ(g_SaveRecord.thumbnail[74][99][0], 0);  // outside the small surface
  g_MotionEndDib->Delete(1);
  // The motion flag is still set, so the next build still picks this surface; it must give zeros
  // and not fall back to the screen, which would give 1.
  g_MotionEndDib = nullptr;
  BuildSaveRecord();
  EXPECT_EQ(g_SaveRecord.thumbnail[10][10][0], 0);  // no surface: all zero
}

// Saves a full state, spoils part of it, restores, then builds once more: a field the restore
// loses shows up as a differing byte.
TEST_F(SaveRecordTest, RoundTripRestoresEveryFieldWithTheExceptions) {
  FillState();
  BuildSaveRecord();
  ASSERT_TRUE(ValidateSaveRecord(&g_SaveRecord, sizeof g_SaveRecord));
  const SaveRecord saved = g_SaveRecord;
  // the running game changes everything before the load
  CScenario& sc = s();
  std::memset(sc.scriptVars, 0x5A, sizeof sc.scriptVars);
  std::memset(sc.personList, 0, sizeof sc.personList);
  std::memset(g().historyText, 0, sizeof g().historyText);
  std::memset(g().stageLayerAttr, 0, sizeof g().stageLayerAttr);
  g().historyCount = 1;
  sc.iconSubState[0] = 0;
  sc.mapVisited[9] = 0;
  std::strcpy(g().layerName[1], "bmp\\bg01.bmp");  // a folder part is dropped by the restore
  RestoreSaveRecord(h_.window());
  // Compared as a distance from scriptBase, since the restore may leave the script at another
  // address.
  EXPECT_EQ(sc.resumePc - sc.scriptBase, 4);
  EXPECT_EQ(sc.scriptPc, sc.resumePc);
  EXPECT_EQ(cdib[3]->GetPixel(5, 5) & 0xFFFFFF, 0u);  // colour fill of fillColor 0
  EXPECT_EQ(g_BgmChannel != nullptr, true);
  ASSERT_NE(sc.bgmNameCopy, nullptr);
  EXPECT_STREQ(sc.bgmNameCopy, "bgm03.ogg");
  // build again and compare with the saved image, field exceptions aside
  g_SaveRecord = saved;
  // These four are set by hand before the second build, so the comparison says nothing about what
  // the restore leaves in them.
  g().returnMode = saved.returnMode;
  sc.textLine = 40;
  sc.textColumn = 12;
  sc.screenFilter = 0;
  BuildSaveRecord();
  SaveRecord again = g_SaveRecord;
  // The thumbnail, particle state and save time are copied over from the first image and so drop
  // out of the comparison.
  std::memcpy(again.thumbnail, saved.thumbnail, sizeof saved.thumbnail);
  std::memcpy(again.particleState, saved.particleState, sizeof saved.particleState);  // LoadScript resets it
  std::memcpy(again.saveTime, saved.saveTime, sizeof saved.saveTime);
  // Goes byte by byte, so reserved bytes count too, and stops at the first difference, whose
  // offset tells the field.
  for (std::size_t off = 0; off < sizeof(SaveRecord); ++off)
    ASSERT_EQ(reinterpret_cast<const std::uint8_t*>(&again)[off], reinterpret_cast<const std::uint8_t*>(&saved)[off])
        << "offset " << off;
  EXPECT_STREQ(g().layerName[1], "bg01.bmp");
}

TEST_F(SaveRecordTest, RestoreRulesOfTheRecord) {
  FillState();
  // FillState leaves textPage at 3, and a page above the history count is refused, so 3 is the
  // smallest count that still validates.
  g().historyCount = 3;
  BuildSaveRecord();
  // A reference, not a copy: RestoreSaveRecord reads the global record, so the edits below must
  // land there.
  SaveRecord& r = g_SaveRecord;
  std::strcpy(r.layerName[1], "bmp\\bg01.bmp");
  r.layerName[3][0] = 0;
  std::memset(r.stageLayerName, 0, sizeof r.stageLayerName);
  // Layers 0 and 5 are used with empty names between them, so the restore has to pass over gaps
  // and not stop at the first empty name.
  std::strcpy(r.stageLayerName[0], "layer.bmp");
  std::strcpy(r.stageLayerName[5], "layer.bmp");
  for (int i : {0, 5}) {
    // The zeros and tens keep the layer in the top left 10 x 10 pixels, with level 255 last. Pixel
    // (5, 5) is thus inside it, and (400, 300) shows only the background.
    const std::int16_t a[9] = {0, 0, 10, 10, 0, 0, 10, 10, 255};
    for (int k = 0; k < 9; ++k) r.stageLayerAttr[k][i] = a[k];
  }
  r.bgmName[0] = 0;
  r.loopSeName[0] = 0;
  r.returnMode = MODE_SCRIPT;
  r.textLine = -2;
  ASSERT_TRUE(ValidateSaveRecord(&r, sizeof r));
  RestoreSaveRecord(h_.window());
  EXPECT_STREQ(g().layerName[1], "bg01.bmp");
  EXPECT_STREQ(g().stageLayerName[0], "layer.bmp");
  // two layers: the background darkened twice (35/255 of it remains each time)
  const std::uint32_t p = cdib[1]->GetPixel(400, 300) & 0xFF;
  // The background's low byte is 0x60, or 96: one darkening leaves about 13, the second about 2,
  // well under the limit of 24.
  EXPECT_LT(p, 0x60u / 4);
  // a drawn layer shows in its rectangle
  EXPECT_EQ(cdib[1]->GetPixel(5, 5) & 0xFF, 0xF0u * 255 / 256);  // level 255: s x 255 / 256
  // An empty name in the record means silence: no channel is open and no name copy is kept.
  EXPECT_EQ(g_BgmChannel, nullptr);
  EXPECT_EQ(s().bgmNameCopy, nullptr);
  EXPECT_EQ(s().iconSubState[0], 1);
  // a map save comes back black on slots 1 and 0
  r.returnMode = MODE_MAP_MOVE;
  RestoreSaveRecord(h_.window());
  EXPECT_EQ(cdib[1]->GetPixel(100, 100) & 0xFFFFFF, 0u);
  EXPECT_EQ(cdib[0]->GetPixel(100, 100) & 0xFFFFFF, 0u);
  // page wait adds 2 back to the stored read position
  r.returnMode = MODE_PAGE_WAIT;
  r.windowStyle = 1;
  r.textPage = 0;
  r.textLine = -1;
  RestoreSaveRecord(h_.window());
  EXPECT_EQ(s().textLine, 1);
}

TEST_F(SaveRecordTest, ValidationRefusesBrokenRecordsWhole) {
  FillState();
  BuildSaveRecord();
  const SaveRecord good = g_SaveRecord;
  EXPECT_TRUE(ValidateSaveRecord(&good, sizeof good));
  // The size must match exactly; one byte short or one byte long is refused, even though the
  // content is good.
  EXPECT_FALSE(ValidateSaveRecord(&good, sizeof good - 1));
  EXPECT_FALSE(ValidateSaveRecord(&good, sizeof good + 1));
  struct Breaker {
    const char* what;
    void (*apply)(SaveRecord&);
  };
  const Breaker cases[] = {
      {"layer name", [](SaveRecord& r) { std::memset(r.layerName[9], 'a', 128); }},
      {"sprite name", [](SaveRecord& r) { std::memset(r.spriteName[0], 'a', 128); }},
      {"stage name", [](SaveRecord& r) { std::memset(r.stageLayerName[2], 'a', 128); }},
      {"bgm", [](SaveRecord& r) { std::memset(r.bgmName, 'a', 128); }},
      {"script name", [](SaveRecord& r) { std::memset(r.scriptName, 'a', 128); }},
      {"loop se", [](SaveRecord& r) { std::memset(r.loopSeName, 'a', 128); }},
      {"line text", [](SaveRecord& r) { std::memset(r.lineText, 'a', 256); }},
      {"line raw", [](SaveRecord& r) { std::memset(r.lineRaw, 'a', 256); }},
      {"history entry", [](SaveRecord& r) { std::memset(r.historyVoice[255], 0, 256); }},
      {"history count", [](SaveRecord& r) { r.historyCount = 251; }},
      {"history negative", [](SaveRecord& r) { r.historyCount = -1; }},
      {"text page", [](SaveRecord& r) { r.historyCount = 2, r.textPage = 3; }},
      {"text line", [](SaveRecord& r) { r.textLine = 254; }},
      {"text line low", [](SaveRecord& r) { r.textLine = -3; }},
      {"offset past script", [](SaveRecord& r) { r.scriptOffset += 1000; }},
      {"offset negative", [](SaveRecord& r) { r.scriptOffset = -1; }},
      {"script missing", [](SaveRecord& r) { std::strcpy(r.scriptName, "gone.s"); }},
      {"script empty name", [](SaveRecord& r) { r.scriptName[0] = 0; }},
      {"persons", [](SaveRecord& r) { r.personCount = 46; }},
      {"person id", [](SaveRecord& r) { r.personList[3] = 45; }},
      {"diary", [](SaveRecord& r) { r.diaryCount = 101; }},
      {"note page", [](SaveRecord& r) { r.notePage = 5; }},
      {"map row", [](SaveRecord& r) { r.mapRow = 21; }},
      {"search scene", [](SaveRecord& r) { r.searchScene = 10; }},
      {"name plate", [](SaveRecord& r) { r.namePlate = 50; }},
      {"place label", [](SaveRecord& r) { r.placeLabel = 100; }},
      {"icon slot", [](SaveRecord& r) { r.iconActive[4] = 3; }},
      {"sprite visible", [](SaveRecord& r) { r.spriteVisible[0] = 2; }},
  };
  for (const Breaker& c : cases) {
    // A fresh copy for each case, so a refusal can come only from the one change named in the
    // message.
    SaveRecord r = good;
    c.apply(r);
    EXPECT_FALSE(ValidateSaveRecord(&r, sizeof r)) << c.what;
  }
  // the end of the script is a resume point too
  SaveRecord end = good;
  // Offsets run from 0 to the size itself, whereas the case above goes 1000 past a good offset.
  end.scriptOffset = static_cast<std::int32_t>(scriptSize_);
  EXPECT_TRUE(ValidateSaveRecord(&end, sizeof end));
}

}  // namespace
}  // namespace velmora::test
