#include "sound/movie_player.h"

#include <cstring>

#include "graphics/dib.h"
#include "platform/file.h"
#include "platform/movie_window.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "shell/game_main.h"
#include "shell/input.h"

CMoviePlayer* g_OpeningMovie = nullptr;
CMoviePlayer* g_StaffRollMovie = nullptr;
WNDPROC g_MovieOldProc = nullptr;
HWND g_MovieMainWnd = nullptr;

namespace {

// WS_CHILD | MCIWNDF_NOERRORDLG | MCIWNDF_NOTIFYMODE | MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR
constexpr DWORD kMovieStyle = 0x4000410A;
// The movie counts as finished this many position units before its length.
constexpr std::int32_t kEndMargin = 16;
constexpr DWORD kSettleMs = 100;

}  // namespace

CMoviePlayer::CMoviePlayer(HWND parentWnd, HINSTANCE inst, const char* fileName, int start)
    : parent(parentWnd), instance(inst), startPos(start) {
  char dir[MAX_PATH + 1] = {};
  DWORD n = GetCurrentDirectoryA(MAX_PATH, dir);
  if (n == 0 || n >= MAX_PATH) dir[0] = 0;
  const char* name = fileName ? fileName : "";
  std::size_t size = std::strlen(dir) + 1 + std::strlen(name) + 1;
  path = new char[size];
  std::strcpy(path, dir);
  std::strcat(path, "\\");
  std::strcat(path, name);
}

CMoviePlayer::~CMoviePlayer() {
  if (movieWnd) {
    CloseWindow();
    Sleep(kSettleMs);
  }
  // the ending sequence may have freed it already: freed once only
  delete[] path;
  path = nullptr;
}

void CMoviePlayer::CloseWindow() {
  SendMessageA(movieWnd, MCI_STOP, 0, 0);
  SendMessageA(movieWnd, MCI_CLOSE, 0, 0);
  SendMessageA(movieWnd, WM_CLOSE, 0, 0);
  movieWnd = nullptr;
  // nothing is left that would forward to a window that is gone
  g_MovieOldProc = nullptr;
  g_MovieMainWnd = nullptr;
}

bool CMoviePlayer::Step(HWND window) {
  if (g_MouseState && (g_MouseState->rButton || g_MouseState->ctrl)) {
    End();
    return true;
  }
  if (state == 0) Open(window);
  if (state == 1) {
    SendMessageA(movieWnd, MCIWNDM_SETZOOM, 0, 100);
    SendMessageA(movieWnd, MCIWNDM_PLAYFROM, 0, startPos);
    Sleep(kSettleMs);
    state = 2;
  }
  if (state == 2) PollEnd(window);
  return true;
}

bool CMoviePlayer::Open(HWND window) {
  if (movieWnd) CloseWindow();
  movieWnd = MCIWndCreateA(window, instance, kMovieStyle, path);
  if (!movieWnd) MessageBoxA(window, "MOVIE", "Error", MB_OK);
  UpdateWindow(window);
  ShowWindow(window, SW_RESTORE);
  // while the movie plays the game's own presentation repaints nothing over it
  if (g_GameMain) {
    g_GameMain->dirtyRect = RECT{0, 0, 0, 0};
    InvalidateRect(window, &g_GameMain->dirtyRect, FALSE);
  }
  if (movieWnd) {
    g_MovieOldProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(movieWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MovieWndProc)));
    g_MovieMainWnd = window;
  } else {
    // a window that was not made leaves no procedure to forward through
    g_MovieOldProc = nullptr;
    g_MovieMainWnd = nullptr;
  }
  length = static_cast<std::int32_t>(SendMessageA(movieWnd, MCIWNDM_GETLENGTH, 0, 0));
  state = 1;
  return true;
}

bool CMoviePlayer::PollEnd(HWND) {
  auto position = static_cast<std::int32_t>(SendMessageA(movieWnd, MCIWNDM_GETPOSITION, 0, 0));
  // in 64 bits: a length near the smallest value must not wrap
  if (static_cast<std::int64_t>(position) < static_cast<std::int64_t>(length) - kEndMargin) {
    InvalidateRect(movieWnd, nullptr, FALSE);
    UpdateWindow(movieWnd);
    return true;
  }
  End();
  return true;
}

void CMoviePlayer::End() {
  HWND main = g_GameMain ? g_GameMain->hwnd : parent;
  if (CDib* back = cdib[CDIB_SCREEN]) back->FillRect(0, 0, 800, 600, 0);
  if (g_GameMain) {
    g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
    InvalidateRect(main, &g_GameMain->dirtyRect, FALSE);
  }
  SendMessageA(movieWnd, MCI_STOP, 0, 0);
  Sleep(kSettleMs);
  SendMessageA(movieWnd, MCI_CLOSE, 0, 0);
  SendMessageA(movieWnd, WM_CLOSE, 0, 0);
  movieWnd = nullptr;
  g_MovieOldProc = nullptr;
  g_MovieMainWnd = nullptr;
  Sleep(kSettleMs);
  delete[] path;
  path = nullptr;
  state = 0;
  // the input that ended the movie must not act again
  if (g_MouseState) {
    g_MouseState->rButton = 0;
    g_MouseState->lButton = 0;
    g_MouseState->ctrl = 0;
  }
  if (g_GameMain) g_GameMain->mode = MODE_SCRIPT;
}

LRESULT MovieWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // keyboard and mouse input also reaches the main window, so the input state
  // stays current while the movie window has the focus or the mouse
  bool key = message >= WM_KEYDOWN && message <= 0x108;
  bool mouse = message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
  if ((key || mouse) && g_MovieMainWnd) SendMessageA(g_MovieMainWnd, message, wParam, lParam);
  if (!g_MovieOldProc) return DefWindowProcA(hwnd, message, wParam, lParam);
  return CallWindowProcA(g_MovieOldProc, hwnd, message, wParam, lParam);
}
