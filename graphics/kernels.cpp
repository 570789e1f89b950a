/*
 * Probes the processor level once, and fills the global weight tables that pix::AlphaBlend indexes
 * by source alpha. The tables hold one pair of weights at a time.
 */
#include "graphics/kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

int g_CpuLevel = 0;
AlphaWeightTables g_AlphaWeightTables;

namespace {
int g_probes = 0;

int ProbeCpuLevel() {
  ++g_probes;
#if defined(__x86_64__) || defined(__i386__)
  // every x86-64 processor has CPUID (the ID flag always toggles)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return CPU_NO_CPUID;
  if (!(d & 0x800000)) return CPU_NO_MMX;
  return (d & 0x8000) ? CPU_MMX_CMOV : CPU_MMX;
#else
  // no MMX on this family: the plain build
  return CPU_NO_MMX;
#endif
}
}  // namespace

int GetCpuLevel() {
  // No probe result is 0, so 0 can mean not yet probed.
  if (g_CpuLevel != 0) return g_CpuLevel;
  g_CpuLevel = ProbeCpuLevel();
  return g_CpuLevel;
}

int CpuProbeCount() { return g_probes; }

void BuildAlphaWeightTables(DWORD w1, DWORD w2) {
  for (unsigned a = 0; a < 256; ++a) {
    // Alpha 255 counts as 256 so that the shift returns w2 and w1 exactly; alpha 128 with w2 = 200
    // and w1 = 55 gives 100 and 155.
    const unsigned as = a == 255 ? 256 : a;
    std::uint32_t ws = 0, wd = 0;
    for (int c = 0; c < 3; ++c) {
      const unsigned s = (as * pix::Ch(w2, c)) >> 8;
      const unsigned dw = 255 - ((as * (255 - pix::Ch(w1, c))) >> 8);
      ws |= s << (c * 8);
      wd |= dw << (c * 8);
    }
    g_AlphaWeightTables.ws[a] = ws;
    g_AlphaWeightTables.wd[a] = wd;
  }
}
