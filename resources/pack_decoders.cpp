#include "resources/pack_decoders.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "resources/pack_file.h"

namespace {

DWORD ReadBigEndian32(const BYTE* p) {
  return (DWORD{p[0]} << 24) | (DWORD{p[1]} << 16) | (DWORD{p[2]} << 8) | DWORD{p[3]};
}

// At least one byte, so an empty result still has a buffer.
bool Allocate(PackBuffer& out, DWORD size, DWORD slack = 0) {
  out.data = platform::TryAllocate<BYTE>(std::size_t{size} + (size || slack ? slack : 1));
  out.size = size;
  return out.data != nullptr;
}

// Bits of a byte stream, most significant bit of each byte first.
class BitReader {
 public:
  BitReader(const BYTE* data, DWORD length) : data_(data), bits_(std::size_t{length} * 8) {}
  // -1 when the stream is exhausted.
  int Bit() {
    if (at_ >= bits_) return -1;
    int bit = (data_[at_ >> 3] >> (7 - (at_ & 7))) & 1;
    ++at_;
    return bit;
  }

 private:
  const BYTE* data_;
  std::size_t bits_;
  std::size_t at_ = 0;
};

}  // namespace

void DescrambleWords(BYTE* data, DWORD length) {
  // Each little-endian word was stored as rotl(word ^ key, 7); the key rolls
  // on with every stored word, and the 1 to 3 bytes after the last whole word
  // are XORed with the low bytes of the key that follows it.
  DWORD key = PACK_SCRAMBLE_KEY;
  DWORD i = 0;
  for (; i + 4 <= length; i += 4) {
    DWORD stored = DWORD{data[i]} | (DWORD{data[i + 1]} << 8) | (DWORD{data[i + 2]} << 16) | (DWORD{data[i + 3]} << 24);
    DWORD word = ((stored >> 7) | (stored << 25)) ^ key;
    data[i] = static_cast<BYTE>(word);
    data[i + 1] = static_cast<BYTE>(word >> 8);
    data[i + 2] = static_cast<BYTE>(word >> 16);
    data[i + 3] = static_cast<BYTE>(word >> 24);
    key = NextScrambleKey(key, stored);
  }
  for (int shift = 0; i < length; ++i, shift += 8) data[i] ^= static_cast<BYTE>(key >> shift);
}

PackResult DecodeRankCode(const BYTE* in, DWORD length, PackBuffer& out) {
  if (length < 4) return PACK_BAD_DATA;
  DWORD n = ReadBigEndian32(in);
  // every byte takes at least two bits: a longer declared length cannot be met
  if (n > PACK_MAX_SIZE || n / 4 > length - 4) return PACK_BAD_DATA;
  PackBuffer result;
  if (!Allocate(result, n)) return PACK_NO_MEMORY;
  BitReader bits(in + 4, length - 4);
  // recent[0] has rank 1; at most 15 values are remembered
  BYTE recent[16];
  int count = 0;
  for (DWORD k = 0; k < n; ++k) {
    int flag = bits.Bit();
    if (flag < 0) return PACK_BAD_DATA;
    BYTE value;
    if (flag == 1) {
      int zeros = 0, bit;
      while ((bit = bits.Bit()) == 0) {
        // a rank of 16 or more can never be in the list
        if (++zeros > 3) return PACK_BAD_DATA;
      }
      if (bit < 0) return PACK_BAD_DATA;
      int rank = 1;
      for (int z = 0; z < zeros; ++z) {
        if ((bit = bits.Bit()) < 0) return PACK_BAD_DATA;
        rank = (rank << 1) | bit;
      }
      if (rank > count) return PACK_BAD_DATA;
      value = recent[rank - 1];
    } else {
      int v = 0;
      for (int b = 0; b < 8; ++b) {
        int bit = bits.Bit();
        if (bit < 0) return PACK_BAD_DATA;
        v = (v << 1) | bit;
      }
      value = static_cast<BYTE>(v);
    }
    result.data[k] = value;
    int at = 0;
    while (at < count && recent[at] != value) ++at;
    bool known = at < count;
    std::memmove(recent + 1, recent, static_cast<std::size_t>(std::min(at, 15)));  // everyone more recent moves down
    recent[0] = value;
    if (!known && ++count == 16) count = 15;  // rank 16 falls out
  }
  out = std::move(result);
  return PACK_OK;
}

