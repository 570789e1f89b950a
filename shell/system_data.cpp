#include "shell/system_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "scenario/scenario.h"
#include "sound/sound_channel.h"

SystemData g_SystemData;

namespace {

// "<current directory>\save\Config.dat", taken at the moment of use.
std::string ConfigPath() {
  char dir[MAX_PATH + 1] = {};
  DWORD n = GetCurrentDirectoryA(MAX_PATH, dir);
  // a current directory too long for the buffer has no settings file
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(dir) + "\\save\\Config.dat";
}

// clamp: the file is outside data, and these bytes become percentages, table
// indices and page numbers
void KeepInRange(SystemData& d) {
  auto percent = [](std::uint8_t& v) {
    if (v > 100) v = 100;
  };
  percent(d.textSpeed);
  percent(d.bgmVolume);
  percent(d.seVolume);
  for (std::uint8_t& v : d.voiceVolume) percent(v);
  percent(d.autoSpeed);
  percent(d.windowTransparency);
  if (d.rightClickAction > 2) d.rightClickAction = 1;
  if (d.saveLoadPage > 5) d.saveLoadPage = 0;
  if (d.galleryPage > 8) d.galleryPage = 0;
}

}  // namespace

void ResetSystemData() {
  std::memset(&g_SystemData, 0, sizeof g_SystemData);
  g_SystemData.textSpeed = 50;
  g_SystemData.bgmVolume = 50;
  g_SystemData.seVolume = 50;
  std::memset(g_SystemData.voiceVolume, 50, sizeof g_SystemData.voiceVolume);
  g_SystemData.autoSpeed = 50;
  g_SystemData.rightClickAction = 1;
  g_SystemData.stopVoiceOnClick = 1;
  g_SystemData.windowTransparency = 40;
  CBgmChannel::StoreMasterVolume(50);
  CSeChannel::StoreMasterVolume(50);
  CVoiceChannel::StoreMasterVolume(50);
}

void ReadSystemData() {
  ResetSystemData();
  std::string path = ConfigPath();
  std::FILE* f = path.empty() ? nullptr : platform::OpenFile(path.c_str(), "rb");
  if (!f) return;
  std::fread(&g_SystemData, 1, sizeof g_SystemData, f);
  std::fclose(f);
  KeepInRange(g_SystemData);
  CBgmChannel::StoreMasterVolume(g_SystemData.bgmVolume);
  if (g_Scenario) {
    g_Scenario->skipEffects = g_SystemData.skipEffects;
    g_Scenario->autoMode = g_SystemData.autoMode;
  }
}

// Written to a temporary file first and renamed over the old one, so a failed or
// interrupted write never destroys the settings already stored.
void WriteSystemData() {
  std::string path = ConfigPath();
  if (path.empty()) return;
  std::string temp = path + ".tmp";
  HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  bool ok = WriteFile(h, &g_SystemData, sizeof g_SystemData, &written, nullptr) && written == sizeof g_SystemData;
  ok = FlushFileBuffers(h) && ok;
  ok = CloseHandle(h) && ok;
  if (!ok || !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    DeleteFileA(temp.c_str());
}
