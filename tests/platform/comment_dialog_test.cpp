// The comment dialog driven headless: text committed through SDL's text input,
// keys and clicks pushed from its hook, one event for each pass of its loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/comment_dialog.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/window.h"
#include "platform/window_hooks.h"
#include "tests/support/harness.h"

namespace velmora::test {
namespace {

using Step = std::function<void(const platform::CommentDialogView&)>;

// Runs the dialog over a shown 800 x 600 window at (100, 50); step k runs on
// pass k, and every view is kept.
struct Driver {
  std::vector<Step> steps;
  std::vector<platform::CommentDialogView> views;
  POINT client{};  // where the parent's client area starts on the desktop
  static void Hook(const platform::CommentDialogView& v, void* user) {
    auto* d = static_cast<Driver*>(user);
    d->views.push_back(v);
    if (static_cast<std::size_t>(v.pass) < d->steps.size()) d->steps[v.pass](v);
    // a dialog the steps did not close would wait for ever
    if (v.pass > 200) platform::PushCommentKey("Escape");
  }
  int Run(char* out, std::size_t size) {
    HWND parent = MakeTestWindow(nullptr, 100, 50);
    ShowWindow(parent, SW_SHOW);
    RECT w{}, frame{0, 0, 800, 600};
    GetWindowRect(parent, &w);
    AdjustWindowRectEx(&frame, 0xCA0000, FALSE, 0);
    client = POINT{w.left - frame.left, w.top - frame.top};
    platform::ScopedCommentDialogHook hook(&Hook, this);
    return CommentDialog(parent, out, size);
  }
};

Step Text(const char* utf8) {
  return [utf8](const platform::CommentDialogView&) { platform::PushCommentText(utf8); };
}
Step Key(const char* name) {
  return [name](const platform::CommentDialogView&) { platform::PushCommentKey(name); };
}
Step Nothing() {
  return [](const platform::CommentDialogView&) {};
}

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

TEST(CommentDialog, CentredCaptionedAndTheInputMethodOnOnlyWhileOpen) {
  Driver d;
  d.steps = {Text("abc"), Key("Return")};
  char out[256] = "old";
  EXPECT_FALSE(platform::TextInputActive());
  EXPECT_EQ(d.Run(out, sizeof out), IDOK);
  ASSERT_GE(d.views.size(), 2u);
  const platform::CommentDialogView& v = d.views[0];
  EXPECT_EQ(v.caption, Sjis("コメント入力"));
  EXPECT_TRUE(v.textInput);
  // centred on the parent's 800 x 600 client area (its native window)
  EXPECT_EQ(v.w, 265);
  EXPECT_EQ(v.h, 48);
  EXPECT_EQ(v.x, d.client.x + (800 - 265) / 2);
  EXPECT_EQ(v.y, d.client.y + (600 - 48) / 2);
  EXPECT_FALSE(platform::TextInputActive());
  EXPECT_STREQ(out, "abc");
}

TEST(CommentDialog, OkFillsTheTextCancelKeepsTheBuffer) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int answer;
    std::string text;  // what the buffer holds afterwards
  };
  const std::string kanji = Sjis("犯人は庭師");
  std::vector<Case> cases;
  cases.push_back({"typed then OK", {Text("犯人は"), Text("庭師"), Key("Return")}, IDOK, kanji});
  cases.push_back({"empty OK", {Key("Return")}, IDOK, ""});
  cases.push_back({"escape", {Text("abc"), Key("Escape")}, IDCANCEL, "old"});
  cases.push_back({"backspace takes a whole character", {Text("a犯"), Key("Backspace"), Key("Return")}, IDOK, "a"});
  // the field holds 28 bytes: a two-byte character that would end at byte 29 is refused
  cases.push_back({"limit", {Text("abcdefghijklmnopqrstuvwxyz0"), Text("犯"), Text("12"), Key("Return")}, IDOK,
                   "abcdefghijklmnopqrstuvwxyz01"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver d;
    d.steps = c.steps;
    char out[256] = "old";
    EXPECT_EQ(d.Run(out, sizeof out), c.answer);
    EXPECT_EQ(std::string(out), c.text);
    EXPECT_FALSE(platform::TextInputActive());
  }
}

TEST(CommentDialog, ButtonsAnswerByClick) {
  for (int answer : {IDOK, IDCANCEL}) {
    Driver d;
    d.steps = {Text("x"), [answer](const platform::CommentDialogView& v) {
                 const RECT& b = answer == IDOK ? v.okButton : v.cancelButton;
                 platform::PushCommentClick((b.left + b.right) / 2, (b.top + b.bottom) / 2);
               }};
    char out[8] = "old";
    EXPECT_EQ(d.Run(out, sizeof out), answer);
    EXPECT_STREQ(out, answer == IDOK ? "x" : "old");
  }
  // a click beside the buttons answers nothing
  Driver d;
  d.steps = {[](const platform::CommentDialogView&) { platform::PushCommentClick(20, 35); }, Nothing(), Nothing(),
             Key("Escape")};
  char out[8] = "old";
  EXPECT_EQ(d.Run(out, sizeof out), IDCANCEL);
  EXPECT_GE(d.views.size(), 3u);
}

TEST(CommentDialog, ACutBufferStaysTerminated) {
  Driver d;
  d.steps = {Text("abcdef"), Key("Return")};
  char out[4] = "old";
  EXPECT_EQ(d.Run(out, sizeof out), IDOK);
  EXPECT_STREQ(out, "abc");
}

}  // namespace
}  // namespace velmora::test