namespace {

// The order-0 model of the range coder: 257 frequencies, each at least 1, with
// their running sums kept in a Fenwick tree so a symbol is found and counted in
// a few steps instead of a walk over the whole table.
class RangeModel {
 public:
  RangeModel() {
    for (DWORD& f : freq_) f = 1;
    Rebuild();
  }
  DWORD total() const { return total_; }
  DWORD freq(int s) const { return freq_[s]; }
  // The symbol s with cum[s] <= v < cum[s + 1] (v below the total), and cum[s].
  int Find(DWORD v, DWORD* cum) const {
    // tree_[kSlots] is the total, above v: the walk stays below kSlots
    int at = 0;
    DWORD rest = v;
    for (int step = kSlots / 2; step > 0; step >>= 1) {
      DWORD sum = tree_[at + step];
      bool take = sum <= rest;
      at += take ? step : 0;
      rest -= take ? sum : 0;
    }
    *cum = v - rest;
    return at;
  }
  void Count(int s) {
    ++freq_[s];
    ++total_;
    for (int i = s + 1; i <= kSlots; i += i & -i) ++tree_[i];
    if (total_ >= 65536) {
      for (DWORD& f : freq_) f = (f | 2) >> 1;
      Rebuild();
    }
  }

 private:
  static constexpr int kSlots = 512;  // a power of two above 257
  void Rebuild() {
    total_ = 0;
    for (int i = 1; i <= kSlots; ++i) tree_[i] = i <= 257 ? freq_[i - 1] : 0;
    for (int i = 1; i <= kSlots; ++i) {
      int parent = i + (i & -i);
      if (parent <= kSlots) tree_[parent] += tree_[i];
    }
    for (DWORD f : freq_) total_ += f;
  }
  DWORD freq_[257];
  DWORD tree_[kSlots + 1] = {};
  DWORD total_ = 0;
};

}  // namespace

PackResult DecodeRangeCode(const BYTE* in, DWORD length, PackBuffer& out) {
  if (length < 8) return PACK_BAD_DATA;
  DWORD n = ReadBigEndian32(in);
  if (n > PACK_MAX_SIZE) return PACK_BAD_DATA;
  PackBuffer result;
  if (!Allocate(result, n)) return PACK_NO_MEMORY;
  DWORD code = ReadBigEndian32(in + 4);
  DWORD at = 8;
  DWORD low = 0, range = 0xFFFFFFFF;
  RangeModel model;
  DWORD written = 0;
  for (;;) {
    DWORD total = model.total();
    DWORD r = range / total;
    DWORD v = (code - low) / r;
    if (v >= total) return PACK_BAD_DATA;
    DWORD cum = 0;
    int s = model.Find(v, &cum);
    if (s == 256) break;
    if (written == n) return PACK_BAD_DATA;  // more bytes than declared
    result.data[written++] = static_cast<BYTE>(s);
    low += cum * r;
    range = model.freq(s) * r;
    model.Count(s);
    while ((low ^ (low + range)) < (1u << 24)) {
      if (at >= length) return PACK_BAD_DATA;
      code = (code << 8) | in[at++];
      low <<= 8;
      range <<= 8;
    }
    while (range < (1u << 16)) {
      if (at >= length) return PACK_BAD_DATA;
      range = (1u << 24) - ((low & 0xFFFF) << 8);
      code = (code << 8) | in[at++];
      low <<= 8;
    }
  }
  if (written != n) return PACK_BAD_DATA;
  out = std::move(result);
  return PACK_OK;
}

