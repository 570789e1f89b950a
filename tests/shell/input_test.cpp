// Input state: the fixed poll order with its early stops, the button poll, the
// cursor position, and the caption rule of SetWndCursorPos.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/window.h"
#include "shell/display.h"
#include "shell/input.h"
#include "tests/support/harness.h"

namespace {

// Drives the key and mouse state objects with synthetic device messages and checks what a poll
// leaves in their bytes, then checks cursor placement and the full-screen toggle. Each test gets a
// new window placed at (40, 30) and new global state objects; a test that needs the display object
// makes it itself and teardown deletes it. The key tests share one path: queue transitions, drain
// the queue so that the key state moves, poll, read the bytes. A byte the poll does not reach
// keeps its earlier value, so the order of polls within a test matters.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = velmora::test::MakeTestWindow(nullptr, 40, 30);
    g_MouseState = new CMouseState;
    g_KeyState = new CKeyState;
  }
  void TearDown() override {
    delete g_MouseState;
    delete g_KeyState;
    delete g_Display;
    g_MouseState = nullptr;
    g_KeyState = nullptr;
    g_Display = nullptr;
    platform::ResetWindowSystem();
  }
  // Key transitions as the devices would report them, taken from the queue.
  void Keys(std::initializer_list<int> down, std::initializer_list<int> up = {}) {
    // Posting only queues the transition; the key state moves when the message is removed, so the
    // queue must be drained before a poll. Dispatching is not needed for that.
    for (int vk : down) platform::PostInputMessage(window, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    for (int vk : up) platform::PostInputMessage(window, WM_KEYUP, static_cast<WPARAM>(vk), 0);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  HWND window = nullptr;
};

TEST_F(InputTest, PageUpHeldStopsThePollBeforeTheArrows) {
  // Set by hand because the first poll stops at Page Up and leaves this byte alone; the 0 expected
  // below is this one.
  g_KeyState->down = 0;
  Keys({VK_PRIOR, VK_DOWN});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->pageUp, 1);
  EXPECT_EQ(g_KeyState->down, 0);  // not reached
  // Only Page Up is released. Down is still held, so the next poll gets past Page Up and finds it.
  Keys({}, {VK_PRIOR});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->pageUp, 0);
  EXPECT_EQ(g_KeyState->down, 1);
}

TEST_F(InputTest, NumericPadKeepsTheArrowByteAfterTheArrowIsReleased) {
  Keys({VK_LEFT, VK_NUMPAD4});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->left, 1);
  // Pad 4 is still down and either key sets the byte, so left falls to 0 only once both are up.
  Keys({}, {VK_LEFT});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->left, 1);
  Keys({}, {VK_NUMPAD4});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->left, 0);
  Keys({VK_NUMPAD8});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->up, 1);
}

TEST_F(InputTest, ReturnIsTheLeftLatchAndEscapeOrPadZeroTheRight) {
  Keys({VK_RETURN});
  g_KeyState->Poll();
  // The key poll writes into the global mouse object, so both objects must exist before it runs.
  EXPECT_EQ(g_MouseState->lButton, 1);
  Keys({}, {VK_RETURN});
  g_KeyState->Poll();
  EXPECT_EQ(g_MouseState->lButton, 0);
  Keys({VK_ESCAPE, VK_NUMPAD0});
  g_KeyState->Poll();
  EXPECT_EQ(g_MouseState->rButton, 1);
  Keys({}, {VK_ESCAPE});
  g_KeyState->Poll();
  EXPECT_EQ(g_MouseState->rButton, 1);
  Keys({}, {VK_NUMPAD0});
  g_KeyState->Poll();
  EXPECT_EQ(g_MouseState->rButton, 0);
}

TEST_F(InputTest, FunctionKeysAreReadAtTheEndOfThePoll) {
  Keys({VK_F1, VK_F2});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->f1, 1);
  EXPECT_EQ(g_KeyState->f2, 0);  // F1 stopped the poll
  Keys({}, {VK_F1});
  g_KeyState->Poll();
  EXPECT_EQ(g_KeyState->f1, 0);
  EXPECT_EQ(g_KeyState->f2, 1);
}

TEST_F(InputTest, ButtonsAndCtrlAndSignedPosition) {
  platform::PostInputMessage(window, WM_LBUTTONDOWN, 0, 0);
  platform::PostInputMessage(window, WM_MBUTTONDOWN, 0, 0);
  // Keys drains the whole queue, so the two button messages posted above take effect here as well.
  Keys({VK_CONTROL});
  EXPECT_EQ(g_MouseState->PollButtons(), 1);
  EXPECT_EQ(g_MouseState->mButton, 1);
  EXPECT_EQ(g_MouseState->rButton, 0);
  EXPECT_EQ(g_MouseState->ctrl, 1);
  // The low word holds -5 as 0xFFFB; it must be read as a signed 16-bit value, or x would come out
  // as 65531.
  g_MouseState->SetPos(window, MAKELPARAM(-5, 700));
  EXPECT_EQ(g_MouseState->x, -5);
  EXPECT_EQ(g_MouseState->y, 700);
}

TEST_F(InputTest, CursorGlideAddsTheCaptionOnlyInAWindow) {
  ShowWindow(window, SW_SHOW);
  g_Display = new CDisplay;
  SetWndCursorPos(window, 100, 100);
  POINT p;
  GetCursorPos(&p);
  // 40 + 100: the window's left edge plus the point, with nothing added for the side border.
  EXPECT_EQ(p.x, 140);
  EXPECT_EQ(p.y, 30 + GetSystemMetrics(SM_CYCAPTION) + 100);
  g_Display->ToggleFullScreen(window);
  SetWndCursorPos(window, 100, 100);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
  // the move reaches the window as a client point
  MSG m, last{};
  // The queue can still hold the move of the windowed call, so the last move is the one that
  // counts. If none came, the zeroed message fails the check.
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_MOUSEMOVE) last = m;
  EXPECT_EQ(last.lParam, MAKELPARAM(100, 100));
}

TEST_F(InputTest, ToggleTwiceRestoresStylesSizeAndCentredPlace) {
  g_Display = new CDisplay;
  LONG style = GetWindowLongA(window, GWL_STYLE), ex = GetWindowLongA(window, GWL_EXSTYLE);
  g_Display->ToggleFullScreen(window);
  EXPECT_EQ(g_Display->fullScreen, 1);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & ~WS_VISIBLE, WS_POPUP);  // shown by the move
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), WS_EX_TOPMOST);
  EXPECT_TRUE(platform::IsNativeFullScreen(window));
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 800);
  g_Display->ToggleFullScreen(window);
  EXPECT_EQ(g_Display->fullScreen, 0);
  EXPECT_FALSE(platform::IsNativeFullScreen(window));
  // The style was saved while the window was still hidden, so only the current value needs the
  // visible bit masked out.
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & ~WS_VISIBLE, style);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), ex);
  GetWindowRect(window, &r);
  // Taken after the second toggle because the screen metrics follow the display mode: at 800 wide
  // the centring formula would give (800 - 806) / 2 = -3.
  RECT c = CenteredWindowRect();
  EXPECT_EQ(r.left, c.left);
  EXPECT_EQ(r.top, c.top);
  EXPECT_EQ(r.right - r.left, 806);
  EXPECT_EQ(r.bottom - r.top, 625);
  EXPECT_EQ(c.left, (GetSystemMetrics(SM_CXSCREEN) - 806) / 2);
}

}  // namespace
