// CMemFile::Open on one arbitrary archive entry: the input is the entry's flags
// and size in memory (little-endian u32 each) followed by its stored bytes, so
// every decoder sees arbitrary streams.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "resources/mem_file.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

void PutLe32(unsigned char* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  EnterScratchFolder();
  unsigned char header[16 + 48] = {'P', 'A', 'C', 'K', 'D', 'A', 'T', '.'};
  PutLe32(header + 12, 1);
  std::memcpy(header + 16, "e", 2);
  PutLe32(header + 16 + 32, sizeof header);
  std::memcpy(header + 16 + 36, data, 8);  // flags, size in memory
  PutLe32(header + 16 + 44, static_cast<std::uint32_t>(size - 8));
  std::FILE* f = std::fopen("se.dat", "wb");
  if (!f) return 0;
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(data + 8, 1, size - 8, f);
  std::fclose(f);
  CMemFile mem;
  if (mem.Open("se\\e") == 0 && mem.GetSize() > 0) {
    volatile unsigned char sink = mem.GetData()[mem.GetSize() - 1];
    (void)sink;
  }
  return 0;
}
