// Decoded 16-bit PCM from a sound resource.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dsound.h"
#include "sound/pack_stream.h"

struct OggVorbis_File;

class CSoundSource {
 public:
  virtual ~CSoundSource() = default;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // Decodes up to bytes; false only when the source is not open.
  virtual bool Read(void* buffer, DWORD bytes, DWORD* bytesRead) = 0;
  virtual bool SeekSample(std::int32_t frame) = 0;
  virtual std::int32_t TellSample() = 0;
  virtual bool IsEnd() = 0;
  virtual void GetFormat(PCMWAVEFORMAT* format) = 0;
  virtual std::int32_t GetTotalSamples() = 0;
  virtual std::int32_t GetLoopStart() = 0;
  virtual std::int32_t GetLoopEnd() = 0;
  virtual std::int32_t GetLoopCount() = 0;
  virtual bool IsLong() = 0;
};

class COggSource : public CSoundSource {
 public:
  COggSource();
  ~COggSource() override;
  COggSource(const COggSource&) = delete;
  COggSource& operator=(const COggSource&) = delete;

  // A source is opened once in its life.
  bool Open(const char* path);
  void Close() override;
  bool IsOpen() override;
  bool Read(void* buffer, DWORD bytes, DWORD* bytesRead) override;
  bool SeekSample(std::int32_t frame) override;
  std::int32_t TellSample() override;
  bool IsEnd() override;
  void GetFormat(PCMWAVEFORMAT* format) override;
  std::int32_t GetTotalSamples() override;
  std::int32_t GetLoopStart() override;
  std::int32_t GetLoopEnd() override;
  std::int32_t GetLoopCount() override;
  bool IsLong() override;
  virtual bool SetLoopCount(std::int32_t count);
  virtual double GetTotalTime();
  virtual double GetCurTime();

  CPackStream stream;
  std::unique_ptr<OggVorbis_File> vorbisFile;  // the decoder's state
  PCMWAVEFORMAT format{};
  std::int32_t totalSamples = 0;
  std::int32_t loopCount = 0;  // -1 endless, 0 once, n > 0 n more passes
  std::uint8_t atEnd = 0;
};
