// The decoders of archive entries. Every stage takes its input buffer and gives
// a new output buffer; the scramble is undone in place. Tables live in each call,
// so entries may be decoded on several threads at once.
#pragma once

#include <memory>

#include "platform/types.h"

// A decoded or stored entry: exactly `size` bytes (the buffer may hold one more).
struct PackBuffer {
  std::unique_ptr<BYTE[]> data;
  DWORD size = 0;
};

enum PackResult {
  PACK_OK = 0,
  PACK_BAD_DATA = 1,   // the stream is damaged: truncated, out of range, too long
  PACK_NO_MEMORY = 2,  // an output buffer could not be allocated
};

// Declared lengths larger than this are refused before anything is allocated.
constexpr DWORD PACK_MAX_SIZE = 256u << 20;

// The stages in the order they are undone; flags bits outside the low 24 are ignored.
PackResult UndoPackStages(DWORD flags, PackBuffer& buffer);

void DescrambleWords(BYTE* data, DWORD length);
PackResult DecodeRankCode(const BYTE* in, DWORD length, PackBuffer& out);
PackResult DecodeRangeCode(const BYTE* in, DWORD length, PackBuffer& out);
PackResult DecodeLzss(const BYTE* in, DWORD length, PackBuffer& out);
PackResult DecodeBwt(const BYTE* in, DWORD length, PackBuffer& out);

// The starting key of the scramble and its step, shared with the archive tool.
constexpr DWORD PACK_SCRAMBLE_KEY = 0x6D2B79F5;
constexpr DWORD NextScrambleKey(DWORD key, DWORD storedWord) {
  return (key * 0x0019660Du + 0x3C6EF35Fu) ^ storedWord;
}
