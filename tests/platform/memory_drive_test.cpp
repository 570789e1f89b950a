/*
 * Holds the in-memory drive to the behaviour of a real folder: one script of file calls runs in a
 * temporary directory, then again with a MemoryDrive alive, and the two logs must be equal text.
 * The script uses the same global calls both times, since the drive takes them over for as long as
 * the object exists. The other tests check where that takeover begins and ends, the drive's own
 * Put and Get, and that an archive put on the drive is reached by the resource reader.
 */
#include "platform/memory_drive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "resources/mem_file.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/pack_writer.h"

namespace {

using velmora::test::ScopedCurrentDir;
using velmora::test::TempDir;

// Runs a series of file calls from the current directory and writes down what
// each answered, so the memory drive can be held to what the disk answers.
std::string Transcript() {
  // The steps share one folder tree and each builds on what earlier ones left, so a step added or
  // moved can change later answers and the contents the test checks after the run.
  std::string out;
  auto note = [&](const char* what, long long value) { out += std::string(what) + "=" + std::to_string(value) + "\n"; };
  auto open = [](const char* path, DWORD access, DWORD disposition) {
    return CreateFileA(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  auto opened = [](HANDLE h) { return h != INVALID_HANDLE_VALUE; };
  auto read = [&](HANDLE h, DWORD count) {
    char buffer[64] = {};
    DWORD got = 99;
    const BOOL ok = ReadFile(h, buffer, count, &got, nullptr);
    out += "read " + std::to_string(ok) + " " + std::string(buffer, got) + "\n";
  };
  auto write = [&](HANDLE h, const char* text) {
    DWORD put = 99;
    // Packs the result and the byte count into one number: writing "hello" in full gives 1 * 100 +
    // 5 = 105. The 99 set beforehand shows up if a failed call leaves the count alone.
    note("write", WriteFile(h, text, static_cast<DWORD>(std::strlen(text)), &put, nullptr) * 100 + put);
  };

  // CREATE_ALWAYS makes the file but not its parent folder, and Data does not exist yet.
  note("create in a missing folder", opened(open("Data\\a.bin", GENERIC_WRITE, CREATE_ALWAYS)));
  note("make folder", CreateDirectoryA("Data", nullptr));
  // Differs from the first name only in case, so it must count as the same folder.
  note("make it again", CreateDirectoryA("data", nullptr));
  HANDLE h = open("DATA\\A.bin", GENERIC_WRITE, CREATE_NEW);
  write(h, "hello");
  // Leaves a gap: the file holds 5 bytes, the next write lands at offset 10, and the size becomes
  // 11.
  note("seek past the end", SetFilePointer(h, 10, nullptr, FILE_BEGIN));
  write(h, "!");
  note("size", GetFileSize(h, nullptr));
  read(h, 4);  // a handle opened for writing only
  note("flush", FlushFileBuffers(h));
  note("close", CloseHandle(h));
  note("close again", CloseHandle(h));

  h = open("data\\a.BIN", GENERIC_READ, OPEN_EXISTING);
  read(h, 4);
  // 11 - 3 puts the position at 8, so the next read gets only three bytes, the last two of the gap
  // and the "!". The read after that starts at the end of the file.
  note("seek from the end", SetFilePointer(h, -3, nullptr, FILE_END));
  read(h, 10);
  read(h, 10);
  // The position is 11 here, so moving back 20 would make it negative.
  note("seek before the start", SetFilePointer(h, -20, nullptr, FILE_CURRENT));
  write(h, "x");  // opened for reading only
  LONG high = 0;
  // Passing a high half makes the offset 64 bits wide; both halves go into the log, as 1 * 10 + 0
  // = 10 for offset 1.
  note("seek by two halves", SetFilePointer(h, 1, &high, FILE_BEGIN) * 10 + high);
  CloseHandle(h);

  note("create new over a file", opened(open("data\\a.bin", GENERIC_WRITE, CREATE_NEW)));
  note("open a missing file", opened(open("data\\none", GENERIC_READ, OPEN_EXISTING)));
  note("truncate a missing file", opened(open("data\\none", GENERIC_WRITE, TRUNCATE_EXISTING)));
  note("open a folder", opened(open("data", GENERIC_READ, OPEN_EXISTING)));
  // The valid dispositions run from CREATE_NEW, 1, to TRUNCATE_EXISTING, 5.
  note("bad disposition", opened(open("data\\a.bin", GENERIC_READ, 9)));
  h = open("data\\b.txt", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  write(h, "bee");
  note("seek to the start", SetFilePointer(h, 0, nullptr, FILE_BEGIN));
  read(h, 8);
  CloseHandle(h);
  // Empties b.txt, which is later moved over a.bin; that is why the test finds A.bin empty at the
  // end.
  h = open("data\\b.txt", GENERIC_WRITE, TRUNCATE_EXISTING);
  note("truncated size", GetFileSize(h, nullptr));
  CloseHandle(h);

  note("folder attributes", GetFileAttributesA("DATA"));
  note("file attributes", GetFileAttributesA("data\\a.bin"));
  note("missing attributes", GetFileAttributesA("data\\none"));

  WIN32_FIND_DATAA found;
  // Only the first match of each pattern is logged. The patterns cover an extension in another
  // case, everything, a prefix, no match and a plain name.
  for (const char* pattern : {"data\\*.BIN", "data\\*", "data\\b*", "data\\none*", "data\\a.bin"}) {
    h = FindFirstFileA(pattern, &found);
    out += std::string(pattern) + ": ";
    if (opened(h)) {
      out += std::string(found.cFileName) + " " + std::to_string(found.dwFileAttributes) + " " +
             std::to_string(found.nFileSizeLow);
      FindClose(h);
    }
    out += "\n";
  }

  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail, so b.txt is still
  // there for the next call.
  note("move onto a file", MoveFileExA("data\\b.txt", "data\\a.bin", 0));
  note("move replacing it", MoveFileExA("data\\b.txt", "data\\a.bin", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  note("moved away", GetFileAttributesA("data\\b.txt"));
  note("moved to", GetFileAttributesA("data\\a.bin"));
  note("move a missing file", MoveFileExA("data\\b.txt", "data\\c.txt", 0));

  // an open file can still be read after it is deleted
  h = open("data\\gone.bin", GENERIC_WRITE, CREATE_ALWAYS);
  write(h, "kept");
  CloseHandle(h);
  h = open("data\\gone.bin", GENERIC_READ, OPEN_EXISTING);
  note("delete", DeleteFileA("data\\GONE.bin"));
  note("delete again", DeleteFileA("data\\gone.bin"));
  note("delete a folder", DeleteFileA("data"));
  read(h, 8);
  CloseHandle(h);

  // the runtime library's streams
  for (const char* mode : {"a+", "a"}) {
    // The first pass creates the file and writes "a+", the second appends "a", so the first slurp
    // reads "a+a".
    std::FILE* f = platform::OpenFile("data\\Log.txt", mode);
    out += std::string("open ") + mode + " " + std::to_string(f != nullptr) + "\n";
    if (f) std::fputs(mode, f), std::fclose(f);
  }
  auto slurp = [&](const char* mode) {
    std::FILE* f = platform::OpenFile("DATA\\log.TXT", mode);
    out += std::string("slurp ") + mode + ": ";
    if (f) {
      char buffer[32] = {};
      std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
      // Seeking to 1 and asking for the position shows that the stream can be repositioned after a
      // read that reached the end.
      out += std::string(buffer, n) + " seek " + std::to_string(std::fseek(f, 1, SEEK_SET)) + " at " +
             std::to_string(std::ftell(f));
      std::fclose(f);
    }
    out += "\n";
  };
  slurp("rb");
  if (std::FILE* f = platform::OpenFile("data\\log.txt", "wb")) std::fputs("w", f), std::fclose(f);
  slurp("r");
  // r+ keeps the contents and starts at offset 0, so "R" overwrites the "w" and the file stays one
  // byte long.
  if (std::FILE* f = platform::OpenFile("data\\log.txt", "r+")) std::fputs("R", f), std::fclose(f);
  slurp("rb+");
  note("stream of a missing file", platform::OpenFile("data\\none", "rb") != nullptr);

  note("enter a folder", SetCurrentDirectoryA("data"));
  note("a file from there", GetFileAttributesA("log.txt"));
  note("enter a missing folder", SetCurrentDirectoryA("none"));
  // Going back matters for the next line, whose path starts from the original folder.
  note("back", SetCurrentDirectoryA(".."));
  note("a file from here", GetFileAttributesA("data\\log.txt"));
  return out;
}

TEST(MemoryDrive, AnswersEveryFileCallAsTheDiskDoes) {
  std::string disk;
  {
    // The inner scope ends the disk run before the drive is made; cd is destroyed before dir, the
    // reverse of their declaration.
    TempDir dir;
    ScopedCurrentDir cd(dir.path());
    disk = Transcript();
  }
  platform::MemoryDrive drive("/game");
  EXPECT_EQ(Transcript(), disk);
  // Get needs the exact spelling, so this also shows that the names given at creation, Data and
  // Log.txt, outlast later calls in other cases.
  EXPECT_EQ(drive.Get("Data/Log.txt"), "R");
  EXPECT_EQ(drive.Get("/game/Data/A.bin"), "") << "the emptied b.txt moved over it";
  EXPECT_FALSE(drive.Get("Data/b.txt"));
}

TEST(MemoryDrive, IsTheDriveOnlyWhileItLives) {
  TempDir dir;
  ScopedCurrentDir cd(dir.path());
  dir.Write("on_disk.txt", "x");
  {
    platform::MemoryDrive drive("/a/game");
    char buffer[MAX_PATH];
    // The length leaves out the terminator: "Z:\a\game" has 9 characters.
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 9u);
    EXPECT_STREQ(buffer, "Z:\\a\\game");
    EXPECT_EQ(GetFileAttributesA("on_disk.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("Z:\\A"), FILE_ATTRIBUTE_DIRECTORY) << "the folders above the current one";
    EXPECT_TRUE(drive.Put("Sub/Put.txt", "put"));
    EXPECT_FALSE(drive.Put("Sub/Put.txt/x", "a file stands where a folder must be"));
    EXPECT_FALSE(drive.Put("Sub", "a folder stands there"));
    EXPECT_EQ(GetFileAttributesA("z:\\a\\GAME\\sub\\put.TXT"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(drive.Get("sub/put.txt")) << "the drive's own calls take exact names";
    EXPECT_TRUE(CreateDirectoryA("made", nullptr));
    // Asks the real file system directly, to prove that the folder was made on the drive alone.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "made"));
  }
  EXPECT_EQ(GetFileAttributesA("on_disk.txt"), FILE_ATTRIBUTE_NORMAL);
}

TEST(MemoryDrive, HoldsArchivesTheResourceReaderFinds) {
  platform::MemoryDrive drive;
  namespace tools = velmora::tools;
  const tools::Bytes archive = tools::BuildPackArchive({tools::PackItem{"e.txt", tools::Bytes{'o', 'k'}, 0}});
  ASSERT_TRUE(drive.Put("se.dat", archive.data(), archive.size()));
  CMemFile mem;
  // The path's folder part, SE, stands for the archive se.dat, and E.TXT for its entry e.txt, both
  // matched regardless of case. Open answers 0 on success.
  ASSERT_EQ(mem.Open("SE\\E.TXT"), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.GetData()), mem.GetSize()), "ok");
}

}  // namespace
