/*
 * Translates scenario scripts between line-based text and the binary command stream, in both
 * directions. When assembling, LineParser cuts a line into tokens and Assembler turns them into
 * bytes, keeping label references as fixups until Finish knows the addresses. When disassembling,
 * Split first cuts the bytes into commands and raw stretches, then jump targets become labels,
 * then everything is printed. Both directions read one opcode table and apply the same header
 * length rules, so printed text assembles again. Files hold each byte complemented; the work
 * itself is done on plain bytes.
 */
#include "tools/lib/script_asm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/sjis.h"
#include "scenario/script_command.h"

namespace velmora::tools {
namespace {

// ---------------------------------------------------------------------------
// Operand layouts. Each opcode names the header fields its handler reads; the
// raw fields (arg2, arg3, word4..word28, byteN) stay available on every command.

enum class FieldType { kU8, kS8, kU16, kS16, kI32, kU32, kHex32, kTarget };

// A run of header bytes, with offset counted from the opcode byte and width in bytes. Offset plus
// width must not pass 256, the size of the header buffer in Assembler::Command.
struct Field {
  std::string name;
  FieldType type;
  int offset;
  int width;
};

// Items are separated by spaces and the number after @ is a decimal byte offset. Offsets start at
// 2 because bytes 0 and 1 hold the opcode and the header length.
struct OpLayout {
  int opcode;
  const char* fields;  // "name:type@offset ..."
};

// The string, when a command has one, is an operand of its own: "text" for the
// lines and choices, "name" for the file names.
constexpr OpLayout kLayouts[] = {
    {SCR_LOAD_SCRIPT, ""},
    {SCR_SET_MODE, "mode:u8@2"},
    {SCR_SET_VAR, "var:u16@2 value:i32@4"},
    {SCR_ADD_VAR, "var:u16@2 value:i32@4"},
    {SCR_JUMP_EQ, "var:i32@4 value:i32@8 target:t32@12"},
    {SCR_JUMP_NE, "var:i32@4 value:i32@8 target:t32@12"},
    {SCR_JUMP_GT, "var:i32@4 value:i32@8 target:t32@12"},
    {SCR_JUMP_LT, "var:i32@4 value:i32@8 target:t32@12"},
    {SCR_JUMP_GE, "var:i32@4 value:i32@8 target:t32@12"},
    {SCR_JUMP_LE, "var:i32@4 value:i32@8 target:t32@12"},
    {SCR_SET_MESSAGE_ID, "id:i32@4"},
    {SCR_JUMP, "target:t32@4"},
    {SCR_WAIT, "ms:i32@4"},
    {SCR_LOAD_EVENT_CG, "slot:u8@2"},
    {SCR_LOAD_BG, "slot:u8@2"},
    {SCR_REBUILD_SCREEN, "reload:u16@6"},
    {SCR_LOAD_CHARA, "sprite:u8@2"},
    {SCR_SHOW_CHARA, "sprite:u8@2 param:u8@3 x:s16@4 y:s16@6"},
    {SCR_TRANSITION, "effect:u8@2 ms:i32@4"},
    {SCR_SCREEN_EFFECT, "kind:u8@2 ms:i32@4"},
    {SCR_FILL_SLOT, "slot:u8@2 color:x32@4"},
    {SCR_BLEND_COLOR, "level:u8@4 red:u8@5 green:u8@6 blue:u8@7"},
    {SCR_SCROLL,
     "slot:u8@2 easing:u8@3 blend:u8@4 from_x:s16@8 from_y:s16@10 to_x:s16@12 to_y:s16@14 ms:i32@16"},
    {SCR_COPY_RECT,
     "dst:u8@2 dst_x:s16@4 dst_y:s16@6 src:u8@8 src_x:s16@12 src_y:s16@14 width:s16@16 height:s16@18"},
    {SCR_CREATE_SURFACE, "slot:u8@2 width:s16@4 height:s16@6"},
    {SCR_SHOW_CHOICES, "block:u8@2"},
    {SCR_ADD_CHOICE, "target:t32@4"},
    {SCR_UNLOCK_SCENE, "scene:u8@3"},
    {SCR_SET_ENDING_FLAG, "ending:s8@2"},
    {SCR_PLAY_BGM, "loop:u8@3"},
    {SCR_FADE_OUT_BGM, "ms:i32@4"},
    {SCR_FADE_IN_BGM, "loop:u8@2 ms:i32@4"},
    {SCR_VOICE, "loop:u8@3"},
    {SCR_PLAY_SE, "channel:s8@2 loop:u8@3"},
    {SCR_STOP_SE, "channel:u8@2"},
    {SCR_WAIT_VOICE, "slot:u8@2"},
    {SCR_STOP_VOICE, "slot:u8@2"},
    {SCR_FADE_OUT_SE, "channel:u8@2 ms:i32@4"},
    {SCR_FADE_IN_SE, "channel:u8@2 loop:u8@3 ms:i32@4"},
    {SCR_LOAD_VOICE, "slot:s8@2"},
    {SCR_LOAD_VOICE_ALWAYS, "slot:s8@2"},
    {SCR_LOAD_SE, "channel:s8@2"},
    {SCR_PLAY_LOADED_VOICE, "slot:u8@2 speaker:u8@3"},
    {SCR_PLAY_LOADED_SE, "channel:u8@2 loop:u8@3"},
    {SCR_SET_DAY, "day:s8@3"},
    {SCR_SET_PARTICLE_LEVEL, "level:u8@3"},
    {SCR_EYECATCH, "variant:u8@3"},
    {SCR_SNAPSHOT_SLOT, "slot:u8@2"},
    {SCR_SET_SAVED_BYTE, "value:u8@2"},
    {SCR_JUMP_ENDING_FLAG, "ending:s8@2 target:t32@4"},
    {SCR_LOAD_LAYER, "layer:u8@2"},
    {SCR_LAYER_MOTION,
     "layer:u8@2 kind:u8@3 dst_x:s16@4 dst_y:s16@6 dst_w:s16@8 dst_h:s16@10 src_x:s16@12 src_y:s16@14 "
     "src_w:s16@16 src_h:s16@18 ease_end:i32@20 angle_to:i32@24 ms:u32@28"},
    {SCR_SET_PARTICLES, "on:u8@3"},
    {SCR_SET_WINDOW_STYLE, "style:u8@2"},
    {SCR_LAYER_SETUP,
     "layer:u8@2 mask:u8@3 dst_x:s16@4 dst_y:s16@6 dst_w:s16@8 dst_h:s16@10 src_x:s16@12 src_y:s16@14 "
     "src_w:s16@16 src_h:s16@18 angle_hold:i32@20 angle_from:i32@24 delay:u32@28"},
    {SCR_LAYER_PARAM, "layer:u8@2 pulse_to:i32@4 peak:s16@8 ms:u32@12"},
    {SCR_FADE_COLOR, "slot:u8@2 ms:i32@4 level:u8@8 red:u8@9 green:u8@10 blue:u8@11"},
    {SCR_WAIT_LAYERS, "kind:u8@2 ms:i32@4"},
    {SCR_LAYER_RESTART, "layer:u8@2"},
    {SCR_LAYER_DRAW, "flags:u8@2"},
    {SCR_NOP_73, "value:u8@3"},
    {SCR_SHOW_CHARA_FADE, "slot:u8@2 kind:u8@3 ms:i32@4"},
    {SCR_IDLE, "layer:u8@2 kind:u8@3 ms:i32@4"},
    {SCR_HIDE_WINDOW, "ms:i32@4"},
    {SCR_CHAPTER_CARD, "chapter:u8@2"},
    {SCR_SHAKE, "kind:u8@2 repeat:u8@3 amplitude:s16@4 period:i32@8"},
    {SCR_WEATHER, "kind:u8@2"},
    {SCR_LAYER_SWAY, "layer:u8@2 pulse_from:i32@4 floor:s16@8"},
    {SCR_LAYER_CLEAR, "layer:u8@2"},
    {SCR_SET_CLEAR_STAGE, "stage:u8@2"},
    {SCR_LOAD_LAYER_CHARA, "layer:u8@2"},
    {SCR_MAP_MOVE, "row:u8@2 flag:u8@3"},
    {SCR_JUMP_MAP_FLAG, "target:t32@4"},
    {SCR_SEARCH, "scene:u8@2"},
    {SCR_JUMP_SEARCH_COUNT, "hotspot:s8@2 count:s8@3 target:t32@4"},
    {SCR_INFER_ANSWER, "question:u8@2"},
    {SCR_ADD_PERSON, "person:u8@2 stage:u8@3"},
    {SCR_SET_PERSON_PHOTO, "person:u8@2 value:u8@3"},
    {SCR_SET_PERSON_JOB, "person:u8@2 value:u8@3"},
    {SCR_SET_PERSON_RELATION, "person:u8@2 value:u8@3"},
    {SCR_SET_PERSON_TEXT, "person:u8@2 value:u8@3"},
    {SCR_SET_AREA, "area:u8@2 value:u8@3"},
    {SCR_ADD_EVIDENCE, "item:u8@2 stage:u8@3"},
    {SCR_JUMP_PICK, "pick:u8@2 id:u8@3 target:t32@4"},
    {SCR_ICON_START, "slot:u8@2 kind:u8@3 x:s16@4 y:s16@6 width:s16@8 height:s16@10 ms:i32@12"},
    {SCR_ICON_END, "slot:u8@2"},
    {SCR_INFER_INTRO, "question:u8@2"},
    {SCR_DISABLE_PERSON, "person:u8@2"},
    {SCR_CHARA_MOTION,
     "slot:s8@2 type:u8@3 from_x:s16@4 to_x:s16@8 from_level:s16@12 to_level:s16@14 ms:i32@16"},
    {SCR_CHARA_MOTION_END, "slot:s8@2"},
    {SCR_SET_INDICATOR, "on:u8@2"},
    {SCR_JUMP_PICK_STAGE, "pick:u8@2 id:u8@3 stage:s8@4 target:t32@8"},
    {SCR_SET_PORTRAIT, "portrait:u8@2"},
    {SCR_SET_PORTRAIT_ROWS, "portrait:u8@2 attr_a:u8@3 attr_b:u8@4"},
    {SCR_SET_CHART, "chart:u8@2 value:u8@3"},
    {SCR_SET_EVIDENCE_A, "item:u8@2 value:u8@3"},
    {SCR_SET_EVIDENCE_B, "item:u8@2 value:u8@3"},
    {SCR_SET_EVIDENCE_C, "item:u8@2 value:u8@3"},
    {SCR_ADD_DIARY, "a:u8@2 b:u8@3"},
    {SCR_SET_SPEAKER_STAGE, "person:u8@2 stage:u8@3"},
    {SCR_LOAD_IMAGE, "slot:u8@2"},
};

// The default covers the four 32-bit types. A new narrower type needs its own case here, or its
// field would claim and overwrite its neighbours.
int TypeWidth(FieldType t) {
  switch (t) {
    case FieldType::kU8:
    case FieldType::kS8:
      return 1;
    case FieldType::kU16:
    case FieldType::kS16:
      return 2;
    default:
      return 4;
  }
}

// Matters only when reading: byte 0xFF prints as -1 from an s8 field and as 255 from a u8 field.
// The assembler accepts both spellings and stores the same byte.
bool IsSigned(FieldType t) {
  return t == FieldType::kS8 || t == FieldType::kS16 || t == FieldType::kI32 || t == FieldType::kTarget;
}

// Turns one layout string into fields. An unknown type name makes types.at throw and a missing
// number makes stoi throw, so a typing slip in kLayouts shows up the first time Opcodes runs.
std::vector<Field> ParseLayout(const char* text) {
  static const std::map<std::string, FieldType> types = {
      {"u8", FieldType::kU8},   {"s8", FieldType::kS8},   {"u16", FieldType::kU16},
      {"s16", FieldType::kS16}, {"i32", FieldType::kI32}, {"u32", FieldType::kU32},
      {"x32", FieldType::kHex32}, {"t32", FieldType::kTarget}};
  std::vector<Field> fields;
  std::string_view rest(text);
  while (!rest.empty()) {
    // For the last item find returns npos, which is cut down to the remaining length; the clamp on
    // space + 1 below then empties rest and ends the loop.
    std::size_t space = std::min(rest.find(' '), rest.size());
    std::string_view item = rest.substr(0, space);
    rest.remove_prefix(std::min(space + 1, rest.size()));
    if (item.empty()) continue;
    std::size_t colon = item.find(':'), at = item.find('@');
    Field f;
    f.name = std::string(item.substr(0, colon));
    // In "slot:u8@2" the colon is at 4 and the @ at 7, so the two characters from 5 on, "u8", name
    // the type.
    f.type = types.at(std::string(item.substr(colon + 1, at - colon - 1)));
    f.offset = std::stoi(std::string(item.substr(at + 1)));
    f.width = TypeWidth(f.type);
    fields.push_back(f);
  }
  return fields;
}

// The result is an index into the header. Callers test for -1 before using it, since a command
// without a string has no such byte.
int StringLengthOffset(ScrStringLength s) {
  switch (s) {
    case ScrStringLength::kByte2:
      return 2;
    case ScrStringLength::kByte3:
      return 3;
    case ScrStringLength::kByte7:
      return 7;
    case ScrStringLength::kByte8:
      return 8;
    case ScrStringLength::kNone:
      break;
  }
  return -1;
}

// What both directions know about one opcode. A named command without named fields has an empty
// list and then takes raw fields, plus its string if it has one.
struct OpcodeDesc {
  const char* name = nullptr;  // nullptr: no such command
  std::vector<Field> fields;
  int stringLengthAt = -1;           // header byte holding the string length, -1 = no string
  const char* stringKey = nullptr;   // "text" or "name"
  int headerLength = 4;              // what the game's own scripts give the command
};

// Built once, on the first call, and shared by reference afterwards. FindOpcode derives its own
// name map from it.
const std::array<OpcodeDesc, 256>& Opcodes() {
  static const std::array<OpcodeDesc, 256> table = [] {
    std::array<OpcodeDesc, 256> t{};
    for (int op = 0; op < 256; ++op) {
      const ScrOpcodeInfo& info = GetScrOpcodeInfo(static_cast<std::uint8_t>(op));
      OpcodeDesc& d = t[op];
      d.name = info.name;
      // An unnamed opcode keeps the defaults. The assembler still takes it by number with raw
      // fields, while the disassembler emits it as raw bytes.
      if (!info.name) continue;
      d.headerLength = info.headerLength;
      d.stringLengthAt = StringLengthOffset(info.string);
      if (d.stringLengthAt >= 0) {
        // Decides only which key is printed and suggested in messages; on input a command with a
        // string accepts both text= and name=.
        bool line = op == SCR_MESSAGE || op == SCR_HIDDEN_MESSAGE || op == SCR_ADD_CHOICE;
        d.stringKey = line ? "text" : "name";
      }
    }
    // This comes after the loop because it fills in fields alone. If an opcode had two rows, the
    // later one would replace the earlier.
    for (const OpLayout& l : kLayouts) t[l.opcode].fields = ParseLayout(l.fields);
    return t;
  }();
  return table;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Raises the word to upper case before the search, so a command may be written in any letter case,
// with or without its prefix. The map's keys are used as they stand and must be upper case to be
// found.
std::optional<int> FindOpcode(std::string_view word) {
  static const std::map<std::string, int> names = [] {
    std::map<std::string, int> m;
    for (int op = 0; op < 256; ++op) {
      if (const char* n = Opcodes()[op].name) {
        m[n] = op;
        m[std::string(n).substr(4)] = op;  // without "SCR_"
      }
    }
    return m;
  }();
  auto it = names.find(Upper(word));
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// A raw field: arg2, arg3, word4..word28 (any multiple of 4), byteN.
std::optional<Field> RawField(std::string_view key) {
  auto number = [](std::string_view digits) -> int {
    // At most three digits keep v at 999 or below, so it cannot overflow. The -1 for bad input
    // fails the range tests of both callers.
    if (digits.empty() || digits.size() > 3) return -1;
    int v = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  if (key == "arg2") return Field{"arg2", FieldType::kU8, 2, 1};
  if (key == "arg3") return Field{"arg3", FieldType::kU8, 3, 1};
  if (key.substr(0, 4) == "word") {
    int n = number(key.substr(4));
    // The four bytes must end within the 256-byte header, so word252 is the last one accepted;
    // word0 would cover the opcode and length bytes.
    if (n >= 4 && n % 4 == 0 && n + 4 <= 256) return Field{std::string(key), FieldType::kI32, n, 4};
  }
  if (key.substr(0, 4) == "byte") {
    int n = number(key.substr(4));
    // Bytes 0 and 1 are refused because the opcode and header length live there; the length has
    // its own operand, length=.
    if (n >= 2 && n < 256) return Field{std::string(key), FieldType::kU8, n, 1};
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Text: strings, numbers, tokens.

std::string Hex2(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x", v & 0xFF);
  return buf;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The leading bits give the length: 0xE6 shifted right by 4 is 0xE, so three bytes. A
  // continuation byte in first place matches none of the patterns and yields 0.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// One of three shapes: a bare word, key=value, or a string with or without a key. isString tells
// where the value is: in bytes when set, otherwise in text.
struct Token {
  std::string key;  // before '=', empty for a bare word or string
  std::string text;  // the word or the value after '='
  bool isString = false;
  Bytes bytes;  // a string's Shift-JIS bytes
};

// Makes one forward pass over a single line. It keeps only a view, so the line must outlive the
// parser, and i_ never goes back, so an instance serves one Tokenize call.
class LineParser {
 public:
  explicit LineParser(std::string_view line) : s_(line) {}

  // Splits the line into tokens; false with *error on a malformed string.
  bool Tokenize(std::vector<Token>& out, std::string* error) {
    while (true) {
      while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == ',')) ++i_;
      // Either sign starts a comment, but # does so only where a token could begin. Inside a word
      // or value # is an ordinary character, while ; ends it.
      if (i_ >= s_.size() || s_[i_] == ';' || s_[i_] == '#') return true;
      Token t;
      if (s_[i_] != '"') {
        std::size_t start = i_;
        while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != '=' && s_[i_] != ';' && s_[i_] != '"') ++i_;
        std::string word(s_.substr(start, i_ - start));
        if (i_ < s_.size() && s_[i_] == '=') {
          if (word.empty()) {
            *error = "'=' without an operand name";
            return false;
          }
          t.key = word;
          ++i_;
          if (i_ < s_.size() && s_[i_] == '"') {
            if (!ReadString(t, error)) return false;
          } else {
            std::size_t vstart = i_;
            while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != ';' && s_[i_] != ',') ++i_;
            t.text = std::string(s_.substr(vstart, i_ - vstart));
            // No space may stand next to the equals sign. "ms= 5" ends here with an empty value,
            // and "ms =5" fails above because the second token has no name.
            if (t.text.empty()) {
              *error = "operand '" + word + "' has no value";
              return false;
            }
          }
        } else if (i_ < s_.size() && s_[i_] == '"') {
          *error = "unexpected '\"' after '" + word + "'";
          return false;
        } else {
          t.text = word;
        }
      } else if (!ReadString(t, error)) {
        return false;
      }
      // Tokens found before an error stay in out, so a caller must not use them when the result is
      // false.
      out.push_back(std::move(t));
    }
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ','; }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads "..." at i_: UTF-8 text becomes Shift-JIS, \xHH is one raw byte.
  bool ReadString(Token& t, std::string* error) {
    t.isString = true;
    ++i_;
    std::string utf8;
    // Converts the text gathered so far and appends it to the token. Going one character at a time
    // lets the message name the one that has no Shift-JIS form, and a sequence that is cut short
    // is caught as well.
    auto flush = [&]() -> bool {
      std::size_t k = 0;
      while (k < utf8.size()) {
        std::size_t n = Utf8Length(utf8, k);
        if (n == 0) {
          *error = "string is not valid UTF-8";
          return false;
        }
        std::string_view ch(utf8.data() + k, n);
        std::string sjis = platform::Utf8ToCp932(ch);
        // the converter puts '?' for each byte it cannot take
        if (ch != "?" && sjis.find('?') != std::string::npos) {
          *error = "character '" + std::string(ch) + "' has no Shift-JIS form";
          return false;
        }
        t.bytes.insert(t.bytes.end(), sjis.begin(), sjis.end());
        k += n;
      }
      utf8.clear();
      return true;
    };
    while (true) {
      if (i_ >= s_.size()) {
        *error = "string has no closing '\"'";
        return false;
      }
      // The closing quote and the escapes are recognised on single bytes before decoding. This
      // works because no byte of a multi-byte UTF-8 sequence equals an ASCII character.
      char c = s_[i_++];
      if (c == '"') break;
      if (c != '\\') {
        utf8.push_back(c);
        continue;
      }
      if (i_ >= s_.size()) continue;  // reported as unclosed above
      char e = s_[i_++];
      switch (e) {
        case '"':
        case '\\':
          utf8.push_back(e);
          break;
        case 'n':
          utf8.push_back('\n');
          break;
        case 't':
          utf8.push_back('\t');
          break;
        case 'x': {
          int hi = i_ < s_.size() ? HexDigit(s_[i_]) : -1;
          int lo = i_ + 1 < s_.size() ? HexDigit(s_[i_ + 1]) : -1;
          // Exactly two digits are read, so \x414 means the byte 0x41 followed by the character 4.
          if (hi < 0 || lo < 0) {
            *error = "\\x in a string needs two hex digits";
            return false;
          }
          i_ += 2;
          // Pending text must go out first, or the raw byte would land ahead of characters written
          // before it.
          if (!flush()) return false;
          t.bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
          break;
        }
        default:
          *error = std::string("unknown escape '\\") + e + "' in a string";
          return false;
      }
    }
    if (!flush()) return false;
    // A string must end at a separator, a semicolon or the end of the line, so that two values run
    // together are reported instead of being split silently.
    if (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != ';') {
      *error = "unexpected text after a string";
      return false;
    }
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// Accepts an optional sign, then decimal digits or 0x with hex digits; "-0x10" is -16. A lone "0x"
// is too short to count as a prefix and fails on the x as a decimal digit.
std::optional<std::int64_t> ParseInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0) return std::nullopt;
    v = v * base + d;
    // Checked after every digit, so v is at most 2^40 before it is multiplied by 16 and cannot
    // overflow 64 bits. The bound is wider than any operand, so values slightly too large still
    // reach FitsWidth and get its clearer message.
    if (v > (std::int64_t{1} << 40)) return std::nullopt;
  }
  return negative ? -v : v;
}

// A letter or underscore comes first, then digits and dots may follow. Plus and minus are
// excluded, which lets ParseValue cut an offset off at the first sign.
bool IsLabelName(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!(alpha || (i > 0 && (digit || c == '.')))) return false;
  }
  return true;
}

// A value: a number, or @label with an optional +N / -N.
struct Value {
  // With a label this is the amount added to its address, 0 when none is written.
  std::int64_t number = 0;
  std::string label;  // empty: a plain number
};

std::optional<Value> ParseValue(std::string_view text, std::string* error) {
  Value v;
  if (!text.empty() && text[0] == '@') {
    // "@loop-8" has its sign at 5, so the name is the four characters after the @ and "-8" goes to
    // ParseInteger with its sign. "@loop+" leaves a sign without digits and is reported as a bad
    // offset.
    std::size_t sign = text.find_first_of("+-", 1);
    std::string_view name = text.substr(1, sign == std::string_view::npos ? text.npos : sign - 1);
    if (!IsLabelName(name)) {
      *error = "bad label name '" + std::string(text) + "'";
      return std::nullopt;
    }
    v.label = std::string(name);
    if (sign != std::string_view::npos) {
      auto n = ParseInteger(text.substr(sign));
      if (!n) {
        *error = "bad offset in '" + std::string(text) + "'";
        return std::nullopt;
      }
      v.number = *n;
    }
    return v;
  }
  auto n = ParseInteger(text);
  if (!n) {
    *error = "'" + std::string(text) + "' is not a number or @label";
    return std::nullopt;
  }
  v.number = *n;
  return v;
}

// Accepts the signed and the unsigned range together: one byte takes -128 to 255. The field's type
// is not consulted, so 200 in an s8 field is stored and reads back as -56.
bool FitsWidth(std::int64_t v, int width) {
  std::int64_t lo = -(std::int64_t{1} << (8 * width - 1));
  std::int64_t hi = (std::int64_t{1} << (8 * width)) - 1;
  return v >= lo && v <= hi;
}

// Writes the low bytes, least significant first: 258 in two bytes becomes 02 01, and -2 becomes FE
// FF. Higher bits are dropped without notice, so callers check FitsWidth first.
void Store(BYTE* at, std::int64_t v, int width) {
  auto u = static_cast<std::uint64_t>(v);
  for (int k = 0; k < width; ++k) at[k] = static_cast<BYTE>(u >> (8 * k));
}

// ---------------------------------------------------------------------------
// The assembler.

struct Fixup {
  // While Command is still building its header, this counts from the start of the command; it
  // becomes an output offset only when the command is appended.
  std::size_t at;  // offset in the output
  int width;
  std::string label;
  std::int64_t addend;
  int line;
  std::string operand;
};

// Holds one source's output, labels, open references and errors. Line is called for each line in
// order, then Finish once, since it moves the result away. A line with an error adds none of its
// bytes, but assembly goes on so that one run reports as many errors as possible.
class Assembler {
 public:
  explicit Assembler(std::string_view name) : name_(name) {}

