// Shared pieces of the sound tests: the device in manual mixing, a fake source
// with an exact sample ramp, and a look into a buffer's ring.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dsound.h"
#include "platform/msgbox.h"
#include "sound/ogg_source.h"
#include "sound/sound_device.h"

namespace velmora::test {

inline HWND TestWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5EED)); }

// The process's sound device, started once, mixed by hand.
inline void EnsureSoundDevice() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::SetManualMixing(true);
  platform::ClearSoundFaults();
  if (!g_SoundDevice.device) {
    platform::ScopedMessageBoxHook hook(IDOK);
    InitDirectSound(TestWindow());
  }
}

// Sample c of frame i of the ramp (never 0, so silence stands out).
inline std::int16_t RampSample(std::uint32_t i, int channels, int c) {
  return static_cast<std::int16_t>(((i * channels + c) % 30000) + 1);
}

// A source of exactly total frames of the ramp. It can be told to run dry
// early (available < total) and to refuse seeks.
class FakeSource : public CSoundSource {
 public:
  FakeSource(int channels, int rate, std::int32_t total, std::int32_t loopCount)
      : channels_(channels), rate_(rate), total_(total), available_(total), loopCount_(loopCount) {}

  void SetAvailable(std::int32_t frames) { available_ = frames; }
  void SetRefuseSeek(bool refuse) { refuseSeek_ = refuse; }
  // After a seek, deliver nothing at all (a stream damaged at its start).
  void SetDryAfterSeek(bool dry) { dryAfterSeek_ = dry; }
  int seeks() const { return seeks_; }
  int reads() const { return reads_; }

  void Close() override {}
  bool IsOpen() override { return true; }
  bool Read(void* buffer, DWORD bytes, DWORD* bytesRead) override {
    ++reads_;
    DWORD block = channels_ * 2;
    std::int32_t limit = dry_ ? pos_ : available_;
    std::int32_t frames = std::min<std::int32_t>(bytes / block, std::max(0, limit - pos_));
    auto* out = static_cast<std::int16_t*>(buffer);
    for (std::int32_t f = 0; f < frames; ++f) {
      for (int c = 0; c < channels_; ++c) out[f * channels_ + c] = RampSample(pos_ + f, channels_, c);
    }
    pos_ += frames;
    if (static_cast<DWORD>(frames) * block < bytes) end_ = true;
    if (bytesRead) *bytesRead = frames * block;
    return true;
  }
  bool SeekSample(std::int32_t frame) override {
    ++seeks_;
    if (refuseSeek_ || frame > total_) return false;
    pos_ = frame;
    end_ = false;
    dry_ = dryAfterSeek_;
    return true;
  }
  std::int32_t TellSample() override { return pos_; }
  bool IsEnd() override { return end_; }
  void GetFormat(PCMWAVEFORMAT* f) override {
    f->wf.wFormatTag = WAVE_FORMAT_PCM;
    f->wf.nChannels = static_cast<WORD>(channels_);
    f->wf.nSamplesPerSec = static_cast<DWORD>(rate_);
    f->wf.nBlockAlign = static_cast<WORD>(channels_ * 2);
    f->wf.nAvgBytesPerSec = static_cast<DWORD>(rate_ * channels_ * 2);
    f->wBitsPerSample = 16;
  }
  std::int32_t GetTotalSamples() override { return total_; }
  std::int32_t GetLoopStart() override { return 0; }
  std::int32_t GetLoopEnd() override { return total_; }
  std::int32_t GetLoopCount() override { return loopCount_; }
  bool IsLong() override { return total_ > 44100; }

 private:
  int channels_;
  int rate_;
  std::int32_t total_;
  std::int32_t available_;
  std::int32_t loopCount_;
  std::int32_t pos_ = 0;
  bool end_ = false;
  bool refuseSeek_ = false;
  bool dryAfterSeek_ = false;
  bool dry_ = false;
  int seeks_ = 0;
  int reads_ = 0;
};

// The bytes a buffer holds, read back through Lock (the platform hands out
// its own copy of everything written).
inline std::vector<std::uint8_t> RingBytes(IDirectSoundBuffer* buffer) {
  void* p1 = nullptr;
  DWORD n1 = 0;
  void* p2 = nullptr;
  DWORD n2 = 0;
  std::vector<std::uint8_t> out;
  if (FAILED(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) return out;
  out.assign(static_cast<std::uint8_t*>(p1), static_cast<std::uint8_t*>(p1) + n1);
  buffer->Unlock(p1, 0, nullptr, 0);
  return out;
}

}  // namespace velmora::test

#include "resources/paths.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/ogg_writer.h"
#include "tools/lib/pack_writer.h"

namespace velmora::test {

// A game folder in a fresh temporary directory that is the current directory,
// with the resource folders pointing into it.
class GameFolder {
 public:
  GameFolder() : cwd_(dir_.path()) {
    g_ResFolder.InitAll();
    ResetBaseDir();
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  // Writes an Ogg file below the folder and returns its drive path.
  std::string WriteOgg(const std::string& relative, const tools::Pcm& pcm, int channels, int rate) {
    dir_.Write(relative, tools::EncodeOgg(pcm, channels, rate));
    return DrivePath(relative);
  }
  std::string DrivePath(const std::string& relative) const {
    std::string r = relative;
    for (char& c : r) {
      if (c == '/') c = '\\';
    }
    return GetCurrentDir() + (GetCurrentDir().ends_with("\\") ? "" : "\\") + r;
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedCurrentDir cwd_;
};

inline std::string ToString(const tools::Bytes& b) { return std::string(b.begin(), b.end()); }
inline tools::Bytes ToBytes(const std::string& s) { return tools::Bytes(s.begin(), s.end()); }

}  // namespace velmora::test
