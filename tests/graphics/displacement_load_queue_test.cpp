#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "graphics/dib.h"
#include "graphics/displacement.h"
#include "graphics/load_queue.h"
#include "tests/graphics/surface_util.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/bmp_writer.h"

using velmora::test::MakePattern;
using velmora::test::MakeSurface;
using velmora::test::RowOf;

TEST(DisplaceMap, Generators) {
  CDisplaceMap map;
  MakePinchMap(&map, 4, 4, 0);  // k = 0: untouched
  EXPECT_EQ(map.width, 0);
  MakePinchMap(&map, 4, 4, 2);
  ASSERT_EQ(map.width, 4);
  ASSERT_EQ(map.rows.size(), 4u);
  EXPECT_EQ(map.rows[1], map.GetOffsets() + 4);
  // row 0, column 0: dx = dy = -2, d2 = 8 >= 16/4: outside the circle
  EXPECT_EQ(map.rows[0][0].x, 0);
  // row 1, column 1: dx = dy = -1, d2 = 2: offset (-(-1 / 2), ...) = (0, 0); column 3: dx = 1
  EXPECT_EQ(map.rows[2][3].x, 0);
  MakePinchMap(&map, 8, 8, 1);
  // row 4, column 5: dx = 1, dy = 0: (-1, 0)
  EXPECT_EQ(map.rows[4][5].x, -1);
  EXPECT_EQ(map.rows[4][5].y, 0);
  MakeSwirlMap(&map, 8, 8, 1);
  // dx = 1, dy = 0, a = 1 radian: (trunc(cos 1) - 1, trunc(sin 1)) = (-1, 0)
  EXPECT_EQ(map.rows[4][5].x, -1);
  EXPECT_EQ(map.rows[4][5].y, 0);
  // dx = 0, dy = 2, a = 2: (trunc(-2 sin 2) - 0, trunc(2 cos 2) - 2) = (-1, -2)
  EXPECT_EQ(map.rows[6][4].x, -1);
  EXPECT_EQ(map.rows[6][4].y, -2);
  MakeTwirlMap(&map, 8, 8, 1);
  // dx = 0, dy = 2, m = 4: a = (4 - 2) / 4 = 0.5: (trunc(-2 sin .5), trunc(2 cos .5) - 2) = (0, -1)
  EXPECT_EQ(map.rows[6][4].x, 0);
  EXPECT_EQ(map.rows[6][4].y, -1);
  int w, h;
  map.GetSize(&w, &h);
  EXPECT_EQ(w * h, 64);
}

TEST(DisplaceMap, BltDisplaceMovesEachSourceRead) {
  auto src = MakePattern(4, 1, [](int x, int) { return static_cast<std::uint32_t>(x + 1); });
  CDisplaceMap map;
  map.Resize(4, 1);
  map.rows[0][0] = POINT{2, 0};
  map.rows[0][1] = POINT{-1, 0};
  map.rows[0][3] = POINT{5, 7};  // outside the source: the nearest edge pixel
  auto dst = MakeSurface(4, 1, 0);
  dst->BltDisplace(src.get(), &map, 0, 0, nullptr, nullptr);
  EXPECT_EQ(RowOf(*dst, 0), (std::vector<std::uint32_t>{3, 1, 3, 4}));
  EXPECT_EQ(dst->BltReserved(1, 2, 3, 4, 5, 6), 0);
}

TEST(DibLoadQueue, LoadsOnItsWorkerAndStops) {
  velmora::test::TempDir dir;
  velmora::tools::BmpImage img{2, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC}};
  dir.Write("bmp/q.bmp", velmora::tools::EncodeBmp(img, {24, {}}));
  velmora::test::ScopedCurrentDir cwd(dir.path());
  CDib a, b;
  {
    CDibLoadQueue queue;
    EXPECT_EQ(queue.Enqueue(nullptr, "bmp\\q.bmp", 0), 1);
    EXPECT_EQ(queue.Enqueue(&a, "bmp\\q.bmp", 0), 0);
    EXPECT_EQ(queue.Enqueue(&b, "bmp\\missing.bmp", 0), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (queue.Pending() > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(queue.Pending(), 0);
    EXPECT_NE(queue.WorkerId(), std::this_thread::get_id());
    EXPECT_TRUE(queue.IsRunning());
    queue.Stop();
    EXPECT_FALSE(queue.IsRunning());
  }
  EXPECT_EQ(a.GetState(), DIBSTATE_LOADED);
  EXPECT_EQ(a.GetPixel(0, 1), 0x778899u);
  EXPECT_EQ(b.GetState(), DIBSTATE_FAILED);

  // requests still queued when the queue goes are dropped, never loaded later
  CDib c;
  {
    CDibLoadQueue queue;
    queue.Stop();
    queue.Enqueue(&c, "bmp\\q.bmp", 0);
  }
  EXPECT_EQ(c.GetState(), DIBSTATE_NEW);
}

namespace {

// Voluntary context switches of every thread of this process so far: a thread
// that polls adds one each time it sleeps.
long long ContextSwitches() {
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    const std::string key = "voluntary_ctxt_switches:";
    while (std::getline(status, line)) {
      if (line.rfind(key, 0) == 0) total += std::stoll(line.substr(key.size()));
    }
  }
  return total;
}

class CountingQueue : public CDibLoadQueue {
 public:
  void Run() override { overrideRan = true; }
  std::atomic<bool> overrideRan{false};
};

// Waits until the queue's worker has started (it has an id by then).
void WaitForWorker(const CDibLoadQueue& queue) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (queue.WorkerId() == std::thread::id() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(DibLoadQueue, AnIdleWorkerWaitsForWorkInsteadOfPolling) {
  CDibLoadQueue queue;
  WaitForWorker(queue);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const long long before = ContextSwitches();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_LT(ContextSwitches() - before, 20);
}

TEST(DibLoadQueue, TheWorkerRunsTheQueuesOwnLoopNotAnOverride) {
  velmora::test::TempDir dir;
  velmora::tools::BmpImage img{1, 1, {0x010203}};
  dir.Write("bmp/q.bmp", velmora::tools::EncodeBmp(img, {24, {}}));
  velmora::test::ScopedCurrentDir cwd(dir.path());
  CountingQueue queue;
  WaitForWorker(queue);
  // the worker starts before the derived part exists: it serves the requests
  // with the queue's own loop
  CDib a;
  queue.Enqueue(&a, "bmp\\q.bmp", 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (queue.Pending() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(a.GetState(), DIBSTATE_LOADED);
  EXPECT_FALSE(queue.overrideRan);
}
