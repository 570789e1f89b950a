// scriptasm: assembles our script text into a game script file, or turns a
// script file back into text (tools/scriptasm/README.md).
//
//   scriptasm INPUT.scr OUTPUT.s       assemble
//   scriptasm -d INPUT.s [OUTPUT.scr]  disassemble (to standard output without OUTPUT)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/lib/script_asm.h"

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

int Usage() {
  std::fprintf(stderr,
               "usage: scriptasm INPUT.scr OUTPUT.s\n"
               "       scriptasm -d INPUT.s [OUTPUT.scr]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool disassemble = argc > 1 && std::string(argv[1]) == "-d";
  int first = disassemble ? 2 : 1;
  int count = argc - first;
  if (count < 1 || count > 2 || (!disassemble && count != 2)) return Usage();
  std::string input = argv[first];
  std::string data;
  if (!ReadAll(input, data)) {
    std::fprintf(stderr, "scriptasm: cannot read %s\n", input.c_str());
    return 1;
  }
  if (disassemble) {
    std::string text = velmora::tools::DisassembleScript(velmora::tools::Bytes(data.begin(), data.end()));
    if (count == 1) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    if (!WriteAll(argv[first + 1], text)) {
      std::fprintf(stderr, "scriptasm: cannot write %s\n", argv[first + 1]);
      return 1;
    }
    return 0;
  }
  velmora::tools::ScriptAssembly result = velmora::tools::AssembleScriptText(data, input);
  if (!result.ok()) {
    std::fputs(result.ErrorText().c_str(), stderr);
    return 1;
  }
  std::string out(result.file.begin(), result.file.end());
  if (!WriteAll(argv[first + 1], out)) {
    std::fprintf(stderr, "scriptasm: cannot write %s\n", argv[first + 1]);
    return 1;
  }
  return 0;
}
