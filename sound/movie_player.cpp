#include "sound/movie_player.h"

CMoviePlayer* g_OpeningMovie = nullptr;
CMoviePlayer* g_StaffRollMovie = nullptr;

CMoviePlayer::CMoviePlayer(HWND, HINSTANCE, const char* fileName, int) : fileName_(fileName ? fileName : "") {}

CMoviePlayer::~CMoviePlayer() = default;

bool CMoviePlayer::Step(HWND) { return true; }
