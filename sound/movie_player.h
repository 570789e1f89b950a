// The screen object of the two movie modes: the opening and the staff roll
// play in a movie window over the game window while the game loop polls it;
// a movie ends at its end, or early on the cancel input or Ctrl, and the game
// returns to the script.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "platform/window.h"

class CMoviePlayer {
 public:
  // The movie is a loose file in the current directory.
  CMoviePlayer(HWND parent, HINSTANCE instance, const char* fileName, int startPos);
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // The frame's step: the first frame opens, starts and polls the movie.
  bool Step(HWND window);
  bool Open(HWND window);
  bool PollEnd(HWND window);

  std::uint8_t state = 0;  // 0 open, 1 start playback, 2 playing
  char* path = nullptr;    // the full path; freed by the ending sequence
  HWND parent = nullptr;
  HINSTANCE instance = nullptr;
  HWND movieWnd = nullptr;
  std::int32_t length = 0;
  std::int32_t startPos = 0;

 private:
  void CloseWindow();
  void End();
};

// The player of each movie mode while that mode is current.
extern CMoviePlayer* g_OpeningMovie;
extern CMoviePlayer* g_StaffRollMovie;
// The movie window's own procedure, kept when it is replaced, and the main
// window the replacement forwards input to.
extern WNDPROC g_MovieOldProc;
extern HWND g_MovieMainWnd;

LRESULT MovieWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
