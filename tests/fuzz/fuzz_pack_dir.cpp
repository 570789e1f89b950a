// The directory walk of the archive lookup on arbitrary archive bytes: the
// input is the archive of the folders "bmp" and "bmp\sub", looked up for an
// entry, a nested entry and a whole load.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

#include "platform/file.h"
#include "resources/mem_file.h"
#include "resources/pack_file.h"
#include "tests/fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScopedScratchFolder scratch;
  // the same bytes stand for "bmp" and for "bmp\sub", so the walk meets them at two levels
  static const bool folder = ::mkdir("bmp", 0700) == 0 || errno == EEXIST;
  if (!folder) return 0;
  for (const char* archive : {"bmp.dat", "bmp/sub.dat"}) {
    if (!WriteScratchFile(archive, data, size)) return 0;
  }
  for (const char* name : {"bmp\\a.bmp", "BMP\\SUB\\b.bmp"}) {
    PackEntry entry{};
    HANDLE file = OpenPackFile(name, &entry);
    if (!file) continue;
    char buffer[256];
    DWORD got = 0;
    ReadFile(file, buffer, entry.storedSize < sizeof buffer ? entry.storedSize : sizeof buffer, &got, nullptr);
    CloseHandle(file);
  }
  CMemFile mem;
  mem.Open("bmp\\a.bmp");
  return 0;
}
