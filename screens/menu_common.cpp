/*
 * Answers the menu screens' skip, hit and timing questions from the input, scenario and clock, and
 * releases the replayed voice.
 */
#include "screens/menu_common.h"

#include "platform/time.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "sound/sound_channel.h"

bool MenuSkip() { return (g_MouseState && g_MouseState->ctrl) || (g_Scenario && g_Scenario->skipEffects); }

bool InsideRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void StopReplayVoice() {
  if (!g_VoiceChannel[0]) return;
  g_VoiceChannel[0]->Stop();
  delete g_VoiceChannel[0];
  g_VoiceChannel[0] = nullptr;
}

// The 32-bit subtraction wraps first: start 0xFFFFFFF0 and now 0x10 give 32.
std::int32_t ElapsedSince(std::uint32_t start) { return static_cast<std::int32_t>(timeGetTime() - start); }