PackResult DecodeLzss(const BYTE* in, DWORD length, PackBuffer& out) {
  if (length < 4) return PACK_BAD_DATA;
  DWORD n = ReadBigEndian32(in);
  // one input byte yields at most 9 output bytes (a flag byte and eight 18-byte copies in 17)
  if (n > PACK_MAX_SIZE || n / 9 > length - 4) return PACK_BAD_DATA;
  PackBuffer result;
  // 8 bytes of room after the end let a copy move whole 8-byte words
  if (!Allocate(result, n, 8)) return PACK_NO_MEMORY;
  BYTE ring[4096] = {};
  unsigned write = 0xFEE;
  DWORD at = 4, written = 0;
  unsigned flags = 0;
  BYTE* dst = result.data.get();
  for (;;) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      if (at >= length) break;
      flags = in[at++] | 0xFF00u;
    }
    if (flags & 1) {
      if (at >= length) break;
      if (written == n) return PACK_BAD_DATA;
      BYTE c = in[at++];
      dst[written++] = c;
      ring[write] = c;
      write = (write + 1) & 0xFFF;
    } else {
      if (at + 1 >= length) break;
      unsigned b0 = in[at], b1 = in[at + 1];
      at += 2;
      unsigned from = b0 | ((b1 & 0xF0) << 4);
      unsigned count = (b1 & 0x0F) + 3;
      if (count > n - written) return PACK_BAD_DATA;
      if (written >= 4096) {
        // once 4,096 bytes are out, the ring holds exactly the last 4,096 of them:
        // copy from the output itself (byte by byte, so an overlap repeats)
        DWORD distance = ((write - from - 1) & 0xFFF) + 1;
        const BYTE* src = dst + written - distance;
        BYTE* to = dst + written;
        if (distance >= count) {
          std::memcpy(to, src, count);
        } else if (distance >= 8) {
          for (unsigned k = 0; k < count; k += 8) std::memcpy(to + k, src + k, 8);
        } else {
          for (unsigned k = 0; k < count; ++k) to[k] = src[k];
        }
        written += count;
      } else {
        for (unsigned k = 0; k < count; ++k) {
          BYTE c = ring[(from + k) & 0xFFF];
          dst[written++] = c;
          ring[write] = c;
          write = (write + 1) & 0xFFF;
        }
        continue;
      }
      write = (write + count) & 0xFFF;
    }
  }
  if (written != n) return PACK_BAD_DATA;
  out = std::move(result);
  return PACK_OK;
}

PackResult DecodeBwt(const BYTE* in, DWORD length, PackBuffer& out) {
  if (length < 4) return PACK_BAD_DATA;
  DWORD n = length - 4;
  DWORD primary = ReadBigEndian32(in + n);
  if (n > PACK_MAX_SIZE) return PACK_BAD_DATA;
  if (n == 0 ? primary != 0 : primary >= n) return PACK_BAD_DATA;
  PackBuffer result;
  if (!Allocate(result, n)) return PACK_NO_MEMORY;
  std::unique_ptr<DWORD[]> next = platform::TryAllocate<DWORD>(n ? n : 1);
  if (!next) return PACK_NO_MEMORY;
  DWORD c[256] = {};
  for (DWORD i = 0; i < n; ++i) ++c[in[i]];
  for (int v = 1; v < 256; ++v) c[v] += c[v - 1];
  if (n < (1u << 24)) {
    // the row and the byte it ends in share one word: one memory access per byte
    for (DWORD i = n; i-- > 0;) next[--c[in[i]]] = (i << 8) | in[i];
    if (n > 0) {
      DWORD p = next[primary];
      for (DWORD j = 0; j < n; ++j) {
        result.data[j] = static_cast<BYTE>(p);
        p = next[p >> 8];
      }
    }
  } else {
    for (DWORD i = n; i-- > 0;) next[--c[in[i]]] = i;
    DWORD p = next[primary];
    for (DWORD j = 0; j < n; ++j) {
      result.data[j] = in[p];
      p = next[p];
    }
  }
  out = std::move(result);
  return PACK_OK;
}

PackResult UndoPackStages(DWORD flags, PackBuffer& buffer) {
  if (flags & PACK_SCRAMBLE) DescrambleWords(buffer.data.get(), buffer.size);
  using Decoder = PackResult (*)(const BYTE*, DWORD, PackBuffer&);
  struct Stage {
    DWORD flag;
    Decoder decode;
  } const stages[] = {{PACK_RANKCODE, DecodeRankCode},
                      {PACK_RANGECODE, DecodeRangeCode},
                      {PACK_LZSS, DecodeLzss},
                      {PACK_BWT, DecodeBwt}};
  for (const Stage& stage : stages) {
    if (!(flags & stage.flag)) continue;
    PackBuffer next;
    PackResult result = stage.decode(buffer.data.get(), buffer.size, next);
    if (result != PACK_OK) return result;
    buffer = std::move(next);  // the input is released here
  }
  return PACK_OK;
}
