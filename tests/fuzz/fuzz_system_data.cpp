// The settings file as outside data: any bytes read over the record leave
// every value that indexes a table in range. The seeds are Config.dat files
// written by the game's own WriteSystemData (tools/system_data_seeds).
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "shell/system_data.h"
#include "tests/fuzz/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScopedScratchFolder scratch;
  static const bool saveFolder = ::mkdir("save", 0700) == 0 || errno == EEXIST;
  if (!saveFolder || !WriteScratchFile("save/Config.dat", data, size)) return 0;
  ReadSystemData();
  const SystemData& d = g_SystemData;
  if (d.textSpeed > 100 || d.bgmVolume > 100 || d.seVolume > 100 || d.autoSpeed > 100 ||
      d.windowTransparency > 100 || d.rightClickAction > 2 || d.saveLoadPage > 5 || d.galleryPage > 8)
    std::abort();
  for (std::uint8_t v : d.voiceVolume)
    if (v > 100) std::abort();
  return 0;
}
