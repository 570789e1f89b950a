#include "shell/cpu_info.h"

#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/file.h"
#include "platform/time.h"
#include "platform/window.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define VELMORA_HAVE_CPUID 1
#endif

namespace {

CpuInfoResults g_results;

#ifdef VELMORA_HAVE_CPUID
void Leaf(std::uint32_t leaf, std::uint32_t r[4]) { __cpuid(leaf, r[0], r[1], r[2], r[3]); }
#endif

const char* Has(int v) { return v ? "\x97\x4c" : "\x96\xb3"; }  // "有" / "無"

}  // namespace

const CpuInfoResults& CpuInfo() { return g_results; }

void DetectCpu() {
  g_results = CpuInfoResults{};
#ifdef VELMORA_HAVE_CPUID
  CpuInfoResults& c = g_results;
  c.cpuid = __get_cpuid_max(0, nullptr) != 0 ? 1 : 0;
  if (!c.cpuid) return;
  std::uint32_t r[4];
  Leaf(0, r);
  c.maxLeaf = r[0];
  std::memcpy(c.vendor, &r[1], 4);
  std::memcpy(c.vendor + 4, &r[3], 4);
  std::memcpy(c.vendor + 8, &r[2], 4);
  if (c.maxLeaf >= 1) {
    Leaf(1, r);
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
  Leaf(0x80000000u, r);
  c.maxExtLeaf = r[0] >= 0x80000000u ? r[0] : 0;
  c.mmx2 = c.sse;
  if (c.maxExtLeaf >= 0x80000001u) {
    Leaf(0x80000001u, r);
    if ((r[3] >> 22) & 1) c.mmx2 = 1;
    c.now3d = (r[3] >> 31) & 1;
    c.now3dExt = (r[3] >> 30) & 1;
  }
  if (c.maxExtLeaf >= 0x80000004u) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      Leaf(0x80000002u + i, r);
      std::memcpy(c.brand + i * 16, r, 16);
    }
  }
  if (c.tsc) {
    std::uint32_t t0 = static_cast<std::uint32_t>(__rdtsc());
    DWORD start = timeGetTime();
    while (timeGetTime() - start < 500) {
    }
    std::uint32_t t1 = static_cast<std::uint32_t>(__rdtsc());
    c.clockMHz = static_cast<int>(static_cast<double>(t1 - t0) * 0.000002);
  }
#endif
}

std::string GetOsVersionText() {
  DWORD v = GetVersion();
  int major = v & 0xFF, minor = (v >> 8) & 0xFF, build = (v >> 16) & 0x7FFF;
  const char* name = major == 5 && minor == 1 ? "Windows XP " : major == 5 && minor == 0 ? "Windows 2000 " : "Windows NT";
  char text[128];
  std::snprintf(text, sizeof text, "%s%d.%d (Build:%d) %s ", name, major, minor, build, "");
  return text;
}

int GetOsVersionCode() {
  DWORD v = GetVersion();
  int major = v & 0xFF, minor = (v >> 8) & 0xFF;
  bool nt = (v & 0x80000000u) == 0;
  if (major == 3) return 300;
  if (major == 4) {
    if (minor == 0) return nt ? 400 : 401;
    if (minor == 10) return 410;
    if (minor == 90) return 490;
    return 499;
  }
  if (major == 5) {
    if (minor == 0) return 500;
    if (minor == 1) return 510;  // a workstation product
    return 520;
  }
  return 600;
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

CWorkerThread::~CWorkerThread() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

int CWorkerThread::Start() {
  Stop();
  try {
    thread_ = std::thread([this] { ThreadMain(); });
  } catch (const std::system_error&) {
    return 1;
  }
  return 0;
}

void CWorkerThread::Stop() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void CWorkerThread::ThreadMain() {
  OnStart();
  Run();
  OnEnd();
}

void CWorkerThread::OnStart() {
  OnEnd();
  running_ = 1;
  keepRunning_ = 1;
}
