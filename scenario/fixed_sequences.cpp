// The commands that enter the fixed in-engine sequences; the sequences' steps
// live with the presentation sequences (sequences/).
#include "scenario/scenario.h"
#include "shell/game_main.h"

const std::uint8_t* CScenario::CmdEyecatch(const std::uint8_t* cmd) {
  waitKind = ScrByte(cmd, 3);
  SetGameMode(MODE_EYECATCH);
  return ScrNext(cmd);
}

const std::uint8_t* CScenario::CmdChapterCard(const std::uint8_t* cmd) {
  subState = 0;
  chapterNumber = ScrByte(cmd, 2);
  SetGameMode(MODE_CHAPTER_CARD);
  return ScrNext(cmd);
}
