// Script files: every byte stored complemented, loaded whole into one heap
// block with a zero byte after the end.
#include <cstring>
#include <new>

#include "resources/mem_file.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"

const std::uint8_t* CScenario::LoadScript(const char* name) {
  // The name may lie in the script being replaced or in scriptName itself:
  // take it first. A name longer than scriptName is cut to it, and the cut
  // name is the one opened, so a saved game names the script that ran.
  char fileName[sizeof(CGameMain::scriptName)] = {};
  if (name) {
    const std::size_t length = strnlen(name, sizeof fileName - 1);  // clamp: cut to the field
    std::memcpy(fileName, name, length);
  }

  particleState = RECT{0, 0, 800, 600};
  delete[] scriptBuffer;
  scriptBuffer = nullptr;
  scriptBase = nullptr;
  scriptPc = nullptr;
  resumePc = nullptr;
  scriptLength = 0;
  if (g_GameMain) std::memcpy(g_GameMain->scriptName, fileName, sizeof fileName);

  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SCRIPT));
  CMemFile file;
  // A file that cannot be opened or read is an empty script; nothing is
  // reported.
  const bool opened = file.Open(fileName) == 0;
  const DWORD size = opened ? file.GetSize() : 0;
  scriptBuffer = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size) + 1]();
  if (!scriptBuffer) return nullptr;  // out of memory: nothing loaded, the interpreter idles
  if (size) std::memcpy(scriptBuffer, file.GetData(), size);
  file.Close();
  for (DWORD i = 0; i < size; ++i) scriptBuffer[i] = static_cast<std::uint8_t>(~scriptBuffer[i]);

  scriptLength = static_cast<std::int32_t>(size);
  scriptBase = scriptBuffer;
  scriptPc = scriptBase;
  resumePc = scriptBase;
  return scriptBase;
}