  void Line(int number, std::string_view text) {
    line_ = number;
    std::vector<Token> tokens;
    std::string error;
    if (!LineParser(text).Tokenize(tokens, &error)) return Error(error);
    std::size_t k = 0;
    // Labels first: "@name:" (several may share a line, a command may follow).
    while (k < tokens.size() && tokens[k].key.empty() && !tokens[k].isString && tokens[k].text.size() > 2 &&
           tokens[k].text.front() == '@' && tokens[k].text.back() == ':') {
      std::string label = tokens[k].text.substr(1, tokens[k].text.size() - 2);
      if (!IsLabelName(label)) return Error("bad label name '" + label + "'");
      // A label stands for the offset of the next byte to be written. emplace keeps the first
      // definition, so a duplicate does not redirect earlier references.
      if (!result_.labels.emplace(label, static_cast<std::uint32_t>(out_.size())).second) {
        return Error("label @" + label + " is defined twice");
      }
      ++k;
    }
    // Blank lines, comments and lines holding only labels end here.
    if (k == tokens.size()) return;
    const Token& head = tokens[k];
    std::vector<Token> operands(tokens.begin() + static_cast<std::ptrdiff_t>(k) + 1, tokens.end());
    if (head.isString || !head.key.empty()) return Error("a line starts with a command name or opcode number");
    // Indexing is fine because a bare word has at least one character: Tokenize starts one only at
    // a character that belongs to it.
    if (head.text[0] == '.') return Directive(head.text, operands);
    int opcode;
    // Numbers are tried before names, which makes every opcode from 0 to 255 reachable, even one
    // without a name.
    if (auto n = ParseInteger(head.text)) {
      if (*n < 0 || *n > 255) return Error("opcode " + head.text + " is not in 0..255");
      opcode = static_cast<int>(*n);
    } else if (auto op = FindOpcode(head.text)) {
      opcode = *op;
    } else {
      return Error("unknown command '" + head.text + "'");
    }
    Command(opcode, operands);
  }

