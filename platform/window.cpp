// The Windows-shaped windows and their one message queue: classes, the window
// table, messages, painting, the key state table and geometry. What a window
// looks like on screen is the SDL backend's business (sdl_window.cpp).
#include "platform/window.h"

#include <algorithm>
#include <cstring>

#include "platform/cursor.h"
#include "platform/msgbox.h"
#include "platform/time.h"
#include "platform/window_hooks.h"
#include "platform/window_internal.h"

namespace platform {

// The state is built on the first call, so it is ready however early in the program's start-up a
// window function is used.
WindowSystem& Sys() {
  static WindowSystem sys;
  return sys;
}

namespace {

std::uintptr_t HandleNumber(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// Registered message ids start at the first id Windows gives them.
constexpr UINT kFirstRegisteredMessage = 0xC000;

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The view points straight into the window's pixel vector. ResizeFramebuffer swaps that vector, so
// a view must not be kept across a call that can resize or destroy the window.
FramebufferView FramebufferOf(HWND window) {
  WindowRecord* w = Find(window);
  if (!w || w->framebuffer.empty()) return {};
  return {w->framebuffer.data(), w->fbWidth, w->fbHeight};
}

void NoteFramebufferChanged(HWND window) {
  if (WindowRecord* w = Find(window)) w->changed = true;
}

void* MessageBoxOwner(HWND window) {
  WindowRecord* w = Find(window);
  return w ? NativeHandle(*w) : nullptr;
}

// Keeps the overlapping top-left part of the picture and leaves new pixels 0. Going from 640x480
// to 800x600 copies 480 rows of 640 pixels; going back cuts off the right and bottom.
void ResizeFramebuffer(WindowRecord& w, int width, int height) {
  if (width == w.fbWidth && height == w.fbHeight) return;
  bool hadSize = w.fbWidth > 0 && w.fbHeight > 0;
  std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, 0);
  // what the window showed stays where it was
  int cw = std::min(width, w.fbWidth), ch = std::min(height, w.fbHeight);
  // Rows are copied one by one because the old and new buffers have different row lengths.
  for (int y = 0; y < ch; ++y)
    std::memcpy(&next[static_cast<std::size_t>(y) * width], &w.framebuffer[static_cast<std::size_t>(y) * w.fbWidth],
                static_cast<std::size_t>(cw) * 4);
  w.framebuffer.swap(next);
  w.fbWidth = width;
  w.fbHeight = height;
  // An empty shown picture no longer matches the framebuffer in size, so the next PresentIfChanged
  // presents without comparing.
  w.shown.clear();
  // a class with CS_HREDRAW or CS_VREDRAW has its whole client repainted when its
  // size changes (a style change on the way to or from full screen included)
  if (hadSize && (w.classStyle & (CS_HREDRAW | CS_VREDRAW)) && width > 0 && height > 0) {
    // The first sizing, during creation, does not get here because hadSize is false. Later the
    // full rectangle replaces the old invalid one, which was measured against the former size.
    w.invalid = RECT{0, 0, width, height};
    w.hasInvalid = true;
  }
  ResizeNativePicture(w);
}

// The picture is given to the native window only when it differs from what was
// last shown: the game repaints its whole window every frame, and presenting
// the same picture again costs a renderer (a software one most) a great deal
// for nothing.
void PresentIfChanged(WindowRecord& w) {
  const bool sameSize = w.shown.size() == w.framebuffer.size();
  if (sameSize && !w.changed) return;
  // Cleared before the comparison, so a picture found to be equal is not compared again until
  // something marks the window changed.
  w.changed = false;
  // changed and changed back (or shown meanwhile by a movie) needs no present either
  if (sameSize &&
      std::memcmp(w.shown.data(), w.framebuffer.data(), w.framebuffer.size() * sizeof(std::uint32_t)) == 0)
    return;
  Present(w);
}

// The key table follows each input message as it leaves the queue.
void ApplyInput(const MSG& m) {
  std::uint8_t* k = Sys().keys;
  // The toggle bit flips only when a key goes from up to down. The sequence down, down
  // (auto-repeat), up therefore flips it once. The range check keeps the index inside the table.
  auto press = [k](int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down && !(k[vk] & kKeyDown)) k[vk] ^= kKeyToggled;
    k[vk] = static_cast<std::uint8_t>(down ? (k[vk] | kKeyDown) : (k[vk] & ~kKeyDown));
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: press(static_cast<int>(m.wParam & 0xFF), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: press(static_cast<int>(m.wParam & 0xFF), false); break;
    case WM_LBUTTONDOWN: press(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: press(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: press(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: press(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: press(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: press(VK_MBUTTON, false); break;
    // the pointer takes the class's cursor as it moves over the window
    case WM_MOUSEMOVE: ShowClassCursor(m.hwnd); break;
    default: break;
  }
}

// A null window matches messages for every window, and a range of 0 to 0 matches every message.
// Otherwise both ends of the range are included.
bool Matches(const MSG& m, HWND window, UINT first, UINT last) {
  if (window && m.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

}  // namespace

// Gives null for a null, unknown or already destroyed handle. The record belongs to the window
// table, so the pointer dies with the window: after running a window procedure, which may destroy
// it, look the handle up again.
WindowRecord* Find(HWND window) {
  if (!window) return nullptr;
  auto& ws = Sys().windows;
  auto it = ws.find(HandleNumber(window));
  return it == ws.end() ? nullptr : it->second.get();
}

// WS_CAPTION is made of two bits, and a window counts as captioned only when both are set.
bool HasCaption(const WindowRecord& w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

// Takes the frame and caption off the outer rectangle. A child's rectangle is used as stored,
// relative to its parent, and is not moved to screen coordinates here.
RECT ClientScreenRect(const WindowRecord& w) {
  RECT r = w.rect;
  if (HasCaption(w)) {
    r.left += kFrameWidth;
    r.right -= kFrameWidth;
    r.top += kFrameWidth + kCaptionHeight;
    r.bottom -= kFrameWidth;
  }
  // A window smaller than its own frame gets an empty client area. Without this the width or
  // height could be negative and would turn into a huge framebuffer size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// A null parent means the children of every window. The handles are collected first because
// DestroyWindow erases entries from the table being walked.
void DestroyChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (auto& [number, w] : Sys().windows)
    if (w->parent && (!parent || w->parent == parent)) children.push_back(w->handle);
  // A handle may already be gone if an earlier child's WM_DESTROY handler destroyed it;
  // DestroyWindow then just returns FALSE.
  for (HWND c : children) DestroyWindow(c);
}

// Time and cursor position are those of the moment of queueing, not of removal. The input flag
// makes PeekMessageA update the key table when the message is taken out.
void Enqueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool input) {
  MSG m{window, message, wParam, lParam, timeGetTime(), Sys().cursor};
  Sys().queue.push_back({m, input});
}

// Built from the key table, so the flags reflect the input messages already removed from the
// queue, not those still waiting in it.
WPARAM MouseKeyFlags() {
  const std::uint8_t* k = Sys().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & kKeyDown) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & kKeyDown) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & kKeyDown) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & kKeyDown) f |= MK_SHIFT;
  if (k[VK_CONTROL] & kKeyDown) f |= MK_CONTROL;
  return f;
}

// Call this after any change to the rectangle, style or visibility. The framebuffer is resized
// first because the presentation at the end shows its contents at the new size.
void SyncWindow(WindowRecord& w) {
  RECT c = ClientScreenRect(w);
  ResizeFramebuffer(w, c.right - c.left, c.bottom - c.top);
  UpdateNative(w);
  Present(w);
}

// Presents without comparing. The copy kept in shown is what PresentIfChanged later compares with,
// so both ways of presenting must pass through here.
void Present(WindowRecord& w) {
  ++Sys().presents;
  w.shown = w.framebuffer;
  w.changed = false;
  PresentNative(w);
}

void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Find(window)) Enqueue(window, message, wParam, lParam, true);
}

void PresentWindow(HWND window) {
  if (WindowRecord* w = Find(window)) Present(*w);
}

}  // namespace platform

using platform::Find;
using platform::Sys;
using platform::WindowRecord;

// Returns 0 for a missing name or procedure and for a name already registered. Otherwise the
// answer is the number of classes so far, 1 for the first.
WORD RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::string name = wc->lpszClassName;
  auto& classes = Sys().classes;
  if (classes.count(name)) return 0;
  platform::ClassInfo info{*wc, name};
  // The class name is kept as a string of its own, so the copied record does not hold on to a
  // pointer into the caller's memory.
  info.wc.lpszClassName = nullptr;
  classes.emplace(name, info);
  return static_cast<WORD>(classes.size());
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HANDLE, HINSTANCE, void*) {
  if (!className) return nullptr;
  auto it = Sys().classes.find(className);
  if (it == Sys().classes.end()) return nullptr;
  bool child = (style & static_cast<DWORD>(WS_CHILD)) != 0;
  if (child && !Find(parent)) return nullptr;
  if (!platform::InitNative()) return nullptr;
  platform::SetWindowFramebufferProvider(&platform::FramebufferOf, &platform::NoteFramebufferChanged);
  platform::SetMessageBoxOwnerProvider(&platform::MessageBoxOwner);
  auto w = std::make_unique<WindowRecord>();
  w->className = className;
  w->title = title ? title : "";
  w->proc = it->second.wc.lpfnWndProc;
  w->classStyle = it->second.wc.style;
  w->style = static_cast<LONG>(style);
  w->exStyle = static_cast<LONG>(exStyle);
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  // Negative sizes count as 0, so the right and bottom edges never lie before the left and top
  // ones.
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->visible = (style & static_cast<DWORD>(WS_VISIBLE)) != 0;
  if (child)
    w->parent = parent;
  else
    w->native = platform::CreateNative(*w);
  if (!child && !w->native) return nullptr;
  platform::WindowSystem& s = Sys();
  // A handle is a running number dressed as a pointer. It must never be dereferenced, only looked
  // up with Find.
  HWND handle = reinterpret_cast<HWND>(s.nextHandle++);
  w->handle = handle;
  // The reference stays good after the move below because the move passes on ownership of the
  // record without relocating it.
  WindowRecord& record = *w;
  s.windows.emplace(platform::HandleNumber(handle), std::move(w));
  platform::SyncWindow(record);
  // The window is in the table and has its framebuffer by now, so the procedure can use the handle
  // during WM_CREATE. Both parameters are 0: no creation data is passed to it.
  if (SendMessageA(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed the window while handling WM_CREATE without answering -1, so
  // the handle is looked up once more before it is returned.
  return Find(handle) ? handle : nullptr;
}

BOOL ShowWindow(HWND window, int command) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  // The answer is whether the window was visible before the call, not whether the call succeeded.
  // Every command other than SW_HIDE shows the window.
  BOOL was = w->visible;
  w->visible = command != SW_HIDE;
  if (w->visible)
    w->style |= WS_VISIBLE;
  else
    w->style &= ~WS_VISIBLE;
  platform::SyncWindow(*w);
  return was;
}

BOOL UpdateWindow(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  // The message goes straight to the procedure, ahead of anything in the queue.
  if (w->hasInvalid) SendMessageA(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  // A WM_DESTROY handler may call DestroyWindow on the same window again. The flag ends that inner
  // call at once, and the outer one finishes the work.
  if (w->destroying) return TRUE;
  w->destroying = true;
  // The handle still works while the procedure handles this message, and the children still exist.
  // The record goes only at the end.
  SendMessageA(window, WM_DESTROY, 0, 0);
  platform::DestroyChildWindows(window);
  if (Sys().capture == window) ReleaseCapture();
  auto& q = Sys().queue;
  // Done after WM_DESTROY and the children, so messages posted to this window meanwhile are
  // dropped too. A posted quit is kept outside the queue and survives.
  q.erase(std::remove_if(q.begin(), q.end(), [window](const platform::QueuedMessage& m) { return m.msg.hwnd == window; }),
          q.end());
  // the record and its native window go together
  Sys().windows.erase(platform::HandleNumber(window));
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }

// Returns the first match in table order, comparing names exactly, case included. Windows already
// being destroyed are passed over.
HWND FindWindowA(const char* className, const char* title) {
  for (auto& [number, w] : Sys().windows) {
    if (w->destroying) continue;
    if (className && w->className != className) continue;
    if (title && w->title != title) continue;
    return w->handle;
  }
  return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  platform::RaiseNative(*w);
  return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  w->title = text ? text : "";
  platform::RetitleNative(*w);
  return TRUE;
}

int GetWindowTextA(HWND window, char* text, int size) {
  if (!text || size <= 0) return 0;
  text[0] = '\0';
  WindowRecord* w = Find(window);
  if (!w) return 0;
  // One byte is kept for the terminator: a title of "Window" with size 5 gives "Wind" and the
  // answer 4.
  const int n = static_cast<int>(std::min<std::size_t>(w->title.size(), static_cast<std::size_t>(size - 1)));
  std::memcpy(text, w->title.data(), static_cast<std::size_t>(n));
  text[n] = '\0';
  return n;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    // PeekMessageA makes a paint message as long as the window has an invalid region, so a
    // procedure that leaves painting to this default would otherwise receive WM_PAINT without end.
    case WM_PAINT: ValidateRect(window, nullptr); return 0;
    case WM_SYSKEYDOWN:
      // The close request is posted, not sent, so the window is not destroyed in the middle of
      // handling the key message.
      if (wParam == static_cast<WPARAM>(VK_F4)) PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    default: return 0;
  }
}

// Looks in a fixed order: queued messages, then a posted quit, then windows that need painting. A
// steady flow of matching messages therefore holds back both quitting and painting.
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  // Native events are pumped first, so input that has just arrived can be returned by this same
  // call.
  platform::PumpNativeEvents();
  platform::WindowSystem& s = Sys();
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!platform::Matches(it->msg, window, first, last)) continue;
    *msg = it->msg;
    if (remove & PM_REMOVE) {
      // The flag is read before the erase, which makes the iterator unusable. Looking without
      // PM_REMOVE leaves the key table as it was.
      bool input = it->input;
      s.queue.erase(it);
      if (input) platform::ApplyInput(*msg);
    }
    return TRUE;
  }
  // A quit belongs to no window, so the window filter is not applied to it; only the message range
  // is.
  if (s.quitPosted && ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, timeGetTime(), s.cursor};
    if (remove & PM_REMOVE) s.quitPosted = false;
    return TRUE;
  }
  if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
    for (auto& [number, w] : s.windows) {
      // Only the invalid flag and the window filter count here; a hidden window with an invalid
      // region gets a paint message too.
      if (!w->hasInvalid || (window && w->handle != window)) continue;
      // a paint message stays until the window is validated
      *msg = MSG{w->handle, WM_PAINT, 0, 0, timeGetTime(), s.cursor};
      return TRUE;
    }
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return TRUE;
    default: return FALSE;
  }
}

