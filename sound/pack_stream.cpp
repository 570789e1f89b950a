/*
 * Gives the Vorbis decoder a file-like view of a byte range inside a larger file. Open records the
 * handle, base and length, and the callbacks translate between the decoder's offsets, which start
 * at 0, and real file positions. The current position lives in the file handle itself, so reads
 * and seeks on one stream must not overlap.
 */
#include "sound/pack_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "resources/pack_file.h"

// A failed open leaves the members as they were. A successful one overwrites them without closing
// an earlier handle, so the stream must be closed first.
bool CPackStream::Open(const char* path) {
  PackEntry entry;
  std::memset(&entry, 0, sizeof(entry));
  HANDLE h = OpenPackFile(path ? std::string(path) : std::string(), &entry);
  if (!h || h == INVALID_HANDLE_VALUE) return false;
  handle = h;
  base = entry.offset;
  length = entry.memSize;
  return true;
}

namespace {

// Position of the file relative to the resource's first byte, or -1.
long long Position(const CPackStream& s) {
  DWORD at = SetFilePointer(s.handle, 0, nullptr, FILE_CURRENT);
  if (at == INVALID_SET_FILE_POINTER) return -1;
  return static_cast<long long>(at) - static_cast<long long>(s.base);
}

}  // namespace

std::size_t OggRead(void* ptr, std::size_t size, std::size_t count, void* stream) {
  auto* s = static_cast<CPackStream*>(stream);
  if (!s || s->handle == INVALID_HANDLE_VALUE || size == 0) return 0;
  long long at = Position(*s);
  if (at < 0) return 0;
  // Never past the resource's own bytes into the next archive entry.
  long long left = std::max(0LL, static_cast<long long>(s->length) - at);
  // With length 1000 and position 900, a request for 4096 bytes is cut to 100.
  std::size_t want = static_cast<std::size_t>(std::min<unsigned long long>(
      static_cast<unsigned long long>(left), static_cast<unsigned long long>(size) * count));
  want = std::min<std::size_t>(want, 0x7FFFFFFF);
  if (want == 0) return 0;
  DWORD got = 0;
  if (!ReadFile(s->handle, ptr, static_cast<DWORD>(want), &got, nullptr)) return 0;
  return got / size;
}

int OggSeek(void* stream, std::int64_t offset, int whence) {
  auto* s = static_cast<CPackStream*>(stream);
  if (!s || s->handle == INVALID_HANDLE_VALUE) return -1;
  LONG low = static_cast<LONG>(static_cast<std::uint32_t>(offset));  // the low 32 bits only
  // Absolute positions go with a high part of 0, so archives past 2 GB still seek.
  auto seekTo = [&](DWORD position) {
    LONG high = 0;
    return SetFilePointer(s->handle, static_cast<LONG>(position), &high, FILE_BEGIN);
  };
  DWORD result;
  switch (whence) {
    case 0:
      result = seekTo(s->base + static_cast<DWORD>(low));
      break;
    case 1:
      result = SetFilePointer(s->handle, low, nullptr, FILE_CURRENT);
      break;
    case 2:
      // Unsigned addition wraps, so a negative offset counts back from the end: base 5000, length
      // 2000 and offset -100 give 6900.
      result = seekTo(s->base + s->length + static_cast<DWORD>(low));
      break;
    default:
      return -1;
  }
  return result == INVALID_SET_FILE_POINTER ? -1 : 0;
}

int OggClose(void* stream) {
  auto* s = static_cast<CPackStream*>(stream);
  if (!s) return -1;
  int result = 0;
  if (s->handle != INVALID_HANDLE_VALUE && !CloseHandle(s->handle)) result = -1;
  // Marks the stream closed even when CloseHandle failed, so a second call closes nothing and
  // returns 0.
  s->handle = INVALID_HANDLE_VALUE;
  s->base = 0;
  s->length = 0;
  return result;
}

long OggTell(void* stream) {
  auto* s = static_cast<CPackStream*>(stream);
  if (!s || s->handle == INVALID_HANDLE_VALUE) return -1;
  return static_cast<long>(Position(*s));
}
