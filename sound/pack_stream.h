// One sound resource, a loose file or an entry inside an archive, read in place,
// and the file callbacks the Ogg Vorbis decoder reads it through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct CPackStream {
  HANDLE handle = INVALID_HANDLE_VALUE;  // at the resource's first byte when opened
  DWORD base = 0;                        // file position of the first byte
  DWORD length = 0;                      // bytes of the resource

  bool Open(const char* path);
};

// The decoder's callbacks; the data source is the CPackStream.
std::size_t OggRead(void* ptr, std::size_t size, std::size_t count, void* stream);
int OggSeek(void* stream, std::int64_t offset, int whence);
int OggClose(void* stream);
long OggTell(void* stream);
