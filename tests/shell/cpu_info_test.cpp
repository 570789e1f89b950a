// Processor identification on made-up processors, the system version texts and
// codes, the debug log and the worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/time.h"
#include "shell/cpu_info.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::TempDir;

// A processor given as a table of leaves; a leaf not in the table answers zeros.
// Every leaf asked is recorded.
class FakeCpu : public CpuidSource {
 public:
  bool Available() override { return available; }
  // Fills r in the order EAX, EBX, ECX, EDX. A leaf put in the table needs four values, since all
  // four are indexed without a size check.
  void Query(std::uint32_t leaf, std::uint32_t r[4]) override {
    asked.push_back(leaf);
    auto it = leaves.find(leaf);
    for (int i = 0; i < 4; ++i) r[i] = it == leaves.end() ? 0 : it->second[i];
  }
  // Alternates between the two stamps, so a measurement that reads the counter twice gets
  // stamps[0] as its start and stamps[1] as its end.
  std::uint32_t TimeStamp() override {
    std::uint32_t t = stamps[next % 2];
    ++next;
    return t;
  }
  bool available = true;
  std::map<std::uint32_t, std::vector<std::uint32_t>> leaves;
  std::vector<std::uint32_t> asked;
  std::uint32_t stamps[2] = {0, 0};
  int next = 0;
};

// A clock that moves 100 ms each time it is read, so the 500 ms measurement ends at once.
class RacingClock : public platform::IClock {
 public:
  // Advances before returning, so five reads cover 500 ms and a loop that polls for the time to
  // pass ends without real waiting.
  DWORD Now() override { return now_ += 100; }
  void SleepFor(DWORD ms) override { now_ += ms; }

 private:
  DWORD now_ = 0;
};

// Puts the racing clock in place of the platform's for one test. The clock is a member of the
// fixture, so TearDown has to restore the previous one before the fixture is destroyed.
class CpuInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { previous = platform::SetClock(&clock); }
  void TearDown() override { platform::SetClock(previous); }
  RacingClock clock;
  platform::IClock* previous = nullptr;
};

TEST_F(CpuInfoTest, TheHostProcessorIsIdentifiedAndReported) {
  DetectCpu();
  const CpuInfoResults& c = CpuInfo();
#if defined(__x86_64__)
  EXPECT_EQ(c.cpuid, 1);
  EXPECT_EQ(std::strlen(c.vendor), 12u);
  EXPECT_EQ(c.fpu, 1);
  EXPECT_EQ(c.sse2, 1);
  EXPECT_EQ(c.mmx2, 1);
#endif
  std::string report = GetCpuReport();
  // rfind with position 0 can match only at the start of the string, so this tests a prefix.
  EXPECT_EQ(report.rfind("VenderID ", 0), 0u);
  EXPECT_NE(report.find("\nFPU     \x97\x4c\n"), std::string::npos);
  EXPECT_NE(report.find("\nOS Windows XP 5.1 (Build:2600)"), std::string::npos);
  EXPECT_EQ(GetOsVersionCode(), 510);
}

// Packs four characters into a register value in memory order, the way CPUID delivers its texts.
// It copies exactly four bytes, so the argument must have at least that many; the terminator is
// not taken.
std::uint32_t Chars(const char* four) {
  std::uint32_t v;
  std::memcpy(&v, four, 4);
  return v;
}

// On the real clock: the start-up does not wait the 500 ms of the measurement.
TEST(CpuClock, TheHostClockIsMeasuredOffTheCallersThread) {
  // Taken before DetectCpu, so that the later check for at least 500 ms covers the whole
  // measurement, whichever thread it runs on.
  const auto start = std::chrono::steady_clock::now();
  DetectCpu();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  const CpuInfoResults& c = CpuInfo();  // waits for the measurement
  // Without a time stamp counter there is nothing to measure, so neither the wait nor a clock rate
  // can be expected.
  if (c.tsc) {
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_GT(c.clockMHz, 0);
  }
  EXPECT_EQ(CCpuInfo::GetClockMHz(), c.clockMHz);
}

