// The settings file as outside data: any bytes read over the record leave
// every value that indexes a table in range.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/system_data.h"
#include "tests/fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchFolder();
  static const bool saveFolder = [] { return mkdir("save", 0700) == 0; }();
  (void)saveFolder;
  std::string path = "save/Config.dat";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  ReadSystemData();
  const SystemData& d = g_SystemData;
  if (d.textSpeed > 100 || d.bgmVolume > 100 || d.seVolume > 100 || d.autoSpeed > 100 ||
      d.windowTransparency > 100 || d.rightClickAction > 2 || d.saveLoadPage > 5 || d.galleryPage > 8)
    std::abort();
  for (std::uint8_t v : d.voiceVolume)
    if (v > 100) std::abort();
  return 0;
}
