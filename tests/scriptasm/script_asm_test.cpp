#include "tools/lib/script_asm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "scenario/script_command.h"
#include "tests/support/temp_dir.h"

namespace {

using velmora::tools::AssembleScript;
using velmora::tools::AssembleScriptText;
using velmora::tools::Bytes;
using velmora::tools::ComplementScriptBytes;
using velmora::tools::DisassemblePlainScript;
using velmora::tools::DisassembleScript;

Bytes Plain(std::string_view text) {
  auto result = AssembleScriptText(text);
  EXPECT_TRUE(result.ok()) << result.ErrorText();
  return result.plain;
}

// What the assembler says about a text that must not assemble.
std::string Errors(std::string_view text) {
  auto result = AssembleScriptText(text, "t.scr");
  EXPECT_FALSE(result.ok()) << text;
  return result.ErrorText();
}

// The disassembly of the bytes assembles to the same bytes.
void ExpectRoundTrip(const Bytes& plain) {
  std::string text = DisassemblePlainScript(plain);
  auto again = AssembleScriptText(text);
  ASSERT_TRUE(again.ok()) << again.ErrorText() << text;
  EXPECT_EQ(again.plain, plain) << text;
}

// The fixture's commands, written out by hand from the file format.
const Bytes kFixturePlain = {
    0x04, 0x08, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,  // 0: SCR_SET_VAR var 0x0102 = -2
    0x00, 0x04, 0x00, 0x03, 0x83, 0x41, 0x42,        // 8: SCR_MESSAGE, length in byte 3, "ア" is 83 41
    0x1D, 0x08, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78,  // 15: SCR_ADD_CHOICE, length in byte 2, to 0
    0x22, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x62,  // 24: SCR_PLAY_BGM, length in byte 7
    0x3E, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x7A,  // 33: SCR_HIDDEN_MESSAGE
    0x2D, 0x0C, 0x02, 0x01, 0x34, 0x12, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x73, 0x65,  // 46: SCR_FADE_IN_SE
    0x06, 0x10, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x54, 0x00, 0x00, 0x00,  // 60
    0x0D, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 76: SCR_JUMP to 0
    0x01, 0x04, 0x00, 0x00,                          // 84: SCR_END
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScriptAsm, FixtureIsTheHandWrittenBytesComplemented) {
  // tests/scriptasm/fixture.scr, assembled by the build into the scripts folder.
  std::string built = ReadFile(std::string(VELMORA_SCRIPTS_DIR) + "/fixture.s");
  ASSERT_EQ(built.size(), kFixturePlain.size());
  Bytes file(built.begin(), built.end());
  EXPECT_EQ(file[0], 0xFB);  // NOT 0x04
  EXPECT_EQ(file[4], 0x01);  // NOT 0xFE
  EXPECT_EQ(file, ComplementScriptBytes(kFixturePlain));
}

TEST(ScriptAsm, FixtureDisassemblesToLabelsAndBack) {
  std::string text = DisassemblePlainScript(kFixturePlain);
  EXPECT_NE(text.find("@L0:\nSCR_SET_VAR var=258 value=-2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("SCR_MESSAGE text=\"アB\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("SCR_JUMP_EQ var=5 value=-1 target=@L84\n"), std::string::npos) << text;
  EXPECT_NE(text.find("@L84:\nSCR_END\n"), std::string::npos) << text;
  EXPECT_EQ(DisassembleScript(ComplementScriptBytes(kFixturePlain)), text);
  ExpectRoundTrip(kFixturePlain);
}

// Every opcode with every named operand set to a distinct value, and its string.
TEST(ScriptAsm, EveryOpcodeRoundTrips) {
  for (int op = 0; op < 256; ++op) {
    const ScrOpcodeInfo& info = GetScrOpcodeInfo(static_cast<std::uint8_t>(op));
    std::string line = std::to_string(op);
    if (info.name) {
      // Learn the operand names from the disassembly of a command with every
      // header byte set, then write them back by name.
      Bytes probe(info.headerLength, 0x11);
      probe[0] = static_cast<BYTE>(op);
      probe[1] = info.headerLength;
      if (info.string != ScrStringLength::kNone) {
        int at = info.string == ScrStringLength::kByte2   ? 2
                 : info.string == ScrStringLength::kByte3 ? 3
                 : info.string == ScrStringLength::kByte7 ? 7
                                                          : 8;
        probe[at] = 2;
        probe.push_back(0x88);  // "亜" in Shift-JIS
        probe.push_back(0x9F);
      }
      std::string text = DisassemblePlainScript(probe);
      SCOPED_TRACE(text);
      EXPECT_EQ(text.rfind(info.name, 0), 0u);
      if (info.string != ScrStringLength::kNone) {
        EXPECT_NE(text.find("=\"亜\""), std::string::npos);
      }
      EXPECT_EQ(text.find("length="), std::string::npos);
      auto again = AssembleScriptText(text);
      ASSERT_TRUE(again.ok()) << again.ErrorText();
      EXPECT_EQ(again.plain, probe);
      line = info.name;
    }
    // The bare command: its usual header length, zero operands.
    Bytes bare = Plain(line);
    ASSERT_GE(bare.size(), 4u) << line;
    EXPECT_EQ(bare[0], op);
    EXPECT_EQ(bare[1], info.name ? info.headerLength : 4) << line;
    ExpectRoundTrip(bare);
    // By number it is the same command.
    EXPECT_EQ(Plain(std::to_string(op)), bare) << line;
  }
  EXPECT_EQ(Plain("set_var"), Plain("SCR_SET_VAR"));
  EXPECT_EQ(Plain("SET_VAR"), Plain("0x04"));
}

// Random mixes of commands, broken commands and noise: whatever the bytes,
// the text gives them back.
TEST(ScriptAsm, AnyBytesRoundTrip) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 400; ++round) {
    Bytes plain;
    int pieces = static_cast<int>(rng() % 12);
    for (int k = 0; k < pieces; ++k) {
      int op = static_cast<int>(rng() % 130);
      const ScrOpcodeInfo& info = GetScrOpcodeInfo(static_cast<std::uint8_t>(op));
      int length = rng() % 4 == 0 ? static_cast<int>(rng() % 40) : info.headerLength;
      std::size_t at = plain.size();
      plain.resize(at + static_cast<std::size_t>(std::max({length, static_cast<int>(info.headerLength), 4})));
      plain[at] = static_cast<BYTE>(op);
      plain[at + 1] = static_cast<BYTE>(length);
      for (std::size_t b = at + 2; b < plain.size(); ++b) {
        plain[b] = rng() % 3 == 0 ? static_cast<BYTE>(rng()) : 0;
      }
      // Jump targets, mostly onto command starts.
      if (plain.size() >= at + 8 && rng() % 2) {
        std::uint32_t target = static_cast<std::uint32_t>(rng() % (at + 1));
        for (int b = 0; b < 4; ++b) plain[at + 4 + b] = static_cast<BYTE>(target >> (8 * b));
      }
      if (info.string != ScrStringLength::kNone) {
        std::size_t n = rng() % 8;
        for (std::size_t s = 0; s < n; ++s) plain.push_back(static_cast<BYTE>(rng()));
      }
    }
    if (rng() % 3 == 0) plain.resize(plain.size() > 3 ? plain.size() - rng() % 4 : plain.size());
    SCOPED_TRACE(round);
    ExpectRoundTrip(plain);
    EXPECT_EQ(AssembleScript(DisassembleScript(ComplementScriptBytes(plain))), ComplementScriptBytes(plain));
  }
}

struct StringCase {
  const char* command;
  int lengthAt;
  int header;
};

TEST(ScriptAsm, StringsGoAfterTheHeaderWithTheirLengthInTheCommandsByte) {
  const StringCase cases[] = {
      {"SCR_MESSAGE", 3, 4},       {"SCR_LOAD_SCRIPT", 3, 4},   {"SCR_LOAD_BG slot=2", 3, 4},
      {"SCR_ADD_CHOICE", 2, 8},    {"SCR_PLAY_BGM", 7, 8},      {"SCR_VOICE", 7, 8},
      {"SCR_PLAY_SE channel=1", 7, 8}, {"SCR_HIDDEN_MESSAGE", 8, 12}, {"SCR_FADE_IN_BGM", 8, 12},
      {"SCR_FADE_IN_SE", 8, 12},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.command);
    // Three characters, five Shift-JIS bytes; the next command follows the string.
    Bytes plain = Plain(std::string(c.command) + " \"あaい\"\nSCR_END");
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(c.header + 5 + 4));
    EXPECT_EQ(plain[1], c.header);
    EXPECT_EQ(plain[c.lengthAt], 5);
    EXPECT_EQ(Bytes(plain.begin() + c.header, plain.begin() + c.header + 5),
              (Bytes{0x82, 0xA0, 'a', 0x82, 0xA2}));
    EXPECT_EQ(plain[c.header + 5], SCR_END);
    // No string: length 0.
    Bytes empty = Plain(c.command);
    EXPECT_EQ(empty.size(), static_cast<std::size_t>(c.header));
    EXPECT_EQ(empty[c.lengthAt], 0);
    // 255 bytes is the most a length byte holds.
    Bytes longest = Plain(std::string(c.command) + " \"" + std::string(255, 'x') + "\"");
    EXPECT_EQ(longest[c.lengthAt], 255);
    EXPECT_EQ(longest.size(), static_cast<std::size_t>(c.header + 255));
    EXPECT_NE(Errors(std::string(c.command) + " \"" + std::string(255, 'x') + "ア\"")
                  .find("t.scr:1: " + std::string(c.command).substr(0, std::string(c.command).find(' ')) +
                        ": string is 257 bytes in Shift-JIS, at most 255"),
              std::string::npos);
  }
}

