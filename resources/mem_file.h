// A whole asset read into memory and decoded.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

class CFileBase {
 public:
  virtual int Open(const std::string& name) = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetFileName() const = 0;
  virtual std::string GetExt() const = 0;
  virtual const BYTE* GetData() const = 0;
  virtual DWORD GetSize() const = 0;
  virtual void Close() = 0;
  virtual int Read(void* buffer, DWORD count, DWORD* got) = 0;
  virtual DWORD Seek(int offset, int origin) = 0;
  virtual ~CFileBase() = default;
};

class CMemFile : public CFileBase {
 public:
  CMemFile();
  ~CMemFile() override;
  CMemFile(const CMemFile&) = delete;
  CMemFile& operator=(const CMemFile&) = delete;

  // 0 ok, -1 empty name, 1 not found, 2 bad size (0xFFFFFFFF or over 256 MiB),
  // 3 no memory, 4 read failed (also a stored size over the size + 1, or a
  // damaged encoded entry), 5 close failed.
  int Open(const std::string& name) override;
  std::string GetName() const override;
  std::string GetFileName() const override;
  std::string GetExt() const override;
  const BYTE* GetData() const override;
  DWORD GetSize() const override;
  void Close() override;
  int Read(void* buffer, DWORD count, DWORD* got) override;
  DWORD Seek(int offset, int origin) override;

 private:
  std::unique_ptr<BYTE[]> data_;
  DWORD size_ = 0;
  DWORD position_ = 0;
  std::string name_;
};
