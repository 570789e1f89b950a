// The directory walk of the archive lookup on arbitrary archive bytes: the
// input is the archive of the folders "bmp" and "bmp\sub", looked up for an
// entry, a nested entry and a whole load. The archives lie on a drive in
// memory, so an input costs no file system calls.
#include <cstdint>

#include "platform/file.h"
#include "platform/memory_drive.h"
#include "resources/mem_file.h"
#include "resources/pack_decoders.h"
#include "resources/pack_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::MemoryDrive* drive = new platform::MemoryDrive("/fuzz");
  // the same bytes stand for "bmp" and for "bmp\sub", so the walk meets them at two levels
  for (const char* archive : {"bmp.dat", "bmp/sub.dat"}) {
    if (!drive->Put(archive, data, size)) return 0;
  }
  DWORD loadSize = 0;
  for (const char* name : {"bmp\\a.bmp", "BMP\\SUB\\b.bmp"}) {
    PackEntry entry{};
    HANDLE file = OpenPackFile(name, &entry);
    if (!file) continue;
    if (loadSize == 0) loadSize = entry.memSize;
    char buffer[256];
    DWORD got = 0;
    ReadFile(file, buffer, entry.storedSize < sizeof buffer ? entry.storedSize : sizeof buffer, &got, nullptr);
    CloseHandle(file);
  }
  // the whole load of an entry the reader would accept only up to 64 KiB: the
  // entry fuzzer decodes larger ones, and clearing up to 256 MiB for an input
  // would cost far more than the walk
  if (loadSize > 0xFFFF && loadSize <= PACK_MAX_SIZE) return 0;
  CMemFile mem;
  mem.Open("bmp\\a.bmp");
  return 0;
}
