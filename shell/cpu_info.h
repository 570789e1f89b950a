// Processor identification at start-up, and a few diagnostic routines that
// nothing in the game calls at present.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

struct CpuInfoResults {
  int cpuid = 0;  // CPUID can be used
  char vendor[13] = {};
  std::uint32_t maxLeaf = 0;
  std::uint32_t maxExtLeaf = 0;
  int stepping = 0, model = 0, family = 0, type = 0;
  int fpu = 0, tsc = 0, msr = 0, cmov = 0, mmx = 0, sse = 0, sse2 = 0, sse3 = 0;
  int mmx2 = 0, now3d = 0, now3dExt = 0;
  char brand[49] = {};
  int clockMHz = 0;
};

// Fills the results (zero until it runs). With TSC it measures the clock over
// 500 ms of the millisecond clock.
void DetectCpu();
const CpuInfoResults& CpuInfo();
// The multi-line processor and system report (CP932 text).
std::string GetCpuReport();
std::string GetOsVersionText();
int GetOsVersionCode();
// Appends the text and a line feed to "Debug.Log" in the current directory.
bool WriteDebugLog(const char* text);

// Runs DetectCpu when constructed; the program makes one static object of it
// (g_CpuInfo) in the executable only.
class CCpuInfo {
 public:
  CCpuInfo() { DetectCpu(); }
  ~CCpuInfo() = default;
};

// A base class for a worker thread; nothing constructs one at present.
class CWorkerThread {
 public:
  CWorkerThread() = default;
  virtual ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  virtual void Run() = 0;
  // 1 when the thread could not be started, else 0.
  virtual int Start();
  virtual void Stop();
  virtual void ThreadMain();
  virtual bool IsRunning() { return running_ != 0; }
  virtual bool ShouldRun() { return keepRunning_ != 0; }
  virtual void RequestStop() { keepRunning_ = 0; }
  virtual int OnIdle() { return 1; }
  virtual void OnStart();
  virtual void OnEnd() { running_ = 0; }

 private:
  std::thread thread_;
  std::atomic<std::uint8_t> running_{0};
  std::atomic<std::uint8_t> keepRunning_{0};
};
