#include "shell/cpu_info.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/file.h"
#include "platform/time.h"
#include "platform/version.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define VELMORA_HAVE_CPUID 1
#endif

namespace {

CpuInfoResults g_results;

// The host's clock is measured on a thread of its own, off the start-up path;
// a reader of the results waits for a measurement still under way.
struct ClockMeasurement {
  std::mutex mutex;
  std::condition_variable done;
  bool running = false;
};

ClockMeasurement& Measurement() {
  static ClockMeasurement* m = new ClockMeasurement;  // its thread may outlive the statics
  return *m;
}

void WaitForClock() {
  ClockMeasurement& m = Measurement();
  std::unique_lock<std::mutex> lock(m.mutex);
  m.done.wait(lock, [&] { return !m.running; });
}

// Time-stamp ticks over 500 ms in megahertz.
int ClockMHz(std::uint32_t t0, std::uint32_t t1) { return static_cast<int>(static_cast<double>(t1 - t0) * 0.000002); }

// The processor this program runs on.
class HostCpu : public CpuidSource {
 public:
  bool Available() override {
#if defined(__x86_64__)
    return true;  // every 64-bit processor has CPUID
#elif defined(__i386__)
    unsigned before, after;
    __asm__ volatile(
        "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %0\n\t"
        "pushl %0\n\tpopfl\n\tpushfl\n\tpopl %0\n\tpushl %1\n\tpopfl"
        : "=&r"(after), "=&r"(before));
    return ((before ^ after) & 0x200000u) != 0;
#else
    return false;
#endif
  }
  void Query(std::uint32_t leaf, std::uint32_t r[4]) override {
#ifdef VELMORA_HAVE_CPUID
    __cpuid(leaf, r[0], r[1], r[2], r[3]);
#else
    (void)leaf;
    r[0] = r[1] = r[2] = r[3] = 0;
#endif
  }
  std::uint32_t TimeStamp() override {
#ifdef VELMORA_HAVE_CPUID
    return static_cast<std::uint32_t>(__rdtsc());
#else
    return 0;
#endif
  }
};

const char* Has(int v) { return v ? "\x97\x4c" : "\x96\xb3"; }  // "有" / "無"

}  // namespace

const CpuInfoResults& CpuInfo() {
  WaitForClock();
  return g_results;
}

namespace {

// Everything but the clock.
void Identify(CpuidSource& cpu) {
  g_results = CpuInfoResults{};
  CpuInfoResults& c = g_results;
  c.cpuid = cpu.Available() ? 1 : 0;
  if (!c.cpuid) return;
  std::uint32_t r[4];
  cpu.Query(0, r);
  c.maxLeaf = r[0];
  std::memcpy(c.vendor, &r[1], 4);
  std::memcpy(c.vendor + 4, &r[3], 4);
  std::memcpy(c.vendor + 8, &r[2], 4);
  if (c.maxLeaf >= 1) {
    cpu.Query(1, r);
    c.stepping = r[0] & 0xF;
    c.model = (r[0] >> 4) & 0xF;
    c.family = (r[0] >> 8) & 0xF;
    c.type = (r[0] >> 12) & 0x3;
    c.fpu = r[3] & 1;
    c.tsc = (r[3] >> 4) & 1;
    c.msr = (r[3] >> 5) & 1;
    c.cmov = (r[3] >> 15) & 1;
    c.mmx = (r[3] >> 23) & 1;
    c.sse = (r[3] >> 25) & 1;
    c.sse2 = (r[3] >> 26) & 1;
    c.sse3 = r[2] & 1;
  }
  cpu.Query(0x80000000u, r);
  // a processor without extended leaves answers with something below the range
  c.maxExtLeaf = r[0] >= 0x80000000u ? r[0] : 0;
  c.mmx2 = c.sse;
  if (c.maxExtLeaf >= 0x80000001u) {
    cpu.Query(0x80000001u, r);
    if ((r[3] >> 22) & 1) c.mmx2 = 1;
    c.now3d = (r[3] >> 31) & 1;
    c.now3dExt = (r[3] >> 30) & 1;
  }
  if (c.maxExtLeaf >= 0x80000004u) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      cpu.Query(0x80000002u + i, r);
      std::memcpy(c.brand + i * 16, r, 16);
    }
  }
}

}  // namespace

