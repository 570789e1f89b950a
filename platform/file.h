// Files and folders with Windows paths on an emulated drive.
// The Linux file system is drive Z: ("/home/u/game" is "Z:\home\u\game");
// every component of a path is resolved case-insensitively, as on Windows.
// Paths are Shift-JIS (CP932) bytes, Linux names normally UTF-8: names the game is
// shown (GetCurrentDirectoryA, FindFirstFileA's cFileName) are in CP932 when the
// UTF-8 name converts both ways without loss, else the bytes as they are on disk.
// Tests may put a drive held in memory in the Linux file system's place
// (platform/memory_drive.h); the game always works on the file system.
#pragma once

#include <cstdio>
#include <string>

#include "platform/types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD MAX_PATH = 260;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
};

DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL SetCurrentDirectoryA(const char* path);
HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags, HANDLE templ);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* got, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* high);
BOOL CloseHandle(HANDLE handle);
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
BOOL CreateDirectoryA(const char* path, void* security);
DWORD GetFileAttributesA(const char* path);
// Renames a file; with MOVEFILE_REPLACE_EXISTING an existing target is replaced
// atomically, with MOVEFILE_WRITE_THROUGH the rename is flushed to the disk.
BOOL MoveFileExA(const char* from, const char* to, DWORD flags);
BOOL DeleteFileA(const char* path);
// Flushes a written file to the disk (fsync).
BOOL FlushFileBuffers(HANDLE file);

namespace platform {

// fopen for Windows paths (the runtime library's buffered files).
std::FILE* OpenFile(const char* path, const char* mode);

// The Linux path a Windows path names: "Z:\..." or "\..." from the root, any other
// path against the current directory; each component is matched by its own bytes
// (the exact name first, else the one name in the folder that differs only in
// case), then by its CP932 text in UTF-8 (exact, then the one name that differs
// only in the case of ASCII letters); with no match it stays as given. Empty when
// the path lies outside the drive: another drive letter or a network path.
std::string ResolveDrivePath(const char* path);

}  // namespace platform
