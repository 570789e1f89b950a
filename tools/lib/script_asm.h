// The script assembler and disassembler: our own readable text form of the
// game's script files (tools/scriptasm/README.md describes the text).
//
//   ; a comment
//   @loop:
//   SCR_SET_VAR var=3 value=-5
//   ADD_VAR var=3 value=1                  ; the SCR_ prefix is optional
//   SCR_JUMP_LT var=3 value=10 target=@loop
//   SCR_MESSAGE "UTF-8 text, stored as Shift-JIS"
//   SCR_JUMP length=0 target=@loop         ; any header length byte
//   31 arg2=1                              ; any opcode by number
//   .bytes 0x0d 0x08 1 2 "raw"             ; raw bytes
//
// A script file is the plain command bytes with every byte complemented; the
// functions here take and give file bytes (complemented) unless they say "plain".
// Usage in a test:
//
//   velmora::tools::Bytes file = velmora::tools::AssembleScript("SCR_END\n");
//   // or, to know where the labels landed:
//   auto result = velmora::tools::AssembleScriptText(source);
//   ASSERT_TRUE(result.ok()) << result.ErrorText();
//   result.labels.at("done")  // byte offset of @done:
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lib/pack_writer.h"  // Bytes

namespace velmora::tools {

struct ScriptAssembly {
  Bytes file;                                  // complemented, ready to be written as "<name>.s"
  Bytes plain;                                 // the same commands as the interpreter sees them
  std::map<std::string, std::uint32_t> labels;  // label name (without '@') -> byte offset
  std::vector<std::string> errors;             // "<source>:<line>: <message>", in line order

  bool ok() const { return errors.empty(); }
  std::string ErrorText() const;  // the errors, one a line
};

// Assembles the whole text; every line with an error is reported, the output
// bytes are only meaningful when ok(). `sourceName` prefixes the messages.
ScriptAssembly AssembleScriptText(std::string_view source, std::string_view sourceName = "script");

// Assembles and returns the complemented file bytes; throws std::invalid_argument
// carrying ErrorText() when the text has errors.
Bytes AssembleScript(std::string_view source, std::string_view sourceName = "script");

// Writes the assembled file to a Linux path; false with the messages in *error.
bool WriteScriptFile(const std::string& path, std::string_view source, std::string* error);

// Turns complemented file bytes back into text that assembles to the same bytes:
// jump and choice targets that land on a command get made-up labels (@L<offset>),
// unknown opcodes and anything that does not form a whole command come out as
// .bytes lines.
std::string DisassembleScript(const Bytes& file);
std::string DisassemblePlainScript(const Bytes& plain);

// Every byte NOT-ed: turns plain commands into file bytes and back.
Bytes ComplementScriptBytes(Bytes data);

}  // namespace velmora::tools
