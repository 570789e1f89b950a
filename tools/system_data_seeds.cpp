// system_data_seeds: writes the seed corpus of the settings fuzz target, each
// seed a Config.dat as the game itself writes it (WriteSystemData), and copies
// in any settings files named after the folder (say, from a played game).
//
//   system_data_seeds OUTPUT_FOLDER [Config.dat ...]
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file.h"
#include "shell/system_data.h"

namespace {

namespace fs = std::filesystem;

// The record as it stands, written by the game into `work`/save and copied to `out`.
bool Save(const fs::path& work, const fs::path& out) {
  WriteSystemData();
  std::error_code ec;
  fs::copy_file(work / "save" / "Config.dat", out, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: system_data_seeds OUTPUT_FOLDER [Config.dat ...]\n");
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path work = folder / ".work";
  fs::create_directories(work / "save", ec);
  const fs::path back = fs::current_path();
  fs::current_path(work, ec);
  if (ec) return 1;
  bool ok = true;
  // a first start: every default
  ResetSystemData();
  ok = Save(work, folder / "defaults.dat") && ok;
  // settings changed on the config screen
  g_SystemData.fullScreen = 1;
  g_SystemData.textSpeed = 80;
  g_SystemData.bgmVolume = 30;
  g_SystemData.seVolume = 100;
  g_SystemData.voiceVolume[3] = 0;
  g_SystemData.voiceVolume[27] = 70;
  g_SystemData.autoMode = 1;
  g_SystemData.rightClickAction = 2;
  g_SystemData.windowTransparency = 0;
  ok = Save(work, folder / "settings.dat") && ok;
  // progress: choices taken, scenes and CGs seen, text read, one ending
  for (int i = 0; i < 400; i += 7) g_SystemData.choiceTaken[i] = 1;
  for (int i = 0; i < 20; i += 3) g_SystemData.sceneUnlocked[i] = 1;
  g_SystemData.endingSeen[2] = 1;
  for (int i = 0; i < 1100; i += 5) g_SystemData.cgSeen[i] = 1;
  for (int i = 0; i < 60000; i += 11) g_SystemData.readFlags[i] = 0xFF;
  g_SystemData.clearStage = 3;
  g_SystemData.saveLoadPage = 4;
  g_SystemData.galleryPage = 8;
  ok = Save(work, folder / "progress.dat") && ok;
  fs::current_path(back, ec);
  fs::remove_all(work, ec);
  for (int i = 2; i < argc; ++i) {
    const fs::path from = argv[i];
    fs::copy_file(from, folder / ("given-" + std::to_string(i - 1) + ".dat"), fs::copy_options::overwrite_existing,
                  ec);
    if (ec) {
      std::fprintf(stderr, "system_data_seeds: cannot copy %s\n", argv[i]);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
