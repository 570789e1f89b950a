// The investigation state commands: what the story has revealed of persons,
// evidence, diary, map areas, portraits and the correlation chart (read by the
// notebook and the deduction screens), the commands that start the map,
// search and deduction screens, and the tests of the deduction picks. An id
// outside its table leaves every table as it was.
#include <algorithm>
#include <cstring>

#include "scenario/cmd_jump.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

namespace {

constexpr int kPersons = sizeof(CScenario::personList);
constexpr int kEvidence = sizeof(CScenario::evidenceList);
constexpr int kDiary = sizeof(CScenario::diaryA);
constexpr int kAreas = sizeof(CScenario::areaState);
constexpr int kPortraits = sizeof(CScenario::portraitShown);
constexpr int kChart = sizeof(CScenario::chartOn);
constexpr int kPicks = sizeof(CScenario::inferPick);
constexpr int kDisabled = sizeof(CScenario::inferDisabled);

// The persons deduction question 4 allows, in the order of variables 117 up.
constexpr std::uint8_t kPickVarIds[13] = {2, 5, 6, 7, 8, 9, 10, 11, 12, 18, 26, 27, 29};
constexpr int kPickVarFirst = 117;

// Appends an id to a list unless it is already listed. The count is a byte,
// so a list never grows past 255 entries.
void AppendIfAbsent(std::uint8_t* list, std::uint8_t& count, int capacity, std::uint8_t id) {
  int listed = std::min<int>(count, capacity);  // clamp: a loaded game's count
  for (int i = 0; i < listed; ++i) {
    if (list[i] == id) return;
  }
  if (listed >= capacity || listed >= 255) return;
  list[listed] = id;
  count = static_cast<std::uint8_t>(listed + 1);
}

// The person commands: one table entry of the person and the known mark.
const std::uint8_t* SetPersonEntry(CScenario& s, const std::uint8_t* cmd, std::uint8_t* table) {
  std::uint8_t person = s.ScrByte(cmd, 2);
  if (person < kPersons) {
    table[person] = s.ScrByte(cmd, 3);
    s.personKnown[person] = 1;
  }
  return s.ScrContinue(cmd);
}

const std::uint8_t* SetEvidenceEntry(CScenario& s, const std::uint8_t* cmd, std::uint8_t* table) {
  table[s.ScrByte(cmd, 2)] = s.ScrByte(cmd, 3);  // an item id is a byte: always inside the 256 entries
  return s.ScrContinue(cmd);
}

// A deduction pick by its signed index byte, or -1 outside the five picks.
int PickAt(const CScenario& s, const std::uint8_t* cmd) {
  int index = static_cast<std::int8_t>(s.ScrByte(cmd, 2));
  return index >= 0 && index < kPicks ? s.inferPick[index] : -1;
}


}  // namespace