  // Resolves references only now, because a jump may name a label further down. The stored value
  // is the label's address plus the offset: @a+4 with @a at 16 writes 20.
  ScriptAssembly Finish() {
    for (const Fixup& f : fixups_) {
      auto it = result_.labels.find(f.label);
      if (it == result_.labels.end()) {
        ErrorAt(f.line, "undefined label @" + f.label);
        continue;
      }
      std::int64_t v = static_cast<std::int64_t>(it->second) + f.addend;
      if (!FitsWidth(v, f.width)) {
        ErrorAt(f.line, "@" + f.label + " (" + std::to_string(v) + ") does not fit operand " + f.operand);
        continue;
      }
      Store(out_.data() + f.at, v, f.width);
    }
    // Label errors are found last but may belong to early lines. Sorting by line puts them in
    // reading order, and the stable sort keeps the order of messages within one line.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& e : errors_) result_.errors.push_back(std::move(e.second));
    result_.plain = out_;
    result_.file = ComplementScriptBytes(out_);
    return std::move(result_);
  }

 private:
  void Error(const std::string& message) { ErrorAt(line_, message); }
  void ErrorAt(int line, const std::string& message) {
    errors_.emplace_back(line, name_ + ":" + std::to_string(line) + ": " + message);
  }

  void Directive(const std::string& name, const std::vector<Token>& operands) {
    int width;
    if (name == ".byte" || name == ".bytes") {
      width = 1;
    } else if (name == ".word" || name == ".words") {
      width = 4;
    } else {
      return Error("unknown directive '" + name + "' (.byte, .bytes, .word)");
    }
    // Bytes and references are collected locally and appended after the last operand, so a
    // directive with one bad value leaves the output untouched.
    Bytes bytes;
    std::vector<Fixup> fixups;
    for (const Token& t : operands) {
      if (!t.key.empty()) return Error(name + " takes values, not '" + t.key + "='");
      if (t.isString) {
        if (width != 1) return Error(".word takes numbers, not strings");
        bytes.insert(bytes.end(), t.bytes.begin(), t.bytes.end());
        continue;
      }
      std::string error;
      auto v = ParseValue(t.text, &error);
      if (!v) return Error(error);
      if (!v->label.empty()) {
        // The position is taken before bytes grows. With 12 bytes of output and one word already
        // collected, the reference sits at 16. The bytes stored for it below are only a filler
        // that Finish overwrites, and Finish also checks whether the address fits.
        fixups.push_back({out_.size() + bytes.size(), width, v->label, v->number, line_, name});
      } else if (!FitsWidth(v->number, width)) {
        return Error(name + " value " + t.text + " does not fit " + std::to_string(width) + " byte(s)");
      }
      bytes.resize(bytes.size() + static_cast<std::size_t>(width));
      Store(bytes.data() + bytes.size() - width, v->number, width);
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    fixups_.insert(fixups_.end(), fixups.begin(), fixups.end());
  }

  // Builds the header in a zeroed buffer, so operands left out read as 0, and touches the output
  // only once nothing can fail any more. Operands may come in any order.
  void Command(int opcode, const std::vector<Token>& operands) {
    const OpcodeDesc& desc = Opcodes()[opcode];
    // the command's name as the messages give it (built only for a message)
    auto what = [&] { return desc.name ? std::string(desc.name) : "opcode " + std::to_string(opcode); };
    std::array<BYTE, 256> header{};
    // Which operand wrote each byte (index into owners), so overlaps name both.
    std::array<std::string_view, 256> owners;
    int ownerCount = 0;
    owners[ownerCount++] = "the opcode and length bytes";
    std::array<int, 256> owner;
    // -1 marks a free byte; other values index owners. Bytes 0 and 1 are taken from the start.
    owner.fill(-1);
    owner[0] = owner[1] = 0;
    header[0] = static_cast<BYTE>(opcode);
    // One past the highest byte claimed so far; the header must be at least this long.
    int needed = 2;
    std::optional<int> lengthOverride;
    const Bytes* text = nullptr;
    std::vector<Fixup> fixups;

    auto claim = [&](const Field& f, std::string_view operand) -> bool {
      // The whole range is tested before any byte is marked. An operand given twice is caught here
      // too, as it overlaps itself.
      for (int b = f.offset; b < f.offset + f.width; ++b) {
        if (owner[b] >= 0) {
          Error(what() + ": operand " + std::string(operand) + " overlaps " + std::string(owners[owner[b]]) +
                " (byte " + std::to_string(b) + ")");
          return false;
        }
      }
      // each operand claims at least one byte of 256, so the owners never run out
      owners[ownerCount] = operand;
      for (int b = f.offset; b < f.offset + f.width; ++b) owner[b] = ownerCount;
      ++ownerCount;
      needed = std::max(needed, f.offset + f.width);
      return true;
    };
    if (desc.stringKey) {
      // Reserved even when no string follows, so a raw byte operand cannot overwrite the length
      // that is filled in later.
      claim(Field{"", FieldType::kU8, desc.stringLengthAt, 1}, "the string length byte");
    }

    for (const Token& t : operands) {
      bool stringOperand = t.isString && (t.key.empty() || (desc.stringKey && (t.key == "text" || t.key == "name")));
      if (stringOperand) {
        if (!desc.stringKey) return Error(what() + " takes no string");
        if (text) return Error(what() + " takes one string");
        // Points into the caller's token list, which outlives this call, so nothing is copied.
        text = &t.bytes;
        continue;
      }
      if (t.key.empty()) {
        return Error(what() + ": '" + t.text + "' is not an operand (write name=value)");
      }
      if (t.isString) return Error(what() + ": operand " + t.key + " takes a number, not a string");
      std::string error;
      auto v = ParseValue(t.text, &error);
      if (!v) return Error(what() + ": " + error);
      // Sets header byte 1 alone and claims nothing. It is needed to reproduce commands whose
      // length byte differs from the computed one.
      if (t.key == "length") {
        if (!v->label.empty() || v->number < 0 || v->number > 255) {
          return Error(what() + ": length must be 0..255");
        }
        lengthOverride = static_cast<int>(v->number);
        continue;
      }
      std::optional<Field> field;
      for (const Field& f : desc.fields) {
        if (f.name == t.key) field = f;
      }
      // Named fields take precedence; raw names serve for bytes that no field covers, or for
      // reading a field's bytes in another way.
      if (!field) field = RawField(t.key);
      if (!field) {
        std::string names;
        for (const Field& f : desc.fields) names += " " + f.name;
        if (desc.stringKey) names += std::string(" ") + desc.stringKey;
        return Error(what() + " has no operand '" + t.key + "'" +
                     (names.empty() ? std::string(" (only raw fields)") : " (operands:" + names + ")"));
      }
      if (!claim(*field, t.key)) return;
      if (!v->label.empty()) {
        fixups.push_back({static_cast<std::size_t>(field->offset), field->width, v->label, v->number, line_, t.key});
      } else if (!FitsWidth(v->number, field->width)) {
        return Error(what() + ": " + t.key + "=" + t.text + " does not fit " + std::to_string(field->width) +
                     " byte(s)");
      }
      Store(header.data() + field->offset, v->number, field->width);
    }

    std::size_t textLength = 0;
    if (desc.stringKey) {
      textLength = text ? text->size() : 0;
      // The length has one header byte, hence the limit of 255. It counts converted bytes, so
      // about 127 two-byte characters fit.
      if (textLength > 255) {
        return Error(what() + ": string is " + std::to_string(textLength) + " bytes in Shift-JIS, at most 255");
      }
      header[desc.stringLengthAt] = static_cast<BYTE>(textLength);
    }

    // The header covers every operand given, in whole 4-byte steps beyond the
    // command's usual length; an overridden length byte still gets every byte
    // the operands need, so the command's fields are all there.
    int chosen = std::max(desc.headerLength, (needed + 3) / 4 * 4);
    int lengthByte = lengthOverride.value_or(chosen);
    // Byte 1 may say less than is written: length=4 with an operand reaching byte 7 still writes
    // at least eight bytes. A larger override pads the header with zeros.
    int size = std::max({lengthByte, desc.headerLength, needed});
    header[1] = static_cast<BYTE>(lengthByte);

    std::size_t base = out_.size();
    out_.insert(out_.end(), header.begin(), header.begin() + size);
    // The string follows the header directly, without terminator or padding, so the next command
    // may start at any offset.
    if (text) out_.insert(out_.end(), text->begin(), text->end());
    for (Fixup& f : fixups) {
      // The command's place is known now, so its references move from header offsets to output
      // offsets.
      f.at += base;
      fixups_.push_back(f);
    }
  }

  std::string name_;
  int line_ = 0;
  Bytes out_;
  std::vector<Fixup> fixups_;
  std::vector<std::pair<int, std::string>> errors_;
  ScriptAssembly result_;
};

// ---------------------------------------------------------------------------
// The disassembler.

std::int64_t Load(const Bytes& data, std::size_t at, int width, bool isSigned) {
  std::uint64_t u = 0;
  for (int k = 0; k < width; ++k) u |= static_cast<std::uint64_t>(data[at + k]) << (8 * k);
  if (isSigned && width < 8 && (u >> (8 * width - 1)) & 1) {
    u |= ~std::uint64_t{0} << (8 * width);
  }
  return static_cast<std::int64_t>(u);
}

// Shift-JIS bytes as a string literal: characters that convert both ways are
// written as UTF-8, the rest as \xHH so the bytes come back unchanged.
std::string QuoteString(const Bytes& data, std::size_t at, std::size_t length) {
  std::string out = "\"";
  std::size_t k = 0;
  while (k < length) {
    unsigned char c = data[at + k];
    // Taking both bytes of a character together keeps a second byte such as 0x5C in 表 from being
    // mistaken for a backslash. A lead byte at the very end is handled alone.
    std::size_t n = platform::IsSjisLeadByte(c) && k + 1 < length ? 2 : 1;
    std::string ch(reinterpret_cast<const char*>(data.data() + at + k), n);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::string utf8 = c < 0x20 || c == 0x7F ? std::string() : platform::Cp932ToUtf8(ch);
      // Both tests are needed: the first drops bytes that convert to nothing or to the replacement
      // character, the second drops characters that would come back as different bytes.
      if (!utf8.empty() && utf8.find("\xEF\xBF\xBD") == std::string::npos && platform::Utf8ToCp932(utf8) == ch) {
        out += utf8;
      } else {
        for (char b : ch) out += "\\x" + Hex2(static_cast<unsigned char>(b));
      }
    }
    k += n;
  }
  return out + "\"";
}

// Units follow each other without gaps or overlap and together cover the whole input.
struct Unit {
  std::size_t at;
  std::size_t size;
  bool command;  // false: raw bytes
};

// Keeps a reference to the bytes, so they must outlive it. Run needs Split's units first, then
// collects all labels before printing, because a jump may point backwards to text already written.
class Disassembler {
 public:
  explicit Disassembler(const Bytes& plain) : d_(plain) {}

