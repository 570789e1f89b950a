/*
 * Plays clicks and music for the system screens by deleting the channel object in use and building
 * a new one. The scenario's copy of the music name decides whether a request is for the music
 * already current.
 */
#include "screens/screen_sound.h"

#include <cstring>
#include <string>

#include "resources/paths.h"
#include "scenario/scenario.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace {

// Letter case is ignored. A null name equals nothing, so music starts when no name is held.
bool SameName(const char* a, const char* b) {
  if (!a || !b) return false;
  std::string x = a, y = b;
  ToLowerSjis(x);
  ToLowerSjis(y);
  return x == y;
}

void DeleteMusicChannel() {
  if (!g_BgmChannel) return;
  g_BgmChannel->KillFadeTimer();
  g_BgmChannel->Stop();
  delete g_BgmChannel;
  g_BgmChannel = nullptr;
}

}  // namespace

void PlayScreenClick(const char* file) {
  // A reference to the table entry, so the null is stored in the table itself.
  if (CSeChannel*& se = g_SeChannel[0]) {
    se->KillFadeTimer();
    delete se;
    se = nullptr;
  }
  CSeChannel* se = g_SeChannel[0] = new CSeChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  se->Open(file);
  se->PostOpen();
  se->SetMasterVolume(g_SystemData.seVolume);
  se->Play(false);
}

void StopScreenMusic() {
  if (!g_BgmChannel) return;
  DeleteMusicChannel();
  if (!g_Scenario) return;
  delete[] g_Scenario->bgmNameCopy;
  g_Scenario->bgmNameCopy = nullptr;
}

void StartScreenMusic(HWND window, const char* file) {
  if (g_Scenario && SameName(g_Scenario->bgmNameCopy, file)) return;
  DeleteMusicChannel();
  if (g_SystemData.bgmOff != 1) {
    g_BgmChannel = new CBgmChannel;
    // The base folder is set before Open, which is given only the file name.
    SetBaseDir(g_ResFolder.GetResPath(FOLDER_BGM));
    g_BgmChannel->Open(window, file);
    g_BgmChannel->PostOpen();
    g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
    g_BgmChannel->Play(true);
  }
  if (!g_Scenario) return;
  delete[] g_Scenario->bgmNameCopy;
  // The scenario gets its own copy, with room for the final zero, and frees it with delete[].
  const std::size_t n = std::strlen(file) + 1;
  g_Scenario->bgmNameCopy = new char[n];
  std::memcpy(g_Scenario->bgmNameCopy, file, n);
}
