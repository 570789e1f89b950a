// The two movie modes through the real program: the silent counter movie
// (2000 ms, no sound, so its time is the fake clock's) as the opening movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "movie_test_util.h"
#include "platform/movie_window.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "sound/movie_player.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

// Puts the silent movie where a movie mode looks for it, starts the program with that mode set and
// steps frames, so that the movie opens, plays and closes in the game's own loop. The sleeps
// inside the frames and the tests' own jumps of the clock move the playback position. The file has
// to be in place before the frame that opens it. Tests that end the opening movie finish in one
// shared check that mode, player, window and both window globals were let go together.
class MoviePlayerTest : public ::testing::Test {
 protected:
  // Works before Start, as the directory comes with the harness. copy_file throws when the target
  // exists, so a test puts each name once.
  void Put(const char* name) {
    std::filesystem::copy_file(MovieFile("silent.mpg"), h.dir().path() / name);
  }
  void StartIn(int mode) {
    ASSERT_TRUE(h.Start());
    g_GameMain->mode = static_cast<std::uint8_t>(mode);
  }
  // In milliseconds, and for the opening movie only: g_OpeningMovie must not be null.
  LRESULT Position() { return SendMessageA(g_OpeningMovie->movieWnd, MCIWNDM_GETPOSITION, 0, 0); }
  // The movie was ended and the script goes on over a black screen.
  void ExpectEnded() {
    EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
    EXPECT_EQ(g_OpeningMovie, nullptr);
    EXPECT_EQ(platform::MovieWindowCount(), 0);
    EXPECT_EQ(g_MovieOldProc, nullptr);
    EXPECT_EQ(g_MovieMainWnd, nullptr);
    h.Pump();
    EXPECT_EQ(h.WindowPixel(400, 300), 0u);
    // This point is red while the movie plays, so black here shows that its picture is gone.
    EXPECT_EQ(h.WindowPixel(400, 400), 0u);
  }

  Harness h;
};

TEST_F(MoviePlayerTest, TheFirstFrameOpensStartsAndPollsTheMovie) {
  Put("pp_op.mpg");
  StartIn(MODE_OPENING_MOVIE);
  // Drops the sleeps of the program's start, which would spoil the 101 ms below.
  h.clock().ResetSlept();
  ASSERT_EQ(h.RunFrames(1), 1);
  ASSERT_NE(g_OpeningMovie, nullptr);
  EXPECT_EQ(g_OpeningMovie->state, 2);
  EXPECT_EQ(g_OpeningMovie->length, 2000);
  EXPECT_EQ(g_OpeningMovie->parent, h.window());
  std::string path = g_OpeningMovie->path;
  EXPECT_EQ(path.substr(path.size() - 10), "\\pp_op.mpg");
  EXPECT_EQ(path[1], ':');
  ASSERT_TRUE(IsWindow(g_OpeningMovie->movieWnd));
  EXPECT_EQ(GetWindowLongPtrA(g_OpeningMovie->movieWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&MovieWndProc));
  EXPECT_EQ(g_MovieMainWnd, h.window());
  EXPECT_EQ(g_GameMain->mode, MODE_OPENING_MOVIE);
  EXPECT_EQ(h.clock().slept(), 101u);  // the start's 100 ms and the movie modes' 1 ms
  // the picture at the time reached, over the whole game picture
  ASSERT_TRUE(platform::WaitMovieBuffered(g_OpeningMovie->movieWnd));
  h.RunFrames(1);
  // Each number stands for 40 ms and the division drops the rest: a position of 85 shows 2.
  EXPECT_EQ(ShownCounter(h.Framebuffer(), 240, 180), static_cast<int>(Position() / 40));
  ExpectNear(h.WindowPixel(400, 280), 0x828282, "grey");
  ExpectNear(h.WindowPixel(400, 400), 0xFF0000, "red");
}

TEST_F(MoviePlayerTest, TheMovieEndsSixteenUnitsBeforeItsLength) {
  Put("pp_op.mpg");
  StartIn(MODE_OPENING_MOVIE);
  h.RunFrames(1);
  ASSERT_NE(g_OpeningMovie, nullptr);
  // Counted from the position reached, so the time that opening took does not matter. The end is
  // at 2000 - 16 = 1984, and this stops one short of it.
  h.clock().Advance(static_cast<DWORD>(2000 - 17 - Position()));
  EXPECT_EQ(Position(), 1983);
  h.RunFrames(1);  // polls at 1983, then sleeps 1 ms
  EXPECT_EQ(g_GameMain->mode, MODE_OPENING_MOVIE);
  h.RunFrames(1);  // polls at 1984
  ExpectEnded();
}

