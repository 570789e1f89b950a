// The window layer: message order, paint generation, key state at dispatch,
// synchronous destruction, painting into the framebuffer and full screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display_mode.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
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

// A handle is a number filed in the window table: once its window is gone it
// names nothing, even when a new window is made, and a second close is refused.
TEST_F(WindowTest, ADestroyedHandleStaysDeadAndASecondCloseFailsSafely) {
  HWND old = window;
  ASSERT_TRUE(DestroyWindow(old));
  EXPECT_FALSE(DestroyWindow(old));
  HWND next = CreateWindowExA(0, "velmora-test", "next", 0xCA0000, 0, 0, 806, 625, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_FALSE(DestroyWindow(old));
  EXPECT_FALSE(PostMessageA(old, WM_USER, 0, 0));
  EXPECT_FALSE(ShowWindow(old, SW_SHOW));
  EXPECT_EQ(SetWindowLongA(old, GWL_STYLE, WS_POPUP), 0);
  RECT r;
  EXPECT_FALSE(GetClientRect(old, &r));
  // a window DC of the dead handle draws nothing
  EXPECT_EQ(platform::WindowFramebuffer(old).pixels, nullptr);
  // a number that never named a window
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234))));
  EXPECT_TRUE(IsWindow(next));
  EXPECT_EQ(platform::WindowCount(), 1);
  // handles from before a reset stay dead too
  platform::ResetWindowSystem();
  HWND after = velmora::test::MakeTestWindow(RecordProc);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, next);
  EXPECT_FALSE(IsWindow(next));
  EXPECT_FALSE(DestroyWindow(next));
}

// The game repaints its whole window every frame; only a paint that changes
// the picture gives it to the native window again.
TEST_F(WindowTest, APaintThatLeavesThePictureAsItWasPresentsNothing) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 800, -600, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  SelectObject(mem, bmp);
  auto paint = [&] {
    InvalidateRect(window, nullptr, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    BitBlt(dc, 0, 0, 800, 600, mem, 0, 0, SRCCOPY);
    EndPaint(window, &ps);
  };
  paint();  // the same black the window shows already
  int before = platform::PresentCount();
  paint();
  EXPECT_EQ(platform::PresentCount(), before);
  static_cast<std::uint32_t*>(bits)[123] = 0x00FF00;
  paint();
  EXPECT_EQ(platform::PresentCount(), before + 1);
  paint();
  EXPECT_EQ(platform::PresentCount(), before + 1);
  // a change of the native window shows the picture whatever it holds
  ShowWindow(window, SW_SHOW);
  EXPECT_EQ(platform::PresentCount(), before + 2);
  // a blit through a DC of its own, outside a paint, is shown by the next paint
  // even when that paint draws nothing new
  static_cast<std::uint32_t*>(bits)[800 * 599 + 799] = 0x0000FF;
  HDC own = GetDC(window);
  BitBlt(own, 0, 0, 800, 600, mem, 0, 0, SRCCOPY);
  ReleaseDC(window, own);
  EXPECT_EQ(platform::PresentCount(), before + 2);
  paint();
  EXPECT_EQ(platform::PresentCount(), before + 3);
  EXPECT_EQ(platform::WindowFramebuffer(window).pixels[800 * 599 + 799], 0x0000FFu);
  // changed and changed back before the paint: the same picture is not shown again
  static_cast<std::uint32_t*>(bits)[0] = 0x123456;
  own = GetDC(window);
  BitBlt(own, 0, 0, 800, 600, mem, 0, 0, SRCCOPY);
  static_cast<std::uint32_t*>(bits)[0] = 0;
  BitBlt(own, 0, 0, 800, 600, mem, 0, 0, SRCCOPY);
  ReleaseDC(window, own);
  paint();
  EXPECT_EQ(platform::PresentCount(), before + 3);
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST_F(WindowTest, ValidatingABandShrinksTheInvalidBoxAndOtherPartsKeepIt) {
  struct Case {
    RECT validate;
    bool stillInvalid;
    RECT left;  // what BeginPaint then gives as the paint rectangle
  } cases[] = {
      {{0, 0, 800, 600}, false, {}},
      {{0, 0, 800, 30}, true, {10, 30, 50, 40}},    // the top band
      {{0, 35, 800, 600}, true, {10, 20, 50, 35}},  // the bottom band
      {{0, 0, 20, 600}, true, {20, 20, 50, 40}},    // the left band
      {{30, 0, 800, 600}, true, {10, 20, 30, 40}},  // the right band
      {{20, 25, 30, 30}, true, {10, 20, 50, 40}},   // a hole: the box stays
  };
  for (const Case& c : cases) {
    RECT r{10, 20, 50, 40};
    InvalidateRect(window, &r, FALSE);
    ValidateRect(window, &c.validate);
    MSG m;
    bool paintWaits = PeekMessageA(&m, window, WM_PAINT, WM_PAINT, PM_NOREMOVE);
    EXPECT_EQ(paintWaits, c.stillInvalid);
    if (!paintWaits) continue;
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EXPECT_EQ(ps.rcPaint.left, c.left.left);
    EXPECT_EQ(ps.rcPaint.top, c.left.top);
    EXPECT_EQ(ps.rcPaint.right, c.left.right);
    EXPECT_EQ(ps.rcPaint.bottom, c.left.bottom);
    EndPaint(window, &ps);
  }
  EXPECT_TRUE(ValidateRect(window, nullptr));
}

TEST_F(WindowTest, TranslateMessageAnswersAsWindowsDoes) {
  for (UINT key : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}) {
    MSG m{window, key, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMessage(&m));
  }
  MSG other{window, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&other));
  EXPECT_FALSE(TranslateMessage(nullptr));
  // and no character message follows a key
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  MSG key{window, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  TranslateMessage(&key);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
}

}  // namespace