const std::uint8_t* CScenario::CmdAddPerson(const std::uint8_t* cmd) {
  std::uint8_t person = ScrByte(cmd, 2);
  if (person < kPersons) {
    personNameStage[person] = ScrByte(cmd, 3);
    personKnown[person] = 1;
    AppendIfAbsent(personList, personCount, kPersons, person);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetPersonPhoto(const std::uint8_t* cmd) {
  return SetPersonEntry(*this, cmd, personPhoto);
}

const std::uint8_t* CScenario::CmdNop98(const std::uint8_t* cmd) { return ScrContinue(cmd); }

const std::uint8_t* CScenario::CmdSetPersonJob(const std::uint8_t* cmd) {
  return SetPersonEntry(*this, cmd, personJob);
}

const std::uint8_t* CScenario::CmdSetPersonRelation(const std::uint8_t* cmd) {
  return SetPersonEntry(*this, cmd, personRelation);
}

const std::uint8_t* CScenario::CmdSetPersonText(const std::uint8_t* cmd) {
  return SetPersonEntry(*this, cmd, personTextStage);
}

const std::uint8_t* CScenario::CmdSetArea(const std::uint8_t* cmd) {
  std::uint8_t area = ScrByte(cmd, 2);
  if (area < kAreas) areaState[area] = ScrByte(cmd, 3);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdPicksToVars(const std::uint8_t* cmd) {
  // only the first three picks: the question behind this list asks for three
  for (int p = 0; p < 3; ++p) {
    for (int j = 0; j < 13; ++j) {
      if (inferPick[p] == kPickVarIds[j]) scriptVars[kPickVarFirst + j] = 1;
    }
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdAddEvidence(const std::uint8_t* cmd) {
  std::uint8_t item = ScrByte(cmd, 2);
  evidenceStage[item] = ScrByte(cmd, 3);
  evidenceObtained[item] = 1;
  AppendIfAbsent(evidenceList, evidenceCount, kEvidence, item);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdJumpPick(const std::uint8_t* cmd) {
  int pick = PickAt(*this, cmd);
  int id = static_cast<std::int8_t>(ScrByte(cmd, 3));
  return ScrJumpIf(*this, cmd, pick >= 0 && pick == id, ScrWord(cmd, 4));
}

const std::uint8_t* CScenario::CmdJumpPickStage(const std::uint8_t* cmd) {
  int pick = PickAt(*this, cmd);
  int id = static_cast<std::int8_t>(ScrByte(cmd, 3));
  int stage = static_cast<std::int8_t>(ScrByte(cmd, 4));
  bool taken = pick >= 0 && pick == id && evidenceStage[pick] >= stage;
  return ScrJumpIf(*this, cmd, taken, ScrWord(cmd, 8));
}

const std::uint8_t* CScenario::CmdDisablePerson(const std::uint8_t* cmd) {
  std::uint8_t person = ScrByte(cmd, 2);
  // the greyed table has 40 list positions, fewer than the 45 persons
  int listed = std::min<int>({personCount, kPersons, kDisabled});
  if (person < kPersons) {
    for (int i = 1; i < listed; ++i) {  // position 0 is never greyed
      if (personList[i] == person) inferDisabled[i] = 1;
    }
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetPortrait(const std::uint8_t* cmd) {
  std::uint8_t index = ScrByte(cmd, 2);
  if (index < kPortraits) portraitShown[index] = 1;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetPortraitRows(const std::uint8_t* cmd) {
  std::uint8_t index = ScrByte(cmd, 2);
  if (index < kPortraits) {
    portraitAttrA[index] = ScrByte(cmd, 3);
    portraitAttrB[index] = ScrByte(cmd, 4);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetChart(const std::uint8_t* cmd) {
  std::uint8_t index = ScrByte(cmd, 2);
  if (index < kChart) {
    chartOn[index] = 1;
    chartValue[index] = ScrByte(cmd, 3);
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetEvidenceA(const std::uint8_t* cmd) {
  return SetEvidenceEntry(*this, cmd, evidenceAttrA);
}

const std::uint8_t* CScenario::CmdSetEvidenceB(const std::uint8_t* cmd) {
  return SetEvidenceEntry(*this, cmd, evidenceAttrB);
}

const std::uint8_t* CScenario::CmdSetEvidenceC(const std::uint8_t* cmd) {
  return SetEvidenceEntry(*this, cmd, evidenceAttrC);
}

const std::uint8_t* CScenario::CmdAddDiary(const std::uint8_t* cmd) {
  // a full diary takes no more entries
  if (diaryCount < kDiary) {
    diaryA[diaryCount] = ScrByte(cmd, 2);
    diaryB[diaryCount] = ScrByte(cmd, 3);
    ++diaryCount;
  }
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdSetSpeakerStage(const std::uint8_t* cmd) {
  std::uint8_t person = ScrByte(cmd, 2);
  if (person < kPersons) speakerStage[person] = ScrByte(cmd, 3);
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdMapMove(const std::uint8_t* cmd) {
  mapRow = ScrByte(cmd, 2);
  mapFlag = ScrByte(cmd, 3);
  SetGameMode(MODE_MAP_MOVE);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdSearch(const std::uint8_t* cmd) {
  searchScene = ScrByte(cmd, 2);
  SetGameMode(MODE_SEARCH);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdSearchReset(const std::uint8_t* cmd) {
  searchScene = 0;
  searchZoom = 0;
  std::memset(searchCount, 0, sizeof(searchCount));
  searchHotspot = 0;
  searchHotspotPrev = 0;
  windowStyle = 5;
  return ScrContinue(cmd);
}

const std::uint8_t* CScenario::CmdInferAnswer(const std::uint8_t* cmd) {
  inferQuestion = ScrByte(cmd, 2);
  subState = 0;
  SetGameMode(MODE_INFER_ANSWER);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdInferIntro(const std::uint8_t* cmd) {
  inferQuestion = ScrByte(cmd, 2);
  subState = 0;
  SetGameMode(MODE_INFER_INTRO);
  return ScrNext(cmd);
}
