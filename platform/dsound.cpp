/*
 * Implements the DirectSound interfaces as a software mixer feeding one SDL audio device.
 * CoCreateInstance makes a Device, whose Initialize must succeed before CreateSoundBuffer will
 * hand out buffers; secondary buffers are listed in the shared Mixer until their last Release. SDL
 * calls AudioCallback, which takes the mixer's mutex, sums the playing buffers and the attached
 * sources into 32-bit accumulators and clamps the result to 16 bits. Mixing is also what moves the
 * play cursors and sets the notification events. The output is counted, so initialised devices and
 * attached sources share it and the last one to leave closes it.
 */
#include "platform/dsound.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

// GUID is 16 bytes with no padding between its fields, so comparing the raw bytes is the same as
// comparing field by field.
bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

const GUID CLSID_DirectSound = {0x47D4D946, 0x62E8, 0x11CF, {0x93, 0xBC, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID IID_IDirectSound = {0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectSoundBuffer = {0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectSoundNotify = {0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

namespace platform {
namespace {

// Indexed by SoundFault, with Count giving the size. Static storage starts zeroed, so no fault is
// on until SetSoundFault turns it on.
std::atomic<bool> g_faults[static_cast<int>(SoundFault::Count)];
// Read on the audio thread before it takes any lock, hence atomic.
std::atomic<bool> g_manual{false};

bool Fault(SoundFault f) { return g_faults[static_cast<int>(f)].load(); }

// Gain in 1/65536 for hundredths of a decibel; -10000 is silence.
std::int32_t GainOf(LONG volume) {
  // Silence needs its own case: the formula below gives 0.655 at -10000, which would round to a
  // gain of 1.
  if (volume <= DSBVOLUME_MIN) return 0;
  if (volume >= 0) return 65536;
  // A factor of ten in amplitude is 20 dB, or 2000 hundredths. For example -2000 gives 6554 (a
  // tenth) and -600 gives 32846 (about half).
  return static_cast<std::int32_t>(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

class SecondaryBuffer;

// Everything the audio callback reads is guarded by this one mutex, which no
// game code ever holds: buffer calls take it only for their own short work.
struct Mixer {
  std::mutex mutex;
  std::vector<SecondaryBuffer*> buffers;  // reserved ahead, so the callback never allocates
  std::vector<MixerSource*> sources;      // likewise
  // Opening and closing the output has its own lock: SDL holds its device
  // lock around the callback, which takes the mixer's.
  std::mutex deviceMutex;
  // 0 means no device is open, the value SDL_OpenAudioDevice returns on failure.
  SDL_AudioDeviceID device = 0;
  // One use for each initialised Device and for each attached source that got the output.
  int deviceUsers = 0;
};

Mixer& TheMixer() {
  static Mixer* mixer = new Mixer;  // used by static objects' destructors at exit
  return *mixer;
}

// A sound held in memory with its own play cursor. Size and format are fixed at construction; the
// cursor, volume and notification state change only under the mixer's mutex. The mixer lists it by
// plain pointer without a reference, so Release has to take it off the list before deleting it.
class SecondaryBuffer final : public IDirectSoundBuffer {
 public:
  // Divides by nBlockAlign and trusts the sizes it is given, so the description must already have
  // passed the checks in CreateSoundBuffer.
  SecondaryBuffer(const DSBUFFERDESC& desc, const WAVEFORMATEX& f)
      : flags_(desc.dwFlags),
        bytes_(desc.dwBufferBytes),
        channels_(f.nChannels),
        bits_(f.wBitsPerSample),
        blockAlign_(f.nBlockAlign),
        frames_(desc.dwBufferBytes / f.nBlockAlign),
        step_((static_cast<std::uint64_t>(f.nSamplesPerSec) << 32) / kMixRate),
        data_(new std::uint8_t[desc.dwBufferBytes]),
        staging_(new std::uint8_t[desc.dwBufferBytes]) {
    // 8-bit PCM is unsigned with its midpoint at 0x80, so zero bytes would be full negative swing,
    // not silence.
    std::memset(data_.get(), bits_ == 8 ? 0x80 : 0, bytes_);
    std::memset(staging_.get(), bits_ == 8 ? 0x80 : 0, bytes_);
  }

  HRESULT QueryInterface(const GUID& iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  // Unlisting under the mutex waits out a mix in progress and keeps later ones from finding the
  // buffer, so the delete can follow outside the lock. The find succeeds because a buffer is
  // listed before any caller receives it.
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) {
      Mixer& m = TheMixer();
      {
        std::lock_guard<std::mutex> lock(m.mutex);
        m.buffers.erase(std::find(m.buffers.begin(), m.buffers.end(), this));
      }
      delete this;
    }
    return left;
  }

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    // The cursor is kept in frames and reported in bytes. While playing, the write cursor is one
    // frame on and wraps: with 8 bytes of 4-byte frames and play at 4, write is 0.
    DWORD p = pos_ * blockAlign_;
    if (play) *play = p;
    // The mixer reads a buffer as it plays, so the safe write point is just ahead.
    if (write) *write = playing_ ? (p + blockAlign_) % bytes_ : p;
    return S_OK;
  }

  // Returns the volume as it was set, not one worked back from the rounded gain.
  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    *volume = volume_;
    return S_OK;
  }

  // Looping is reported only during play, although looping_ keeps its value after Stop.
  HRESULT GetStatus(DWORD* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    *status = (playing_ ? DSBSTATUS_PLAYING : 0) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0);
    return S_OK;
  }

  // Works on staging_ alone, so the mixer's mutex is not held here. It must not be:
  // GetCurrentPosition takes that mutex itself, and std::mutex cannot be locked twice by one
  // thread.
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
               DWORD lockFlags) override {
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    if (lockFlags & DSBLOCK_FROMWRITECURSOR) {
      DWORD w = 0;
      GetCurrentPosition(nullptr, &w);
      offset = w;
    }
    // Only the length is replaced. A nonzero offset is kept, so the whole buffer then comes back
    // as two pieces.
    if (lockFlags & DSBLOCK_ENTIREBUFFER) bytes = bytes_;
    if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return DSERR_INVALIDPARAM;
    // With a 1000-byte buffer, offset 900 and 300 bytes, the first piece is 100 bytes at 900 and
    // the second is 200 bytes at the start.
    DWORD first = std::min(bytes, bytes_ - offset);
    *part1 = staging_.get() + offset;
    *bytes1 = first;
    if (part2) *part2 = first < bytes ? staging_.get() : nullptr;
    if (bytes2) *bytes2 = first < bytes ? bytes - first : 0;
    // A caller that passes no room for a second piece can lock only regions that do not wrap.
    if (first < bytes && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
    return S_OK;
  }

  // Leaves the cursor where it is, so play resumes after Stop. On a buffer already playing it
  // changes only the loop flag.
  HRESULT Play(DWORD, DWORD, DWORD playFlags) override {
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    playing_ = true;
    looping_ = (playFlags & DSBPLAY_LOOPING) != 0;
    return S_OK;
  }

  HRESULT SetCurrentPosition(DWORD position) override {
    if (position >= bytes_) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    // Rounds down to a whole frame: byte 10 with 4-byte frames is frame 2.
    pos_ = position / blockAlign_;
    frac_ = 0;
    // Advance compares the cursor with just one entry, so this index must be recomputed whenever
    // the cursor jumps. An event exactly at the new position is not set until the cursor comes
    // round to it again.
    nextNotify_ = FirstNotifyAfter(pos_);
    return S_OK;
  }

  HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }

  HRESULT SetVolume(LONG volume) override {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    // Worked out before the lock is taken, to keep the audio callback's possible wait short.
    std::int32_t gain = GainOf(volume);
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    volume_ = volume;
    gain_ = gain;
    return S_OK;
  }

  // Keeps the cursor and its fraction, unlike running off the end, which returns both to 0.
  HRESULT Stop() override {
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    playing_ = false;
    return S_OK;
  }

  // The copy runs under the mutex, so the callback never mixes a half-copied piece. The pieces are
  // handled in turn: a bad first pointer copies nothing, while a bad second one leaves the first
  // piece copied.
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override {
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    if (!CopyIn(part1, bytes1) || !CopyIn(part2, bytes2)) return DSERR_INVALIDPARAM;
    return S_OK;
  }

  // The new list is checked and sorted before the lock and then swapped in whole, so one bad
  // offset leaves the old list in force. A count of 0 clears the list.
  HRESULT SetNotifications(DWORD count, const DSBPOSITIONNOTIFY* positions) {
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    std::vector<Notify> list;
    list.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
      if (positions[i].dwOffset >= bytes_) return DSERR_INVALIDPARAM;
      list.push_back({positions[i].dwOffset / blockAlign_, positions[i].hEventNotify});
    }
    // Advance and FirstNotifyAfter rely on ascending frames. Entries on the same frame keep the
    // caller's order.
    std::stable_sort(list.begin(), list.end(), [](const Notify& a, const Notify& b) { return a.frame < b.frame; });
    std::lock_guard<std::mutex> lock(TheMixer().mutex);
    if (playing_) return DSERR_INVALIDCALL;
    notifies_ = std::move(list);
    nextNotify_ = FirstNotifyAfter(pos_);
    return S_OK;
  }

  DWORD flags() const { return flags_; }
  // Takes no lock; MixLocked calls it with the mutex already held.
  bool playing() const { return playing_; }

  // Adds frames of this buffer, at the output rate, into acc (stereo int32).
  // Runs in the audio callback with the mixer's mutex held.
  void MixInto(std::int32_t* acc, int frames) {
    // Advance clears playing_ at the end of a one-shot sound. The loop then stops and the rest of
    // acc keeps what other buffers added.
    for (int i = 0; i < frames && playing_; ++i) {
      std::int32_t l, r;
      ReadFrame(pos_, l, r);
      // Between two source frames the output is interpolated linearly. A buffer already at the
      // output rate has a fraction of 0 and skips this.
      if (frac_ != 0) {
        // Past the last frame a looping buffer blends into frame 0, so the seam is smooth; a
        // one-shot blends with itself.
        DWORD next = pos_ + 1 < frames_ ? pos_ + 1 : (looping_ ? 0 : pos_);
        std::int32_t l2, r2;
        ReadFrame(next, l2, r2);
        // 64 bits because a difference of up to 65535 times a 16-bit fraction overflows 32.
        // Halfway from 0 to 1000, f is 32768 and the result is 500.
        std::int64_t f = frac_ >> 16;  // 16-bit fraction
        l += static_cast<std::int32_t>(((l2 - l) * f) >> 16);
        r += static_cast<std::int32_t>(((r2 - r) * f) >> 16);
      }
      acc[2 * i] += static_cast<std::int32_t>((static_cast<std::int64_t>(l) * gain_) >> 16);
      acc[2 * i + 1] += static_cast<std::int32_t>((static_cast<std::int64_t>(r) * gain_) >> 16);
      // The high half is the number of whole frames to move, the low half the new fraction. At
      // 66150 Hz the step is 1.5: the first output frame moves 1 and leaves 0.5, the next moves 2
      // and leaves 0.
      std::uint64_t advanced = static_cast<std::uint64_t>(frac_) + step_;
      frac_ = static_cast<std::uint32_t>(advanced);
      // Moves one frame at a time so that no notification is jumped over at high source rates.
      // frac_ is stored before this because Advance resets it when the sound ends.
      for (std::uint64_t n = advanced >> 32; n > 0 && playing_; --n) Advance();
    }
  }

 private:
  struct Notify {
    DWORD frame;
    HEVENT event;
  };

  // A null or empty piece counts as success, which lets Unlock pass on the unused second piece.
  // Any other piece must lie wholly inside staging_, and goes to the same offset in data_.
  bool CopyIn(void* part, DWORD n) {
    if (!part || n == 0) return true;
    auto* p = static_cast<std::uint8_t*>(part);
    if (p < staging_.get() || p + n > staging_.get() + bytes_) return false;
    std::size_t offset = p - staging_.get();
    std::memcpy(data_.get() + offset, p, n);
    return true;
  }

  // Index of the first entry strictly after the frame, wrapping to 0 when there is none. With
  // entries at 100 and 500, frame 100 gives 1 and frame 500 gives 0. An empty list also gives 0,
  // so callers must check for that before indexing.
  std::size_t FirstNotifyAfter(DWORD frame) const {
    for (std::size_t i = 0; i < notifies_.size(); ++i) {
      if (notifies_[i].frame > frame) return i;
    }
    return 0;
  }

  // Brings every format to 16-bit stereo range. Mono goes to both sides, and 8-bit samples are
  // centred and scaled: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  void ReadFrame(DWORD frame, std::int32_t& l, std::int32_t& r) const {
    const std::uint8_t* p = data_.get() + static_cast<std::size_t>(frame) * blockAlign_;
    if (bits_ == 16) {
      std::int16_t s[2];
      std::memcpy(s, p, channels_ * 2);
      l = s[0];
      r = channels_ == 2 ? s[1] : s[0];
    } else {
      l = (static_cast<std::int32_t>(p[0]) - 128) << 8;
      r = channels_ == 2 ? (static_cast<std::int32_t>(p[1]) - 128) << 8 : l;
    }
  }

  // Moves the play cursor one frame and sets the events whose offset it reaches.
  void Advance() {
    DWORD next = pos_ + 1;
    if (next >= frames_) {
      next = 0;
      // A one-shot sound rewinds, so the next Play starts from the top. Returning here means an
      // event at offset 0 is set by a loop wrapping round, not by the sound ending.
      if (!looping_) {
        playing_ = false;
        pos_ = 0;
        frac_ = 0;
        nextNotify_ = FirstNotifyAfter(0);
        return;
      }
    }
    pos_ = next;
    // Several entries may share a frame, and each of them is set before moving on.
    while (!notifies_.empty() && notifies_[nextNotify_].frame == pos_) {
      SetEvent(notifies_[nextNotify_].event);
      nextNotify_ = (nextNotify_ + 1) % notifies_.size();
      // When all entries sit on this frame, the index wraps to one that still matches; without
      // this break the loop would never end.
      if (nextNotify_ == 0 && notifies_[0].frame == pos_) break;
    }
  }

  std::atomic<ULONG> refs_{1};
  const DWORD flags_;
  const DWORD bytes_;
  const int channels_;
  const int bits_;
  const DWORD blockAlign_;
  const DWORD frames_;
  // 22050 Hz gives 0x80000000, half a source frame per output frame.
  const std::uint64_t step_;  // source frames per output frame, 32.32
  std::unique_ptr<std::uint8_t[]> data_;     // what the mixer plays
  std::unique_ptr<std::uint8_t[]> staging_;  // what Lock hands out
  bool playing_ = false;
  bool looping_ = false;
  // In frames, and always below frames_.
  DWORD pos_ = 0;
  // How far the cursor is past pos_, in 1/2^32 of a frame.
  std::uint32_t frac_ = 0;
  LONG volume_ = 0;
  // Derived from volume_ by GainOf; SetVolume changes both together.
  std::int32_t gain_ = 65536;
  std::vector<Notify> notifies_;
  // The entry the cursor will reach next; it has meaning only when notifies_ is not empty.
  std::size_t nextNotify_ = 0;
};

// The notification interface as an object with its own count. It holds one reference on the
// buffer, so the buffer outlives a caller that keeps only this interface.
class NotifyObject final : public IDirectSoundNotify {
 public:
  explicit NotifyObject(SecondaryBuffer* buffer) : buffer_(buffer) { buffer_->AddRef(); }
  // Passed to the buffer, so asking for IDirectSoundNotify here yields another NotifyObject, not
  // this one.
  HRESULT QueryInterface(const GUID& iid, void** out) override { return buffer_->QueryInterface(iid, out); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) {
      buffer_->Release();
      delete this;
    }
    return left;
  }
  HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override {
    if (Fault(SoundFault::NotificationPositions)) return E_FAIL;
    return buffer_->SetNotifications(count, positions);
  }

 private:
  std::atomic<ULONG> refs_{1};
  SecondaryBuffer* buffer_;
};

HRESULT SecondaryBuffer::QueryInterface(const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IDirectSoundBuffer) {
    AddRef();
    *out = static_cast<IDirectSoundBuffer*>(this);
    return S_OK;
  }
  // No AddRef here: the new object starts with the caller's reference and takes its own on the
  // buffer.
  if (iid == IID_IDirectSoundNotify && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY) &&
      !Fault(SoundFault::NotifyInterface)) {
    *out = static_cast<IDirectSoundNotify*>(new NotifyObject(this));
    return S_OK;
  }
  return E_NOINTERFACE;
}