TEST_F(CpuInfoTest, WithoutCpuidEverythingIsZeroAndTheReportSaysAbsent) {
  FakeCpu cpu;
  cpu.available = false;
  // A filled leaf that must not show up: if the availability check were skipped, the vendor and
  // the maximum leaf would no longer be empty.
  cpu.leaves[0] = {5, Chars("Genu"), Chars("ntel"), Chars("ineI")};
  DetectCpu(cpu);
  EXPECT_TRUE(cpu.asked.empty());
  const CpuInfoResults& c = CpuInfo();
  EXPECT_STREQ(c.vendor, "");
  EXPECT_STREQ(c.brand, "");
  // The fields are widened to long long so that one loop can check results of different integer
  // types.
  const long long numbers[] = {c.cpuid, c.maxLeaf, c.maxExtLeaf, c.stepping, c.model, c.family, c.type,
                               c.fpu,   c.tsc,     c.msr,        c.cmov,     c.mmx,   c.sse,    c.sse2,
                               c.sse3,  c.mmx2,    c.now3d,      c.now3dExt, c.clockMHz};
  for (long long v : numbers) EXPECT_EQ(v, 0);
  std::string report = GetCpuReport();
  const char* absent = "\x96\xb3";  // "無"
  for (const char* name : {"FPU", "TSC", "MSR", "CMOV", "MMX", "MMX2", "SSE", "SSE2", "SSE3", "3DNow!", "e3DNow!"}) {
    std::string line(1, '\n');
    line += name;
    // Pads the name to 8 columns. The size already counts the leading newline, hence the + 1:
    // "\nFPU" is 4 long and gets 5 spaces, "\ne3DNow!" is 8 long and gets 1.
    line.append(8 - line.size() + 1, ' ');
    EXPECT_NE(report.find(line + absent + "\n"), std::string::npos) << name;
  }
  EXPECT_EQ(report.find("\x97\x4c"), std::string::npos);  // no "有"
  EXPECT_NE(report.find("\nCPUID       0\nCPUIDMax    0\nCPUIDExtMax 0\n"), std::string::npos);
}