void DetectCpu() {
  WaitForClock();
  HostCpu cpu;
  Identify(cpu);
  if (!g_results.tsc) return;
  ClockMeasurement& m = Measurement();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.running = true;
  }
  try {
    std::thread([&m] {
      HostCpu host;
      const std::uint32_t t0 = host.TimeStamp();
      // 500 ms of the real millisecond clock, slept rather than spun
      std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(500));
      const std::uint32_t t1 = host.TimeStamp();
      {
        std::lock_guard<std::mutex> lock(m.mutex);
        g_results.clockMHz = ClockMHz(t0, t1);
        m.running = false;
      }
      m.done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // no thread to be had: the clock stays unknown (0)
    std::lock_guard<std::mutex> lock(m.mutex);
    m.running = false;
  }
}

void DetectCpu(CpuidSource& cpu) {
  WaitForClock();
  Identify(cpu);
  if (g_results.tsc) {
    const std::uint32_t t0 = cpu.TimeStamp();
    const DWORD start = timeGetTime();
    while (timeGetTime() - start < 500) {
    }
    g_results.clockMHz = ClockMHz(t0, cpu.TimeStamp());
  }
}

OSVERSIONINFOEXA* GetOsVersionInfo(OSVERSIONINFOEXA* info) {
  std::memset(info, 0, sizeof *info);
  auto* basic = reinterpret_cast<OSVERSIONINFOA*>(info);
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  GetVersionExA(basic);
  if (info->dwMajorVersion > 4) {
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    GetVersionExA(basic);
  }
  return info;
}

std::string GetOsVersionText(const OSVERSIONINFOEXA& v) {
  const DWORD major = v.dwMajorVersion, minor = v.dwMinorVersion;
  const char* name = "Windows NT";
  DWORD build = v.dwBuildNumber;
  if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    if (major == 5 && minor == 0) name = "Windows 2000 ";
    else if (major == 5 && minor == 1) name = "Windows XP ";
    else if (major == 5 && minor == 2) name = "Windows Server 2003 ";
  } else if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    build &= 0xFFFF;  // the high word repeats the version
    name = minor == 0 ? "Windows 95 " : minor == 10 ? "Windows 98 " : minor == 90 ? "Windows Me " : "Windows ";
  } else {
    name = "Win32s ";
  }
  char csd[sizeof v.szCSDVersion + 1] = {};
  std::memcpy(csd, v.szCSDVersion, sizeof v.szCSDVersion);
  char text[256];
  std::snprintf(text, sizeof text, "%s%d.%d (Build:%d) %s ", name, static_cast<int>(major), static_cast<int>(minor),
                static_cast<int>(build), csd);
  return text;
}

std::string GetOsVersionText() {
  OSVERSIONINFOEXA info;
  return GetOsVersionText(*GetOsVersionInfo(&info));
}

int GetOsVersionCode(const OSVERSIONINFOEXA& v) {
  const DWORD major = v.dwMajorVersion, minor = v.dwMinorVersion;
  if (major == 3) return 300;
  if (major == 4) {
    if (minor == 0) return v.dwPlatformId == VER_PLATFORM_WIN32_NT ? 400 : 401;
    if (minor == 10) return 410;
    if (minor == 90) return 490;
    return 499;
  }
  if (major == 5) {
    if (minor == 0) return 500;
    if (minor == 1) {
      if (v.wProductType != VER_NT_WORKSTATION) return 520;
      return (v.wSuiteMask & VER_SUITE_PERSONAL) ? 511 : 510;
    }
    if (minor == 2) return 520;
  }
  return 600;
}

int GetOsVersionCode() {
  OSVERSIONINFOEXA info;
  return GetOsVersionCode(*GetOsVersionInfo(&info));
}

