#include "shell/input.h"

#include "platform/window.h"
#include "shell/display.h"

CKeyState* g_KeyState = nullptr;
CMouseState* g_MouseState = nullptr;

namespace {

bool Down(int vk) { return (static_cast<unsigned>(GetKeyState(vk)) & 0xFF00u) != 0; }

}  // namespace

// The keys are tested in a fixed order; a key found down stops the poll and the
// keys after it keep their old bytes.
bool CKeyState::Poll() {
  if ((pageUp = Down(VK_PRIOR))) return true;
  if ((pageDown = Down(VK_NEXT))) return true;
  if (g_MouseState) g_MouseState->lButton = Down(VK_RETURN);
  if ((left = Down(VK_LEFT))) return true;
  left = Down(VK_NUMPAD4);
  if ((right = Down(VK_RIGHT))) return true;
  right = Down(VK_NUMPAD6);
  if ((up = Down(VK_UP))) return true;
  if ((up = Down(VK_NUMPAD8))) return true;
  if ((down = Down(VK_DOWN))) return true;
  if ((down = Down(VK_NUMPAD2))) return true;
  if (g_MouseState) {
    if ((g_MouseState->rButton = Down(VK_ESCAPE))) return true;
    if ((g_MouseState->rButton = Down(VK_NUMPAD0))) return true;
  } else if (Down(VK_ESCAPE) || Down(VK_NUMPAD0)) {
    return true;
  }
  if ((space = Down(VK_SPACE))) return true;
  if ((f1 = Down(VK_F1))) return true;
  f2 = Down(VK_F2);
  return true;
}

std::uint8_t CMouseState::PollButtons() {
  mButton = Down(VK_MBUTTON);
  lButton = Down(VK_LBUTTON);
  rButton = Down(VK_RBUTTON);
  ctrl = Down(VK_CONTROL);
  return lButton;
}

bool CMouseState::SetPos(HWND, LPARAM lParam) {
  x = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  y = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
  return true;
}

// The window frame width is not added, so in a window the cursor lands that
// many pixels left of and above the exact client point.
bool SetWndCursorPos(HWND window, int x, int y) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(window, &r);
  if (g_Display && !g_Display->fullScreen) r.top += GetSystemMetrics(SM_CYCAPTION);
  SetCursorPos(r.left + x, r.top + y);
  return true;
}
