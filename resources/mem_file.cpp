#include "resources/mem_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/file.h"
#include "platform/memory.h"
#include "resources/pack_decoders.h"
#include "resources/pack_file.h"
#include "resources/paths.h"

CMemFile::CMemFile() = default;

CMemFile::~CMemFile() = default;

int CMemFile::Open(const std::string& name) {
  if (name.empty()) return -1;
  Close();
  name_ = name;
  PackEntry entry;
  std::memset(&entry, 0, sizeof entry);
  HANDLE file = OpenPackFile(name, &entry);
  if (!file) return 1;
  // a size from the directory is refused before it can ask for any memory
  if (entry.memSize == 0xFFFFFFFF || entry.memSize > PACK_MAX_SIZE) {
    CloseHandle(file);
    return 2;
  }
  PackBuffer buffer;
  buffer.data = platform::TryAllocate<BYTE>(std::size_t{entry.memSize} + 1);
  if (!buffer.data) {
    CloseHandle(file);
    return 3;
  }
  buffer.size = entry.memSize;
  DWORD got = 0;
  if (entry.storedSize > entry.memSize + 1 ||
      !ReadFile(file, buffer.data.get(), entry.storedSize, &got, nullptr) || got != entry.storedSize) {
    CloseHandle(file);
    Close();
    return 4;
  }
  DWORD stages = entry.flags & 0xFFFFFF;
  // An entry stored as it is and shorter than its size reads as zeros past its
  // bytes, never stale memory. One with stages is read up to its stored size
  // and the zero after it, so the rest of a directory-given size (up to the cap)
  // is never written, nor its pages ever touched.
  const std::size_t room = std::size_t{entry.memSize} + 1;
  if (stages == 0) {
    std::memset(buffer.data.get() + got, 0, room - got);
  } else if (got < room) {
    buffer.data[got] = 0;
  }
  if (stages != 0) {
    buffer.size = entry.storedSize;
    PackResult result;
    try {
      result = UndoPackStages(stages, buffer);
    } catch (const std::bad_alloc&) {
      result = PACK_NO_MEMORY;
    }
    if (result != PACK_OK) {
      // a damaged entry: the data cannot be read back
      CloseHandle(file);
      Close();
      return result == PACK_NO_MEMORY ? 3 : 4;
    }
  }
  if (!CloseHandle(file)) {
    Close();
    return 5;
  }
  data_ = std::move(buffer.data);
  size_ = buffer.size;
  position_ = 0;
  return 0;
}

std::string CMemFile::GetName() const { return name_; }

std::string CMemFile::GetFileName() const { return GetPathFileName(name_); }

std::string CMemFile::GetExt() const { return GetPathExt(name_); }

const BYTE* CMemFile::GetData() const { return data_.get(); }

DWORD CMemFile::GetSize() const { return size_; }

void CMemFile::Close() {
  data_.reset();
  size_ = 0;
  name_.clear();
  // deliberately not reset: the read position stays where it was
}

int CMemFile::Read(void* buffer, DWORD count, DWORD* got) {
  if (!buffer) return 0;
  DWORD available = position_ < size_ ? size_ - position_ : 0;
  DWORD n = std::min(count, available);
  if (n > 0) std::memcpy(buffer, data_.get() + position_, n);
  position_ += n;
  if (got) *got = n;
  return 1;
}

DWORD CMemFile::Seek(int offset, int origin) {
  long long at = position_;
  switch (origin) {
    case 0:
      if (offset > 0) at = offset;
      break;
    case 1:
      if (offset >= 0) {
        at += offset;
      } else if (at > -static_cast<long long>(offset)) {
        at += offset;
      }
      break;
    case 2:
      // from the end: 0 or less counts back from the size, never before the start
      at = offset >= 0 ? size_ : std::max<long long>(0, static_cast<long long>(size_) + offset);
      break;
    default:
      return position_;
  }
  position_ = static_cast<DWORD>(std::min<long long>(at, size_));
  return position_;
}