// The primary buffer only carries the output format; the device always plays
// 44,100 Hz stereo 16-bit and converts from there.
class PrimaryBuffer final : public IDirectSoundBuffer {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IDirectSoundBuffer)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectSoundBuffer*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    if (play) *play = 0;
    if (write) *write = 0;
    return S_OK;
  }
  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    *volume = 0;
    return S_OK;
  }
  HRESULT GetStatus(DWORD* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return S_OK;
  }
  HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Play(DWORD, DWORD, DWORD) override { return S_OK; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  // Checks the format and stores nothing, since the output format does not change.
  HRESULT SetFormat(const WAVEFORMATEX* f) override {
    if (!f) return DSERR_INVALIDPARAM;
    if (Fault(SoundFault::PrimaryFormat)) return DSERR_BADFORMAT;
    if (f->wFormatTag != WAVE_FORMAT_PCM || f->nChannels < 1 || f->nChannels > 2 ||
        (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) || f->nSamplesPerSec == 0) {
      return DSERR_BADFORMAT;
    }
    return S_OK;
  }
  // Accepted without effect; GetVolume goes on reporting 0.
  HRESULT SetVolume(LONG) override { return S_OK; }
  HRESULT Stop() override { return S_OK; }
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }

 private:
  std::atomic<ULONG> refs_{1};
};