// The procedure is looked up at dispatch time, so one replaced through SetWindowLongPtrA also
// receives messages queued earlier. A message without a window, such as WM_QUIT, gives 0.
LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  WindowRecord* w = Find(msg->hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Messages posted here are not marked as input, so a key message sent this way reaches the
// procedure without changing what GetKeyState answers.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Find(window)) return FALSE;
  platform::Enqueue(window, message, wParam, lParam, false);
  return TRUE;
}

// Sets a flag instead of queueing a message. Calling it twice before the quit is taken gives one
// WM_QUIT with the later exit code.
void PostQuitMessage(int exitCode) {
  Sys().quitPosted = true;
  Sys().quitCode = exitCode;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Find(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, message, wParam, lParam);
}

UINT RegisterWindowMessageA(const char* name) {
  if (!name || !*name) return 0;
  auto& m = Sys().registeredMessages;
  auto it = m.find(name);
  if (it != m.end()) return it->second;
  // The id follows from the number of names so far: 0xC000 for the first, 0xC001 for the second.
  // Names must never be removed, or a new one could get an id already in use.
  UINT id = platform::kFirstRegisteredMessage + static_cast<UINT>(m.size());
  m.emplace(name, id);
  return id;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  // Clips the rectangle to the client area, then grows the invalid box to hold it. Adding
  // (90,90,100,100) to (0,0,10,10) gives (0,0,100,100), the space between included.
  auto invalidate = [rect](WindowRecord& w) {
    RECT client{0, 0, w.fbWidth, w.fbHeight};
    RECT r = rect ? *rect : client;
    r.left = std::max(r.left, client.left);
    r.top = std::max(r.top, client.top);
    r.right = std::min(r.right, client.right);
    r.bottom = std::min(r.bottom, client.bottom);
    // A rectangle wholly outside the client area must stop here, since merging it would stretch
    // the box for nothing.
    if (platform::EmptyRect(r)) return;
    if (!w.hasInvalid) {
      w.invalid = r;
      w.hasInvalid = true;
    } else {
      w.invalid.left = std::min(w.invalid.left, r.left);
      w.invalid.top = std::min(w.invalid.top, r.top);
      w.invalid.right = std::max(w.invalid.right, r.right);
      w.invalid.bottom = std::max(w.invalid.bottom, r.bottom);
    }
  };
  if (!window) {
    for (auto& [number, w] : Sys().windows) invalidate(*w);
    return TRUE;
  }
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  invalidate(*w);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  if (!w->hasInvalid) return TRUE;
  RECT& v = w->invalid;
  // The part to validate covers the whole invalid box, so nothing is left to paint.
  if (!rect || (rect->left <= v.left && rect->top <= v.top && rect->right >= v.right && rect->bottom >= v.bottom)) {
    w->hasInvalid = false;
    return TRUE;
  }
  // The invalid region is kept as one rectangle: a band cut off one side of it
  // shrinks it; any other part stays invalid and is painted again.
  bool spansWidth = rect->left <= v.left && rect->right >= v.right;
  bool spansHeight = rect->top <= v.top && rect->bottom >= v.bottom;
  // With an invalid box of (0,0,100,100), validating (0,0,100,40) moves its top to 40. Validating
  // (0,30,100,60) would split the box in two, so no branch applies and it stays whole.
  if (spansWidth && rect->top <= v.top && rect->bottom > v.top) v.top = rect->bottom;
  else if (spansWidth && rect->bottom >= v.bottom && rect->top < v.bottom) v.bottom = rect->top;
  else if (spansHeight && rect->left <= v.left && rect->right > v.left) v.left = rect->right;
  else if (spansHeight && rect->right >= v.right && rect->left < v.right) v.right = rect->left;
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowRecord* w = Find(window);
  if (!w) return nullptr;
  // The box is copied before it is cleared. With nothing invalid the clip is empty.
  const RECT clip = w->hasInvalid ? w->invalid : RECT{0, 0, 0, 0};
  HDC dc = platform::GetPaintDC(window, clip);
  // Leaving here keeps the region invalid, so the paint message comes again.
  if (!dc) return nullptr;
  // Cleared before the caller draws, so an InvalidateRect made during painting leads to another
  // WM_PAINT instead of being lost.
  w->hasInvalid = false;
  if (paint) *paint = PAINTSTRUCT{dc, FALSE, clip};
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
  // Looked up afresh because the window may have been destroyed since BeginPaint; the answer is
  // TRUE even then.
  if (WindowRecord* w = Find(window)) platform::PresentIfChanged(*w);
  return TRUE;
}

short GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  // A key that is down with its toggle bit clear gives 0xFF80, which is -128 as a short.
  std::uint8_t k = Sys().keys[virtualKey];
  // the down bit becomes the sign of the 16-bit answer
  return static_cast<short>(((k & platform::kKeyDown) ? 0xFF80 : 0) | (k & platform::kKeyToggled));
}

BOOL SetCursorPos(int x, int y) {
  // Stored before the message is queued, since Enqueue stamps each message with this position. It
  // is kept even when no window lies under the point.
  Sys().cursor = POINT{x, y};
  for (auto& [number, w] : Sys().windows) {
    // Children are skipped because their rectangles are relative to the parent and cannot be
    // compared with a screen point.
    if (w->destroying || !w->visible || w->parent) continue;
    RECT c = platform::ClientScreenRect(*w);
    if (x < c.left || y < c.top || x >= c.right || y >= c.bottom) continue;
    int cx = x - c.left, cy = y - c.top;
    platform::WarpNativePointer(*w, cx, cy);
    // The message carries client coordinates: a client area starting at (100,50) and a cursor at
    // (130,70) give (30,20). Only the first window found gets it.
    platform::PostInputMessage(w->handle, WM_MOUSEMOVE, platform::MouseKeyFlags(), MAKELPARAM(cx, cy));
    break;
  }
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Sys().cursor;
  return TRUE;
}