TEST(ScriptAsm, StringEscapesAndRawBytes) {
  Bytes plain = Plain(R"(SCR_MESSAGE "\"\\\n\t\x81\x7f~")");
  EXPECT_EQ(Bytes(plain.begin() + 4, plain.end()), (Bytes{'"', '\\', '\n', '\t', 0x81, 0x7F, '~'}));
  EXPECT_EQ(plain[3], 7);
  // Bytes that are not whole Shift-JIS characters come back as escapes.
  std::string text = DisassemblePlainScript(plain);
  EXPECT_EQ(text, "SCR_MESSAGE text=\"\\\"\\\\\\n\\t\\x81\\x7f~\"\n");
  ExpectRoundTrip(plain);
  // A lead byte at the end of a string, half-width katakana, a character with
  // two codes (NEC and IBM rows of the same kanji).
  // (Each string is its whole command, the length byte put in afterwards.)
  for (Bytes command : {Bytes{0, 4, 0, 0, 0x41, 0x82}, Bytes{0, 4, 0, 0, 0xB1, 0xB2},
                        Bytes{0, 4, 0, 0, 0xED, 0x40, 0xFA, 0x5C}, Bytes{0, 4, 0, 0, 0x80, 0xA0, 0xFD}}) {
    command[3] = static_cast<BYTE>(command.size() - 4);
    ExpectRoundTrip(command);
  }
  EXPECT_EQ(DisassemblePlainScript(Bytes{SCR_MESSAGE, 4, 0, 2, 0xB1, 0xB2}), "SCR_MESSAGE text=\"ｱｲ\"\n");
}

