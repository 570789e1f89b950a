// pack_fuzz_seeds: writes the seed corpus of the archive fuzz targets.
//
//   pack_fuzz_seeds dir OUTPUT_FOLDER   archives for the directory walk
//   pack_fuzz_seeds mem OUTPUT_FOLDER   single entries: flags, size in memory, stored bytes
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/pack_file.h"
#include "tools/lib/pack_writer.h"

using velmora::tools::Bytes;

namespace {

constexpr DWORD kStages[] = {PACK_SCRAMBLE, PACK_RANKCODE, PACK_RANGECODE, PACK_LZSS, PACK_BWT};

Bytes Sample(std::size_t size) {
  Bytes data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<BYTE>((i / 5) ^ (i % 3 ? 0x20 : 0));
  return data;
}

void Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PutLe32(Bytes& b, DWORD v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<BYTE>(v >> (8 * k)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pack_fuzz_seeds dir|mem OUTPUT_FOLDER\n");
    return 2;
  }
  std::string kind = argv[1];
  std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  Bytes sample = Sample(600);
  for (unsigned combo = 0; combo < 32; ++combo) {
    DWORD flags = 0;
    for (int b = 0; b < 5; ++b) {
      if (combo & (1u << b)) flags |= kStages[b];
    }
    if (kind == "dir") {
      Bytes archive = velmora::tools::BuildPackArchive(
          {{"a.bmp", sample, flags}, {"sub\\b.bmp", Bytes(sample.begin(), sample.begin() + 40), flags}});
      Save(folder, "archive" + std::to_string(combo), archive);
    } else if (kind == "mem") {
      Bytes stored = velmora::tools::EncodePackStages(flags, sample);
      Bytes seed;
      PutLe32(seed, flags);
      PutLe32(seed, static_cast<DWORD>(std::max(stored.size(), sample.size())));
      seed.insert(seed.end(), stored.begin(), stored.end());
      Save(folder, "entry" + std::to_string(combo), seed);
    } else {
      std::fprintf(stderr, "pack_fuzz_seeds: unknown kind %s\n", kind.c_str());
      return 2;
    }
  }
  return 0;
}