// Which sources hold a reference on the output (touched by attach and detach only).
std::vector<std::pair<MixerSource*, bool>>& sourceOutputs() {
  // The flag is false for a source attached under manual mixing with no output, so that detaching
  // it does not give back a use it never took.
  static auto* list = new std::vector<std::pair<MixerSource*, bool>>;
  return *list;
}

// Kept apart from the mixer's mutex because DetachMixerSource calls CloseOutput while holding it,
// and closing waits for a callback that needs the mixer's.
std::mutex& sourceOutputsMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// The caller must hold m.mutex. Long requests are split into chunks so that the accumulator can be
// a small fixed array on the stack.
void MixLocked(Mixer& m, std::int16_t* out, int frames) {
  constexpr int kChunk = 512;
  std::int32_t acc[2 * kChunk];
  while (frames > 0) {
    int n = std::min(frames, kChunk);
    std::memset(acc, 0, sizeof(std::int32_t) * 2 * n);
    for (SecondaryBuffer* b : m.buffers) {
      if (b->playing()) b->MixInto(acc, n);
    }
    for (MixerSource* src : m.sources) src->MixInto(acc, n);
    // Clamped once, after everything is summed, so opposite peaks can cancel: 30000 + 10000 -
    // 15000 comes out as 25000, while 30000 + 10000 alone is cut to 32767.
    for (int i = 0; i < 2 * n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
    out += 2 * n;
    frames -= n;
  }
}

void AudioCallback(void*, Uint8* stream, int len) {
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  // Two channels of two bytes make 4 bytes a frame.
  int frames = len / 4;
  // SDL expects the callback to fill the whole stream, so silence has to be written out.
  if (g_manual.load()) {
    std::memset(stream, 0, len);
    return;
  }
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.mutex);
  MixLocked(m, out, frames);
}

