// The investigation state commands and the deduction pick tests, run as
// scripts through the interpreter.
#include <cstring>

#include "tests/scenario/cmd_test_fixture.h"

namespace velmora::test {
namespace {

using InvestigationTest = ScriptTest;

// Persons 0 to 44 have a place in the tables. Ids 45 and 255 lie beyond them, and the commands
// that carry them must be passed over without stopping the script, so all twelve lines still count
// as run.
TEST_F(InvestigationTest, PersonsAreListedOnceAndEveryPersonCommandMarksThemKnown) {
  Load(R"(
    SCR_ADD_PERSON person=4 stage=1
    SCR_ADD_PERSON person=9 stage=1
    SCR_ADD_PERSON person=4 stage=3
    SCR_SET_PERSON_JOB person=20 value=5
    SCR_SET_PERSON_PHOTO person=9 value=2
    SCR_SET_PERSON_RELATION person=9 value=6
    SCR_SET_PERSON_TEXT person=44 value=7
    SCR_NOP_98
    SCR_SET_SPEAKER_STAGE person=44 stage=2
    SCR_ADD_PERSON person=45 stage=9
    SCR_SET_PERSON_JOB person=255 value=9
    SCR_SET_SPEAKER_STAGE person=45 stage=9
  )");
  EXPECT_EQ(RunWhileScript(12), 12);
  // Four adds leave two entries: 4 and 9 are appended in that order, the second add of 4 finds it
  // already listed, and 45 is refused.
  EXPECT_EQ(s().personCount, 2);
  EXPECT_EQ(s().personList[0], 4);
  EXPECT_EQ(s().personList[1], 9);
  EXPECT_EQ(s().personList[2], 0) << "person 45 is outside the tables";
  EXPECT_EQ(s().personNameStage[4], 3) << "the second add updates the stage";
  EXPECT_EQ(s().personJob[20], 5);
  EXPECT_EQ(s().personKnown[20], 1) << "known without being listed";
  EXPECT_EQ(s().personPhoto[9], 2);
  EXPECT_EQ(s().personRelation[9], 6);
  EXPECT_EQ(s().personTextStage[44], 7);
  EXPECT_EQ(s().personKnown[44], 1);
  EXPECT_EQ(s().speakerStage[44], 2);
  // The index here is a list position, not person 44. The person became known through the text
  // command, which appends nothing to the list.
  EXPECT_EQ(s().personList[44], 0);
  // No line of the script addresses element 0 of these tables, so a non-zero byte here would come
  // from a write that ran over the end of another table.
  EXPECT_EQ(s().personPhoto[0], 0) << "nothing written past the person tables";
  EXPECT_EQ(s().noteState[0], 0);
}

// Items 0 and 255 are both used because an evidence id may take any byte value. Setting an
// attribute does not list the item: 255 and 0 get theirs while the count stays at the two added
// items.
TEST_F(InvestigationTest, EvidenceListAndAttributes) {
  Load(R"(
    SCR_ADD_EVIDENCE item=200 stage=2
    SCR_ADD_EVIDENCE item=7 stage=1
    SCR_ADD_EVIDENCE item=200 stage=4
    SCR_SET_EVIDENCE_A item=255 value=1
    SCR_SET_EVIDENCE_B item=7 value=2
    SCR_SET_EVIDENCE_C item=0 value=3
  )");
  Run(6);
  EXPECT_EQ(s().evidenceCount, 2);
  EXPECT_EQ(s().evidenceList[0], 200);
  EXPECT_EQ(s().evidenceList[1], 7);
  EXPECT_EQ(s().evidenceStage[200], 4);
  EXPECT_EQ(s().evidenceObtained[200], 1);
  EXPECT_EQ(s().evidenceObtained[7], 1);
  EXPECT_EQ(s().evidenceAttrA[255], 1);
  EXPECT_EQ(s().evidenceAttrB[7], 2);
  EXPECT_EQ(s().evidenceAttrC[0], 3);
}

// The list is filled before Load, which leaves the evidence state alone. Ids 0 to 254 take all 255
// places, so 255 is the one id not yet listed and the add cannot pass as a duplicate.
TEST_F(InvestigationTest, AFullEvidenceListTakesNoMoreIds) {
  s().evidenceCount = 255;
  for (int i = 0; i < 255; ++i) s().evidenceList[i] = static_cast<std::uint8_t>(i);
  Load("SCR_ADD_EVIDENCE item=255 stage=1\n");
  Run(1);
  EXPECT_EQ(s().evidenceCount, 255) << "the count byte would wrap to 0";
  // A full list only stops the append; the stage and the obtained flag of the item are still
  // written.
  EXPECT_EQ(s().evidenceStage[255], 1);
  EXPECT_EQ(s().evidenceObtained[255], 1);
}

// Each table is tried with its last valid id and the one after it: 8 and 9 for areas, 49 and 50
// for portraits, their rows and the charts. The refused commands still use up their frame.
TEST_F(InvestigationTest, TablesIndexedByTheScriptRefuseIdsOutsideThem) {
  Load(R"(
    SCR_SET_AREA area=8 value=1
    SCR_SET_AREA area=9 value=1
    SCR_SET_PORTRAIT portrait=49
    SCR_SET_PORTRAIT portrait=50
    SCR_SET_PORTRAIT_ROWS portrait=3 attr_a=4 attr_b=5
    SCR_SET_PORTRAIT_ROWS portrait=50 attr_a=4 attr_b=5
    SCR_SET_CHART chart=49 value=6
    SCR_SET_CHART chart=50 value=6
  )");
  EXPECT_EQ(RunWhileScript(8), 8);
  EXPECT_EQ(s().areaState[8], 1);
  EXPECT_EQ(s().portraitShown[0], 0) << "nothing past the area table";
  EXPECT_EQ(s().portraitShown[49], 1);
  EXPECT_EQ(s().portraitAttrA[0], 0);
  EXPECT_EQ(s().portraitAttrA[3], 4);
  EXPECT_EQ(s().portraitAttrB[3], 5);
  EXPECT_EQ(s().portraitAttrB[0], 0);
  EXPECT_EQ(s().chartOn[0], 0);
  EXPECT_EQ(s().chartOn[49], 1);
  EXPECT_EQ(s().chartValue[49], 6);
  EXPECT_EQ(s().chartValue[0], 0);
}

TEST_F(InvestigationTest, TheDiaryTakesAHundredEntries) {
  Load(R"(
    @again: SCR_ADD_DIARY a=3 b=7
    SCR_ADD_VAR var=1 value=1
    SCR_JUMP_LT var=1 value=102 target=@again
    SCR_END
  )");
  // The loop takes three commands a pass and 102 passes, which makes 306 frames before the closing
  // command, so 400 leave room to spare.
  RunWhileScript(400);
  // Reaching 102 shows that the loop went on after the diary was full. The first hundred adds fill
  // entries 0 to 99 and the last two are dropped.
  EXPECT_EQ(s().scriptVars[1], 102);
  EXPECT_EQ(s().diaryCount, 100);
  EXPECT_EQ(s().diaryA[99], 3);
  EXPECT_EQ(s().diaryB[99], 7);
  EXPECT_EQ(s().areaState[0], 0) << "nothing past the diary";
}

TEST_F(InvestigationTest, DisablePersonGreysListPositionsAfterTheFirstAndWithinTheTable) {
  // all 45 persons listed: positions 40..44 have no greyed entry
  s().personCount = 45;
  // Position i holds person 44 - i, so person 44 stands at position 0, person 30 at 14 and person
  // 2 at 42. The command must look the person up in the list, as the greyed table goes by position
  // and not by id.
  for (int i = 0; i < 45; ++i) s().personList[i] = static_cast<std::uint8_t>(44 - i);
  Load(R"(
    SCR_DISABLE_PERSON person=44
    SCR_DISABLE_PERSON person=30
    SCR_DISABLE_PERSON person=2
  )");
  Run(3);
  EXPECT_EQ(s().inferDisabled[0], 0) << "position 0 is never greyed";
  EXPECT_EQ(s().inferDisabled[14], 1) << "person 30 stands at position 14";
  for (int i = 0; i < 40; ++i) {
    if (i != 14) {
      EXPECT_EQ(s().inferDisabled[i], 0) << i;
    }
  }
  EXPECT_EQ(s().searchScene, 0) << "person 2 at position 42 writes nothing past the table";
  EXPECT_EQ(s().searchZoom, 0);
  EXPECT_EQ(s().searchCount[0], 0);
}

TEST_F(InvestigationTest, PickJumpsAndPicksToVariables) {
  struct Case {
    const char* line;
    bool taken;
  } cases[] = {
      {"SCR_JUMP_PICK pick=1 id=18 target=@yes", true},
      {"SCR_JUMP_PICK pick=0 id=18 target=@yes", false},
      {"SCR_JUMP_PICK pick=5 id=0 target=@yes", false},     // no sixth pick
      {"SCR_JUMP_PICK pick=255 id=0 target=@yes", false},   // -1
      {"SCR_JUMP_PICK pick=4 id=200 target=@yes", false},   // a signed id above 127 never matches
      {"SCR_JUMP_PICK_STAGE pick=2 id=30 stage=3 target=@yes", true},
      {"SCR_JUMP_PICK_STAGE pick=2 id=30 stage=4 target=@yes", false},
      {"SCR_JUMP_PICK_STAGE pick=2 id=30 stage=-1 target=@yes", true},
      {"SCR_JUMP_PICK_STAGE pick=0 id=30 stage=0 target=@yes", false},
      {"SCR_JUMP_PICK_STAGE pick=-3 id=0 stage=0 target=@yes", false},
  };
  for (const Case& c : cases) {
    // The target comes right after a closing command of 4 bytes, so a jump that is not taken
    // leaves the program counter at the label minus 4.
    Load(std::string(c.line) + "\nSCR_END\n@yes: SCR_END\n");
    const std::uint8_t picks[5] = {5, 18, 30, 0, 200};
    std::memcpy(s().inferPick, picks, 5);
    // With zeros here, pick 5 or pick -1 asked for id 0 would match if the command read beyond the
    // five picks.
    s().inferQuestion = 0;  // the bytes around the picks
    s().inferPickNeed = 0;
    // Stage 3 makes the operand 3 match and 4 fail for item 30, while -1 accepts whatever stage
    // the item has.
    s().evidenceStage[30] = 3;
    Run(1);
    EXPECT_EQ(pc(), c.taken ? label("yes") : label("yes") - 4) << c.line;
  }

  Load("SCR_PICKS_TO_VARS\n");
  const std::uint8_t picks[5] = {5, 18, 30, 2, 29};
  std::memcpy(s().inferPick, picks, 5);
  std::memset(s().scriptVars, 0, sizeof(s().scriptVars));
  // A value planted before the command shows that it leaves this variable as it was instead of
  // clearing it; of the others, only 118 and 126 become 1.
  s().scriptVars[120] = 7;
  Run(1);
  for (int v = 0; v < 256; ++v) {
    int expected = v == 118 || v == 126 ? 1 : v == 120 ? 7 : 0;
    EXPECT_EQ(s().scriptVars[v], expected) << v;
  }
}

TEST_F(InvestigationTest, ScreensAreEnteredWithTheirState) {
  struct Case {
    const char* line;
    std::uint8_t mode;
  } cases[] = {
      {"SCR_MAP_MOVE row=3 flag=1", MODE_MAP_MOVE},
      {"SCR_SEARCH scene=6", MODE_SEARCH},
      {"SCR_INFER_ANSWER question=26", MODE_INFER_ANSWER},
      {"SCR_INFER_INTRO question=4", MODE_INFER_INTRO},
  };
  for (const Case& c : cases) {
    Load(std::string(c.line) + "\n@next: SCR_END\n");
    // A leftover sub-state is planted so that the zero expected after the loop must come from the
    // command that enters the screen.
    s().subState = 9;
    Run(1);
    EXPECT_EQ(mode(), c.mode) << c.line;
    EXPECT_EQ(pc(), label("next"));
  }
  // Operands of earlier cases are still readable here because loading another script keeps them.
  // The question is 4 and not 26, as the intro command ran after the answer command and both write
  // the same field.
  EXPECT_EQ(s().mapRow, 3);
  EXPECT_EQ(s().mapFlag, 1);
  EXPECT_EQ(s().searchScene, 6);
  EXPECT_EQ(s().inferQuestion, 4);
  EXPECT_EQ(s().subState, 0);

  Load("SCR_SEARCH_RESET\n");
  // Every search field gets a non-zero value first, so that the zeros below can only come from the
  // reset.
  s().searchScene = 6;
  s().searchZoom = 1;
  std::memset(s().searchCount, 9, sizeof(s().searchCount));
  s().searchHotspot = 1;
  s().searchHotspotPrev = 2;
  Run(1);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(s().searchScene, 0);
  EXPECT_EQ(s().searchZoom, 0);
  for (std::uint8_t c : s().searchCount) EXPECT_EQ(c, 0);
  EXPECT_EQ(s().searchHotspot, 0);
  EXPECT_EQ(s().searchHotspotPrev, 0);
  EXPECT_EQ(s().windowStyle, 5);
}

}  // namespace
}  // namespace velmora::test