TEST_F(CpuInfoTest, LeavesAreReadIntoEveryResult) {
  FakeCpu cpu;
  // The vendor text is spread over EBX, EDX, ECX in that order. With the values listed as EAX,
  // EBX, ECX, EDX, "enti" therefore stands last although it is the middle of "AuthenticAMD".
  cpu.leaves[0] = {2, Chars("Auth"), Chars("cAMD"), Chars("enti")};
  // type 2, family 6, model 0xA, stepping 3; the bits above each field are noise
  cpu.leaves[1] = {0xFFFF26A3u, 0, 1, (1u << 0) | (1u << 4) | (1u << 15) | (1u << 23)};
  cpu.leaves[0x80000000u] = {0x80000004u, 0, 0, 0};
  // Bit 22 is the extended MMX flag and bit 31 is 3DNow!. Bit 30, the extended 3DNow! flag, stays
  // clear, so now3dExt must be 0.
  cpu.leaves[0x80000001u] = {0, 0, 0, (1u << 22) | (1u << 31)};
  cpu.leaves[0x80000002u] = {Chars("Made"), Chars("-up "), Chars("proc"), Chars("esso")};
  // The zero in the last register ends the brand text here. Leaf 0x80000004 is within the maximum
  // but not in the table, so it answers zeros and adds nothing.
  cpu.leaves[0x80000003u] = {Chars("r at"), Chars(" one"), Chars(" GHz"), 0};
  cpu.stamps[0] = 0xFFFFFF00u;  // the counter's low word wraps during the measurement
  // The sum wraps to 999999744. Subtracting the start in 32-bit unsigned arithmetic still gives
  // 1000000000 ticks.
  cpu.stamps[1] = 0xFFFFFF00u + 1000000000u;
  DetectCpu(cpu);
  const CpuInfoResults& c = CpuInfo();
  EXPECT_EQ(c.cpuid, 1);
  EXPECT_STREQ(c.vendor, "AuthenticAMD");
  EXPECT_EQ(c.maxLeaf, 2u);
  EXPECT_EQ(c.maxExtLeaf, 0x80000004u);
  EXPECT_EQ(c.stepping, 3);
  EXPECT_EQ(c.model, 0xA);
  EXPECT_EQ(c.family, 6);
  EXPECT_EQ(c.type, 2);
  // The sum is 5 on both sides, but it would also be 5 with two flags swapped, so the lines below
  // check some of the flags by themselves.
  EXPECT_EQ(c.fpu + c.tsc + c.msr + c.cmov + c.mmx + c.sse + c.sse2 + c.sse3, 1 + 1 + 0 + 1 + 1 + 0 + 0 + 1);
  EXPECT_EQ(c.tsc, 1);
  EXPECT_EQ(c.msr, 0);
  EXPECT_EQ(c.sse3, 1);
  EXPECT_EQ(c.mmx2, 1);  // from the extended bit, without SSE
  EXPECT_EQ(c.now3d, 1);
  EXPECT_EQ(c.now3dExt, 0);
  EXPECT_STREQ(c.brand, "Made-up processor at one GHz");
  EXPECT_EQ(c.clockMHz, 2000);  // 10^9 ticks in 500 ms
  // the getters read the same results
  EXPECT_STREQ(CCpuInfo::GetVendor(), "AuthenticAMD");
  EXPECT_EQ(CCpuInfo::GetFamily(), 6);
  EXPECT_EQ(CCpuInfo::HasMmx2(), 1);
  EXPECT_EQ(CCpuInfo::Has3DNow(), 1);
  EXPECT_EQ(CCpuInfo::GetClockMHz(), 2000);
  EXPECT_STREQ(CCpuInfo::GetBrand(), c.brand);
  std::string report = GetCpuReport();
  // The report prints the model in decimal, 0xA as 10, but the extended maximum in hexadecimal
  // without a prefix.
  EXPECT_EQ(report.rfind("VenderID AuthenticAMD\nTypeID 2, FamilyID 6, ModelID 10, SteppingID 3\n"
                         "CpuName  Made-up processor at one GHz\nCpuClock 2000MHz\n\n"
                         "CPUID       1\nCPUIDMax    2\nCPUIDExtMax 80000004\n\n",
                         0),
            0u);
}

// The recorded list is compared as a whole, so the order of the queries and any repeated one count
// as well as which leaves were read. The brand takes three leaves and is read completely or not at
// all: a maximum of 0x80000003 stops before 0x80000002.
TEST_F(CpuInfoTest, LeavesBeyondTheMaximaAreNotAsked) {
  struct Case {
    std::uint32_t maxLeaf, maxExt;
    std::vector<std::uint32_t> asked;
    bool brand;
  } cases[] = {
      {0, 0, {0, 0x80000000u}, false},
      {1, 0x80000001u, {0, 1, 0x80000000u, 0x80000001u}, false},
      {1, 0x80000003u, {0, 1, 0x80000000u, 0x80000001u}, false},
      {1, 0x80000008u, {0, 1, 0x80000000u, 0x80000001u, 0x80000002u, 0x80000003u, 0x80000004u}, true},
      // below the extended range: no extended leaves at all
      {1, 0x00000002u, {0, 1, 0x80000000u}, false},
  };
  // The results are shared between runs of DetectCpu. The case after the one with a brand expects
  // an empty brand again, so old results must be cleared on every run.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.maxExt);
    FakeCpu cpu;
    cpu.leaves[0] = {k.maxLeaf, 0, 0, 0};
    cpu.leaves[1] = {0, 0, 0, 1u << 25};  // SSE, no TSC
    cpu.leaves[0x80000000u] = {k.maxExt, 0, 0, 0};
    // The brand leaves are filled in every case, so an empty brand can only come from the maximum
    // and not from missing data.
    for (std::uint32_t l = 0x80000002u; l <= 0x80000004u; ++l) cpu.leaves[l] = {Chars("abcd"), 0, 0, 0};
    DetectCpu(cpu);
    EXPECT_EQ(cpu.asked, k.asked);
    EXPECT_EQ(CpuInfo().brand[0] != 0, k.brand);
    // With a maximum leaf of 0 the SSE bit in leaf 1 is never read, so mmx2 stays 0 even though
    // the table holds that bit.
    EXPECT_EQ(CpuInfo().mmx2, k.maxLeaf >= 1 ? 1 : 0);  // SSE counts as MMX2
    EXPECT_EQ(CpuInfo().clockMHz, 0);
  }
}

