// The screen object of the two movie modes.
// Stand-in: plays nothing yet; its step keeps the mode as it is.
#pragma once

#include <string>

#include "platform/types.h"

class CMoviePlayer {
 public:
  CMoviePlayer(HWND window, HINSTANCE instance, const char* fileName, int startPosition);
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  bool Step(HWND window);

  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
};

extern CMoviePlayer* g_OpeningMovie;
extern CMoviePlayer* g_StaffRollMovie;
