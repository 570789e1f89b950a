// Processor identification at start-up, and a few diagnostic routines that
// nothing in the game calls at present.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/version.h"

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

// What the identification asks of the processor: the real one answers with the
// CPUID instruction and the time-stamp counter; tests give it a made-up one.
class CpuidSource {
 public:
  virtual ~CpuidSource() = default;
  // The ID bit (bit 21) of EFLAGS can be toggled.
  virtual bool Available() = 0;
  // regs: EAX, EBX, ECX, EDX of the leaf.
  virtual void Query(std::uint32_t leaf, std::uint32_t regs[4]) = 0;
  // The low 32 bits of the time-stamp counter.
  virtual std::uint32_t TimeStamp() = 0;
};

// Fills the results (zero until it runs). With TSC the clock is measured over
// 500 ms of the millisecond clock: for the host processor on a thread of its
// own, so the caller (the start-up) goes on at once; for a given source on the
// caller's thread and the platform clock.
void DetectCpu();
void DetectCpu(CpuidSource& cpu);
// The results; waits for a clock measurement still under way.
const CpuInfoResults& CpuInfo();
// The multi-line processor and system report (CP932 text).
std::string GetCpuReport();
// "<name><major>.<minor> (Build:<build>) <service pack> ".
std::string GetOsVersionText();
std::string GetOsVersionText(const OSVERSIONINFOEXA& info);
// 300, 400, 401, 410, 490, 499, 500, 510, 511, 520 or 600.
int GetOsVersionCode();
int GetOsVersionCode(const OSVERSIONINFOEXA& info);
// Fills the extended record when the major version is above 4, else only the
// basic one (its size field says which). The record is always the extended
// one, so it is large enough for either.
OSVERSIONINFOEXA* GetOsVersionInfo(OSVERSIONINFOEXA* info);
// Appends the text and a line feed to "Debug.Log" in the current directory.
bool WriteDebugLog(const char* text);

// Runs DetectCpu when constructed; the program makes one static object of it
// (g_CpuInfo) in the executable only.
class CCpuInfo {
 public:
  CCpuInfo() { DetectCpu(); }
  ~CCpuInfo() = default;

  // One getter per result; nothing in the game reads them at present.
  static int HasCpuid() { return CpuInfo().cpuid; }
  static const char* GetVendor() { return CpuInfo().vendor; }
  static std::uint32_t GetMaxLeaf() { return CpuInfo().maxLeaf; }
  static std::uint32_t GetMaxExtLeaf() { return CpuInfo().maxExtLeaf; }
  static int GetStepping() { return CpuInfo().stepping; }
  static int GetModel() { return CpuInfo().model; }
  static int GetFamily() { return CpuInfo().family; }
  static int GetType() { return CpuInfo().type; }
  static int HasFpu() { return CpuInfo().fpu; }
  static int HasTsc() { return CpuInfo().tsc; }
  static int HasMsr() { return CpuInfo().msr; }
  static int HasCmov() { return CpuInfo().cmov; }
  static int HasMmx() { return CpuInfo().mmx; }
  static int HasMmx2() { return CpuInfo().mmx2; }
  static int HasSse() { return CpuInfo().sse; }
  static int HasSse2() { return CpuInfo().sse2; }
  static int HasSse3() { return CpuInfo().sse3; }
  static int Has3DNow() { return CpuInfo().now3d; }
  static int HasE3DNow() { return CpuInfo().now3dExt; }
  static const char* GetBrand() { return CpuInfo().brand; }
  static int GetClockMHz() { return CpuInfo().clockMHz; }
};

// What a parked worker waits on (defined beside the signal handler).
struct WorkerParkState;

// A base class for a worker thread; nothing constructs one at present. The
// virtual operations are declared in their slot order, the destructor among them.
// A derived class stops the thread in its own destructor: by the time this
// one runs, the derived part that Run uses is gone.
class CWorkerThread {
 public:
  CWorkerThread();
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
  // RequestStop, then waits for the thread as Stop does.
  virtual ~CWorkerThread();
  virtual void OnStart();
  virtual void OnEnd() { running_ = 0; }

  // Stop the thread where it is and let it run on, as SuspendThread and
  // ResumeThread do: each returns the previous suspend count, kSuspendFailed
  // when there is no thread. The thread stops before Suspend returns and runs
  // again when the count is back at 0; Stop and the destructor release it.
  // As with SuspendThread, a thread parked while it holds a lock (the heap's
  // included) keeps it held until it is resumed.
  static constexpr DWORD kSuspendFailed = 0xFFFFFFFF;
  DWORD Suspend();
  DWORD Resume();

 private:
  void Join();

  std::thread thread_;
  std::unique_ptr<WorkerParkState> park_;
  std::mutex suspendMutex_;
  DWORD suspendCount_ = 0;
  std::atomic<std::uint8_t> running_{0};
  std::atomic<std::uint8_t> keepRunning_{0};
};
