// A script enters the opening movie, and goes on when it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "movie_test_util.h"
#include "platform/movie_window.h"
#include "sound/movie_player.h"
#include "tests/scenario/cmd_test_fixture.h"

namespace velmora::test {
namespace {

using MovieScriptTest = ScriptTest;

// Runs a script up to the command that sets the movie mode, lets the movie play out on the fake
// clock and checks that the script resumes with the command after it.
TEST_F(MovieScriptTest, TheScriptGoesOnAfterTheMovieItStarted) {
  std::filesystem::copy_file(MovieFile("silent.mpg"), h_.dir().path() / "pp_op.mpg");
  Load(R"(
    SCR_SET_VAR var=1 value=1
    SCR_SET_MODE mode=24
    SCR_SET_VAR var=2 value=2
    SCR_END
  )");
  EXPECT_EQ(RunWhileScript(10), 2);
  EXPECT_EQ(mode(), MODE_OPENING_MOVIE);
  Run(1);
  ASSERT_NE(g_OpeningMovie, nullptr);
  EXPECT_EQ(platform::MovieWindowCount(), 1);
  EXPECT_EQ(s().scriptVars[2], 0) << "the script waits while the movie plays";
  // The movie's whole length, so the next frame's poll is past the end and closes it; variable 2
  // is set by the frame after that.
  h_.clock().Advance(2000);
  Run(1);
  EXPECT_EQ(mode(), MODE_SCRIPT);
  EXPECT_EQ(platform::MovieWindowCount(), 0);
  Run(1);
  EXPECT_EQ(s().scriptVars[2], 2);
}

}  // namespace
}  // namespace velmora::test
