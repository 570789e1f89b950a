// The settings file as outside data: any bytes read over the record leave
// every value that indexes a table in range. The seeds are Config.dat files
// written by the game's own WriteSystemData (tools/system_data_seeds). The
// file lies on a drive in memory.
#include <cstdint>
#include <cstdlib>

#include "platform/memory_drive.h"
#include "shell/system_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::MemoryDrive* drive = new platform::MemoryDrive("/fuzz");
  if (!drive->Put("save/Config.dat", data, size)) return 0;
  ReadSystemData();
  const SystemData& d = g_SystemData;
  if (d.textSpeed > 100 || d.bgmVolume > 100 || d.seVolume > 100 || d.autoSpeed > 100 ||
      d.windowTransparency > 100 || d.rightClickAction > 2 || d.saveLoadPage > 5 || d.galleryPage > 8)
    std::abort();
  for (std::uint8_t v : d.voiceVolume)
    if (v > 100) std::abort();
  return 0;
}