  std::string Run() {
    Split();
    std::set<std::size_t> starts;
    for (const Unit& u : units_) {
      if (u.command) starts.insert(u.at);
    }
    // The end counts as a valid target, so a jump just past the last command also gets a label.
    starts.insert(d_.size());
    for (const Unit& u : units_) {
      if (!u.command) continue;
      for (const Field& f : Opcodes()[d_[u.at]].fields) {
        if (f.type != FieldType::kTarget) continue;
        std::int64_t target = Load(d_, u.at + f.offset, f.width, true);
        // A target inside a command or a raw stretch gets no label, since no line starts there;
        // FieldText then prints it as a number.
        if (target >= 0 && starts.count(static_cast<std::size_t>(target))) {
          labels_.insert(static_cast<std::size_t>(target));
        }
      }
    }
    std::string out;
    for (const Unit& u : units_) {
      // The name is built from the offset, which makes it unique: a target at 16 becomes @L16.
      if (labels_.count(u.at)) out += "@L" + std::to_string(u.at) + ":\n";
      out += u.command ? CommandText(u) : RawText(u.at, u.size);
    }
    if (labels_.count(d_.size())) out += "@L" + std::to_string(d_.size()) + ":\n";
    return out;
  }

 private:
  // Cuts the bytes into commands; what cannot be a whole command (an unknown
  // opcode, a header or string running past the end) becomes raw bytes.
  void Split() {
    std::size_t p = 0;
    while (p < d_.size()) {
      const OpcodeDesc& desc = Opcodes()[d_[p]];
      std::size_t left = d_.size() - p;
      if (!desc.name || left < 2) {
        // An unnamed opcode is skipped by its second byte, taken as a length but at least 4 and at
        // most what is left: 2 skips 4 bytes, and 12 with 7 left skips 7.
        std::size_t n = left < 2 ? left : std::min<std::size_t>(std::max<std::size_t>(d_[p + 1], 4), left);
        AddRaw(p, n);
        p += n;
        continue;
      }
      // A length byte below the usual header length does not shorten the header. CommandText uses
      // the same maximum to find the string, so both must change together.
      std::size_t header = std::max<std::size_t>(d_[p + 1], static_cast<std::size_t>(desc.headerLength));
      std::size_t size = header;
      // The string length is read only when the header fits, as that byte could otherwise lie past
      // the end of the data.
      if (header <= left && desc.stringLengthAt >= 0) size += d_[p + static_cast<std::size_t>(desc.stringLengthAt)];
      // No later boundary can be found once a command runs past the end, so everything from here
      // on becomes raw bytes.
      if (size > left) {
        AddRaw(p, left);
        break;
      }
      units_.push_back({p, size, true});
      p += size;
    }
  }

