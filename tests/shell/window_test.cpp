// The window layer: message order, paint generation, key state at dispatch,
// synchronous destruction, painting into the framebuffer and full screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace {

struct Seen {
  UINT message;
  WPARAM wParam;
  short keyA;  // GetKeyState('A') while the message was handled
};

std::vector<Seen>* g_seen = nullptr;
bool g_destroyOnClose = false;

LRESULT RecordProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (g_seen) g_seen->push_back({m, wp, GetKeyState('A')});
  if (m == WM_CLOSE && g_destroyOnClose) {
    DestroyWindow(w);
    return 0;
  }
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    g_destroyOnClose = false;
    window = velmora::test::MakeTestWindow(RecordProc, 10, 20, "title");
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    g_seen = nullptr;
    platform::ResetWindowSystem();
  }
  // Removes and dispatches every waiting message; returns how many.
  int Drain() {
    MSG m;
    int n = 0;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT && n < 100) {
      DispatchMessageA(&m);
      ++n;
    }
    return n;
  }
  std::vector<Seen> seen;
  HWND window = nullptr;
};

TEST_F(WindowTest, CreateSendsCreateAndClientIsTheFrameLess) {
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].message, WM_CREATE);
  RECT c;
  ASSERT_TRUE(GetClientRect(window, &c));
  EXPECT_EQ(c.right, 800);
  EXPECT_EQ(c.bottom, 600);
  RECT r{0, 0, 800, 600};
  AdjustWindowRectEx(&r, 0xCA0000, FALSE, 0);
  EXPECT_EQ(r.right - r.left, 806);
  EXPECT_EQ(r.bottom - r.top, 625);
  // the game reads keys only: no input method stands between the keys and the window
  EXPECT_FALSE(platform::TextInputActive());
}

TEST_F(WindowTest, PaintComesOnlyWhenTheQueueIsEmptyAndOnce) {
  seen.clear();
  RECT r{10, 10, 20, 20};
  InvalidateRect(window, &r, FALSE);
  PostMessageA(window, WM_USER, 7, 0);
  EXPECT_EQ(Drain(), 2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_USER);
  EXPECT_EQ(seen[1].message, WM_PAINT);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndBeforePaint) {
  InvalidateRect(window, nullptr, FALSE);
  PostQuitMessage(3);
  PostMessageA(window, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
}

TEST_F(WindowTest, KeyStateIsThatOfTheMessageBeingHandled) {
  seen.clear();
  platform::PostInputMessage(window, WM_KEYDOWN, 'A', 0);
  platform::PostInputMessage(window, WM_KEYUP, 'A', 0);
  // a posted (not input) key message does not move the key state
  PostMessageA(window, WM_KEYDOWN, 'A', 0);
  Drain();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0].keyA & 0x8000, 0);
  EXPECT_EQ(seen[1].keyA & 0x8000, 0);
  EXPECT_EQ(seen[2].keyA & 0x8000, 0);
  // the low bit toggles on each press
  EXPECT_EQ(GetKeyState('A') & 1, 1);
}

TEST_F(WindowTest, DestroyFromInsideAMessageDropsItsQueueAndHandle) {
  g_destroyOnClose = true;
  seen.clear();
  PostMessageA(window, WM_CLOSE, 0, 0);
  PostMessageA(window, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_CLOSE);
  EXPECT_EQ(seen[1].message, WM_DESTROY);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  // calls on the dead handle are refused, not undefined
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);
  EXPECT_FALSE(InvalidateRect(window, nullptr, FALSE));
  EXPECT_EQ(platform::WindowCount(), 0);
}

TEST_F(WindowTest, SetCursorPosDeliversTheMoveInClientCoordinates) {
  ShowWindow(window, SW_SHOW);
  seen.clear();
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  // client origin is (10 + 3, 20 + 22)
  SetCursorPos(13 + 100, 42 + 50);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_MOUSEMOVE);
  EXPECT_EQ(m.lParam, MAKELPARAM(100, 50));
}

