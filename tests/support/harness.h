// Runs the real program headless: WinMain's start-up in a fresh game folder
// (the current directory) with a fake clock, then the message loop one pass at
// a time, with injected input, and read-back of the window's picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cursor.h"
#include "platform/dsound.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/types.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "tests/support/temp_dir.h"

namespace velmora::test {

// A fresh window system with one captioned window of an 800x600 client area
// whose whole window starts at (x, y); proc null means default handling only.
HWND MakeTestWindow(WNDPROC proc = nullptr, int x = 0, int y = 0, const char* title = "");

// The sound device mixed only by MixForTest while it lives, so the sound keeps
// the fake clock's pace.
class ScopedManualMixing {
 public:
  ScopedManualMixing() { platform::SetManualMixing(true); }
  ~ScopedManualMixing() { platform::SetManualMixing(false); }
  ScopedManualMixing(const ScopedManualMixing&) = delete;
  ScopedManualMixing& operator=(const ScopedManualMixing&) = delete;
};

class Harness;

// Assembles `text` into script\<name> of the harness's game folder, where the
// game loads its scripts; an assembler error fails the test and writes
// nothing. Returns the file's size.
std::size_t WriteScript(const Harness& h, const std::string& name, std::string_view text);

class Harness {
 public:
  // Nothing runs until Start, so a test can put files in dir() first.
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // WinMain's start-up; false when it gave way or could not make the window.
  bool Start();
  bool running() const { return started_ && !quit_; }
  HWND window() const;
  // The window's caption (CP932 bytes).
  std::string WindowTitle() const;
  // Passes of the loop until n frames have run (messages in between are handled);
  // stops early at WM_QUIT. Returns the frames run.
  int RunFrames(int n);
  // Handles every waiting message (paint included) without running a frame.
  void Pump();
  // Destroys the window if it still exists and runs the loop to WM_QUIT.
  int Shutdown();
  std::optional<int> exitCode() const { return quit_ ? std::optional<int>(exitCode_) : std::nullopt; }

  // Input as the devices would deliver it (queued; handled by the next pass).
  void Input(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void Key(int vk, bool down);
  void AltKey(int vk);  // a key pressed and released with Alt held
  void Wheel(int delta);
  // Sends a message straight to the window procedure.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // What the window shows (0x00RRGGBB), or 0 outside it.
  std::uint32_t WindowPixel(int x, int y) const;
  platform::FramebufferView Framebuffer() const;
  // The cursor shown over the window (null before any), and its image
  // (false for the standard arrow).
  HANDLE ShownCursor() const;
  bool ShownCursorImage(platform::CursorImage* image) const;

  const TempDir& dir() const { return dir_; }
  platform::FakeClock& clock() { return clock_.clock(); }
  platform::ScopedMessageBoxHook& boxes() { return boxes_; }

 private:
  TempDir dir_;
  TempDir runtime_;
  std::unique_ptr<ScopedCurrentDir> cwd_;
  std::string oldRuntime_;
  bool hadRuntime_ = false;
  platform::ScopedFakeClock clock_{10000};
  platform::ScopedMessageBoxHook boxes_{IDOK};
  bool started_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace velmora::test