TEST(ScriptAsm, LabelsForwardBackwardAndWithOffsets) {
  auto result = AssembleScriptText(R"(
      @top:                              ; 0
      SCR_JUMP target=@bottom            ; 0..8
      @mid: @mid2:
      SCR_JUMP_NE var=1 value=2 target=@top   ; 8..24
      SCR_ADD_CHOICE target=@mid+4 "a"   ; 24..33
      .word @bottom-1 @top               ; 33..41
      @bottom:
  )");
  ASSERT_TRUE(result.ok()) << result.ErrorText();
  EXPECT_EQ(result.labels.at("mid"), 8u);
  EXPECT_EQ(result.labels.at("mid2"), 8u);
  EXPECT_EQ(result.labels.at("bottom"), 41u);
  const Bytes& p = result.plain;
  ASSERT_EQ(p.size(), 41u);
  EXPECT_EQ(p[4], 41);   // forward, to the end of the file
  EXPECT_EQ(p[20], 0);   // backward
  EXPECT_EQ(p[28], 12);  // @mid+4
  EXPECT_EQ(p[33], 40);
  EXPECT_EQ(p[37], 0);
  // Targets written as numbers stay numbers, in any field.
  EXPECT_EQ(Plain("SCR_JUMP target=0x1234")[5], 0x12);
  EXPECT_EQ(Plain("@a: SCR_SET_VAR var=@a+3")[2], 3);
  // Targets that are not on a command stay numbers in the disassembly.
  EXPECT_EQ(DisassemblePlainScript(Plain("SCR_JUMP target=3")), "SCR_JUMP target=3\n");
  EXPECT_EQ(DisassemblePlainScript(Plain("SCR_JUMP target=-8")), "SCR_JUMP target=-8\n");
}

