/*
 * Answers a message box call either from the innermost installed hook, which records it, or by
 * showing a real SDL box. Hooks form a stack linked through previous_, and g_hookMutex guards its
 * top while hooks come, go or answer.
 */
#include "platform/msgbox.h"

#include <SDL.h>

#include <mutex>

#include "platform/sjis.h"

namespace platform {
namespace {
std::mutex g_hookMutex;
ScopedMessageBoxHook* g_hook = nullptr;
MessageBoxOwnerFn g_ownerFn = nullptr;
}  // namespace

ScopedMessageBoxHook::ScopedMessageBoxHook(int answer) : answer_(answer) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  previous_ = g_hook;
  g_hook = this;
}

ScopedMessageBoxHook::~ScopedMessageBoxHook() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  // Restores the hook that was on top before, so hooks must be destroyed in reverse order of
  // creation.
  g_hook = previous_;
}

void SetMessageBoxOwnerProvider(MessageBoxOwnerFn fn) { g_ownerFn = fn; }

}  // namespace platform

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags) {
  std::string t = text ? text : "";
  std::string c = caption ? caption : "Error";
  {
    // The lock ends with this block, so it is not held while a real box waits for the user.
    std::lock_guard<std::mutex> lock(platform::g_hookMutex);
    if (platform::ScopedMessageBoxHook* hook = platform::g_hook) {
      hook->boxes_.push_back({owner, t, c, flags});
      return hook->answer_;
    }
  }
  std::string utf8Text = platform::Cp932ToUtf8(t);
  std::string utf8Caption = platform::Cp932ToUtf8(c);
  SDL_MessageBoxData data{};
  UINT icon = flags & 0xF0;
  // Any other icon, such as MB_ICONQUESTION (0x20), is shown as information.
  data.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
               : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                        : SDL_MESSAGEBOX_INFORMATION;
  data.window = (owner && platform::g_ownerFn) ? static_cast<SDL_Window*>(platform::g_ownerFn(owner)) : nullptr;
  data.title = utf8Caption.c_str();
  data.message = utf8Text.c_str();
  SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
  };
  data.numbuttons = (flags & 0x0F) == MB_OKCANCEL ? 2 : 1;
  // A lone OK button answers Escape as well as Return.
  if (data.numbuttons == 1) buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  data.buttons = buttons;
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return 0;
  // SDL gives -1 when the box is closed without a button, which counts as Cancel if there is one.
  if (pressed < 0) return data.numbuttons == 2 ? IDCANCEL : IDOK;
  return pressed;
}
