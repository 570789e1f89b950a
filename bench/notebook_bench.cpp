// One selection on the notebook's people page: the old entry's restores and
// cells, the detail's name, job and relation cells, the photo read from its
// file, and a whole text page read and drawn, next to a memcpy of the
// 800x600 screen ("memcpy_ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/memcpy_baseline.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "investigation/notebook_screen.h"
#include "platform/sjis.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "tools/lib/bmp_writer.h"

namespace {

constexpr std::size_t kFrameBytes = 800 * 600 * 4;

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

std::string Sheet(int w, int h, std::uint32_t argb) {
  velmora::tools::BmpImage img{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb)};
  velmora::tools::BmpOptions o;
  o.bitCount = 32;
  return velmora::tools::EncodeBmp(img, o);
}

// A game folder with the people page's pictures and two persons' text pages,
// as the current directory while it lives.
class NotebookStage {
 public:
  NotebookStage() : old_(std::filesystem::current_path()) {
    dir_ = std::filesystem::temp_directory_path() /
           ("velmora_notebook_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    Write(dir_ / "system/note_base00.bmp", Sheet(800, 600, 0xFFF2EAD8));
    Write(dir_ / "system/note_p.bmp", Sheet(298, 113, 0xFFC49658));
    Write(dir_ / "system/note_no.bmp", Sheet(350, 420, 0x80403020));
    for (const char* name : {"note_name01", "note_name02", "note_name03", "note_name04"})
      Write(dir_ / "system" / (std::string(name) + ".bmp"), Sheet(264, 100, 0xC0403020));
    Write(dir_ / "system/job.bmp", Sheet(165, 100, 0xC0403020));
    Write(dir_ / "system/relation.bmp", Sheet(162, 100, 0xC0403020));
    for (const char* name : {"note_photo01", "note_photo02"}) Write(dir_ / "system" / (std::string(name) + ".bmp"), Sheet(135, 168, 0xFF806040));
    // a full page: eleven lines of nineteen characters
    std::string line;
    for (int i = 0; i < 19; ++i) line += "館";
    std::string page;
    for (int i = 0; i < 11; ++i) page += line;
    const std::string sjis = platform::Utf8ToCp932(page);
    Write(dir_ / "script/c01_01.tx", sjis);
    Write(dir_ / "script/c02_01.tx", sjis);
    std::filesystem::current_path(dir_);
    g_ResFolder.InitAll();
    g_GameMain = new CGameMain(nullptr, nullptr);
    g_MouseState = new CMouseState;
    g_GlyphRenderer = new CGlyphRenderer(nullptr);
    g_GlyphRenderer->SetFont(24, 0);
    g_Scenario = new CScenario(nullptr);
    cdib[CDIB_SCREEN] = new CDib;
    cdib[CDIB_SCREEN]->Create(nullptr, 800, 600, 32);
    g_ScreenSnapshot = new CDib;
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
  ~NotebookStage() {
    delete g_Scenario;
    g_Scenario = nullptr;
    delete g_GameMain;
    g_GameMain = nullptr;
    delete g_GlyphRenderer;
    g_GlyphRenderer = nullptr;
    delete g_MouseState;
    g_MouseState = nullptr;
    delete g_ScreenSnapshot;
    g_ScreenSnapshot = nullptr;
    for (CDib*& d : cdib) {
      delete d;
      d = nullptr;
    }
    std::filesystem::current_path(old_);
    g_ResFolder.InitAll();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  NotebookStage(const NotebookStage&) = delete;
  NotebookStage& operator=(const NotebookStage&) = delete;

 private:
  std::filesystem::path old_, dir_;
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
