// The one-line comment dialog: a modal window centred on its parent with the
// caption "コメント入力", an edit field of at most 28 bytes (CP932) and the
// buttons OK and CANCEL. Text comes through SDL's text input, so the input
// method is on exactly while the dialog is open. Return answers OK, Escape and
// closing the window CANCEL.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

constexpr int kCommentMaxBytes = 28;

// Runs the dialog until it is answered. On OK the edit's text (CP932, an empty
// edit giving an empty string) is copied into out, terminated within size
// bytes; on CANCEL out is left alone. Returns IDOK (1) or IDCANCEL (2), or 0
// when no dialog could be shown.
int CommentDialog(HWND parent, char* out, std::size_t size);

namespace platform {

// What a test sees of an open dialog, once for each pass of its loop before
// it waits for an event.
struct CommentDialogView {
  unsigned windowId;    // the SDL id of the dialog's window (for pushed events)
  int x, y, w, h;       // where the dialog stands on the desktop
  std::string caption;  // CP932
  std::string text;     // CP932, the edit's contents
  bool textInput;       // the input method is on
  int pass;             // 0 on the first pass
  // The buttons' rectangles in the dialog (for clicks).
  RECT okButton, cancelButton;
};

// While one exists, each open dialog calls fn with its view on every pass; the
// test pushes SDL events from it (text, keys, clicks) to drive the dialog.
class ScopedCommentDialogHook {
 public:
  using Fn = void (*)(const CommentDialogView& view, void* user);
  ScopedCommentDialogHook(Fn fn, void* user);
  ~ScopedCommentDialogHook();
  ScopedCommentDialogHook(const ScopedCommentDialogHook&) = delete;
  ScopedCommentDialogHook& operator=(const ScopedCommentDialogHook&) = delete;

 private:
  Fn previousFn_;
  void* previousUser_;
};

// Events for the open dialog, as the devices would deliver them (for tests,
// from the hook): text committed by the input method (UTF-8), a key press by
// its SDL name ("Return", "Escape", "Backspace"), and a left click (press and
// release) at a point of the dialog. Nothing happens while no dialog is open.
void PushCommentText(const char* utf8);
void PushCommentKey(const char* keyName);
void PushCommentClick(int x, int y);

}  // namespace platform
