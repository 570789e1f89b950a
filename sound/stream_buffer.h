// The sound buffers a channel plays through: a 16-segment ring refilled from
// its source by a worker thread at every segment end, and the whole-file
// static buffer.
#pragma once

#include <cstdint>

#include "platform/dsound.h"
#include "platform/sync.h"
#include "sound/ogg_source.h"

class CSoundBuffer {
 public:
  virtual ~CSoundBuffer() = default;
  virtual bool Play() = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlaying() = 0;
  // Hundredths of a decibel: 0 full, -10000 silent.
  virtual bool SetVolume(LONG volume) = 0;
  virtual bool GetVolume(LONG* volume) = 0;
};

constexpr int kStreamSegments = 16;
constexpr int kPrefillSegments = 15;
constexpr DWORD kStreamBufferFlags =
    DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;
constexpr DWORD kStaticBufferFlags =
    DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;

// Bytes of one ring segment (3/16 s) for a format, a whole number of frames.
DWORD StreamSegmentBytes(DWORD blockAlign, DWORD samplesPerSec);

class CStreamSoundBuffer : public CSoundBuffer {
 public:
  CStreamSoundBuffer();
  ~CStreamSoundBuffer() override;
  CStreamSoundBuffer(const CStreamSoundBuffer&) = delete;
  CStreamSoundBuffer& operator=(const CStreamSoundBuffer&) = delete;

  bool Create(IDirectSound** device, CSoundSource* source);
  bool Play() override;
  bool Stop() override;
  bool IsPlaying() override;
  bool SetVolume(LONG volume) override;
  bool GetVolume(LONG* volume) override;
  virtual bool IsValid();

  static DWORD StreamThreadProc(void* parameter);
  int StopThread();

  CRITICAL_SECTION lock;
  CSoundSource* source = nullptr;  // borrowed from the channel
  IDirectSoundBuffer* buffer = nullptr;
  DWORD bufferBytes = 0;
  DWORD segmentBytes = 0;
  HEVENT notifyEvent = nullptr;
  HEVENT stopEvent = nullptr;
  PCMWAVEFORMAT format{};
  DWORD threadId = 0xFFFFFFFF;
  HTHREAD threadHandle = nullptr;
  DWORD writeCursor = 0;
  DWORD sourcePos = 0;
  DWORD loopStartBytes = 0;
  DWORD loopEndBytes = 0;
  DWORD totalBytes = 0;
  std::int32_t loopsLeft = 0;
  std::int32_t pendingSegments = 0;
  // Set when the source can give nothing more this playback (it ran dry right
  // after a loop seek, or refused the seek), so the end is heard and the buffer
  // stops instead of filling silence forever.
  bool sourceDone = false;

 private:
  // Wakes a worker waiting on the stop event and closes both events.
  void SignalStop();
  bool FillSegment();
  void NotifyLoop(HEVENT notify, HEVENT stop);
  bool SourceExhausted();
};

// Reads the whole decoded sound at once; nothing constructs it at present.
class CStaticSoundBuffer : public CSoundBuffer {
 public:
  CStaticSoundBuffer() = default;
  ~CStaticSoundBuffer() override;
  CStaticSoundBuffer(const CStaticSoundBuffer&) = delete;
  CStaticSoundBuffer& operator=(const CStaticSoundBuffer&) = delete;

  bool Create(IDirectSound** device, CSoundSource* source);
  bool Play() override;
  bool Stop() override;
  bool IsPlaying() override;
  bool SetVolume(LONG volume) override;
  bool GetVolume(LONG* volume) override;
  virtual bool IsValid();

  IDirectSoundBuffer* buffer = nullptr;
  bool looping = false;
};
