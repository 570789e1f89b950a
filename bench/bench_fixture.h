// What the benchmarks set up alike: surfaces painted by a rule, the game
// window made through the real window procedure, the program's objects made
// without a window (with the message window's pictures where a frame needs
// them), a game folder of the benchmark's own, a script loaded as the loader
// leaves it, and the loop that times a body against a memcpy.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/memcpy_baseline.h"
#include "bench/sample_line.h"
#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "shell/wndproc.h"
#include "tools/lib/script_asm.h"

namespace velmora::bench {

// The bytes of one 800x600 32-bit frame.
inline constexpr std::size_t kFrameBytes = 800 * 600 * 4;

// A 32-bit surface with every pixel from f(x, y) (0xAARRGGBB).
template <class F>
CDib* Painted(int w, int h, F f) {
  CDib* d = new CDib;
  d->Create(nullptr, w, h, 32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d->SetPixel(x, y, f(x, y));
  return d;
}

// A 32-bit surface of one colour; `bits` is the depth its picture file would
// have had (the compositor chooses its blend by it).
inline CDib* Filled(int w, int h, std::uint32_t colour, int bits = 32) {
  CDib* d = Painted(w, h, [colour](int, int) { return colour; });
  d->bitCount = static_cast<DWORD>(bits);
  return d;
}

// A surface of a pattern that differs with the seed; with alpha, its fourth
// byte runs through every value, without it is opaque.
inline CDib* Pattern(int w, int h, std::uint32_t seed, bool alpha = false) {
  return Painted(w, h, [=](int x, int y) {
    const std::uint32_t a = alpha ? static_cast<std::uint32_t>((x * 3 + y * 5) & 0xFF) << 24 : 0xFF000000u;
    return a | ((x * 7 + y * 13) * seed & 0xFFFFFF);
  });
}

// Puts `with` into the slot, deleting what was there.
inline void Replace(CDib*& slot, CDib* with) {
  delete slot;
  slot = with;
}

// Runs `body` once a pass and reports `bytes` a pass and the loop's wall time
// over a memcpy of `bytes` as counter `name`.
template <typename Body>
void Measure(benchmark::State& state, std::size_t bytes, Body body, const char* name = "x_memcpy") {
  const double memcpySeconds = MemcpySeconds(bytes);  // once per process
  const WallClock clock;
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const double seconds = clock.Seconds();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  SetMemcpyRatio(state, name, memcpySeconds, seconds);
}

// The same against a memcpy of one frame.
template <typename Body>
void MeasureFrame(benchmark::State& state, Body body) {
  Measure(state, kFrameBytes, body);
}

// The game window with its globals, made through the real window procedure,
// and everything it made taken down again.
struct GameWindow {
  GameWindow() {
    // without a display the benchmarks run on SDL's off-screen driver
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::ResetWindowSystem();
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.lpszClassName = "bench";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "bench", "bench", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  }
  ~GameWindow() {
    if (window) DestroyWindow(window);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    platform::ResetWindowSystem();
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  // the window and the objects its creation makes
  bool ok() const { return window && g_GameMain && g_Scenario && g_MouseState && cdib[CDIB_SCREEN]; }
  HWND window = nullptr;
};

// The program's objects made without a window, from the default settings,
// with a 24-pixel font; taken down with every picture slot.
class GameObjects {
 public:
  GameObjects() {
    ResetSystemData();
    g_GameMain = new CGameMain(nullptr, nullptr);
    g_MouseState = new CMouseState;
    g_KeyState = new CKeyState;
    g_GlyphRenderer = new CGlyphRenderer(nullptr);
    g_GlyphRenderer->SetFont(24, 0);
  }
  ~GameObjects() {
    delete g_Scenario;
    g_Scenario = nullptr;
    delete g_GameMain;
    g_GameMain = nullptr;
    delete g_GlyphRenderer;
    g_GlyphRenderer = nullptr;
    delete g_MouseState;
    g_MouseState = nullptr;
    delete g_KeyState;
    g_KeyState = nullptr;
    for (CDib*& d : cdib) Replace(d, nullptr);
  }
  GameObjects(const GameObjects&) = delete;
  GameObjects& operator=(const GameObjects&) = delete;
  // The scenario comes last: it loads its pictures when made.
  void MakeScenario() { g_Scenario = new CScenario(nullptr); }
};

// The objects a message frame needs, with window pictures of the real sizes
// (partly transparent, as the game's are), the sample line as the message and
// the mode on messages.
class MessageWindowScene : public GameObjects {
 public:
  MessageWindowScene() {
    cdib[0] = Filled(800, 600, 0xFF405060);
    cdib[CDIB_SCREEN] = Filled(800, 600, 0);
    MakeScenario();
    Replace(g_WindowDib, Filled(800, 120, 0xFF203040));
    Replace(g_WindowWDib, Filled(800, 120, 0x80101010));
    Replace(g_WindowLDib, Filled(800, 120, 0x00000000));
    Replace(g_TextLayerDib, Filled(800, 120, 0x80101010));
    Replace(g_WinNameDib, Filled(160, 40, 0xFF102030));
    Replace(g_WinNameWDib, Filled(160, 40, 0x80FFFFFF));
    Replace(g_WNameDib, Filled(640, 260, 0xFFC0C0C0));
    Replace(g_WinMenuDib, Filled(80, 158, 0xC0808080));
    Replace(g_WindowPDib, Filled(600, 62, 0xC0A0A0A0));
    Replace(g_CWaitDib, Filled(480, 60, 0xC0404040));
    g_GameMain->mode = MODE_MESSAGE;
    g_Scenario->messageText = new char[sizeof kSampleLine];
    std::memcpy(g_Scenario->messageText, kSampleLine, sizeof kSampleLine);
  }
  // The pen at the start of the line, drawing one character a step.
  void StartLine() {
    CScenario& s = *g_Scenario;
    s.subState = 2;
    s.textLine = s.textColumn = s.textPage = 0;
    s.penX = 52;
    s.penY = 16;
  }
  // The whole line on the text layer and the window shown with its name
  // plate, waiting for the click.
  void ShowWholeLine() {
    CScenario& s = *g_Scenario;
    g_SystemData.textSpeed = 100;
    StartLine();
    s.StepText(s.messageText);
    s.windowShown = 1;
    s.namePlate = 1;
    s.subState = 3;
  }
};

// A folder of the benchmark's own as the game's folder and the current
// directory while it lives.
class GameFolder {
 public:
  explicit GameFolder(const std::string& prefix) : old_(std::filesystem::current_path()) {
    dir_ = std::filesystem::temp_directory_path() /
           (prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    g_ResFolder.InitAll();
  }
  ~GameFolder() {
    std::filesystem::current_path(old_);
    g_ResFolder.InitAll();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  // Writes a file at a path under the folder, making its folders.
  void Write(const std::filesystem::path& relative, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    if (std::FILE* f = std::fopen((dir_ / relative).c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

// The script assembled from `text` as the loader leaves it: the commands and
// a zero byte. False (with the assembler's errors) when it does not assemble.
inline bool LoadScriptText(CScenario& s, const std::string& text, std::string* error = nullptr) {
  const tools::ScriptAssembly script = tools::AssembleScriptText(text);
  if (!script.ok()) {
    if (error) *error = script.ErrorText();
    return false;
  }
  s.scriptBuffer = new std::uint8_t[script.plain.size() + 1]();
  std::memcpy(s.scriptBuffer, script.plain.data(), script.plain.size());
  s.scriptBase = s.scriptBuffer;
  s.scriptLength = static_cast<std::int32_t>(script.plain.size());
  return true;
}

}  // namespace velmora::bench