// Builds a version record with the size of the extended structure. The service pack text is copied
// without a length check and must fit the 128 bytes of szCSDVersion, terminator included.
OSVERSIONINFOEXA Version(DWORD platformId, DWORD major, DWORD minor, DWORD build = 0, BYTE product = 0,
                         WORD suite = 0, const char* csd = "") {
  OSVERSIONINFOEXA v{};
  v.dwOSVersionInfoSize = sizeof v;
  v.dwPlatformId = platformId;
  v.dwMajorVersion = major;
  v.dwMinorVersion = minor;
  v.dwBuildNumber = build;
  v.wProductType = product;
  v.wSuiteMask = suite;
  std::strcpy(v.szCSDVersion, csd);
  return v;
}

// The platform comes before the number: 4.0 gives 400 on NT but 401 on the 9x line. An unlisted 9x
// minor version falls back to 499, and NT versions above 5.2 all share 600. Under 5.1, the
// personal suite and the server product have codes of their own.
TEST(OsVersion, CodeOfEachVersion) {
  constexpr DWORD NT = VER_PLATFORM_WIN32_NT, W9X = VER_PLATFORM_WIN32_WINDOWS;
  struct Case {
    OSVERSIONINFOEXA v;
    int code;
  } cases[] = {
      {Version(NT, 3, 51), 300},
      {Version(NT, 4, 0), 400},
      {Version(W9X, 4, 0), 401},
      {Version(W9X, 4, 10), 410},
      {Version(W9X, 4, 90), 490},
      {Version(W9X, 4, 3), 499},
      {Version(NT, 5, 0), 500},
      {Version(NT, 5, 1, 0, VER_NT_WORKSTATION), 510},
      {Version(NT, 5, 1, 0, VER_NT_WORKSTATION, VER_SUITE_PERSONAL), 511},
      {Version(NT, 5, 1, 0, VER_NT_SERVER), 520},
      {Version(NT, 5, 2, 0, VER_NT_WORKSTATION), 520},
      {Version(NT, 5, 3), 600},
      {Version(NT, 6, 0), 600},
      {Version(NT, 10, 0), 600},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetOsVersionCode(c.v), c.code) << c.v.dwMajorVersion << "." << c.v.dwMinorVersion;
}

// The service pack text is always followed by a space, so an empty one leaves two spaces at the
// end. On the 9x line the build number is the low word: 0x040A0898 gives 0x0898 = 2200, and the
// version in the high word is dropped.
TEST(OsVersion, TextOfEachVersion) {
  constexpr DWORD NT = VER_PLATFORM_WIN32_NT, W9X = VER_PLATFORM_WIN32_WINDOWS;
  struct Case {
    OSVERSIONINFOEXA v;
    const char* text;
  } cases[] = {
      {Version(NT, 5, 0, 2195, 1, 0, "Service Pack 4"), "Windows 2000 5.0 (Build:2195) Service Pack 4 "},
      {Version(NT, 5, 1, 2600), "Windows XP 5.1 (Build:2600)  "},
      {Version(NT, 5, 2, 3790, 3), "Windows Server 2003 5.2 (Build:3790)  "},
      {Version(NT, 4, 0, 1381, 0, 0, "Service Pack 6"), "Windows NT4.0 (Build:1381) Service Pack 6 "},
      {Version(W9X, 4, 10, 0x040A0898u, 0, 0, " A "), "Windows 98 4.10 (Build:2200)  A  "},
  };
  for (const Case& c : cases) EXPECT_EQ(GetOsVersionText(c.v), c.text);
}

