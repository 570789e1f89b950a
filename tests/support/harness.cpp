/*
 * Drives the program's start-up and message loop from a test. Construction isolates the runtime
 * folder and the window system, Start enters the game folder and runs the start-up, and the
 * pumping methods then call WinMainPump one pass at a time. Input is posted to the window's queue
 * and takes effect only when a later pass handles it. Once a pass reports kQuit, quit_ stops
 * further pumping and the exit code becomes available.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/game_main.h"
#include "shell/winmain.h"
#include "tools/lib/script_asm.h"

namespace velmora::test {

namespace {
LRESULT DefaultProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
}  // namespace

HWND MakeTestWindow(WNDPROC proc, int x, int y, const char* title) {
  platform::ResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc ? proc : DefaultProc;
  wc.lpszClassName = "velmora-test";
  RegisterClassA(&wc);
  // The outer size of 806 x 625 leaves 6 columns and 25 rows for the frame and caption around the
  // 800 x 600 client area.
  return CreateWindowExA(0, "velmora-test", title, 0xCA0000, x, y, 806, 625, nullptr, nullptr, nullptr, nullptr);
}

Harness::Harness() {
  // every harness has its own single-instance lock, so tests may run side by side
  if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
    // An unset variable is told apart from an empty one, so the destructor can restore either
    // state.
    hadRuntime_ = true;
    oldRuntime_ = r;
  }
  setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  platform::ResetWindowSystem();
}

Harness::~Harness() {
  // The loop is run out while the game folder is still current; that folder is left before dir_
  // deletes it.
  if (running()) Shutdown();
  cwd_.reset();
  platform::ResetWindowSystem();
  if (hadRuntime_)
    setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

bool Harness::Start() {
  cwd_ = std::make_unique<ScopedCurrentDir>(dir_.path());
  int code = 0;
  started_ = WinMainStartUp(nullptr, SW_SHOWNORMAL, &code);
  // A refused start counts as having quit, so exitCode() returns the start-up's code.
  if (!started_) {
    quit_ = true;
    exitCode_ = code;
  }
  return started_;
}

// by its class alone: a scene may retitle the window
HWND Harness::window() const { return FindWindowA(kWindowClassName, nullptr); }

std::string Harness::WindowTitle() const {
  char text[256];
  GetWindowTextA(window(), text, sizeof text);
  return text;
}

int Harness::RunFrames(int n) {
  int frames = 0;
  int passes = 0;
  // The pass limit ends a flood of messages that never yields a frame: n = 2 allows at most 3000
  // passes.
  while (running() && frames < n && passes < n * 1000 + 1000) {
    ++passes;
    switch (WinMainPump(&exitCode_)) {
      case PumpResult::kQuit: quit_ = true; break;
      case PumpResult::kFrame: ++frames; break;
      case PumpResult::kIdle: return frames;
      case PumpResult::kMessage: break;
    }
  }
  return frames;
}

void Harness::Pump() {
  for (int i = 0; i < 10000 && running(); ++i) {
    MSG m;
    // The message is only peeked at, leaving it for WinMainPump; with an empty queue no pass is
    // made, as that could run a frame.
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (WinMainPump(&exitCode_) == PumpResult::kQuit) quit_ = true;
  }
}

int Harness::Shutdown() {
  // Without a successful start there is no loop to finish, and the code kept by Start is returned.
  if (!started_) return exitCode_;
  if (HWND w = window()) DestroyWindow(w);
  for (int i = 0; i < 10000 && running(); ++i)
    if (WinMainPump(&exitCode_) == PumpResult::kQuit) quit_ = true;
  return exitCode_;
}

void Harness::Input(UINT message, WPARAM wParam, LPARAM lParam) {
  platform::PostInputMessage(window(), message, wParam, lParam);
}

void Harness::Key(int vk, bool down) { Input(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk)); }

void Harness::AltKey(int vk) {
  // Bit 29 says Alt is held, bit 30 that the key was down before, bit 31 that it is being
  // released. Alt's own release comes last, without bit 29.
  constexpr LPARAM kAlt = 1L << 29;
  Input(WM_SYSKEYDOWN, VK_MENU, kAlt);
  Input(WM_SYSKEYDOWN, static_cast<WPARAM>(vk), kAlt);
  Input(WM_SYSKEYUP, static_cast<WPARAM>(vk), kAlt | (1L << 30) | static_cast<LPARAM>(1u << 31));
  Input(WM_SYSKEYUP, VK_MENU, (1L << 30) | static_cast<LPARAM>(1u << 31));
}

void Harness::Wheel(int delta) {
  // The delta travels in the high word: -120 becomes 0xFF88, giving wParam 0xFF880000. The WORD
  // cast keeps the sign from spreading above it.
  Input(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(delta)) << 16, 0);
}

LRESULT Harness::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(window(), message, wParam, lParam);
}

platform::FramebufferView Harness::Framebuffer() const { return platform::WindowFramebuffer(window()); }

std::uint32_t Harness::WindowPixel(int x, int y) const {
  platform::FramebufferView fb = Framebuffer();
  if (!fb.pixels || x < 0 || y < 0 || x >= fb.width || y >= fb.height) return 0;
  return fb.pixels[static_cast<std::size_t>(y) * fb.width + x];
}

HANDLE Harness::ShownCursor() const { return platform::ShownCursor(); }

bool Harness::ShownCursorImage(platform::CursorImage* image) const {
  return platform::CursorImageOf(platform::ShownCursor(), image);
}

std::size_t WriteScript(const Harness& h, const std::string& name, std::string_view text) {
  const tools::ScriptAssembly a = tools::AssembleScriptText(text, name);
  // Zero is returned after an assembler error, and the test goes on, since ADD_FAILURE does not
  // stop it.
  if (!a.ok()) {
    ADD_FAILURE() << a.ErrorText();
    return 0;
  }
  h.dir().Write("script/" + name, std::string(a.file.begin(), a.file.end()));
  return a.file.size();
}

}  // namespace velmora::test
