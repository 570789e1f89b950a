#include "screens/menu_common.h"

#include <cstring>

#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

bool MenuSkip() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }

bool InsideRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void PlayMenuSound(const char* name) {
  if (g_SeChannel[0]) {
    g_SeChannel[0]->KillFadeTimer();
    g_SeChannel[0]->Stop();
    delete g_SeChannel[0];
    g_SeChannel[0] = nullptr;
  }
  if (!std::strchr(name, '\\')) SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  g_SeChannel[0] = new CSeChannel;
  g_SeChannel[0]->Open(name);
  g_SeChannel[0]->PostOpen();
  g_SeChannel[0]->SetMasterVolume(g_SystemData.seVolume);
  g_SeChannel[0]->Play(false);
}

void StopReplayVoice() {
  if (!g_VoiceChannel[0]) return;
  g_VoiceChannel[0]->Stop();
  delete g_VoiceChannel[0];
  g_VoiceChannel[0] = nullptr;
}

std::int32_t ElapsedSince(std::uint32_t start) { return static_cast<std::int32_t>(timeGetTime() - start); }
