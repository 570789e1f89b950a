// The real presentation path, not the off-screen driver: a window on an X
// server of the test's own (Xvfb), drawn by SDL's software renderer through
// the streaming texture, and the presented picture read back from the server.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "tests/support/harness.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// SDL's X11 driver talks to the session bus through libdbus, which keeps what it
// allocated to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Starts Xvfb on a free display for the whole test program and points SDL at
// it with the x11 driver and the software renderer.
class XvfbServer : public ::testing::Environment {
 public:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (tools/setup/deps.sh installs it)";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  void TearDown() override {
    platform::ResetWindowSystem();
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

[[maybe_unused]] ::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new XvfbServer);

// What the X server holds for the window's client area, 0x00RRGGBB.
std::vector<std::uint32_t> ServerPicture(HWND window) {
  std::vector<std::uint32_t> out;
  auto* native = static_cast<SDL_Window*>(platform::NativeWindowOf(window));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!native || !SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11) return out;
  Display* display = info.info.x11.display;
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (!image) return out;
  out.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      out[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
  XDestroyImage(image);
  return out;
}

// A picture whose every pixel differs from its neighbours in each channel.
std::uint32_t Pattern(int x, int y, int seed) {
  return static_cast<std::uint32_t>(((x * 7 + seed) & 0xFF) << 16 | ((y * 5 + seed) & 0xFF) << 8 | ((x + y) & 0xFF));
}

class PresentX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    window = velmora::test::MakeTestWindow(nullptr, 40, 30);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    pixels = static_cast<std::uint32_t*>(bits);
    source = CreateCompatibleDC(nullptr);
    SelectObject(source, bitmap);
  }
  void TearDown() override {
    DeleteDC(source);
    DeleteObject(bitmap);
    platform::ResetWindowSystem();
  }
  // The paint handler's way: the whole picture blitted into the paint DC.
  void Paint(int seed) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = Pattern(x, y, seed);
    InvalidateRect(window, nullptr, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    BitBlt(dc, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
    EndPaint(window, &ps);
  }
  int Mismatches(const std::vector<std::uint32_t>& shown, int seed) {
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (shown[static_cast<std::size_t>(y) * kWidth + x] != Pattern(x, y, seed)) ++wrong;
    return wrong;
  }
  HWND window = nullptr;
  HBITMAP bitmap = nullptr;
  HDC source = nullptr;
  std::uint32_t* pixels = nullptr;
};

TEST_F(PresentX11, ThePaintedPictureReachesTheServerThroughTheSoftwareRenderer) {
  auto* native = static_cast<SDL_Window*>(platform::NativeWindowOf(window));
  ASSERT_NE(native, nullptr);
  SDL_Renderer* renderer = SDL_GetRenderer(native);
  ASSERT_NE(renderer, nullptr) << "the picture must go through a renderer and its texture";
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
  EXPECT_STREQ(info.name, "software");

  Paint(0);
  std::vector<std::uint32_t> shown = ServerPicture(window);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kWidth) * kHeight);
  EXPECT_EQ(Mismatches(shown, 0), 0);
  EXPECT_EQ(shown[0], Pattern(0, 0, 0));
  EXPECT_EQ(shown[kWidth * kHeight - 1], Pattern(kWidth - 1, kHeight - 1, 0));
}

TEST_F(PresentX11, ANewPictureReplacesTheOldAndAnUnchangedPaintPresentsNothing) {
  Paint(0);
  Paint(77);
  int presents = platform::PresentCount();
  std::vector<std::uint32_t> shown = ServerPicture(window);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Mismatches(shown, 77), 0);
  Paint(77);
  EXPECT_EQ(platform::PresentCount(), presents);
  EXPECT_EQ(Mismatches(ServerPicture(window), 77), 0);
}

}  // namespace