// Opens the SDL output on the first initialised device and closes it with the last.
bool OpenOutput() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.deviceMutex);
  if (m.deviceUsers > 0) {
    ++m.deviceUsers;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // In frames, about 23 ms at 44100 Hz.
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  // The final 0 allows no changes to the format, so SDL converts for the hardware and the callback
  // can rely on 16-bit stereo at kMixRate.
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (m.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m.deviceUsers = 1;
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(m.device, 0);
  return true;
}

// Must not be called with the mixer's mutex held: closing waits for a running callback, which may
// itself be waiting for that mutex.
void CloseOutput() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.deviceMutex);
  if (m.deviceUsers == 0 || --m.deviceUsers > 0) return;
  SDL_CloseAudioDevice(m.device);  // waits for a running callback
  m.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The factory for buffers, and one user of the output once initialised. Buffers hold no reference
// on it, so they may outlive it, but their cursors stand still once the output is closed.
class Device final : public IDirectSound {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IDirectSound)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDirectSound*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) {
      if (initialized_) CloseOutput();
      delete this;
    }
    return left;
  }

  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) override {
    if (!desc || !out || outer || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!initialized_) return DSERR_UNINITIALIZED;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      if (Fault(SoundFault::PrimaryBuffer)) return E_FAIL;
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      *out = new PrimaryBuffer;
      return S_OK;
    }
    if (Fault(SoundFault::SecondaryBuffer)) return E_OUTOFMEMORY;
    const WAVEFORMATEX* f = desc->lpwfxFormat;
    if (!f) return DSERR_INVALIDPARAM;
    // The mixer depends on these limits: ReadFrame handles one or two channels of 8 or 16 bits,
    // and the block size must match them, such as 4 for 16-bit stereo.
    if (f->wFormatTag != WAVE_FORMAT_PCM || f->nChannels < 1 || f->nChannels > 2 ||
        (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) || f->nSamplesPerSec < 100 ||
        f->nSamplesPerSec > 200000 || f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8) {
      return DSERR_BADFORMAT;
    }
    // The minimum of 4 bytes is the largest possible frame, so together with the remainder check
    // each buffer holds at least one whole frame.
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
        desc->dwBufferBytes % f->nBlockAlign != 0) {
      return DSERR_INVALIDPARAM;
    }
    SecondaryBuffer* b;
    try {
      b = new SecondaryBuffer(*desc, *f);
      Mixer& m = TheMixer();
      std::lock_guard<std::mutex> lock(m.mutex);
      m.buffers.reserve(m.buffers.size() + 1);
      m.buffers.push_back(b);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    *out = b;
    return S_OK;
  }

  HRESULT Initialize(const GUID* deviceGuid) override {
    if (deviceGuid) return DSERR_NODRIVER;
    // A repeated call must not count a second use, because Release gives back only one.
    if (initialized_) return S_OK;
    if (Fault(SoundFault::Initialize) || !OpenOutput()) return DSERR_NODRIVER;
    initialized_ = true;
    return S_OK;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    // Levels 1 to 4 are accepted but change nothing.
    if (level < DSSCL_NORMAL || level > 4) return DSERR_INVALIDPARAM;
    if (Fault(SoundFault::CooperativeLevel)) return E_FAIL;
    return initialized_ ? S_OK : DSERR_UNINITIALIZED;
  }

 private:
  std::atomic<ULONG> refs_{1};
  bool initialized_ = false;
};

}  // namespace