TEST_F(WindowTest, PaintDcWritesTheFramebufferInsideThePaintRectOnly) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 800, -600, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  auto* px = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 800 * 600; ++i) px[i] = 0x123456;
  HDC mem = CreateCompatibleDC(nullptr);
  SelectObject(mem, bmp);
  RECT r{100, 200, 110, 205};
  ValidateRect(window, nullptr);
  InvalidateRect(window, &r, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  EXPECT_EQ(ps.rcPaint.left, 100);
  EXPECT_EQ(ps.rcPaint.bottom, 205);
  BitBlt(dc, 0, 0, 800, 600, mem, 0, 0, SRCCOPY);
  EndPaint(window, &ps);
  platform::FramebufferView fb = platform::WindowFramebuffer(window);
  ASSERT_EQ(fb.width, 800);
  EXPECT_EQ(fb.pixels[200 * 800 + 100], 0x123456u);
  EXPECT_EQ(fb.pixels[204 * 800 + 109], 0x123456u);
  EXPECT_EQ(fb.pixels[205 * 800 + 109], 0u);
  EXPECT_EQ(fb.pixels[200 * 800 + 110], 0u);
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST_F(WindowTest, PopupCoveringTheChangedModeIsNativeFullScreen) {
  DEVMODEA dm{};
  bool found = false;
  for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &dm); ++i)
    if (dm.dmPelsWidth == 800 && dm.dmPelsHeight == 600) {
      found = true;
      break;
    }
  ASSERT_TRUE(found);
  SetWindowLongA(window, GWL_STYLE, WS_POPUP);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
  EXPECT_FALSE(platform::IsNativeFullScreen(window));  // the desktop is still larger
  EXPECT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(platform::IsNativeFullScreen(window));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  ChangeDisplaySettingsA(nullptr, 0);
  EXPECT_FALSE(platform::IsNativeFullScreen(window));
  DEVMODEA bad{};
  bad.dmPelsWidth = 123;
  bad.dmPelsHeight = 45;
  bad.dmBitsPerPel = 32;
  EXPECT_EQ(ChangeDisplaySettingsA(&bad, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
}

TEST_F(WindowTest, NativeKeysBecomeTheVirtualKeysOfTheMessages) {
  struct Case {
    const char* name;
    bool alt, numLock;
    UINT message;
    int vk;
  } cases[] = {
      {"Return", false, false, WM_KEYDOWN, VK_RETURN},       {"Return", true, false, WM_SYSKEYDOWN, VK_RETURN},
      {"F4", true, false, WM_SYSKEYDOWN, VK_F4},             {"Escape", false, false, WM_KEYDOWN, VK_ESCAPE},
      {"Left Ctrl", false, false, WM_KEYDOWN, VK_CONTROL},   {"Right Ctrl", false, false, WM_KEYDOWN, VK_CONTROL},
      {"Keypad 8", false, true, WM_KEYDOWN, VK_NUMPAD8},     {"Keypad 8", false, false, WM_KEYDOWN, VK_UP},
      {"Keypad 0", false, true, WM_KEYDOWN, VK_NUMPAD0},     {"Keypad 4", false, false, WM_KEYDOWN, VK_LEFT},
      {"Keypad 6", false, false, WM_KEYDOWN, VK_RIGHT},      {"Keypad 2", false, true, WM_KEYDOWN, VK_NUMPAD2},     {"PageUp", false, false, WM_KEYDOWN, VK_PRIOR},
      {"Space", false, false, WM_KEYDOWN, VK_SPACE},         {"F1", false, false, WM_KEYDOWN, VK_F1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    platform::PushNativeKey(window, c.name, true, c.alt, c.numLock);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(c.vk));
    EXPECT_NE(GetKeyState(c.vk) & 0x8000, 0);
    platform::PushNativeKey(window, c.name, false, c.alt, c.numLock);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, c.alt ? WM_SYSKEYUP : WM_KEYUP);
    EXPECT_EQ(GetKeyState(c.vk) & 0x8000, 0);
  }
}

TEST_F(WindowTest, FullScreenPictureIsScaledToFitAndMouseMapsBack) {
  ShowWindow(window, SW_SHOW);
  platform::FramebufferView fb = platform::WindowFramebuffer(window);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) fb.pixels[y * 800 + x] = x < 400 ? 0x0000FF : 0xFF0000;
  DEVMODEA dm{};
  dm.dmPelsWidth = 800;
  dm.dmPelsHeight = 600;
  dm.dmBitsPerPel = 32;
  SetWindowLongA(window, GWL_STYLE, WS_POPUP);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
  ASSERT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  int nw = 0, nh = 0;
  ASSERT_TRUE(platform::NativeWindowSize(window, &nw, &nh));
  platform::PresentWindow(window);
  std::uint32_t px;
  if (!platform::NativeWindowPixel(window, nw / 2 - 2, nh / 2, &px)) GTEST_SKIP() << "accelerated renderer";
  // the picture fills the height (or width) with its aspect kept, centred
  int pw = nw * 600 <= nh * 800 ? nw : nh * 800 / 600;
  int ph = pw * 600 / 800;
  int ox = (nw - pw) / 2, oy = (nh - ph) / 2;
  EXPECT_EQ(px, 0x0000FFu);
  ASSERT_TRUE(platform::NativeWindowPixel(window, nw / 2 + 2, nh / 2, &px));
  EXPECT_EQ(px, 0xFF0000u);
  if (ox > 0) {
    ASSERT_TRUE(platform::NativeWindowPixel(window, ox - 1, nh / 2, &px));
    EXPECT_EQ(px, 0u);  // letterbox border
  }
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  platform::PushNativeMouseMove(window, ox + pw / 4, oy + ph / 2);
  MSG last{};
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_MOUSEMOVE) last = m;
  EXPECT_NEAR(static_cast<short>(LOWORD(last.lParam)), 200, 1);
  EXPECT_NEAR(static_cast<short>(HIWORD(last.lParam)), 300, 1);
  ChangeDisplaySettingsA(nullptr, 0);
}

// The move a cursor warp reports in the scaled picture is the client point the
// warp was made for, so a glide onto a button does not land a pixel short.
TEST_F(WindowTest, WarpPointOfTheScaledPictureMapsBackToTheSameClientPoint) {
  ShowWindow(window, SW_SHOW);
  DEVMODEA dm{};
  dm.dmPelsWidth = 800;
  dm.dmPelsHeight = 600;
  dm.dmBitsPerPel = 32;
  SetWindowLongA(window, GWL_STYLE, WS_POPUP);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
  ASSERT_EQ(ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  int nw = 0, nh = 0;
  ASSERT_TRUE(platform::NativeWindowSize(window, &nw, &nh));
  if (nw < 800 || nh < 600) GTEST_SKIP() << "the picture is shown smaller than its size";
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  int wrong = 0;
  for (int i = 0; i < 800; ++i) {
    int x = i, y = i * 599 / 799;
    POINT n = platform::ClientToNative(window, x, y);
    platform::PushNativeMouseMove(window, n.x, n.y);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    if (m.lParam != MAKELPARAM(x, y)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  ChangeDisplaySettingsA(nullptr, 0);
}

}  // namespace
