/*
 * Builds a PACKDAT. archive in memory and writes it out. BuildPackArchive sends each item through
 * EncodePackStages, which chains the chosen encoders, then fills that item's directory record and
 * appends the stored bytes. The stages other than scrambling return a new buffer with a four-byte
 * big-endian number added, whereas ScrambleWords works in place and keeps the length. Directory
 * fields are little-endian.
 */
#include "tools/lib/pack_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "resources/pack_decoders.h"
#include "resources/pack_file.h"

namespace velmora::tools {
namespace {

void PutBigEndian32(Bytes& out, DWORD v) {
  out.push_back(static_cast<BYTE>(v >> 24));
  out.push_back(static_cast<BYTE>(v >> 16));
  out.push_back(static_cast<BYTE>(v >> 8));
  out.push_back(static_cast<BYTE>(v));
}

void PutLittleEndian32(BYTE* p, DWORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}

// Packs bits from the top of each byte down: Put(5, 3) on a fresh writer gives 0xA0. A byte is
// added only when a bit needs it, so unused low bits at the end stay 0. Nothing else may append to
// the buffer meanwhile, because Put changes its last byte.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Put(unsigned value, int bits) {
    for (int b = bits - 1; b >= 0; --b) {
      if (used_ == 0) out_.push_back(0);
      if ((value >> b) & 1) out_.back() |= static_cast<BYTE>(0x80 >> used_);
      used_ = (used_ + 1) & 7;
    }
  }

 private:
  Bytes& out_;
  int used_ = 0;
};

// Sorted order of all rotations of `s` (prefix doubling with counting sorts).
std::vector<DWORD> SortRotations(const Bytes& s) {
  const std::size_t n = s.size();
  std::vector<DWORD> p(n), c(n), pn(n), cn(n);
  std::vector<DWORD> count(std::max<std::size_t>(256, n), 0);
  // The first sort is by single byte. Filling from the back keeps equal keys in their earlier
  // order, which the later passes depend on. The input must not be empty, since p[0] is read
  // below.
  for (BYTE b : s) ++count[b];
  for (std::size_t i = 1; i < 256; ++i) count[i] += count[i - 1];
  for (std::size_t i = n; i-- > 0;) p[--count[s[i]]] = static_cast<DWORD>(i);
  c[p[0]] = 0;
  DWORD classes = 1;
  for (std::size_t i = 1; i < n; ++i) {
    if (s[p[i]] != s[p[i - 1]]) ++classes;
    c[p[i]] = classes - 1;
  }
  // Each pass doubles the sorted prefix from h to 2h bytes. Stepping every start back by h gives
  // an order already sorted by the second half, so one stable sort by the first half's class
  // finishes it. Repeating input such as "abab" never reaches n classes; there the limit on h ends
  // the loop.
  for (std::size_t h = 1; h < n && classes < n; h <<= 1) {
    for (std::size_t i = 0; i < n; ++i) pn[i] = static_cast<DWORD>((p[i] + n - h) % n);
    std::fill(count.begin(), count.begin() + classes, 0);
    for (std::size_t i = 0; i < n; ++i) ++count[c[pn[i]]];
    for (std::size_t i = 1; i < classes; ++i) count[i] += count[i - 1];
    for (std::size_t i = n; i-- > 0;) p[--count[c[pn[i]]]] = pn[i];
    cn[p[0]] = 0;
    classes = 1;
    for (std::size_t i = 1; i < n; ++i) {
      if (c[p[i]] != c[p[i - 1]] || c[(p[i] + h) % n] != c[(p[i - 1] + h) % n]) ++classes;
      cn[p[i]] = classes - 1;
    }
    c.swap(cn);
  }
  return p;
}

}  // namespace

// PACK_SCRAMBLE: the words of the entry, little-endian, are stored one by one as
// rotl(word ^ key, 7). The key starts at PACK_SCRAMBLE_KEY and after each word
// becomes (key * 0x0019660D + 0x3C6EF35F) ^ storedWord. The 1 to 3 bytes after
// the last whole word are XORed with the low bytes of the key that follows, low
// byte first. Archives depend on this: it must never change.
void ScrambleWords(BYTE* data, std::size_t length) {
  DWORD key = PACK_SCRAMBLE_KEY;
  std::size_t i = 0;
  // Ten bytes make two words and a tail of two, which take key bits 0-7 and 8-15. As an example of
  // the rotation, a mixed value of 0x02000001 is stored as 0x00000081.
  for (; i + 4 <= length; i += 4) {
    DWORD word = DWORD{data[i]} | (DWORD{data[i + 1]} << 8) | (DWORD{data[i + 2]} << 16) | (DWORD{data[i + 3]} << 24);
    DWORD mixed = word ^ key;
    DWORD stored = (mixed << 7) | (mixed >> 25);
    PutLittleEndian32(data + i, stored);
    key = NextScrambleKey(key, stored);
  }
  for (int shift = 0; i < length; ++i, shift += 8) data[i] ^= static_cast<BYTE>(key >> shift);
}

