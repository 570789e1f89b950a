// The one DirectSound device of the run, started while the main window is made.
#pragma once

#include "platform/dsound.h"
#include "platform/types.h"

class CSoundDevice {
 public:
  CSoundDevice() = default;
  virtual ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  bool Init(HWND hwnd);
  bool CreatePrimary();
  bool SetPrimaryFormat(int channels, int samplesPerSec, int bitsPerSample);

  IDirectSound* device = nullptr;         // null until Init succeeded
  IDirectSoundBuffer* primary = nullptr;  // null when it was not made
};

extern CSoundDevice g_SoundDevice;
// Owner of the sound module's message boxes.
extern HWND g_SoundHwnd;

// Starts the device once; tells the player when there is no sound.
bool InitDirectSound(HWND hwnd);
