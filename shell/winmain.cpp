/*
 * Starts the program as a single instance, makes its window and drives the game from the message
 * loop. WinMainStartUp settles the mutex first, then creates the window and the save folder, and
 * WinMain repeats WinMainPump until a quit message brings the exit code. A frame runs only when
 * the queue is empty, so pending input is served before the game moves on.
 */
#include "shell/winmain.h"

#include <cstring>

#include "platform/cursor.h"
#include "platform/file.h"
#include "platform/instance.h"
#include "platform/last_error.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/version.h"
#include "platform/window.h"
#include "shell/display.h"
#include "shell/game_main.h"
#include "shell/wndproc.h"

HINSTANCE g_hInstance = nullptr;
HANDLE g_InstanceMutex = nullptr;
UINT g_WheelMsg = 0;

const char kWindowClassName[] = "\x83\xC3";  // "ε"
const char kWindowTitle[] = "Velmora Ver.1.01";

void InitWheelMessage() {
  DWORD v = GetVersion();
  WORD version = LOWORD(v);
  bool win95Family = (v & 0x80000000u) != 0;
  // The low word of GetVersion has the major version in its low byte and the minor in its high
  // byte, so comparing with 4 matches 4.0 alone: 4.10 reads as 0x0A04 and takes the zero branch.
  if ((win95Family && version == 4) || (!win95Family && version == 3))
    g_WheelMsg = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  else
    g_WheelMsg = 0;
}

namespace {

// Its initializer runs the registration during static initialization, before WinMain can create a
// window.
[[maybe_unused]] const bool g_wheelMessageReady = (InitWheelMessage(), true);

// A level of the path must be a folder, or be made one.
bool EnsureFolder(const char* level) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(level, &fd);
  if (h != INVALID_HANDLE_VALUE) {
    FindClose(h);
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  return CreateDirectoryA(level, nullptr) != 0;
}

// The first instance's window comes to the front; this one gives way.
void GiveWay() {
  if (HWND other = FindWindowA(kWindowClassName, kWindowTitle)) SetForegroundWindow(other);
}

}  // namespace

int MakeDirPath(const char* path) {
  char level[MAX_PATH];
  if (!path || !*path) return 1;
  std::size_t len = std::strlen(path);
  // a path that does not fit the buffer is refused instead of overrunning it
  if (len >= sizeof level) return 0;
  // The loop includes the terminator so that the last level is made too. "C:\game\save" checks
  // "C:\game", then "C:\game\save"; the backslash after the colon is skipped because a drive root
  // is not a folder to create, and a trailing backslash adds no second check.
  for (std::size_t i = 0; i <= len; ++i) {
    char c = path[i];
    // the second byte of a double-byte character is never a separator
    if (c != 0 && platform::IsSjisLeadByte(static_cast<unsigned char>(c)) && path[i + 1] != 0) {
      level[i] = c;
      level[i + 1] = path[i + 1];
      ++i;
      continue;
    }
    bool separator = c == '\\' && !(i > 0 && path[i - 1] == ':');
    bool end = c == 0 && !(i > 0 && path[i - 1] == '\\');
    if (separator || end) {
      level[i] = 0;
      if (!EnsureFolder(level)) return 0;
    }
    level[i] = c;
    if (c == 0) break;
  }
  return 1;
}

bool WinMainStartUp(HINSTANCE instance, int showCommand, int* exitCode) {
  *exitCode = 0;
  if (HANDLE existing = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kWindowClassName)) {
    ReleaseMutex(existing);
    CloseHandle(existing);
    GiveWay();
    return false;
  }
  // Creating the mutex is the one decision: a second program that started at the
  // same moment finds it taken here and gives way too.
  g_InstanceMutex = CreateMutexA(nullptr, FALSE, kWindowClassName);
  // CreateMutexA returns a valid handle even when the mutex exists, so only the error code tells
  // the cases apart, and it must be read before another call changes it.
  if (g_InstanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(g_InstanceMutex);
    g_InstanceMutex = nullptr;
    GiveWay();
    return false;
  }

  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClassName;
  RegisterClassA(&wc);
  // Must precede CreateWindowExA, which sends WM_CREATE before it returns; that handler passes
  // g_hInstance to the game object.
  g_hInstance = instance;
  RECT r = CenteredWindowRect();
  HWND window = CreateWindowExA(0, kWindowClassName, kWindowTitle, static_cast<DWORD>(kMainWindowStyle), r.left,
                                r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
  if (!window) {
    MessageBoxA(nullptr, "Not InitInstance", "Error", MB_OK);
    if (g_InstanceMutex) {
      CloseHandle(g_InstanceMutex);
      g_InstanceMutex = nullptr;
    }
    return false;
  }
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  char dir[MAX_PATH + 16] = {};
  DWORD n = GetCurrentDirectoryA(MAX_PATH, dir);
  // A result of MAX_PATH or more means the directory did not fit and dir holds no usable path.
  // Start-up goes on even if the folder cannot be made.
  if (n > 0 && n < MAX_PATH) {
    std::strcat(dir, "\\save");
    MakeDirPath(dir);
  }
  return true;
}

PumpResult WinMainPump(int* exitCode) {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      *exitCode = static_cast<int>(msg.wParam);
      return PumpResult::kQuit;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return PumpResult::kMessage;
  }
  if (g_GameMain) {
    g_GameMain->RunFrame();
    return PumpResult::kFrame;
  }
  return PumpResult::kIdle;
}

int WinMain(HINSTANCE instance, HINSTANCE, char*, int showCommand) {
  int exitCode = 0;
  if (!WinMainStartUp(instance, showCommand, &exitCode)) return exitCode;
  while (WinMainPump(&exitCode) != PumpResult::kQuit) {
  }
  return exitCode;
}

int RunWinMain(int, char**) { return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL); }