// Keeps the latest 15 distinct values, newest first. A value found there is sent as a 1 bit and
// its rank in Elias gamma code, at most 8 bits in all; a new one costs a 0 bit and its 8 bits.
// Rank 5 has width 2 and goes out as 1, 00, 101.
Bytes EncodeRankCode(const Bytes& data) {
  Bytes out;
  PutBigEndian32(out, static_cast<DWORD>(data.size()));
  BitWriter bits(out);
  BYTE recent[16];
  int count = 0;
  for (BYTE value : data) {
    int at = 0;
    while (at < count && recent[at] != value) ++at;
    bool known = at < count;
    if (known) {
      unsigned rank = static_cast<unsigned>(at + 1);
      int width = 0;
      while ((rank >> (width + 1)) != 0) ++width;
      bits.Put(1, 1);
      bits.Put(0, width);          // the zeros before the leading 1
      bits.Put(rank, width + 1);   // the leading 1 and the rest
    } else {
      bits.Put(0, 1);
      bits.Put(value, 8);
    }
    // Moves the value to the front: a hit closes the gap at its old place, a miss shifts the whole
    // list. The count stops at 15, so the value pushed into recent[15] is no longer searched.
    std::memmove(recent + 1, recent, static_cast<std::size_t>(std::min(at, 15)));
    recent[0] = value;
    if (!known && ++count == 16) count = 15;
  }
  return out;
}

// Adaptive range coder over 256 byte values plus symbol 256, which marks the end. cum[s] is the
// sum of the counts below s, and cum[257] is the total. Counts change only after a byte is coded,
// so a decoder can repeat the same update once it knows that byte.
Bytes EncodeRangeCode(const Bytes& data) {
  Bytes out;
  PutBigEndian32(out, static_cast<DWORD>(data.size()));
  DWORD low = 0, range = 0xFFFFFFFF;
  DWORD freq[257];
  DWORD cum[258];
  for (int s = 0; s < 257; ++s) {
    freq[s] = 1;
    cum[s] = static_cast<DWORD>(s);
  }
  cum[257] = 257;
  auto encode = [&](int s) {
    DWORD r = range / cum[257];
    low += cum[s] * r;
    range = freq[s] * r;
  };
  for (BYTE b : data) {
    encode(b);
    ++freq[b];
    for (int t = b + 1; t <= 257; ++t) ++cum[t];
    // Keeping the total below 65536, with range at least 65536 before each symbol, stops r from
    // becoming 0. The OR keeps each count above 0: 1 stays 1 and 4 becomes 3.
    if (cum[257] >= 65536) {
      for (int t = 0; t < 257; ++t) {
        freq[t] = (freq[t] | 2) >> 1;
        cum[t + 1] = cum[t] + freq[t];
      }
    }
    // The top byte can go out once low and low + range agree on it.
    while ((low ^ (low + range)) < (1u << 24)) {
      out.push_back(static_cast<BYTE>(low >> 24));
      low <<= 8;
      range <<= 8;
    }
    // A small range straddling a top-byte boundary is cut at that boundary, so no carry can reach
    // bytes already written. With low 0x12FFFF00 and range 0x200, the range is cut to 0x100 and
    // scaled to 0x10000.
    while (range < (1u << 16)) {
      range = (1u << 24) - ((low & 0xFFFF) << 8);
      out.push_back(static_cast<BYTE>(low >> 24));
      low <<= 8;
    }
  }
  encode(256);
  // the decoder's code register then holds exactly this value of low
  for (int k = 0; k < 4; ++k) {
    out.push_back(static_cast<BYTE>(low >> 24));
    low <<= 8;
  }
  return out;
}

