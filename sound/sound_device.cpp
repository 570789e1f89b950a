/*
 * Owns the DirectSound device and its primary buffer. InitDirectSound remembers the owner window
 * and runs Init unless a device already exists. Init creates the device, takes the priority level
 * and then tries to set the primary buffer's format; failing at that last step does not fail Init.
 */
#include "sound/sound_device.h"

#include "platform/msgbox.h"

CSoundDevice g_SoundDevice;
HWND g_SoundHwnd = nullptr;

namespace {

// "DirectSound初期化失敗"
const char kInitFailedText[] = "DirectSound\x8f\x89\x8a\xfa\x89\xbb\x8e\xb8\x94\x73";

}  // namespace

CSoundDevice::~CSoundDevice() {
  // The buffer is released before the device that made it.
  if (primary) {
    primary->Release();
    primary = nullptr;
  }
  if (device) {
    device->Release();
    device = nullptr;
  }
}

bool CSoundDevice::Init(HWND hwnd) {
  IDirectSound* ds = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound,
                              reinterpret_cast<void**>(&ds)))) {
    if (ds) ds->Release();
    return false;
  }
  // An object made by CoCreateInstance must be initialized before use, null meaning the default
  // device. The priority level is what permits SetFormat on the primary buffer below.
  if (FAILED(ds->Initialize(nullptr)) || FAILED(ds->SetCooperativeLevel(hwnd, DSSCL_PRIORITY))) {
    ds->Release();
    return false;
  }
  if (device) device->Release();
  device = ds;
  // Without a primary buffer or its format the device mixes in its own default.
  if (CreatePrimary()) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 2;
    f.nSamplesPerSec = 44100;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = 176400;
    f.cbSize = 0;
    primary->SetFormat(&f);
  }
  return true;
}

bool CSoundDevice::CreatePrimary() {
  if (!device) return false;
  if (primary) return true;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(DSBUFFERDESC);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  // DirectSound requires size 0 and no format for a primary buffer; the format is set afterwards
  // with SetFormat.
  desc.dwBufferBytes = 0;
  desc.dwReserved = 0;
  desc.lpwfxFormat = nullptr;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) return false;
  primary = buffer;
  return true;
}

bool CSoundDevice::SetPrimaryFormat(int channels, int samplesPerSec, int bitsPerSample) {
  if (!CreatePrimary()) return false;
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = static_cast<DWORD>(samplesPerSec);
  f.wBitsPerSample = static_cast<WORD>(bitsPerSample);
  f.nBlockAlign = static_cast<WORD>(channels * bitsPerSample / 8);
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  f.cbSize = 0;
  return SUCCEEDED(primary->SetFormat(&f));
}

bool InitDirectSound(HWND hwnd) {
  if (!hwnd) return false;
  // Stored before the early return, so a later call still changes the owner of the message boxes.
  g_SoundHwnd = hwnd;
  if (g_SoundDevice.device) return true;
  if (g_SoundDevice.Init(hwnd)) return true;
  MessageBoxA(g_SoundHwnd, kInitFailedText, "error", MB_OK);
  return false;
}
