// Saved games as outside data: any bytes laid over a record of a running game
// (or a whole record as it is) are drawn as a slot preview and checked; what
// the check accepts is restored into the game, which then runs a few frames.
// No preview, check or restore reads outside the record or a table.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "graphics/dib.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "scenario/scenario.h"
#include "screens/save_record.h"
#include "screens/slot_drawing.h"
#include "shell/game_main.h"
#include "shell/winmain.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

constexpr int kFrames = 8;

platform::ScopedFakeClock& Clock() {
  static auto* clock = new platform::ScopedFakeClock(10000);
  return *clock;
}

platform::ScopedMessageBoxHook& Boxes() {
  static auto* boxes = new platform::ScopedMessageBoxHook(IDOK);
  return *boxes;
}

bool Running() {
  if (g_GameMain && g_Scenario) return true;
  platform::ResetWindowSystem();
  int code = 0;
  if (!WinMainStartUp(nullptr, SW_SHOWNORMAL, &code) || !g_GameMain || !g_Scenario) return false;
  g_Scenario->LoadScript("story.s");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchFolder();
  static const bool once = [] {
    setenv("XDG_RUNTIME_DIR", std::filesystem::current_path().c_str(), 1);
    mkdir("script", 0700);
    // a script of 64 end commands (stored complemented) to resume in
    if (std::FILE* f = std::fopen("script/story.s", "wb")) {
      for (int i = 0; i < 64; ++i) std::fputc(0xFF ^ 0x01, f), std::fputc(0xFF ^ 0x02, f);
      std::fclose(f);
    }
    Clock();
    Boxes();
    return true;
  }();
  (void)once;
  if (!Running()) return 0;

  // the raw bytes, whatever their length
  ValidateSaveRecord(data, size);

  static SaveRecord record;
  if (size == kSaveRecordSize) {
    std::memcpy(&record, data, size);
  } else {
    BuildSaveRecord();
    record = g_SaveRecord;
    if (size >= 3) {
      const std::size_t at = (static_cast<std::size_t>(data[0]) << 16 | data[1] << 8 | data[2]) % kSaveRecordSize;
      const std::size_t n = std::min(size - 3, kSaveRecordSize - at);
      std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + at, data + 3, n);
    }
  }
  static CDib* page = [] {
    CDib* d = new CDib;
    d->Create(nullptr, 800, 600, 32);
    return d;
  }();
  const int slot = size ? data[size - 1] % 10 : 0;
  DrawSlotInfo(page, slot, record);
  DrawSlotPicture(nullptr, page, slot, record);

  if (!ValidateSaveRecord(&record, sizeof record)) return 0;
  g_SaveRecord = record;
  RestoreSaveRecord(g_GameMain->hwnd);
  std::uint8_t mode = record.returnMode;
  g_GameMain->mode = mode == MODE_MESSAGE || mode == MODE_PAGE_WAIT ? mode : MODE_SCRIPT;
  for (int frame = 0; frame < kFrames && g_GameMain; ++frame) {
    g_GameMain->RunFrame();
    Clock().clock().Advance(17);
  }
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
  Boxes().Clear();
  return 0;
}