TEST(OsVersion, TheEmulatedSystemIsAnXpWorkstation) {
  OSVERSIONINFOEXA info;
  // Fills the record with a pattern first, so a field that passes the checks below was really
  // written by the call.
  std::memset(&info, 0xCD, sizeof info);
  EXPECT_EQ(GetOsVersionInfo(&info), &info);
  EXPECT_EQ(info.dwOSVersionInfoSize, sizeof(OSVERSIONINFOEXA));  // above 4: the extended record
  EXPECT_EQ(info.wProductType, VER_NT_WORKSTATION);
  EXPECT_EQ(GetOsVersionText(), "Windows XP 5.1 (Build:2600) Service Pack 3 ");
  EXPECT_EQ(GetOsVersionCode(), 510);
  EXPECT_NE(GetCpuReport().find("\n\nOS Windows XP 5.1 (Build:2600) Service Pack 3 "), std::string::npos);
}

TEST(DebugLog, AppendsLinesToTheFileOfTheCurrentDirectory) {
  TempDir dir;
  // Declared after dir and therefore destroyed before it, so the current directory is left before
  // the temporary directory goes away.
  ScopedCurrentDir cwd(dir.path());
  dir.Write("Debug.Log", "earlier\n");
  EXPECT_TRUE(WriteDebugLog("first"));
  EXPECT_TRUE(WriteDebugLog("\x95\x5c"));  // "表": CP932 bytes go in as they are
  // Binary mode keeps line ends untranslated, so the comparison also shows that a line ends in a
  // bare "\n".
  std::ifstream in(dir.path() / "Debug.Log", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier\nfirst\n\x95\x5c\n");
}

TEST(DebugLog, FalseWhenTheFileDoesNotOpen) {
  TempDir dir;
  ScopedCurrentDir cwd(dir.path());
  // A directory that already has the log's name makes opening the file fail.
  std::filesystem::create_directories(dir.path() / "Debug.Log");
  EXPECT_FALSE(WriteDebugLog("lost"));
}

// Records the order of the hooks; Run waits until it is asked to stop.
class CountingWorker : public CWorkerThread {
 public:
  // The worker has to stop here and not in the base destructor: by then the members below would be
  // gone and the virtual calls would no longer reach these overrides.
  ~CountingWorker() override { Stop(); }
  void Run() override {
    sawRunning = IsRunning();
    sawShouldRun = ShouldRun();
    // Set after the two observations, so a test that has seen started can rely on both of them.
    started = true;
    while (ShouldRun()) std::this_thread::yield();
    // Counted after the loop, so a caller that finds the new count right after Stop knows that
    // Stop waited for the body to finish.
    ++runs;
  }
  void OnStart() override {
    // Noted before the base call, because the base OnStart calls OnEnd itself. That nested call
    // gives the first E of "SEE", and the end of the run gives the second.
    order += "S";
    CWorkerThread::OnStart();
  }
  void OnEnd() override {
    order += "E";
    CWorkerThread::OnEnd();
  }
  std::string order;  // written only by the worker between Start and Stop
  std::atomic<bool> started{false};
  std::atomic<bool> sawRunning{false}, sawShouldRun{false};
  std::atomic<int> runs{0};
};

TEST(WorkerThread, StartRunsTheBodyBetweenItsHooksAndStopWaitsForIt) {
  CountingWorker w;
  EXPECT_FALSE(w.IsRunning());
  EXPECT_EQ(w.OnIdle(), 1);
  ASSERT_EQ(w.Start(), 0);
  while (!w.started) std::this_thread::yield();
  EXPECT_TRUE(w.sawRunning);
  EXPECT_TRUE(w.sawShouldRun);
  EXPECT_TRUE(w.IsRunning());
  w.Stop();
  EXPECT_EQ(w.runs, 1);
  EXPECT_FALSE(w.IsRunning());
  EXPECT_FALSE(w.ShouldRun());
  EXPECT_EQ(w.order, "SEE");  // OnStart ends a previous run first
  // a second start runs the body again
  w.started = false;
  ASSERT_EQ(w.Start(), 0);
  while (!w.started) std::this_thread::yield();
  // A stop that was already requested must not upset the Stop after it, which still waits for the
  // body.
  w.RequestStop();
  w.Stop();
  EXPECT_EQ(w.runs, 2);
}

TEST(WorkerThread, StopRightAfterStartEndsTheBody) {
  // the worker has not reached its body yet when the stop comes
  for (int i = 0; i < 50; ++i) {
    CountingWorker w;
    ASSERT_EQ(w.Start(), 0);
    EXPECT_TRUE(w.IsRunning());
    w.Stop();
    // The body runs even when the stop comes first; it then finds ShouldRun false and leaves at
    // once. If starting up overwrote the stop request, the body would loop on and Stop would not
    // return.
    EXPECT_EQ(w.runs, 1);
    EXPECT_FALSE(w.IsRunning());
  }
}

// Counts without pause while it runs, so a count that stands still shows that the thread is
// parked.
class SpinningWorker : public CWorkerThread {
 public:
  ~SpinningWorker() override { Stop(); }
  void Run() override {
    while (ShouldRun()) ++count;
  }
  std::atomic<long> count{0};
};

// Gives a running worker 20 ms to move the count before reading it. An unchanged value therefore
// means suspended, not merely unlucky timing.
long CountAfterWaiting(SpinningWorker& w) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return w.count.load();
}

