// The MCI movie window of Video for Windows, the part the game uses: a child
// window of the game window that opens a movie file, plays it and answers
// position queries through window messages.
// Subset: the style bits MCIWNDF_NOERRORDLG, MCIWNDF_NOMENU, MCIWNDF_NOPLAYBAR
// (no dialog, menu or play bar exists here, so these are always so) and
// MCIWNDF_NOTIFYMODE (the parent hears MCIWNDM_NOTIFYMODE when playback
// starts and stops); the window sizes itself to the movie times the zoom and
// is centred in the parent's client area. The messages MCI_STOP, MCI_CLOSE,
// MCIWNDM_SETZOOM, MCIWNDM_PLAYFROM, MCIWNDM_GETLENGTH and MCIWNDM_GETPOSITION;
// WM_PAINT draws the picture that is due; WM_CLOSE destroys the window.
// Positions and lengths are milliseconds.
// A decoding thread reads ahead; the picture that is due is drawn into the
// parent's framebuffer when the window paints, and the sound plays through
// the mixer. The playing time is the sound's: the samples the mixer has played
// (the millisecond clock when the movie has no sound or no output exists).
// A file that cannot be opened leaves a window without a device: length 0.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

constexpr DWORD MCIWNDF_NOPLAYBAR = 0x0002;
constexpr DWORD MCIWNDF_NOMENU = 0x0008;
constexpr DWORD MCIWNDF_NOTIFYMODE = 0x0100;
constexpr DWORD MCIWNDF_NOERRORDLG = 0x4000;

constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCIWNDM_GETPOSITION = WM_USER + 102;
constexpr UINT MCIWNDM_GETLENGTH = WM_USER + 104;
constexpr UINT MCIWNDM_SETZOOM = WM_USER + 108;
constexpr UINT MCIWNDM_PLAYFROM = WM_USER + 122;
// To the parent: wParam the movie window, lParam the new mode.
constexpr UINT MCIWNDM_NOTIFYMODE = WM_USER + 200;
constexpr LPARAM MCI_MODE_STOP = 525;
constexpr LPARAM MCI_MODE_PLAY = 526;

// Null when the window cannot be made (no parent window); a file that does not
// open still gives a window.
HWND MCIWndCreateA(HWND parent, HINSTANCE instance, DWORD style, const char* file);

namespace platform {

// Makes every MCIWndCreateA fail while on (tests of the caller's failure path).
void SetMovieWindowFault(bool on);
// Waits, up to timeoutMs of real time, until the decoding thread of a playing
// movie window has read as far ahead as it will for the current position, or
// has reached the end; false on time-out. Tests use it so the picture and the
// sound they read do not depend on how fast the thread runs.
bool WaitMovieBuffered(HWND movie, int timeoutMs = 10000);
// The movie windows that exist.
int MovieWindowCount();

}  // namespace platform
