// CPU level, and the per-pixel arithmetic of the rectangle kernels in their
// plain and MMX forms. The row loops in kernels_*.cpp compute the same values,
// several pixels at a time where the processor allows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/types.h"

constexpr int CPU_NO_CPUID = 1;
constexpr int CPU_NO_MMX = 2;
constexpr int CPU_MMX = 3;
constexpr int CPU_MMX_CMOV = 4;

extern int g_CpuLevel;  // 0 until first probed

// The CPU level, probed on the first call.
int GetCpuLevel();

// How many times the processor was actually probed (tests).
int CpuProbeCount();

// Makes surfaces constructed during its life use the given level's build
// (tests run the plain build this way); the old level comes back afterwards.
class ScopedCpuLevel {
 public:
  explicit ScopedCpuLevel(int level) : old_(g_CpuLevel) { g_CpuLevel = level; }
  ~ScopedCpuLevel() { g_CpuLevel = old_; }
  ScopedCpuLevel(const ScopedCpuLevel&) = delete;
  ScopedCpuLevel& operator=(const ScopedCpuLevel&) = delete;

 private:
  int old_;
};

// Source weights (bytes 0-2 B, G, R) and destination weights of the alpha
// blend by weights, indexed by the source pixel's fourth byte; rebuilt by every
// BltAlphaBlend call.
struct AlphaWeightTables {
  std::uint32_t ws[256];
  std::uint32_t wd[256];
};
extern AlphaWeightTables g_AlphaWeightTables;
void BuildAlphaWeightTables(DWORD w1, DWORD w2);

namespace pix {

inline unsigned Ch(std::uint32_t p, int c) { return (p >> (c * 8)) & 0xFF; }
inline std::uint32_t Sat(unsigned v) { return v > 255 ? 255 : v; }

// Colour key: only a whole-word match is skipped.
inline std::uint32_t Keyed(std::uint32_t s, std::uint32_t d, std::uint32_t key) { return s == key ? d : s; }

inline std::uint32_t AlphaPlain(std::uint32_t s, std::uint32_t d) {
  unsigned a = s >> 24;
  unsigned as = a == 255 ? 256 : a;
  unsigned ad = a == 0 ? 256 : 255 - a;
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) out |= Sat(((Ch(s, c) * as) >> 8) + ((Ch(d, c) * ad) >> 8)) << (c * 8);
  return out;
}

inline std::uint32_t AlphaMmx(std::uint32_t s, std::uint32_t d) {
  unsigned a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) out |= Sat(((Ch(s, c) * a) >> 8) + ((Ch(d, c) * (256 - a)) >> 8)) << (c * 8);
  return out;
}

// Weighted blend: w1 weighs the destination, w2 the source. The plain build
// writes 0 into the fourth byte; the MMX build weighs it too (callers pass
// weights whose fourth bytes are 0, which gives 0 as well).
inline std::uint32_t BlendPlain(std::uint32_t s, std::uint32_t d, std::uint32_t w1, std::uint32_t w2) {
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c)
    out |= Sat(((Ch(s, c) * Ch(w2, c)) >> 8) + ((Ch(d, c) * Ch(w1, c)) >> 8)) << (c * 8);
  return out;
}

inline std::uint32_t BlendMmx(std::uint32_t s, std::uint32_t d, std::uint32_t w1, std::uint32_t w2) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= Sat(((Ch(s, c) * Ch(w2, c)) >> 8) + ((Ch(d, c) * Ch(w1, c)) >> 8)) << (c * 8);
  return out;
}

// Alpha blend by weights through the tables of BuildAlphaWeightTables.
inline std::uint32_t AlphaBlend(std::uint32_t s, std::uint32_t d, const AlphaWeightTables& t) {
  unsigned a = s >> 24;
  std::uint32_t ws = t.ws[a], wd = t.wd[a];
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c)
    out |= Sat(((Ch(s, c) * Ch(ws, c)) >> 8) + ((Ch(d, c) * Ch(wd, c)) >> 8)) << (c * 8);
  return out;
}

}  // namespace pix
