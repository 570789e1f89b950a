// The built program started for real in a copy of the sample game folder,
// under the dummy drivers the tests run with: it reaches the title within a
// few seconds. The title writes the system data as it opens, which is what is
// watched for; the settings turn the logo's effects off so its cards pass at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <chrono>
#include <filesystem>
#include <thread>

#include "shell/system_data.h"
#include "tests/support/temp_dir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

TEST(SampleProgram, ReachesTheTitleWithinAFewSeconds) {
  TempDir dir;
  TempDir runtime;  // the one-copy lock of its own, so a game played beside the test does not stop it
  fs::copy(VELMORA_SAMPLE_GAME_DIR, dir.path(), fs::copy_options::recursive);
  const fs::path config = dir.path() / "save" / "Config.dat";
  {
    ScopedCurrentDir cwd(dir.path());
    fs::create_directories("save");
    ResetSystemData();
    g_SystemData.skipEffects = 1;
    WriteSystemData();
  }
  ASSERT_TRUE(fs::exists(config));
  const auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(config, written);

  // the environment of the tests with a runtime folder of its own, made before the fork
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) vars.emplace_back(*e);
  vars.push_back("XDG_RUNTIME_DIR=" + runtime.path().string());
  std::vector<char*> env;
  for (std::string& v : vars) env.push_back(v.data());
  env.push_back(nullptr);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execle(VELMORA_PROGRAM, VELMORA_PROGRAM, static_cast<char*>(nullptr), env.data());
    _exit(127);
  }
  bool title = false, exited = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!title && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    title = fs::last_write_time(config) != written;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
  }
  if (!exited) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  EXPECT_FALSE(exited) << "the program ended by itself";
  EXPECT_TRUE(title) << "the title never opened";
}

}  // namespace
}  // namespace velmora::test
