// Resource folders, the base directory for bare names, and Shift-JIS aware
// path helpers.
#pragma once

#include <string>

#include "platform/types.h"

constexpr DWORD FOLDER_SCRIPT = 1;
constexpr DWORD FOLDER_BMP = 2;
constexpr DWORD FOLDER_CHARA = 4;
constexpr DWORD FOLDER_VOICE = 8;
constexpr DWORD FOLDER_BGM = 16;
constexpr DWORD FOLDER_SE = 32;
constexpr DWORD FOLDER_SYSTEM = 64;

// Folder names by the bit number of their kind.
extern const char* const g_ResFolderName[7];
// Folder paths by bit number; slot 7 belongs to no kind and stays empty.
extern std::string g_ResFolderPath[8];
// The base directory of relative names; once set it ends in '\' or '/'.
extern std::string g_BaseDir;

class CResFolder {
 public:
  CResFolder() {}
  ~CResFolder() {}
  // The folder of a kind; filled from the current directory on first request.
  std::string GetResPath(DWORD kind);
  void InitAll();
  // Sets a kind's folder from a directory (or a file in it, such as the program).
  void SetResPath(DWORD kind, const std::string& directory);
};

extern CResFolder g_ResFolder;

std::string GetBaseDir();
void ResetBaseDir();
void SetBaseDir(const std::string& text);

// Removes the last component in place; 1 when nothing could be removed, else 0.
int StripLastPathPart(std::string& s);
// An absolute, lower-case path with '\' separators.
std::string NormalizePath(const std::string& path);
std::string GetPathFileName(const std::string& path);
std::string GetPathStem(const std::string& path);
std::string GetPathExt(const std::string& path);
void ToLowerSjis(std::string& s);
bool FileExists(const std::string& path);

// The first byte of a double-byte character as the path helpers see it:
// 0x80..0xA0 or 0xE0..0xFF.
inline bool IsPathLeadByte(unsigned char c) { return (c >= 0x80 && c <= 0xA0) || c >= 0xE0; }

// The current directory at the moment of the call ("Z:\home\u\game").
std::string GetCurrentDir();