void SetSoundFault(SoundFault fault, bool on) { g_faults[static_cast<int>(fault)] = on; }

void ClearSoundFaults() {
  for (auto& f : g_faults) f = false;
}

void SetManualMixing(bool on) { g_manual = on; }

// Takes its use of the output before listing the source, and gives it back if listing fails. Each
// successful call needs its own DetachMixerSource.
bool AttachMixerSource(MixerSource* source) {
  if (!source) return false;
  bool output = OpenOutput();
  // under manual mixing a test drives the mixer, with or without an output
  if (!output && !g_manual.load()) return false;
  Mixer& m = TheMixer();
  try {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.sources.push_back(source);
  } catch (const std::bad_alloc&) {
    if (output) CloseOutput();
    return false;
  }
  std::lock_guard<std::mutex> lock(sourceOutputsMutex());
  sourceOutputs().push_back({source, output});
  return true;
}

void DetachMixerSource(MixerSource* source) {
  Mixer& m = TheMixer();
  {
    // This scope ends before CloseOutput can run, which avoids the deadlock described there. Once
    // the source is off the list under the mutex, no mix can still be using it.
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = std::find(m.sources.begin(), m.sources.end(), source);
    if (it == m.sources.end()) return;
    m.sources.erase(it);
  }
  std::lock_guard<std::mutex> lock(sourceOutputsMutex());
  auto& outs = sourceOutputs();
  for (auto it = outs.begin(); it != outs.end(); ++it) {
    if (it->first != source) continue;
    if (it->second) CloseOutput();
    outs.erase(it);
    break;
  }
}

// Does not look at the manual flag. With manual mixing off, the device callback would move the
// same cursors in between calls.
void MixForTest(std::int16_t* out, int frames) {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.mutex);
  MixLocked(m, out, frames);
}

// Primary buffers are not listed in the mixer, so they are not counted.
int SoundBufferCount() {
  Mixer& m = TheMixer();
  std::lock_guard<std::mutex> lock(m.mutex);
  return static_cast<int>(m.buffers.size());
}

}  // namespace platform

// The caller receives the device's first reference and must still call Initialize before creating
// buffers. Once out itself is known to be valid, every failure leaves it null.
HRESULT CoCreateInstance(const GUID& clsid, void* outer, DWORD, const GUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return E_INVALIDARG;
  if (!(clsid == CLSID_DirectSound)) return CLASS_E_CLASSNOTAVAILABLE;
  if (!(iid == IID_IDirectSound)) return E_NOINTERFACE;
  if (platform::Fault(platform::SoundFault::CreateDevice)) return E_FAIL;
  *out = static_cast<IDirectSound*>(new platform::Device);
  return S_OK;
}
