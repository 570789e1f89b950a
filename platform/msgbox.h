// Message boxes. Text and caption are CP932 bytes, shown as UTF-8.
// Subset: MB_OK and MB_OKCANCEL buttons with an icon; returns IDOK or IDCANCEL,
// 0 when no box could be shown.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags);

namespace platform {

struct MessageBoxRecord {
  HWND owner;
  std::string text;     // CP932 bytes as given
  std::string caption;  // CP932 bytes as given
  UINT flags;
};

// While one exists, every box is recorded and answered with the chosen answer
// without showing anything (tests never block on a box).
class ScopedMessageBoxHook {
 public:
  explicit ScopedMessageBoxHook(int answer = IDOK);
  ~ScopedMessageBoxHook();
  ScopedMessageBoxHook(const ScopedMessageBoxHook&) = delete;
  ScopedMessageBoxHook& operator=(const ScopedMessageBoxHook&) = delete;

  void SetAnswer(int answer) { answer_ = answer; }
  const std::vector<MessageBoxRecord>& boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }

 private:
  friend int ::MessageBoxA(HWND, const char*, const char*, UINT);
  int answer_;
  std::vector<MessageBoxRecord> boxes_;
  ScopedMessageBoxHook* previous_;
};

// The window layer tells message boxes which native window owns them.
using MessageBoxOwnerFn = void* (*)(HWND window);
void SetMessageBoxOwnerProvider(MessageBoxOwnerFn fn);

}  // namespace platform