Bytes EncodeLzss(const Bytes& data) {
  constexpr std::size_t kMaxDistance = 4095;
  constexpr std::size_t kMinMatch = 3, kMaxMatch = 18;
  constexpr int kMaxChain = 48;
  const std::size_t n = data.size();
  Bytes out;
  PutBigEndian32(out, static_cast<DWORD>(n));
  std::vector<int> head(1 << 16, -1);
  std::vector<int> previous(n, -1);
  // Reads three bytes, so callers must make sure that i + 2 is below n.
  auto hash = [&](std::size_t i) {
    return ((unsigned{data[i]} << 8) ^ (unsigned{data[i + 1]} << 4) ^ unsigned{data[i + 2]} * 0x9E37u) & 0xFFFF;
  };
  auto insert = [&](std::size_t i) {
    if (i + 2 >= n) return;
    unsigned h = hash(i);
    previous[i] = head[h];
    head[h] = static_cast<int>(i);
  };
  std::size_t flagAt = 0;
  int item = 8;
  std::size_t i = 0;
  while (i < n) {
    if (item == 8) {
      flagAt = out.size();
      out.push_back(0);
      item = 0;
    }
    std::size_t bestLength = 0, bestFrom = 0;
    if (i + kMinMatch <= n) {
      std::size_t limit = std::min(kMaxMatch, n - i);
      int chain = kMaxChain;
      // The chain runs from the newest position to older ones, so the first distance that is too
      // large ends the search. Only a longer match replaces the best, which favours the nearest. A
      // match may run past i into the bytes it produces itself, as in a run of one value.
      for (int j = head[hash(i)]; j >= 0 && chain-- > 0; j = previous[j]) {
        std::size_t from = static_cast<std::size_t>(j);
        if (i - from > kMaxDistance) break;
        std::size_t length = 0;
        while (length < limit && data[from + length] == data[i + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestFrom = from;
          if (length == limit) break;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      // Positions are 12-bit places in a 4096-byte ring where input byte 0 sits at 0xFEE. A match
      // from 0 of length 5 is written as 0xEE, 0xF2: the low position byte, then the high four
      // bits and length - 3.
      unsigned position = static_cast<unsigned>((0xFEE + bestFrom) & 0xFFF);
      out.push_back(static_cast<BYTE>(position & 0xFF));
      out.push_back(static_cast<BYTE>(((position >> 4) & 0xF0) | (bestLength - kMinMatch)));
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      // A set flag bit means a literal, a clear one a match; the first of the eight items uses bit
      // 0.
      out[flagAt] |= static_cast<BYTE>(1 << item);
      out.push_back(data[i]);
      insert(i);
      ++i;
    }
    ++item;
  }
  return out;
}

Bytes EncodeBwt(const Bytes& data) {
  Bytes out;
  const std::size_t n = data.size();
  DWORD primary = 0;
  if (n > 0) {
    std::vector<DWORD> order = SortRotations(data);
    out.resize(n);
    // Takes the byte before each sorted rotation and notes the row of the unrotated input:
    // "banana" gives "nnbaaa" with primary 3. Empty input gives just the four zero bytes of
    // primary.
    for (std::size_t k = 0; k < n; ++k) {
      out[k] = data[(order[k] + n - 1) % n];
      if (order[k] == 0) primary = static_cast<DWORD>(k);
    }
  }
  PutBigEndian32(out, primary);
  return out;
}

Bytes EncodePackStages(DWORD flags, const Bytes& data) {
  Bytes out = data;
  if (flags & PACK_BWT) out = EncodeBwt(out);
  if (flags & PACK_LZSS) out = EncodeLzss(out);
  if (flags & PACK_RANGECODE) out = EncodeRangeCode(out);
  if (flags & PACK_RANKCODE) out = EncodeRankCode(out);
  if (flags & PACK_SCRAMBLE) ScrambleWords(out.data(), out.size());
  return out;
}

Bytes BuildPackArchive(const std::vector<PackItem>& items) {
  if (items.empty()) throw std::invalid_argument("an archive needs at least one entry");
  Bytes archive(kPackHeaderSize + sizeof(PackEntry) * items.size(), 0);
  std::memcpy(archive.data(), "PACKDAT.", 8);
  PutLittleEndian32(archive.data() + 12, static_cast<DWORD>(items.size()));
  for (std::size_t k = 0; k < items.size(); ++k) {
    const PackItem& item = items[k];
    // The limit of 31 leaves a zero byte at the end of the 32-byte name field.
    if (item.name.empty() || item.name.size() > 31 || item.name.find('\0') != std::string::npos) {
      throw std::invalid_argument("entry name must be 1 to 31 bytes: " + item.name);
    }
    Bytes stored = EncodePackStages(item.flags, item.data);
    if (archive.size() + stored.size() > 0xFFFFFFFFu) throw std::invalid_argument("archive larger than 4 GiB");
    // Worked out afresh for each item, because the insert below can move the archive's buffer. The
    // offset must also be read before that insert; with 48-byte records and two items, the first
    // one's data starts at 112.
    BYTE* record = archive.data() + kPackHeaderSize + sizeof(PackEntry) * k;
    std::memcpy(record, item.name.data(), item.name.size());
    PutLittleEndian32(record + 32, static_cast<DWORD>(archive.size()));
    PutLittleEndian32(record + 36, item.flags);
    // the buffer the stored bytes are read into must hold them
    PutLittleEndian32(record + 40, static_cast<DWORD>(std::max(item.data.size(), stored.size())));
    PutLittleEndian32(record + 44, static_cast<DWORD>(stored.size()));
    archive.insert(archive.end(), stored.begin(), stored.end());
  }
  return archive;
}

bool WritePackArchive(const std::string& path, const std::vector<PackItem>& items, std::string* error) {
  // Building comes before opening the file, so a rejected item list leaves an existing archive
  // untouched.
  Bytes archive;
  try {
    archive = BuildPackArchive(items);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace velmora::tools