  void AddRaw(std::size_t at, std::size_t n) {
    // Joins a raw stretch to the one before it, so .bytes lines fill up to 16 values instead of
    // breaking at each skip.
    if (!units_.empty() && !units_.back().command && units_.back().at + units_.back().size == at) {
      units_.back().size += n;
    } else {
      units_.push_back({at, n, false});
    }
  }

  std::string RawText(std::size_t at, std::size_t n) const {
    std::string out;
    for (std::size_t k = 0; k < n; k += 16) {
      out += ".bytes";
      for (std::size_t j = k; j < std::min(n, k + 16); ++j) out += " 0x" + Hex2(d_[at + j]);
      out += "\n";
    }
    return out;
  }

  std::string FieldText(const Field& f, std::int64_t v) const {
    if (f.type == FieldType::kTarget && v >= 0 && labels_.count(static_cast<std::size_t>(v))) {
      return "@L" + std::to_string(v);
    }
    if (f.type == FieldType::kHex32) {
      char buf[16];
      // Hex fields are loaded unsigned, so the value has at most eight digits even when its top
      // bit is set.
      std::snprintf(buf, sizeof buf, "0x%08llx", static_cast<unsigned long long>(v));
      return buf;
    }
    return std::to_string(v);
  }

  std::string CommandText(const Unit& u) const {
    int opcode = d_[u.at];
    const OpcodeDesc& desc = Opcodes()[opcode];
    int lengthByte = d_[u.at + 1];
    int header = std::max(lengthByte, desc.headerLength);
    // Marks the header bytes that a field or the string length accounts for; those left over are
    // printed as byteN below.
    std::array<bool, 256> covered{};
    covered[0] = covered[1] = true;
    std::string out = desc.name;
    int needed = 2;
    for (const Field& f : desc.fields) {
      for (int b = f.offset; b < f.offset + f.width; ++b) covered[b] = true;
      std::int64_t v = Load(d_, u.at + f.offset, f.width, IsSigned(f.type));
      // Zeros are left out because the assembler starts from a zeroed header. Targets are printed
      // even at 0, so a jump always shows where it goes.
      if (v == 0 && f.type != FieldType::kTarget) continue;
      out += " " + f.name + "=" + FieldText(f, v);
      // Counts printed operands only, exactly as the assembler will count them when it reads this
      // line back.
      needed = std::max(needed, f.offset + f.width);
    }
    if (desc.stringLengthAt >= 0) {
      covered[desc.stringLengthAt] = true;
      needed = std::max(needed, desc.stringLengthAt + 1);
    }
    // Bytes the command does not read, kept as they are.
    for (int b = 2; b < header; ++b) {
      if (covered[b] || d_[u.at + b] == 0) continue;
      out += " byte" + std::to_string(b) + "=" + std::to_string(d_[u.at + b]);
      needed = std::max(needed, b + 1);
    }
    int chosen = std::max(desc.headerLength, (needed + 3) / 4 * 4);
    // Printed only when the assembler would choose another length. If the rule gives 8 but the
    // byte says 12, length=12 restores it, along with trailing zero bytes that are not printed on
    // their own.
    if (lengthByte != chosen) out += " length=" + std::to_string(lengthByte);
    if (desc.stringLengthAt >= 0) {
      std::size_t n = d_[u.at + static_cast<std::size_t>(desc.stringLengthAt)];
      out += std::string(" ") + desc.stringKey + "=" + QuoteString(d_, u.at + header, n);
    }
    return out + "\n";
  }

