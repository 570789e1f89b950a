#include "resources/paths.h"

#include <vector>

#include "platform/file.h"

const char* const g_ResFolderName[7] = {"script\\", "bmp\\", "chara\\", "voice\\", "bgm\\", "se\\", "system\\"};
std::string g_ResFolderPath[8];
std::string g_BaseDir;
CResFolder g_ResFolder;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Bit number of a folder kind, or 7 when the value is not one of the seven bits.
int FolderSlot(DWORD kind) {
  for (int bit = 0; bit < 7; ++bit) {
    if (kind == (DWORD{1} << bit)) return bit;
  }
  return 7;
}

// True when the text ends with a separator that is not the second byte of a
// double-byte character.
bool EndsWithSeparator(const std::string& s) {
  bool last = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsPathLeadByte(static_cast<unsigned char>(s[i]))) {
      ++i;
      last = false;
      continue;
    }
    last = IsSeparator(s[i]);
  }
  return last;
}

// Positions of the last separator and the last dot, by the lead-byte rule.
struct PathMarks {
  std::size_t lastSeparator = std::string::npos;
  std::size_t lastDot = std::string::npos;
};

PathMarks FindMarks(const std::string& s) {
  PathMarks marks;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsPathLeadByte(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (IsSeparator(s[i])) marks.lastSeparator = i;
    if (s[i] == '.') marks.lastDot = i;
  }
  return marks;
}

}  // namespace

std::string GetCurrentDir() {
  std::vector<char> buffer(MAX_PATH);
  DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  // a deeper current directory than 259 characters still works: ask again with room
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n >= buffer.size()) return {};
  }
  return std::string(buffer.data(), n);
}

std::string CResFolder::GetResPath(DWORD kind) {
  int slot = FolderSlot(kind);
  if (g_ResFolderPath[slot].empty()) SetResPath(kind, GetCurrentDir());
  return g_ResFolderPath[slot];
}

void CResFolder::InitAll() {
  std::string current = GetCurrentDir();
  for (int bit = 0; bit < 7; ++bit) SetResPath(DWORD{1} << bit, current);
}

void CResFolder::SetResPath(DWORD kind, const std::string& directory) {
  int slot = FolderSlot(kind);
  if (slot == 7) return;
  std::string& path = g_ResFolderPath[slot];
  path = directory;
  if (!path.empty() && path[0] == '"') path.erase(0, 1);
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (!EndsWithSeparator(path)) path += '\\';
  } else {
    StripLastPathPart(path);  // a file such as the program: its folder
  }
  path += g_ResFolderName[slot];
}

std::string GetBaseDir() {
  if (g_BaseDir.empty()) SetBaseDir(GetCurrentDir());
  return g_BaseDir;
}

void ResetBaseDir() { SetBaseDir(GetCurrentDir()); }

void SetBaseDir(const std::string& text) {
  // an empty text means the current directory, so the base always names a folder
  g_BaseDir = text.empty() ? GetCurrentDir() : text;
  if (!g_BaseDir.empty() && g_BaseDir[0] == '"') {
    g_BaseDir.erase(0, 1);
    if (g_BaseDir.find('.') != std::string::npos) {
      StripLastPathPart(g_BaseDir);  // a quoted program path becomes its folder
      if (!EndsWithSeparator(g_BaseDir)) g_BaseDir += '\\';
      return;
    }
  }
  if (!EndsWithSeparator(g_BaseDir)) g_BaseDir += '\\';
}

int StripLastPathPart(std::string& s) {
  if (s.empty()) return 1;
  std::size_t start = 0;
  if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') {
    // a network path: the server name is never removed
    start = 2;
    while (start < s.size()) {
      if (IsPathLeadByte(static_cast<unsigned char>(s[start]))) {
        start += 2;
        continue;
      }
      if (IsSeparator(s[start++])) break;
    }
    if (start >= s.size()) return 1;
  }
  std::size_t last = std::string::npos, previous = std::string::npos;
  bool endsWithSeparator = false;
  for (std::size_t i = start; i < s.size(); ++i) {
    if (IsPathLeadByte(static_cast<unsigned char>(s[i]))) {
      // a lead byte at the very end counts as ending inside a character
      endsWithSeparator = i + 1 >= s.size();
      ++i;
      continue;
    }
    endsWithSeparator = IsSeparator(s[i]);
    if (endsWithSeparator) {
      previous = last;
      last = i;
    }
  }
  if (endsWithSeparator) {
    if (previous == std::string::npos) return 1;
    s.resize(previous + 1);
    return 0;
  }
  if (last == std::string::npos) {
    s += '\\';
    return 0;
  }
  s.resize(last + 1);
  return 0;
}

std::string NormalizePath(const std::string& path) {
  std::string result;
  if ((path.size() >= 2 && path[0] == '\\' && path[1] == '\\') || path.find(':') != std::string::npos) {
    result = path;
  } else {
    std::string base = GetBaseDir();
    std::size_t at = 0;
    while (at < path.size()) {
      char c = path[at];
      if (c == '.' && at + 2 < path.size() && path[at + 1] == '.' && IsSeparator(path[at + 2])) {
        StripLastPathPart(base);
        at += 3;
      } else if (c == '.' && at + 1 < path.size() && IsSeparator(path[at + 1])) {
        at += 2;
      } else if (IsPathLeadByte(static_cast<unsigned char>(c))) {
        break;
      } else if (IsSeparator(c)) {
        at += 1;
      } else {
        break;
      }
    }
    result = base + path.substr(at);
  }
  // '/' after a lead-range byte is left alone, whatever that byte is itself
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (result[i] == '/' && (i == 0 || !IsPathLeadByte(static_cast<unsigned char>(result[i - 1])))) result[i] = '\\';
  }
  ToLowerSjis(result);
  return result;
}

std::string GetPathFileName(const std::string& path) {
  PathMarks marks = FindMarks(path);
  if (marks.lastSeparator == std::string::npos) return path;
  return path.substr(marks.lastSeparator + 1);
}

std::string GetPathStem(const std::string& path) {
  std::string name = GetPathFileName(path);
  PathMarks marks = FindMarks(name);
  if (marks.lastDot == std::string::npos) return name;
  return name.substr(0, marks.lastDot);
}

std::string GetPathExt(const std::string& path) {
  std::string name = GetPathFileName(path);
  PathMarks marks = FindMarks(name);
  if (marks.lastDot == std::string::npos) return {};
  return name.substr(marks.lastDot + 1);
}

void ToLowerSjis(std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsPathLeadByte(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
  }
}

bool FileExists(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}
