/*
 * Turns one Ogg Vorbis resource into 16-bit PCM. Open hands the stream to the vorbisfile decoder
 * through four callbacks and caches the format and length; Read, SeekSample and TellSample then
 * work on the decoder's own position. The stream's handle is the single mark of being open, and
 * these calls do nothing without it.
 */
#include "sound/ogg_source.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

#include "platform/file.h"

namespace {

const ov_callbacks g_OggCallbacks = {OggRead, OggSeek, OggClose, OggTell};

}  // namespace

COggSource::COggSource() : vorbisFile(std::make_unique<OggVorbis_File>()) {
  std::memset(vorbisFile.get(), 0, sizeof(OggVorbis_File));
}

COggSource::~COggSource() { Close(); }

bool COggSource::Open(const char* path) {
  if (IsOpen()) return false;
  if (!stream.Open(path)) return false;
  // The decoder keeps the address of stream as its data source, so the member must stay in place
  // until ov_clear.
  if (ov_open_callbacks(&stream, vorbisFile.get(), nullptr, 0, g_OggCallbacks) != 0) {
    // a failed open does not close the stream itself
    CloseHandle(stream.handle);
    stream = CPackStream{};
    std::memset(vorbisFile.get(), 0, sizeof(OggVorbis_File));
    return false;
  }
  if (!ov_seekable(vorbisFile.get())) {
    ov_clear(vorbisFile.get());  // closes the stream through OggClose
    stream = CPackStream{};
    return false;
  }
  vorbis_info* info = ov_info(vorbisFile.get(), -1);
  format.wf.wFormatTag = WAVE_FORMAT_PCM;
  format.wf.nChannels = static_cast<WORD>(info ? info->channels : 0);
  format.wf.nSamplesPerSec = static_cast<DWORD>(info ? info->rate : 0);
  format.wf.nBlockAlign = static_cast<WORD>(format.wf.nChannels * 2);
  format.wf.nAvgBytesPerSec = format.wf.nSamplesPerSec * format.wf.nBlockAlign;
  format.wBitsPerSample = 16;
  totalSamples = static_cast<std::int32_t>(ov_pcm_total(vorbisFile.get(), -1));
  atEnd = 0;
  return true;
}

void COggSource::Close() {
  if (!IsOpen()) return;
  ov_clear(vorbisFile.get());
  // ov_clear normally closes the handle through OggClose, which marks it invalid; only a handle
  // left open is closed here, so none is closed twice.
  if (stream.handle != INVALID_HANDLE_VALUE) CloseHandle(stream.handle);
  stream = CPackStream{};
}

bool COggSource::IsOpen() { return stream.handle != INVALID_HANDLE_VALUE; }

bool COggSource::Read(void* buffer, DWORD bytes, DWORD* bytesRead) {
  if (!IsOpen()) return false;
  auto* out = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < bytes) {
    DWORD want = bytes - done;
    // One ov_read returns at most one decoded packet, hence the loop. The arguments 0, 2, 1 ask
    // for little-endian, 16-bit, signed samples.
    long got = ov_read(vorbisFile.get(), out + done, static_cast<int>(want > 0x7FFFFFFF ? 0x7FFFFFFF : want), 0, 2, 1,
                       nullptr);
    // Zero is the end of the data, a negative value a decoder error. Both stop the loop, and the
    // caller learns of the short fill from bytesRead, not from the result.
    if (got <= 0) {
      atEnd = 1;
      break;
    }
    done += static_cast<DWORD>(got);
  }
  if (bytesRead) *bytesRead = done;
  return true;
}

bool COggSource::SeekSample(std::int32_t frame) {
  if (!IsOpen()) return false;
  if (ov_pcm_seek(vorbisFile.get(), static_cast<ogg_int64_t>(static_cast<std::uint32_t>(frame))) != 0) return false;
  atEnd = 0;
  return true;
}

std::int32_t COggSource::TellSample() {
  if (!IsOpen()) return 0;
  return static_cast<std::int32_t>(ov_pcm_tell(vorbisFile.get()));
}

bool COggSource::IsEnd() { return atEnd != 0; }

void COggSource::GetFormat(PCMWAVEFORMAT* out) {
  if (out) *out = format;
}

std::int32_t COggSource::GetTotalSamples() { return totalSamples; }

std::int32_t COggSource::GetLoopStart() { return 0; }

std::int32_t COggSource::GetLoopEnd() { return GetTotalSamples(); }

std::int32_t COggSource::GetLoopCount() { return loopCount; }

// Counts frames, not seconds: 44100 frames give false and 44101 true, whatever the sample rate.
bool COggSource::IsLong() { return static_cast<std::uint32_t>(totalSamples) > 44100u; }

bool COggSource::SetLoopCount(std::int32_t count) {
  if (count < -1) return false;
  loopCount = count;
  return true;
}

double COggSource::GetTotalTime() { return IsOpen() ? ov_time_total(vorbisFile.get(), -1) : 0.0; }

double COggSource::GetCurTime() { return IsOpen() ? ov_time_tell(vorbisFile.get()) : 0.0; }
