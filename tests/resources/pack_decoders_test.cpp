#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "resources/pack_decoders.h"
#include "resources/pack_file.h"
#include "tools/lib/pack_writer.h"

namespace {

using velmora::tools::Bytes;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::string Decode(PackResult (*decode)(const BYTE*, DWORD, PackBuffer&), const Bytes& in, PackResult* result = nullptr) {
  PackBuffer out;
  PackResult r = decode(in.data(), static_cast<DWORD>(in.size()), out);
  if (result) *result = r;
  if (r != PACK_OK) return "<refused>";
  return std::string(reinterpret_cast<const char*>(out.data.get()), out.size);
}

// Rows of a 24-bit picture: smooth gradients with a little noise, so every
// coder has something to find and nothing is trivial.
Bytes PictureLike(std::size_t size, unsigned seed) {
  Bytes data(size);
  unsigned state = seed;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    std::size_t x = (i / 3) % 400, y = i / 1200;
    unsigned noise = ((state >> 16) & 7) == 0 ? (state >> 20) & 7 : 0;
    data[i] = static_cast<BYTE>((i % 3 == 0 ? x / 2 : i % 3 == 1 ? y : (x + y) / 3) + noise);
  }
  return data;
}

TEST(PackDecoders, HandVectors) {
  struct Case {
    const char* what;
    PackResult (*decode)(const BYTE*, DWORD, PackBuffer&);
    Bytes in;
    std::string out;
  } const cases[] = {
      // a literal, then a copy of 5 from the byte just written: a run
      {"lzss overlap", DecodeLzss, B(std::string("\0\0\0\x06\x01" "a\xee\xf2", 8)), "aaaaaa"},
      // copies reach the zeroed ring before anything was written there
      {"lzss zeros", DecodeLzss, B(std::string("\0\0\0\x04\x00\x00\x01", 7)), std::string(4, '\0')},
      {"lzss empty", DecodeLzss, B(std::string("\0\0\0\0", 4)), ""},
      // banana: last column nnbaaa, the text is row 3 of the sorted rotations
      {"bwt banana", DecodeBwt, B(std::string("nnbaaa\0\0\0\x03", 10)), "banana"},
      {"bwt one byte", DecodeBwt, B(std::string("q\0\0\0\0", 5)), "q"},
      {"bwt empty", DecodeBwt, B(std::string("\0\0\0\0", 4)), ""},
      // 'x' as a literal (0 and 8 bits), then rank 1 (bits 1 1) three times
      {"rank run", DecodeRankCode, B(std::string("\0\0\0\x04\x3c\x7e", 6)), "xxxx"},
      // x, y as literals, then x at rank 2 (1 010), y at rank 2, y at rank 1
      // 0 01111000 0 01111001 1010 1010 11 -> 3c 1e 6a b0
      {"rank gamma", DecodeRankCode, B(std::string("\0\0\0\x05\x3c\x1e\x6a\xb0", 8)), "xyxyy"},
      {"rank empty", DecodeRankCode, B(std::string("\0\0\0\0", 4)), ""},
      // 'A': r = 0xFFFFFFFF / 257 = 0xFF00FF, low = 65 r; then the end symbol
      // with r = 0xFF00FF / 258 = 64774 puts low at 0x40BF40BF + 257 r = 0x41BD43C5
      {"range one byte", DecodeRangeCode, B(std::string("\0\0\0\x01\x41\xbd\x43\xc5", 8)), "A"},
      // the end symbol alone: low = 256 x 0xFF00FF
      {"range empty", DecodeRangeCode, B(std::string("\0\0\0\0\xff\x00\xff\x00", 8)), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.decode, c.in), c.out) << c.what;
}

