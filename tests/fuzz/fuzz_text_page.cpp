// Text pages as outside data: any bytes as a page, loose in the script folder
// or as an entry of the script folder's archive (the first input byte
// chooses), read by the scenario's loader and drawn at both box positions
// with the real face.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "tests/fuzz/scratch_folder.h"
#include "tools/lib/pack_writer.h"

namespace {

constexpr std::size_t kMaxPage = 1 << 16;

struct World {
  CScenario scenario{nullptr};
  CGlyphRenderer glyphs{nullptr};
  CDib screen;
  World() {
    g_Scenario = &scenario;
    g_GlyphRenderer = &glyphs;
    glyphs.SetFont(24, 0);
    screen.Create(nullptr, 800, 600, 32);
    ScopedScratchFolder scratch;
    g_ResFolder.InitAll();
    ::mkdir("script", 0700);
  }
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kMaxPage) return 0;
  World& world = TheWorld();
  ScopedScratchFolder scratch;
  const bool archived = data[0] & 1;
  std::remove("script/page.tx");
  std::remove("script.dat");
  if (archived) {
    velmora::tools::PackItem item{"page.tx", velmora::tools::Bytes(data + 1, data + size), 0};
    const velmora::tools::Bytes archive = velmora::tools::BuildPackArchive({item});
    if (!WriteScratchFile("script.dat", archive.data(), archive.size())) return 0;
  } else if (!WriteScratchFile("script/page.tx", data + 1, size - 1)) {
    return 0;
  }
  world.scenario.LoadTx("page.tx");
  world.scenario.DrawTx(&world.screen, 255);
  world.scenario.DrawTx(&world.screen, 297);
  return 0;
}
