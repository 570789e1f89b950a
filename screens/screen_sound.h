// The sounds of the system screens: a click on effect channel 0, and the
// music a screen plays or stops, kept in step with the name of the music that
// plays (CScenario::bgmNameCopy).
#pragma once

#include "platform/types.h"

// Plays an effect file of the sound-effect folder once on g_SeChannel[0],
// replacing the sound there.
void PlayScreenClick(const char* file);
// When a music channel exists: its fade timer killed, stopped, deleted; the
// name of the playing music is freed then too.
void StopScreenMusic();
// The music file of the music folder, looping; it goes on untouched when it is
// already the music that plays. With the music switched off nothing plays but
// the name is still taken, so switching it on finds it current.
void StartScreenMusic(HWND window, const char* file);