TEST(PackDecoders, EncodersMatchTheHandVectors) {
  using namespace velmora::tools;
  EXPECT_EQ(EncodeBwt(B("banana")), B(std::string("nnbaaa\0\0\0\x03", 10)));
  EXPECT_EQ(EncodeRankCode(B("xxxx")), B(std::string("\0\0\0\x04\x3c\x7e", 6)));
  EXPECT_EQ(EncodeRankCode(B("xyxyy")), B(std::string("\0\0\0\x05\x3c\x1e\x6a\xb0", 8)));
  EXPECT_EQ(EncodeRangeCode(B("A")), B(std::string("\0\0\0\x01\x41\xbd\x43\xc5", 8)));
  EXPECT_EQ(EncodeRangeCode(Bytes{}), B(std::string("\0\0\0\0\xff\x00\xff\x00", 8)));
  EXPECT_EQ(EncodeLzss(B("aaaaaa")), B(std::string("\0\0\0\x06\x01" "a\xee\xf2", 8)));
}

TEST(PackDecoders, ScrambleIsStableAndUndone) {
  // pinned: archives made earlier must keep decoding
  Bytes data;
  for (int i = 1; i <= 10; ++i) data.push_back(static_cast<BYTE>(i));
  Bytes scrambled = data;
  velmora::tools::ScrambleWords(scrambled.data(), scrambled.size());
  EXPECT_EQ(scrambled, B("\x34\xfa\x3d\x94\xcf\x70\x1f\x89\x35\xd4"));
  DescrambleWords(scrambled.data(), static_cast<DWORD>(scrambled.size()));
  EXPECT_EQ(scrambled, data);
}

TEST(PackDecoders, EveryStageCombinationRoundTrips) {
  const DWORD stageBits[] = {PACK_SCRAMBLE, PACK_RANKCODE, PACK_RANGECODE, PACK_LZSS, PACK_BWT};
  // a picture, then 70,000 bytes no stage can shrink: the range coder always
  // sees more than 65,279 symbols and LZSS writes well past its 4,096-byte ring
  Bytes data = PictureLike(40000, 7);
  unsigned state = 99;
  for (int i = 0; i < 70000; ++i) {
    state = state * 1103515245u + 12345u;
    data.push_back(static_cast<BYTE>(state >> 23));
  }
  ASSERT_GT(velmora::tools::EncodePackStages(PACK_LZSS | PACK_BWT, data).size(), 65279u + 8);
  for (unsigned combo = 0; combo < 32; ++combo) {
    DWORD flags = 0;
    for (int b = 0; b < 5; ++b) {
      if (combo & (1u << b)) flags |= stageBits[b];
    }
    Bytes stored = velmora::tools::EncodePackStages(flags, data);
    PackBuffer buffer;
    buffer.data.reset(new BYTE[stored.size() + 1]);
    std::copy(stored.begin(), stored.end(), buffer.data.get());
    buffer.size = static_cast<DWORD>(stored.size());
    ASSERT_EQ(UndoPackStages(flags, buffer), PACK_OK) << std::hex << flags;
    ASSERT_EQ(buffer.size, data.size()) << std::hex << flags;
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.data.get())) << std::hex << flags;
  }
}

TEST(PackDecoders, LargeInputsHalveTheModelAndWrapTheRing) {
  // 70,000 symbols: the range coder's frequencies are halved after 65,279
  const Bytes inputs[] = {Bytes(70000, 0x41), PictureLike(200000, 3)};
  for (const Bytes& data : inputs) {
    EXPECT_EQ(Decode(DecodeRangeCode, velmora::tools::EncodeRangeCode(data)), std::string(data.begin(), data.end()));
    Bytes lzss = velmora::tools::EncodeLzss(data);
    EXPECT_LT(lzss.size(), data.size());
    EXPECT_EQ(Decode(DecodeLzss, lzss), std::string(data.begin(), data.end()));
    EXPECT_EQ(Decode(DecodeBwt, velmora::tools::EncodeBwt(data)), std::string(data.begin(), data.end()));
    EXPECT_EQ(Decode(DecodeRankCode, velmora::tools::EncodeRankCode(data)), std::string(data.begin(), data.end()));
  }
  // a periodic text has equal rotations
  Bytes periodic;
  for (int i = 0; i < 3000; ++i) periodic.push_back(static_cast<BYTE>("abc"[i % 3]));
  EXPECT_EQ(Decode(DecodeBwt, velmora::tools::EncodeBwt(periodic)), std::string(periodic.begin(), periodic.end()));
}