TEST(ScriptAsm, RawOpcodesLengthsAndBytes) {
  // An opcode without a command, with raw fields.
  EXPECT_EQ(Plain("31 arg2=1 arg3=0xff"), (Bytes{31, 4, 1, 0xFF}));
  EXPECT_EQ(Plain("200 word4=-1"), (Bytes{200, 8, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Such opcodes come back as raw bytes.
  EXPECT_EQ(DisassemblePlainScript(Bytes{31, 4, 1, 0, SCR_END, 4, 0, 0}), ".bytes 0x1f 0x04 0x01 0x00\nSCR_END\n");
  // A length byte of 0 still writes the whole jump.
  auto jump = AssembleScriptText("@x: SCR_JUMP length=0 target=@x\nSCR_END");
  ASSERT_TRUE(jump.ok()) << jump.ErrorText();
  EXPECT_EQ(jump.plain, (Bytes{SCR_JUMP, 0, 0, 0, 0, 0, 0, 0, SCR_END, 4, 0, 0}));
  EXPECT_EQ(DisassemblePlainScript(jump.plain), "@L0:\nSCR_JUMP target=@L0 length=0\nSCR_END\n");
  // A longer length pads; raw fields past the usual header lengthen it.
  EXPECT_EQ(Plain("SCR_END length=6"), (Bytes{SCR_END, 6, 0, 0, 0, 0}));
  EXPECT_EQ(Plain("SCR_END word8=2").size(), 12u);
  EXPECT_EQ(Plain("SCR_END word8=2")[1], 12);
  EXPECT_EQ(Plain("SCR_END byte13=9"), (Bytes{SCR_END, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0}));
  EXPECT_EQ(Plain("SCR_SET_VAR arg2=1 arg3=2 word4=3"), Plain("SCR_SET_VAR var=0x0201 value=3"));
  // Packed fields by meaning.
  EXPECT_EQ(Plain("SCR_SHOW_CHARA sprite=1 x=-2 y=600"), (Bytes{19, 8, 1, 0, 0xFE, 0xFF, 0x58, 0x02}));
  Bytes scroll = Plain("SCR_SCROLL slot=3 easing=1 blend=2 from_x=1 from_y=2 to_x=-3 to_y=4 ms=1000");
  EXPECT_EQ(scroll, (Bytes{24, 20, 3, 1, 2, 0, 0, 0, 1, 0, 2, 0, 0xFD, 0xFF, 4, 0, 0xE8, 0x03, 0, 0}));
  Bytes motion = Plain("SCR_LAYER_MOTION layer=9 kind=20 src_h=-1 ms=0xffffffff");
  ASSERT_EQ(motion.size(), 32u);
  EXPECT_EQ(motion[18], 0xFF);
  EXPECT_EQ(motion[31], 0xFF);
  // Raw bytes and words.
  EXPECT_EQ(Plain(".bytes 1 -1 0x80 \"ア\"\n.byte 2\n.word -2"),
            (Bytes{1, 0xFF, 0x80, 0x83, 0x41, 2, 0xFE, 0xFF, 0xFF, 0xFF}));
  // A command cut short by the end of the file is raw bytes.
  EXPECT_EQ(DisassemblePlainScript(Bytes{SCR_SET_VAR, 8, 1, 0, 5}), ".bytes 0x04 0x08 0x01 0x00 0x05\n");
  EXPECT_EQ(DisassemblePlainScript(Bytes{SCR_MESSAGE, 4, 0, 9, 'a'}), ".bytes 0x00 0x04 0x00 0x09 0x61\n");
  // Bytes a command does not read are kept.
  EXPECT_EQ(DisassemblePlainScript(Bytes{SCR_END, 4, 7, 0}), "SCR_END byte2=7\n");
}

struct ErrorCase {
  const char* text;
  const char* message;
};

TEST(ScriptAsm, ErrorsNameTheLineAndTheFault) {
  const ErrorCase cases[] = {
      {"SCR_FOO", "t.scr:1: unknown command 'SCR_FOO'"},
      {"\n\nSCR_SET_VAR value=1 colour=2", "t.scr:3: SCR_SET_VAR has no operand 'colour' (operands: var value)"},
      {"SCR_SET_VAR var=65536", "t.scr:1: SCR_SET_VAR: var=65536 does not fit 2 byte(s)"},
      {"SCR_SET_MODE mode=-129", "t.scr:1: SCR_SET_MODE: mode=-129 does not fit 1 byte(s)"},
      {"SCR_SET_MODE mode=x", "t.scr:1: SCR_SET_MODE: 'x' is not a number or @label"},
      {"SCR_SET_MODE 3", "t.scr:1: SCR_SET_MODE: '3' is not an operand (write name=value)"},
      {"SCR_JUMP target=@nowhere", "t.scr:1: undefined label @nowhere"},
      {"@a:\n@a:", "t.scr:2: label @a is defined twice"},
      {"@a: SCR_SET_MODE mode=@a+256", "t.scr:1: @a (256) does not fit operand mode"},
      {"SCR_MESSAGE \"\xE2\x98\x83\"", "t.scr:1: character '\xE2\x98\x83' has no Shift-JIS form"},
      {"SCR_MESSAGE \"\xFF\"", "t.scr:1: string is not valid UTF-8"},
      {"SCR_MESSAGE \"abc", "t.scr:1: string has no closing '\"'"},
      {"SCR_MESSAGE \"\\q\"", "t.scr:1: unknown escape '\\q' in a string"},
      {"SCR_MESSAGE \"\\x4\"", "t.scr:1: \\x in a string needs two hex digits"},
      {"SCR_MESSAGE \"a\" \"b\"", "t.scr:1: SCR_MESSAGE takes one string"},
      {"SCR_END \"a\"", "t.scr:1: SCR_END takes no string"},
      {"SCR_MESSAGE arg3=1", "t.scr:1: SCR_MESSAGE: operand arg3 overlaps the string length byte (byte 3)"},
      {"SCR_SHOW_CHARA x=1 word4=2", "t.scr:1: SCR_SHOW_CHARA: operand word4 overlaps x (byte 4)"},
      {"SCR_SET_MODE value=\"a\"", "t.scr:1: SCR_SET_MODE: operand value takes a number, not a string"},
      {"SCR_END length=256", "t.scr:1: SCR_END: length must be 0..255"},
      {"256", "t.scr:1: opcode 256 is not in 0..255"},
      {".bytes 256", "t.scr:1: .bytes value 256 does not fit 1 byte(s)"},
      {".float 1", "t.scr:1: unknown directive '.float' (.byte, .bytes, .word)"},
      {"31 value=1", "t.scr:1: opcode 31 has no operand 'value' (only raw fields)"},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(Errors(c.text), std::string(c.message) + "\n") << c.text;
  }
  // Every faulty line is reported, in line order, the good ones are not.
  EXPECT_EQ(Errors("SCR_JUMP target=@late\nSCR_END\nSCR_BAR\n"),
            "t.scr:1: undefined label @late\nt.scr:3: unknown command 'SCR_BAR'\n");
  EXPECT_THROW(AssembleScript("SCR_BAR"), std::invalid_argument);
}

TEST(ScriptAsm, CommentsBlankLinesAndSeparators) {
  EXPECT_EQ(Plain("  ; only a comment\n\n# another\nSCR_SET_VAR var=1, value=2 ; trailing\n"),
            Plain("SCR_SET_VAR var=1 value=2"));
  EXPECT_EQ(Plain("SCR_MESSAGE \"a;b#c\""), (Bytes{0, 4, 0, 5, 'a', ';', 'b', '#', 'c'}));
  EXPECT_TRUE(Plain("").empty());
}

TEST(ScriptAsmTool, AssemblesAndDisassemblesFiles) {
  velmora::test::TempDir dir;
  std::string src = dir.Write("a.scr", "@x: SCR_MESSAGE \"テスト\"\nSCR_JUMP target=@x\n").string();
  std::string out = (dir.path() / "a.s").string();
  std::string tool = std::string(VELMORA_TOOLS_DIR) + "/scriptasm";
  ASSERT_EQ(std::system((tool + " " + src + " " + out).c_str()), 0);
  std::string file = ReadFile(out);
  EXPECT_EQ(Bytes(file.begin(), file.end()), AssembleScript(ReadFile(src)));
  std::string back = (dir.path() / "b.scr").string();
  ASSERT_EQ(std::system((tool + " -d " + out + " " + back).c_str()), 0);
  EXPECT_EQ(ReadFile(back), "@L0:\nSCR_MESSAGE text=\"テスト\"\nSCR_JUMP target=@L0\n");

  std::string bad = dir.Write("bad.scr", "SCR_END\nSCR_JUMP target=@none\n").string();
  std::string log = (dir.path() / "log.txt").string();
  EXPECT_NE(std::system((tool + " " + bad + " " + out + " 2>" + log).c_str()), 0);
  EXPECT_EQ(ReadFile(log), bad + ":2: undefined label @none\n");
}

}  // namespace