  const Bytes& d_;
  std::vector<Unit> units_;
  std::set<std::size_t> labels_;
};

}  // namespace

std::string ScriptAssembly::ErrorText() const {
  std::string out;
  for (const std::string& e : errors) out += e + "\n";
  return out;
}

ScriptAssembly AssembleScriptText(std::string_view source, std::string_view sourceName) {
  Assembler assembler(sourceName);
  int line = 1;
  std::size_t start = 0;
  // The test includes size() so that a last line without a newline, or an empty source, is still
  // handled; a final newline merely adds one blank line. A carriage return counts as a space in
  // the tokenizer, so both kinds of line ending work.
  while (start <= source.size()) {
    std::size_t end = std::min(source.find('\n', start), source.size());
    assembler.Line(line++, source.substr(start, end - start));
    start = end + 1;
  }
  return assembler.Finish();
}

// For callers that treat a bad script as a programming error: it throws invalid_argument carrying
// all messages, one per line, and otherwise returns the complemented bytes.
Bytes AssembleScript(std::string_view source, std::string_view sourceName) {
  ScriptAssembly result = AssembleScriptText(source, sourceName);
  if (!result.ok()) throw std::invalid_argument(result.ErrorText());
  return std::move(result.file);
}

// Assembles before opening the file, so a source with errors leaves an existing file as it was.
// The path doubles as the source name in messages, and error may be null.
bool WriteScriptFile(const std::string& path, std::string_view source, std::string* error) {
  ScriptAssembly result = AssembleScriptText(source, path);
  if (!result.ok()) {
    if (error) *error = result.ErrorText();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(result.file.data()), static_cast<std::streamsize>(result.file.size()));
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::string DisassemblePlainScript(const Bytes& plain) { return Disassembler(plain).Run(); }

std::string DisassembleScript(const Bytes& file) { return DisassemblePlainScript(ComplementScriptBytes(file)); }

// Inverting twice restores the data, so one function serves for writing and reading: 0x10 becomes
// 0xEF and back. It works on its own copy and leaves the caller's bytes alone.
Bytes ComplementScriptBytes(Bytes data) {
  for (BYTE& b : data) b = static_cast<BYTE>(~b);
  return data;
}

}  // namespace velmora::tools