TEST(PackDecoders, DamagedStreamsAreRefused) {
  using namespace velmora::tools;
  Bytes picture = PictureLike(5000, 11);
  auto cut = [](Bytes b, std::size_t drop) {
    b.resize(b.size() - drop);
    return b;
  };
  auto patch = [](Bytes b, std::size_t at, BYTE v) {
    b[at] = v;
    return b;
  };
  Bytes lzss = EncodeLzss(picture), range = EncodeRangeCode(picture), rank = EncodeRankCode(picture);
  struct Case {
    const char* what;
    PackResult (*decode)(const BYTE*, DWORD, PackBuffer&);
    Bytes in;
  } const cases[] = {
      {"lzss no length", DecodeLzss, B("\0\0\0")},
      {"lzss truncated", DecodeLzss, cut(lzss, 10)},
      {"lzss longer than declared", DecodeLzss, B(std::string("\0\0\0\x02\x01" "a\xee\xf2", 8))},
      {"lzss huge length", DecodeLzss, B(std::string("\xff\xff\xff\xff\xff", 5))},
      {"range no code", DecodeRangeCode, B(std::string("\0\0\0\x01\x41\xbd\x43", 7))},
      {"range truncated", DecodeRangeCode, cut(range, 6)},
      {"range more than declared", DecodeRangeCode, patch(range, 3, static_cast<BYTE>(range[3] - 1))},
      {"range fewer than declared", DecodeRangeCode, patch(range, 3, static_cast<BYTE>(range[3] + 1))},
      // a code at the very top: (code - low) / r reaches the total
      {"range value past total", DecodeRangeCode, B(std::string("\0\0\0\x01\xff\xff\xff\xff", 8))},
      {"rank truncated", DecodeRankCode, cut(rank, 3)},
      {"rank beyond the list", DecodeRankCode, B(std::string("\0\0\0\x02\x3c\x50", 6))},  // x, then rank 2 of a list of 1
      {"rank gamma too long", DecodeRankCode, B(std::string("\0\0\0\x02\x3c\x40\x00", 7))},
      {"rank huge length", DecodeRankCode, B(std::string("\x7f\xff\xff\xff", 4))},
      {"bwt index out of range", DecodeBwt, B(std::string("nnbaaa\0\0\0\x06", 10))},
      {"bwt empty with an index", DecodeBwt, B(std::string("\0\0\0\x01", 4))},
      {"bwt too short", DecodeBwt, B("abc")},
  };
  for (const Case& c : cases) {
    PackResult result = PACK_OK;
    EXPECT_EQ(Decode(c.decode, c.in, &result), "<refused>") << c.what;
    EXPECT_EQ(result, PACK_BAD_DATA) << c.what;
  }
}

TEST(PackDecoders, EntriesDecodeOnSeveralThreadsAtOnce) {
  // each thread its own data through every stage: shared tables would mix them up
  const DWORD all = PACK_SCRAMBLE | PACK_RANKCODE | PACK_RANGECODE | PACK_LZSS | PACK_BWT;
  std::vector<Bytes> data, stored;
  for (unsigned t = 0; t < 4; ++t) {
    data.push_back(PictureLike(20000 + 1000 * t, t + 1));
    stored.push_back(velmora::tools::EncodePackStages(all, data.back()));
  }
  std::vector<int> good(4, 0);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        PackBuffer buffer;
        buffer.data.reset(new BYTE[stored[t].size()]);
        std::copy(stored[t].begin(), stored[t].end(), buffer.data.get());
        buffer.size = static_cast<DWORD>(stored[t].size());
        if (UndoPackStages(all, buffer) == PACK_OK && buffer.size == data[t].size() &&
            std::equal(data[t].begin(), data[t].end(), buffer.data.get())) {
          ++good[t];
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(good, std::vector<int>(4, 5));
}

}  // namespace