HWND SetCapture(HWND window) {
  HWND previous = Sys().capture;
  // An unknown or null window leaves the current capture as it is; ReleaseCapture is the way to
  // end it.
  if (!Find(window)) return previous;
  Sys().capture = window;
  platform::CaptureNativeMouse(true);
  return previous;
}

HWND GetCapture() { return Sys().capture; }

BOOL ReleaseCapture() {
  if (Sys().capture) platform::CaptureNativeMouse(false);
  Sys().capture = nullptr;
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowRecord* w = Find(window);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* w = Find(window);
  if (!w || !rect) return FALSE;
  RECT c = platform::ClientScreenRect(*w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

int GetSystemMetrics(int index) {
  // The screen size may be asked for before the first window has been created, so the native side
  // is started here as well.
  platform::InitNative();
  switch (index) {
    case SM_CXSCREEN: return platform::ScreenWidth();
    case SM_CYSCREEN: return platform::ScreenHeight();
    case SM_CYCAPTION: return platform::kCaptionHeight;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return platform::kFrameWidth;
    default: return 0;
  }
}

LONG GetWindowLongA(HWND window, int index) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  return index == GWL_STYLE ? w->style : index == GWL_EXSTYLE ? w->exStyle : 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  LONG old;
  if (index == GWL_STYLE) {
    old = w->style;
    w->style = value;
  } else if (index == GWL_EXSTYLE) {
    old = w->exStyle;
    w->exStyle = value;
  } else {
    return 0;
  }
  // The outer rectangle stays the same while adding or removing a caption changes the client area,
  // so the framebuffer has to be brought to the new size.
  platform::SyncWindow(*w);
  return old;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(w->proc);
  return GetWindowLongA(window, index);
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  if (index != GWLP_WNDPROC) return SetWindowLongA(window, index, static_cast<LONG>(value));
  // A null procedure is refused, and the old one stays in place.
  if (!value) return 0;
  WNDPROC old = w->proc;
  w->proc = reinterpret_cast<WNDPROC>(value);
  // The caller can pass the old procedure to CallWindowProcA to hand on messages it does not
  // handle itself.
  return reinterpret_cast<LONG_PTR>(old);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // The far edges move first, while the old left and top are still known. With left 10, right
    // 110 and x 50, right becomes 150 and the width stays 100.
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    // Measured from the left and top as they stand after any move, so this step must come second.
    r.right = r.left + std::max(width, 0);
    r.bottom = r.top + std::max(height, 0);
  }
  w->rect = r;
  if (flags & SWP_SHOWWINDOW) {
    w->visible = true;
    w->style |= WS_VISIBLE;
  }
  platform::SyncWindow(*w);
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  if (!rect) return FALSE;
  // The reverse of ClientScreenRect: it grows a wanted client area by the same frame and caption
  // sizes, so a window created with the result gets exactly that client size.
  if ((static_cast<LONG>(style) & WS_CAPTION) == WS_CAPTION) {
    rect->left -= platform::kFrameWidth;
    rect->right += platform::kFrameWidth;
    rect->top -= platform::kFrameWidth + platform::kCaptionHeight;
    rect->bottom += platform::kFrameWidth;
  }
  return TRUE;
}
