/*
 * Plays a sound either by streaming it through a ring of equal segments or by loading it whole
 * into one buffer. For a stream, Create sets up the ring, its events and a worker thread; Play
 * rewinds the source and prefills, and then each segment end wakes the worker to count off the
 * played segment and write another. Playback calls and the worker share the ring and its counters
 * under one lock. Create must succeed before playback calls, which go straight to the buffer it
 * makes.
 */
#include "sound/stream_buffer.h"

#include <cstring>

// Rounds up to a whole frame so that no frame is split between two fills. With 4-byte frames at
// 44100 Hz, 176400 * 3 / 16 gives 33075, 3 bytes past a frame, so 1 is added for 33076. A zero
// blockAlign gives 0 and skips the modulo.
DWORD StreamSegmentBytes(DWORD blockAlign, DWORD samplesPerSec) {
  DWORD bytes = blockAlign * samplesPerSec * 3 / 16;
  if (blockAlign != 0 && bytes % blockAlign != 0) bytes += blockAlign - bytes % blockAlign;
  return bytes;
}

namespace {

WAVEFORMATEX ToFormatEx(const PCMWAVEFORMAT& f) {
  WAVEFORMATEX x{};
  x.wFormatTag = f.wf.wFormatTag;
  x.nChannels = f.wf.nChannels;
  x.nSamplesPerSec = f.wf.nSamplesPerSec;
  x.nAvgBytesPerSec = f.wf.nAvgBytesPerSec;
  x.nBlockAlign = f.wf.nBlockAlign;
  x.wBitsPerSample = f.wBitsPerSample;
  x.cbSize = 0;
  return x;
}

// Holds a buffer's lock for a scope.
class Locked {
 public:
  explicit Locked(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
  ~Locked() { LeaveCriticalSection(cs_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};

}  // namespace

CStreamSoundBuffer::CStreamSoundBuffer() { InitializeCriticalSection(&lock); }

CStreamSoundBuffer::~CStreamSoundBuffer() {
  {
    // The lock is given up before the wait below, because the worker may need it to finish its
    // round and get back to its own wait.
    Locked l(&lock);
    if (buffer) buffer->Stop();
  }
  SignalStop();
  // A worker that missed the pulse ends at its next wait on the closed events.
  if (threadHandle && threadId != GetCurrentThreadId()) {
    HTHREAD thread = threadHandle;
    threadHandle = nullptr;
    threadId = 0xFFFFFFFF;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  if (buffer) {
    buffer->Release();
    buffer = nullptr;
  }
  DeleteCriticalSection(&lock);
}

bool CStreamSoundBuffer::Create(IDirectSound** device, CSoundSource* src) {
  if (!device || !*device || !src) return false;
  PCMWAVEFORMAT f{};
  src->GetFormat(&f);
  DWORD segment = StreamSegmentBytes(f.wf.nBlockAlign, f.wf.nSamplesPerSec);
  WAVEFORMATEX fx = ToFormatEx(f);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(DSBUFFERDESC);
  desc.dwFlags = kStreamBufferFlags;
  desc.dwBufferBytes = segment * kStreamSegments;
  desc.dwReserved = 0;
  desc.lpwfxFormat = &fx;
  IDirectSoundBuffer* dsb = nullptr;
  if (FAILED((*device)->CreateSoundBuffer(&desc, &dsb, nullptr)) || !dsb) return false;
  IDirectSoundNotify* notify = nullptr;
  if (FAILED(dsb->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify))) || !notify) {
    dsb->Release();
    return false;
  }
  HEVENT notifyEv = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HEVENT stopEv = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  DSBPOSITIONNOTIFY positions[kStreamSegments];
  // The offsets mark segment ends. With a segment of 33076 bytes the first is 33076, the fifteenth
  // 496140 and the last 529215, one byte inside the ring of 529216.
  for (int k = 1; k <= kStreamSegments; ++k) {
    // the end of the ring itself is no valid offset
    positions[k - 1].dwOffset = k < kStreamSegments ? segment * k : segment * kStreamSegments - 1;
    positions[k - 1].hEventNotify = notifyEv;
  }
  if (!notifyEv || !stopEv || FAILED(notify->SetNotificationPositions(kStreamSegments, positions))) {
    if (notifyEv) CloseHandle(notifyEv);
    if (stopEv) CloseHandle(stopEv);
    notify->Release();
    dsb->Release();
    return false;
  }
  notify->Release();

  {
    // The members change only once everything above has worked, so an earlier failure leaves them
    // as they were.
    Locked l(&lock);
    source = src;
    if (buffer) buffer->Release();
    buffer = dsb;
    bufferBytes = segment * kStreamSegments;
    segmentBytes = segment;
    notifyEvent = notifyEv;
    stopEvent = stopEv;
    format = f;
  }
  DWORD id = 0;
  HTHREAD thread = CreateThread(nullptr, 0, StreamThreadProc, this, 0, &id);
  if (!thread) return false;
  threadHandle = thread;
  threadId = id;
  return true;
}

bool CStreamSoundBuffer::Play() {
  Locked l(&lock);
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  source->SeekSample(0);  // a refused seek does not stop the start
  writeCursor = 0;
  sourcePos = 0;
  DWORD blockAlign = format.wf.nBlockAlign;
  loopStartBytes = static_cast<DWORD>(source->GetLoopStart()) * blockAlign;
  loopEndBytes = static_cast<DWORD>(source->GetLoopEnd()) * blockAlign;
  totalBytes = static_cast<DWORD>(source->GetTotalSamples()) * blockAlign;
  loopsLeft = source->GetLoopCount();
  pendingSegments = 0;
  sourceDone = false;
  // One of the sixteen segments stays unfilled. The worker writes it when the first has been
  // played, and so keeps behind the play position from then on.
  for (int i = 0; i < kPrefillSegments; ++i) FillSegment();
  // The ring loops even for a sound that does not; such a sound ends through the Stop call in
  // NotifyLoop.
  return SUCCEEDED(buffer->Play(0, 0, DSBPLAY_LOOPING));
}

bool CStreamSoundBuffer::Stop() {
  Locked l(&lock);
  return SUCCEEDED(buffer->Stop());
}

bool CStreamSoundBuffer::IsPlaying() {
  Locked l(&lock);
  DWORD status = 0;
  return SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CStreamSoundBuffer::SetVolume(LONG volume) {
  Locked l(&lock);
  return SUCCEEDED(buffer->SetVolume(volume));
}

bool CStreamSoundBuffer::GetVolume(LONG* volume) {
  Locked l(&lock);
  return SUCCEEDED(buffer->GetVolume(volume));
}

bool CStreamSoundBuffer::IsValid() { return buffer != nullptr; }

bool CStreamSoundBuffer::SourceExhausted() {
  return sourceDone || sourcePos == totalBytes || source->IsEnd();
}

// Writes one segment at the write cursor, seeking back at the loop end as needed, and pads the
// rest with silence. The caller holds the lock. The cursor moves by whole segments in a ring of
// sixteen, so the locked range never wraps and part1 covers all of it.
bool CStreamSoundBuffer::FillSegment() {
  void* part1 = nullptr;
  DWORD bytes1 = 0;
  void* part2 = nullptr;
  DWORD bytes2 = 0;
  if (FAILED(buffer->Lock(writeCursor, segmentBytes, &part1, &bytes1, &part2, &bytes2, 0))) return false;
  auto* out = static_cast<std::uint8_t*>(part1);
  DWORD blockAlign = format.wf.nBlockAlign;
  DWORD filled = 0;
  // Bytes delivered since the last loop seek: a pass that gives nothing means
  // the source has run dry, and seeking again would only spin.
  DWORD sinceSeek = 1;
  while (filled < segmentBytes && !sourceDone) {
    // A count of 2 plays the loop section three times: its end is reached with 2 left, then with
    // 1, and the third pass runs on towards totalBytes. A negative count is not lowered here, so
    // it repeats while the source delivers.
    if (loopsLeft != 0 && (sourcePos == loopEndBytes || source->IsEnd())) {
      // An empty or reversed section cannot be repeated. A counted loop is dropped and the sound
      // plays on; an endless one leaves the rest of the segment silent.
      if (loopStartBytes >= loopEndBytes) {
        if (loopsLeft < 0) break;
        loopsLeft = 0;
      } else {
        if (sinceSeek == 0 || !source->SeekSample(static_cast<std::int32_t>(loopStartBytes / blockAlign))) {
          // nothing more will come: let the buffer end after what it holds
          loopsLeft = 0;
          sourceDone = true;
          break;
        }
        sourcePos = loopStartBytes;
        sinceSeek = 0;
        if (loopsLeft > 0) --loopsLeft;
      }
    }
    DWORD end = loopsLeft != 0 ? loopEndBytes : totalBytes;
    // A position at or past the end gives 0 here; the plain unsigned difference would wrap to a
    // huge length.
    DWORD n = end > sourcePos ? end - sourcePos : 0;
    if (n > segmentBytes - filled) n = segmentBytes - filled;
    if (n == 0) break;
    if (loopsLeft == 0 && source->IsEnd()) break;
    DWORD got = 0;
    if (!source->Read(out + filled, n, &got)) break;
    if (got > n) got = n;
    sourcePos += got;
    filled += got;
    sinceSeek += got;
    if (got == 0 && !source->IsEnd()) {
      // a source that delivers nothing without saying it ended is taken as ended
      sourceDone = true;
      loopsLeft = 0;
      break;
    }
  }
  // Segments of pure silence are not counted, so the count reaches 0 when the last one holding
  // sound has been played.
  if (filled > 0) ++pendingSegments;
  // 8-bit PCM is unsigned with its middle at 0x80, while wider samples are silent at 0.
  std::memset(out + filled, format.wBitsPerSample == 8 ? 0x80 : 0, segmentBytes - filled);
  writeCursor += segmentBytes;
  if (writeCursor >= bufferBytes) writeCursor -= bufferBytes;
  buffer->Unlock(part1, bytes1, part2, bytes2);
  return true;
}

DWORD CStreamSoundBuffer::StreamThreadProc(void* parameter) {
  auto* self = static_cast<CStreamSoundBuffer*>(parameter);
  // The events are in place before the thread starts; the worker keeps its
  // own copies so it never reads the fields the destructor clears.
  HEVENT notify;
  HEVENT stop;
  {
    Locked l(&self->lock);
    notify = self->notifyEvent;
    stop = self->stopEvent;
  }
  self->NotifyLoop(notify, stop);
  return 0;
}

// Does one round per segment end. After the first segment the count drops from 15 to 14, below the
// prefill level, so FillSegment brings it back to 15. Once the source is exhausted the count keeps
// falling, until it is 0 and the buffer is stopped.
void CStreamSoundBuffer::NotifyLoop(HEVENT notify, HEVENT stop) {
  HEVENT events[2] = {notify, stop};
  for (;;) {
    DWORD r = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (r == WAIT_OBJECT_0 + 1 || r == WAIT_FAILED) return;
    if (r != WAIT_OBJECT_0) continue;
    Locked l(&lock);
    if (!buffer) return;
    if (pendingSegments > 0) --pendingSegments;
    if (pendingSegments == 0 && loopsLeft == 0 && SourceExhausted()) buffer->Stop();
    if (pendingSegments < kPrefillSegments) FillSegment();
  }
}

// Returns 0 when the thread has ended or there was none, 1 when the wait failed, and 2 on the
// worker itself, which is signalled but not waited for.
int CStreamSoundBuffer::StopThread() {
  SignalStop();
  if (threadId == GetCurrentThreadId()) return 2;  // the worker cannot wait for itself
  if (!threadHandle) return 0;
  HTHREAD thread = threadHandle;
  // Cleared along with the handle, so the destructor does not wait on or close the same thread
  // again.
  threadHandle = nullptr;
  threadId = 0xFFFFFFFF;
  DWORD r = WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return r == WAIT_OBJECT_0 ? 0 : 1;
}

// Each event is nulled once closed, so the destructor can call this again after StopThread without
// closing anything twice.
void CStreamSoundBuffer::SignalStop() {
  Locked l(&lock);
  if (stopEvent) {
    PulseEvent(stopEvent);
    CloseHandle(stopEvent);
    stopEvent = nullptr;
  }
  if (notifyEvent) {
    CloseHandle(notifyEvent);
    notifyEvent = nullptr;
  }
}

CStaticSoundBuffer::~CStaticSoundBuffer() {
  if (buffer) {
    buffer->Stop();
    buffer->Release();
    buffer = nullptr;
  }
}

bool CStaticSoundBuffer::Create(IDirectSound** device, CSoundSource* src) {
  if (!device || !*device || !src) return false;
  PCMWAVEFORMAT f{};
  src->GetFormat(&f);
  DWORD bytes = static_cast<DWORD>(src->GetTotalSamples()) * f.wf.nBlockAlign;
  WAVEFORMATEX fx = ToFormatEx(f);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(DSBUFFERDESC);
  desc.dwFlags = kStaticBufferFlags;
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &fx;
  IDirectSoundBuffer* dsb = nullptr;
  if (FAILED((*device)->CreateSoundBuffer(&desc, &dsb, nullptr)) || !dsb) return false;
  void* part1 = nullptr;
  DWORD bytes1 = 0;
  if (FAILED(dsb->Lock(0, bytes, &part1, &bytes1, nullptr, nullptr, 0))) {
    dsb->Release();
    return false;
  }
  src->SeekSample(0);
  DWORD got = 0;
  src->Read(part1, bytes1, &got);
  if (got < bytes1) std::memset(static_cast<std::uint8_t*>(part1) + got, 0, bytes1 - got);
  dsb->Unlock(part1, bytes1, nullptr, 0);
  if (buffer) buffer->Release();
  buffer = dsb;
  // Only a negative count repeats, and then the whole buffer from its start; the loop points are
  // not used here.
  looping = src->GetLoopCount() < 0;
  return true;
}

bool CStaticSoundBuffer::Play() {
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  return SUCCEEDED(buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
}

bool CStaticSoundBuffer::Stop() { return SUCCEEDED(buffer->Stop()); }

bool CStaticSoundBuffer::IsPlaying() {
  DWORD status = 0;
  return SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CStaticSoundBuffer::SetVolume(LONG volume) { return SUCCEEDED(buffer->SetVolume(volume)); }

bool CStaticSoundBuffer::GetVolume(LONG* volume) { return SUCCEEDED(buffer->GetVolume(volume)); }

bool CStaticSoundBuffer::IsValid() { return buffer != nullptr; }
