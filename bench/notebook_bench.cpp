// One selection on the notebook's people page: the old entry's restores and
// cells, the detail's name, job and relation cells, the photo read from its
// file, and a whole text page read and drawn, next to a memcpy of the
// 800x600 screen ("memcpy_ratio").
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/bench_fixture.h"
#include "investigation/notebook_screen.h"
#include "platform/sjis.h"
#include "tools/lib/bmp_writer.h"

namespace {

using velmora::bench::kFrameBytes;

std::string Sheet(int w, int h, std::uint32_t argb) {
  velmora::tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb)};
  velmora::tools::BmpOptions o;
  o.bitCount = 32;
  return velmora::tools::EncodeBmp(img, o);
}

// A game folder with the people page's pictures and two persons' text pages,
// and the program's objects over it.
class NotebookStage {
 public:
  NotebookStage() {
    folder_.Write("system/note_base00.bmp", Sheet(800, 600, 0xFFF2EAD8));
    folder_.Write("system/note_p.bmp", Sheet(298, 113, 0xFFC49658));
    folder_.Write("system/note_no.bmp", Sheet(350, 420, 0x80403020));
    for (const char* name : {"note_name01", "note_name02", "note_name03", "note_name04"})
      folder_.Write(std::string("system/") + name + ".bmp", Sheet(264, 100, 0xC0403020));
    folder_.Write("system/job.bmp", Sheet(165, 100, 0xC0403020));
    folder_.Write("system/relation.bmp", Sheet(162, 100, 0xC0403020));
    for (const char* name : {"note_photo01", "note_photo02"})
      folder_.Write(std::string("system/") + name + ".bmp", Sheet(135, 168, 0xFF806040));
    // a full page: eleven lines of nineteen characters
    std::string line;
    for (int i = 0; i < 19; ++i) line += "館";
    std::string page;
    for (int i = 0; i < 11; ++i) page += line;
    const std::string sjis = platform::Utf8ToCp932(page);
    folder_.Write("script/c01_01.tx", sjis);
    folder_.Write("script/c02_01.tx", sjis);
    objects_.emplace();  // after the files: the scenario loads its pictures when made
    objects_->MakeScenario();
    cdib[CDIB_SCREEN] = new CDib;
    cdib[CDIB_SCREEN]->Create(nullptr, 800, 600, 32);
    g_ScreenSnapshot = new CDib;  // the scenario takes it down
    g_ScreenSnapshot->Create(nullptr, 800, 600, 32);
    g_ScreenSnapshot->FillRect(0, 0, 800, 600, 0x405060);
    for (int id = 1; id <= 2; ++id) {
      CScenario& s = *g_Scenario;
      s.personList[s.personCount++] = static_cast<std::uint8_t>(id);
      s.personNameStage[id] = 1;
      s.personPhoto[id] = 1;
      s.personTextStage[id] = 1;
    }
  }

 private:
  velmora::bench::GameFolder folder_{"velmora_notebook_bench_"};
  std::optional<velmora::bench::GameObjects> objects_;
};

// Selects the first and the second person in turn, so each selection also
// takes the old one's look back.
void BM_NotebookPeopleSelection(benchmark::State& state) {
  NotebookStage stage;
  CNotebookScreen notebook;
  g_NotebookScreen = &notebook;
  notebook.Open(nullptr);
  notebook.state = 2;
  int row = 0;
  for (auto _ : state) {
    g_MouseState->x = 100;
    g_MouseState->y = 106 + 21 * row + 5;
    g_MouseState->lButton = 1;
    notebook.StepPeoplePage(nullptr);
    row ^= 1;
    benchmark::ClobberMemory();
  }
  g_NotebookScreen = nullptr;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
  velmora::bench::SetMemcpyRatio(state, "memcpy_ratio", velmora::bench::MemcpySeconds(kFrameBytes));
}

BENCHMARK(BM_NotebookPeopleSelection);

}  // namespace
