// packdat: packs files into a "PACKDAT." archive.
//
//   packdat [-f STAGES] [-e EXT=STAGES]... OUTPUT.dat INPUT...
//
// An INPUT folder contributes every file below it, named by its path relative
// to the folder ('\' between folders); an INPUT file is stored by its file name.
// STAGES is a number (0x300) or stage names joined by '+': scramble, rank,
// range, lzss, bwt, or none. -f sets the stages of every entry, -e those of one
// extension (e.g. -e ogg=none: sounds are read in place and must stay plain).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "resources/pack_file.h"
#include "tools/lib/pack_writer.h"

namespace fs = std::filesystem;
using velmora::tools::Bytes;
using velmora::tools::PackItem;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::optional<DWORD> ParseStages(const std::string& text) {
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 0);
    if (*end != 0 || v > 0xFFFFFFFFul) return std::nullopt;
    return static_cast<DWORD>(v);
  }
  static const std::map<std::string, DWORD> names = {{"none", 0},          {"scramble", PACK_SCRAMBLE},
                                                     {"rank", PACK_RANKCODE}, {"range", PACK_RANGECODE},
                                                     {"lzss", PACK_LZSS},    {"bwt", PACK_BWT}};
  DWORD flags = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t plus = std::min(text.find('+', start), text.size());
    auto it = names.find(Lower(text.substr(start, plus - start)));
    if (it == names.end()) return std::nullopt;
    flags |= it->second;
    start = plus + 1;
  }
  return flags;
}

bool ReadFileBytes(const fs::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

int Usage() {
  std::fprintf(stderr, "usage: packdat [-f STAGES] [-e EXT=STAGES]... OUTPUT.dat INPUT...\n"
                       "  STAGES: a number or scramble+rank+range+lzss+bwt, or none\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DWORD defaultFlags = 0;
  std::map<std::string, DWORD> byExtension;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "-f" || a == "-e") && i + 1 < argc) {
      std::string value = argv[++i];
      if (a == "-f") {
        auto flags = ParseStages(value);
        if (!flags) return Usage();
        defaultFlags = *flags;
      } else {
        std::size_t eq = value.find('=');
        auto flags = eq == std::string::npos ? std::nullopt : ParseStages(value.substr(eq + 1));
        if (!flags) return Usage();
        byExtension[Lower(value.substr(0, eq))] = *flags;
      }
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      args.push_back(a);
    }
  }
  if (args.size() < 2) return Usage();

  std::vector<std::pair<std::string, fs::path>> files;  // entry name, file
  for (std::size_t k = 1; k < args.size(); ++k) {
    fs::path input = args[k];
    std::error_code ec;
    if (fs::is_directory(input, ec)) {
      for (const auto& entry : fs::recursive_directory_iterator(input, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string name = fs::relative(entry.path(), input).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        files.emplace_back(name, entry.path());
      }
    } else if (fs::is_regular_file(input, ec)) {
      files.emplace_back(input.filename().string(), input);
    } else {
      std::fprintf(stderr, "packdat: no such file or folder: %s\n", args[k].c_str());
      return 1;
    }
  }
  std::sort(files.begin(), files.end());

  std::vector<PackItem> items;
  for (const auto& [name, path] : files) {
    PackItem item;
    item.name = name;
    if (!ReadFileBytes(path, item.data)) {
      std::fprintf(stderr, "packdat: cannot read %s\n", path.c_str());
      return 1;
    }
    std::string ext = Lower(path.extension().string());
    if (!ext.empty()) ext.erase(0, 1);
    auto it = byExtension.find(ext);
    item.flags = it != byExtension.end() ? it->second : defaultFlags;
    items.push_back(std::move(item));
  }
  std::string error;
  if (!velmora::tools::WritePackArchive(args[0], items, &error)) {
    std::fprintf(stderr, "packdat: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