TEST_F(MoviePlayerTest, CancelOrCtrlEndsTheMovieAtOnceAndIsNotSeenAgain) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM key;
  };
  const Case cases[] = {
      {"right button", WM_RBUTTONDOWN, MK_RBUTTON},
      {"Escape", WM_KEYDOWN, VK_ESCAPE},
      {"numeric-pad 0", WM_KEYDOWN, VK_NUMPAD0},
      {"Ctrl", WM_KEYDOWN, VK_CONTROL},
  };
  Put("pp_op.mpg");
  StartIn(MODE_OPENING_MOVIE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The program is kept between the cases and the last one left it in MODE_SCRIPT; setting the
    // mode again makes the next frame open a new movie.
    g_GameMain->mode = MODE_OPENING_MOVIE;
    h.RunFrames(1);
    ASSERT_NE(g_OpeningMovie, nullptr);
    EXPECT_EQ(g_GameMain->mode, MODE_OPENING_MOVIE);
    h.Input(c.message, c.key);
    h.RunFrames(1);
    ExpectEnded();
    EXPECT_EQ(g_MouseState->rButton, 0);
    EXPECT_EQ(g_MouseState->lButton, 0);
    // Cleared although the key is still down: its release is sent only below.
    EXPECT_EQ(g_MouseState->ctrl, 0);
    h.Input(c.message == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_KEYUP, c.key);
    h.Pump();
  }
}

TEST_F(MoviePlayerTest, InputToTheMovieWindowKeepsTheInputStateCurrent) {
  Put("pp_op.mpg");
  StartIn(MODE_OPENING_MOVIE);
  h.RunFrames(1);
  ASSERT_NE(g_OpeningMovie, nullptr);
  HWND movie = g_OpeningMovie->movieWnd;
  // Sent to the movie's window, not the main one; the mouse state must follow all the same, and a
  // move alone must not end the movie.
  platform::PostInputMessage(movie, WM_MOUSEMOVE, 0, MAKELPARAM(123, 45));
  h.Pump();
  EXPECT_EQ(g_MouseState->x, 123);
  EXPECT_EQ(g_MouseState->y, 45);
  EXPECT_EQ(g_GameMain->mode, MODE_OPENING_MOVIE);
  platform::PostInputMessage(movie, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(123, 45));
  h.RunFrames(1);
  ExpectEnded();
}

TEST_F(MoviePlayerTest, AMissingFileEndsInTheFirstFrameWithoutABox) {
  StartIn(MODE_STAFFROLL_MOVIE);
  h.boxes().Clear();
  h.RunFrames(1);
  EXPECT_EQ(g_StaffRollMovie, nullptr);
  EXPECT_EQ(g_GameMain->mode, MODE_SCRIPT);
  EXPECT_TRUE(h.boxes().boxes().empty());
  EXPECT_EQ(platform::MovieWindowCount(), 0);
}

TEST_F(MoviePlayerTest, AWindowThatCannotBeMadeShowsMovieErrorAndTheScriptGoesOn) {
  Put("pp_op.mpg");
  StartIn(MODE_OPENING_MOVIE);
  h.boxes().Clear();
  platform::SetMovieWindowFault(true);
  h.RunFrames(1);
  // Switched off before the checks, since a failed ASSERT leaves the test and the fault would stay
  // set.
  platform::SetMovieWindowFault(false);
  ASSERT_EQ(h.boxes().boxes().size(), 1u);
  EXPECT_EQ(h.boxes().boxes()[0].text, "MOVIE");
  EXPECT_EQ(h.boxes().boxes()[0].caption, "Error");
  EXPECT_EQ(h.boxes().boxes()[0].owner, h.window());
  ExpectEnded();
}

TEST_F(MoviePlayerTest, LeavingTheModeOtherwiseStopsAndClosesTheMovie) {
  Put("staffroll.mpg");
  StartIn(MODE_STAFFROLL_MOVIE);
  h.RunFrames(1);
  ASSERT_NE(g_StaffRollMovie, nullptr);
  EXPECT_EQ(g_StaffRollMovie->length, 2000);
  // Kept here because the player is gone after the next frame, and a null pointer alone would not
  // prove that the window was destroyed.
  HWND movie = g_StaffRollMovie->movieWnd;
  ASSERT_TRUE(IsWindow(movie));
  g_GameMain->mode = MODE_LOGO;
  h.RunFrames(1);
  EXPECT_EQ(g_StaffRollMovie, nullptr);
  EXPECT_FALSE(IsWindow(movie));
  EXPECT_EQ(platform::MovieWindowCount(), 0);
}

}  // namespace
}  // namespace velmora::test