std::string GetCpuReport() {
  const CpuInfoResults& c = g_results;
  char text[1024];
  std::snprintf(text, sizeof text,
                "VenderID %s\nTypeID %d, FamilyID %d, ModelID %d, SteppingID %d\nCpuName  %s\nCpuClock %dMHz\n\n"
                "CPUID       %d\nCPUIDMax    %x\nCPUIDExtMax %x\n\nFPU     %s\nTSC     %s\nMSR     %s\nCMOV    %s\n\n"
                "MMX     %s\nMMX2    %s\nSSE     %s\nSSE2    %s\nSSE3    %s\n\n3DNow!  %s\ne3DNow! %s\n\nOS %s",
                c.vendor, c.type, c.family, c.model, c.stepping, c.brand, c.clockMHz, c.cpuid, c.maxLeaf,
                c.maxExtLeaf, Has(c.fpu), Has(c.tsc), Has(c.msr), Has(c.cmov), Has(c.mmx), Has(c.mmx2), Has(c.sse),
                Has(c.sse2), Has(c.sse3), Has(c.now3d), Has(c.now3dExt), GetOsVersionText().c_str());
  return text;
}

bool WriteDebugLog(const char* text) {
  char dir[MAX_PATH + 16] = {};
  DWORD n = GetCurrentDirectoryA(MAX_PATH, dir);
  if (n == 0 || n >= MAX_PATH) return false;
  std::strcat(dir, "\\Debug.Log");
  std::FILE* f = platform::OpenFile(dir, "a+");
  if (!f) return false;
  std::fprintf(f, "%s\n", text ? text : "");
  std::fclose(f);
  return true;
}

// A worker is parked from outside with a signal whose handler waits: the signal
// carries the worker's park state, so the handler needs no lookup of its own,
// and it uses only calls that are safe inside a signal handler.
struct WorkerParkState {
  sem_t parked;
  sem_t resume;
};

namespace {

int ParkSignal() { return SIGRTMIN + 1; }

void ParkHandler(int, siginfo_t* info, void*) {
  int saved = errno;
  auto* park = static_cast<WorkerParkState*>(info->si_value.sival_ptr);
  sem_post(&park->parked);
  while (sem_wait(&park->resume) != 0 && errno == EINTR) {
  }
  errno = saved;
}

void InstallParkHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = ParkHandler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(ParkSignal(), &action, nullptr);
  });
}

}  // namespace

CWorkerThread::CWorkerThread() : park_(std::make_unique<WorkerParkState>()) {
  sem_init(&park_->parked, 0, 0);
  sem_init(&park_->resume, 0, 0);
}

CWorkerThread::~CWorkerThread() {
  RequestStop();
  Join();
  sem_destroy(&park_->parked);
  sem_destroy(&park_->resume);
}

int CWorkerThread::Start() {
  Stop();
  // set before the thread exists: a Stop right after Start must find the
  // request to run already made, or it would wait for a body that never ends
  running_ = 1;
  keepRunning_ = 1;
  try {
    thread_ = std::thread([this] { ThreadMain(); });
  } catch (const std::system_error&) {
    running_ = 0;
    keepRunning_ = 0;
    return 1;
  }
  return 0;
}

void CWorkerThread::Stop() {
  RequestStop();
  Join();
}

void CWorkerThread::Join() {
  if (!thread_.joinable()) return;
  // a parked worker could never see the request to stop
  {
    std::lock_guard<std::mutex> lock(suspendMutex_);
    if (suspendCount_ > 0) {
      suspendCount_ = 0;
      sem_post(&park_->resume);
    }
  }
  thread_.join();
}

DWORD CWorkerThread::Suspend() {
  std::lock_guard<std::mutex> lock(suspendMutex_);
  if (!thread_.joinable()) return kSuspendFailed;
  DWORD previous = suspendCount_;
  if (previous == 0) {
    InstallParkHandler();
    sigval value{};
    value.sival_ptr = park_.get();
    if (pthread_sigqueue(thread_.native_handle(), ParkSignal(), value) != 0) return kSuspendFailed;
    // the worker has stopped once its handler runs
    while (sem_wait(&park_->parked) != 0 && errno == EINTR) {
    }
  }
  ++suspendCount_;
  return previous;
}

DWORD CWorkerThread::Resume() {
  std::lock_guard<std::mutex> lock(suspendMutex_);
  if (!thread_.joinable()) return kSuspendFailed;
  DWORD previous = suspendCount_;
  if (previous == 0) return 0;
  if (--suspendCount_ == 0) sem_post(&park_->resume);
  return previous;
}

void CWorkerThread::ThreadMain() {
  OnStart();
  Run();
  OnEnd();
}

void CWorkerThread::OnStart() {
  OnEnd();
  running_ = 1;
  // keep-running was set by Start, before the thread began: setting it here
  // again would undo a Stop that came in between
}