TEST(WorkerThread, SuspendStopsTheWorkerAtOnceAndResumeLetsItRunOn) {
  SpinningWorker w;
  EXPECT_EQ(w.Suspend(), CWorkerThread::kSuspendFailed);  // no thread yet
  EXPECT_EQ(w.Resume(), CWorkerThread::kSuspendFailed);
  ASSERT_EQ(w.Start(), 0);
  while (w.count == 0) std::this_thread::yield();
  EXPECT_EQ(w.Suspend(), 0u);
  // Read after Suspend has returned. The next check needs this exact value, so the worker must be
  // parked before Suspend returns and not some time later.
  long parked = w.count.load();
  EXPECT_EQ(CountAfterWaiting(w), parked);
  // counted: the first resume of two suspends keeps it parked
  EXPECT_EQ(w.Suspend(), 1u);
  // Suspend and Resume both return the count from before the call: two suspends give 0 and 1, then
  // the resumes give 2 and 1. The worker runs on when the count drops back to 0.
  EXPECT_EQ(w.Resume(), 2u);
  EXPECT_EQ(CountAfterWaiting(w), parked);
  EXPECT_EQ(w.Resume(), 1u);
  // a loaded machine may take a while to schedule the worker again
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (w.count.load() == parked && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GT(w.count.load(), parked);
  EXPECT_EQ(w.Resume(), 0u);  // not suspended: nothing to do
  EXPECT_TRUE(w.IsRunning());
}

TEST(WorkerThread, StopReleasesASuspendedWorker) {
  SpinningWorker w;
  ASSERT_EQ(w.Start(), 0);
  while (w.count == 0) std::this_thread::yield();
  ASSERT_EQ(w.Suspend(), 0u);
  // Stop waits for the body, and a parked body cannot see the request, so Stop has to release the
  // suspension or it would wait forever.
  w.Stop();
  EXPECT_FALSE(w.IsRunning());
  // a new run can be suspended again
  ASSERT_EQ(w.Start(), 0);
  // A return of 0 shows that the suspend count started afresh with the new run. The test ends with
  // the worker parked, so the destructor's Stop has to release it once more.
  EXPECT_EQ(w.Suspend(), 0u);
}

}  // namespace
