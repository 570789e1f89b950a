// A DirectSound-shaped sound device over one SDL2 audio device (44,100 Hz,
// stereo, 16-bit). Secondary buffers are mixed in software in the audio
// callback: each playing buffer is converted from its own format (8/16-bit,
// mono/stereo, any rate), scaled by its volume and summed with saturation.
// Subset: the calls the sound module makes; no 3D, no effects, no capture.
// The audio callback never waits for a lock the game holds: game code writes a
// buffer through Lock/Unlock (Unlock copies the bytes in), and every call into
// a buffer holds only the mixer's own short lock.
#pragma once

#include <cstdint>

#include "platform/sync.h"
#include "platform/types.h"

using HRESULT = LONG;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001E);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078);
constexpr HRESULT DSERR_UNINITIALIZED = static_cast<HRESULT>(0x887800AA);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
bool operator==(const GUID& a, const GUID& b);

extern const GUID CLSID_DirectSound;
extern const GUID IID_IDirectSound;
extern const GUID IID_IDirectSoundBuffer;
extern const GUID IID_IDirectSoundNotify;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
struct WAVEFORMAT {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
};
struct PCMWAVEFORMAT {
  WAVEFORMAT wf;
  WORD wBitsPerSample;
};
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(PCMWAVEFORMAT) == 16);
static_assert(sizeof(WAVEFORMATEX) == 18);

struct DSBUFFERDESC {
  DWORD dwSize;  // sizeof(DSBUFFERDESC)
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  const WAVEFORMATEX* lpwfxFormat;  // only the PCM fields are read; cbSize is ignored
};

struct DSBPOSITIONNOTIFY {
  DWORD dwOffset;
  HEVENT hEventNotify;
};

// Reference-counted interfaces in the COM shape.
class IDirectSoundBuffer {
 public:
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
  virtual HRESULT GetVolume(LONG* volume) = 0;
  virtual HRESULT GetStatus(DWORD* status) = 0;
  // Gives the region [offset, offset + bytes) as up to two pieces (the second
  // when it wraps). The bytes reach the buffer at Unlock.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;  // primary buffer only
  // Hundredths of a decibel, -10000 (silent) to 0 (full).
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};

class IDirectSoundNotify {
 public:
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Each event is set when the play cursor reaches its offset. Refused while
  // the buffer plays.
  virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;

 protected:
  virtual ~IDirectSoundNotify() = default;
};

class IDirectSound {
 public:
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) = 0;
  // Opens the audio output; the device GUID must be null (the default device).
  virtual HRESULT Initialize(const GUID* device) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

 protected:
  virtual ~IDirectSound() = default;
};

// Subset: the DirectSound class only.
HRESULT CoCreateInstance(const GUID& clsid, void* outer, DWORD context, const GUID& iid, void** out);

namespace platform {

constexpr int kMixRate = 44100;

// Failures tests can inject into the device and its buffers.
enum class SoundFault {
  CreateDevice,           // CoCreateInstance
  Initialize,             // IDirectSound::Initialize
  CooperativeLevel,       // IDirectSound::SetCooperativeLevel
  PrimaryBuffer,          // CreateSoundBuffer of the primary buffer
  PrimaryFormat,          // SetFormat of the primary buffer
  SecondaryBuffer,        // CreateSoundBuffer of a secondary buffer
  NotifyInterface,        // QueryInterface for IDirectSoundNotify
  NotificationPositions,  // SetNotificationPositions
  Count
};
void SetSoundFault(SoundFault fault, bool on);
void ClearSoundFaults();

// While manual mixing is on, the audio device plays silence and leaves every
// buffer alone; MixForTest advances the mixer by hand.
void SetManualMixing(bool on);
// Mixes frames stereo frames (2 x frames samples) of all playing buffers into out.
void MixForTest(std::int16_t* out, int frames);
// A stream the mixer adds in beside the secondary buffers (the movie sound).
// MixInto runs in the audio callback with the mixer's lock held: it adds frames
// stereo frames at kMixRate into acc and must neither block nor allocate.
class MixerSource {
 public:
  virtual void MixInto(std::int32_t* acc, int frames) = 0;

 protected:
  ~MixerSource() = default;
};
// Adds the source and holds the audio output open for it; false (not added)
// when no output can be opened, unless manual mixing is on. After Detach returns
// the callback no longer uses the source.
bool AttachMixerSource(MixerSource* source);
void DetachMixerSource(MixerSource* source);

// Secondary buffers that exist (for tests).
int SoundBufferCount();

}  // namespace platform
