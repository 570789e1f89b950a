// CMemFile::Open on one arbitrary archive entry: the input is the entry's flags
// and size in memory (little-endian u32 each) followed by its stored bytes, so
// every decoder sees arbitrary streams. A size in memory the reader accepts is
// kept below 64 KiB (sizes it refuses stay as they are): allocating and clearing
// up to 256 MiB for each input would cost far more than the decoding. The
// archive lies on a drive in memory, so an input costs no file system calls.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/memory_drive.h"
#include "resources/mem_file.h"
#include "resources/pack_decoders.h"

namespace {

void PutLe32(unsigned char* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  static platform::MemoryDrive* drive = new platform::MemoryDrive("/fuzz");
  unsigned char header[16 + 48] = {'P', 'A', 'C', 'K', 'D', 'A', 'T', '.'};
  PutLe32(header + 12, 1);
  std::memcpy(header + 16, "e", 2);
  PutLe32(header + 16 + 32, sizeof header);
  std::memcpy(header + 16 + 36, data, 8);  // flags, size in memory
  std::uint32_t memSize = 0;
  for (int k = 0; k < 4; ++k) memSize |= std::uint32_t{data[4 + k]} << (8 * k);
  if (memSize <= PACK_MAX_SIZE) PutLe32(header + 16 + 40, memSize & 0xFFFF);
  PutLe32(header + 16 + 44, static_cast<std::uint32_t>(size - 8));
  std::string archive(reinterpret_cast<const char*>(header), sizeof header);
  archive.append(reinterpret_cast<const char*>(data) + 8, size - 8);
  if (!drive->Put("se.dat", archive)) return 0;
  CMemFile mem;
  if (mem.Open("se\\e") == 0 && mem.GetSize() > 0) {
    volatile unsigned char sink = mem.GetData()[mem.GetSize() - 1];
    (void)sink;
  }
  return 0;
}
