/*
 * Runs a small modal dialog as its own SDL event loop, painted by hand on the window's surface
 * with glyphs taken from the GDI layer. Each pass paints, shows the hook a snapshot, then handles
 * at most one event, so an effect of an event is visible on the following pass. The loop ends when
 * the result becomes nonzero, and only then is the text copied to the caller. The file-level
 * window id ties the Push functions to the open dialog: they queue ordinary SDL events, which the
 * loop takes like real input.
 */
#include "platform/comment_dialog.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/sdl_window.h"
#include "platform/sjis.h"
#include "platform/window_hooks.h"

namespace platform {
namespace {

// Called on every pass when set; a null function switches the hook off. The user pointer is only
// handed through, not owned.
ScopedCommentDialogHook::Fn g_hookFn = nullptr;
void* g_hookUser = nullptr;
Uint32 g_openId = 0;  // the SDL id of the open dialog's window

// "コメント入力"
constexpr char kCaption[] = "\x83\x52\x83\x81\x83\x93\x83\x67\x93\xFC\x97\xCD";
// "ＭＳ Ｐゴシック", 9 points (12 pixels)
constexpr char kFace[] = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr int kFontPixels = 12;

// The layout in pixels: the edit at (5, 5) 255 x 14, the buttons below it at
// the right.
constexpr int kWidth = 265, kHeight = 48;
// Right and bottom are exclusive, so 260 - 5 gives the width 255 and 19 - 5 the height 14.
constexpr RECT kEdit{5, 5, 260, 19};
constexpr RECT kOk{140, 25, 195, 43};
constexpr RECT kCancel{205, 25, 260, 43};

// The left and top edges count as inside, the right and bottom do not: for the OK button x = 194
// hits and x = 195 misses.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The length of the last character of CP932 text.
std::size_t LastCharLength(const std::string& t) {
  // Walks from the start because a trail byte can have the value of a lead byte, so the end alone
  // does not tell where a character begins. For "A" followed by 83 52, last goes 0, then 1, and
  // the result is 3 - 1 = 2. Empty text gives 0, and a lone lead byte at the end counts as one.
  std::size_t i = 0, last = 0;
  while (i < t.size()) {
    last = i;
    i += IsSjisLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
  }
  return t.size() - last;
}

// Appends the typed text character by character while it fits in the field.
void Type(std::string& text, const char* utf8) {
  // The limit is in CP932 bytes, so the text is converted before anything is measured.
  const std::string add = Utf8ToCp932(utf8);
  for (std::size_t i = 0; i < add.size();) {
    const std::size_t n = IsSjisLeadByte(static_cast<unsigned char>(add[i])) && i + 1 < add.size() ? 2 : 1;
    // A character goes in whole or not at all. With 27 bytes present a two-byte character would
    // make 29, over 28, so it and everything after it in this input is dropped, even a single byte
    // that would still fit.
    if (text.size() + n > static_cast<std::size_t>(kCommentMaxBytes)) break;
    text.append(add, i, n);
    i += n;
  }
}

// Owns the font and the memory DC for the life of the dialog. The DC serves only to select the
// font and fetch glyphs; the pixels go straight to the SDL surface.
class Painter {
 public:
  Painter() {
    font_ = CreateFontA(kFontPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kFace);
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ && font_) SelectObject(dc_, font_);
    TEXTMETRICA tm{};
    // Without metrics the ascent stays at the font's pixel height, so text still gets a usable
    // baseline.
    if (dc_ && font_ && GetTextMetricsA(dc_, &tm)) ascent_ = tm.tmAscent;
  }
  ~Painter() {
    // The DC goes first, because a GDI font should not be deleted while it is selected into a DC.
    if (dc_) DeleteDC(dc_);
    if (font_) DeleteObject(font_);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Paint(SDL_Window* window, const std::string& text, bool pressedOk, bool pressedCancel) {
    // Fetched again for each paint, since SDL may replace a window's surface, for example after a
    // resize. The pointer kept in surface_ is meant for this paint only.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return;
    surface_ = s;
    Fill(0, 0, kWidth, kHeight, 0xF0F0F0);
    // The order matters: background, then frames, then text, because glyphs darken whatever is
    // already there.
    Frame(kEdit, 0x7A7A7A, 0xFFFFFF);
    Text(kEdit.left + 2, kEdit.top + 1, text);
    Button(kOk, "OK", pressedOk);
    Button(kCancel, "CANCEL", pressedCancel);
    SDL_UpdateWindowSurface(window);
  }

 private:
  void Fill(int x, int y, int w, int h, Uint32 rgb) {
    SDL_Rect r{x, y, w, h};
    // The colour is given as 0xRRGGBB and mapped to the surface's own pixel format.
    SDL_FillRect(surface_, &r, SDL_MapRGB(surface_->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }
  void Frame(const RECT& r, Uint32 edge, Uint32 inside) {
    // Fills the whole rectangle with the edge colour, then covers all but a one-pixel border with
    // the inner colour.
    Fill(r.left, r.top, r.right - r.left, r.bottom - r.top, edge);
    Fill(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2, inside);
  }
  void Button(const RECT& r, const char* label, bool pressed) {
    Frame(r, pressed ? 0x005499 : 0xADADAD, pressed ? 0xCCE4F7 : 0xE1E1E1);
    // Counts each byte as half the font height, which is an estimate and not a measured width.
    // "OK" gives 2 * 12 / 2 = 12, so in the 55-pixel button it starts (55 - 12) / 2 = 21 pixels
    // from the left.
    const int w = static_cast<int>(std::strlen(label)) * kFontPixels / 2;
    Text(r.left + (r.right - r.left - w) / 2, r.top + 3, label);
  }
  // Black glyphs on what is there, clipped to the surface.
  void Text(int x, int y, const std::string& t) {
    // Without a font or DC the dialog still works, just without text. The lock is tried last, so
    // the early return leaves nothing locked.
    if (!dc_ || !font_ || SDL_LockSurface(surface_) != 0) return;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    std::vector<unsigned char> bits;
    for (std::size_t i = 0; i < t.size();) {
      const auto c = static_cast<unsigned char>(t[i]);
      // A lead byte with nothing after it is drawn as a single-byte code, which keeps the read
      // inside the string.
      const bool two = IsSjisLeadByte(c) && i + 1 < t.size();
      const UINT code = two ? (static_cast<UINT>(c) << 8) | static_cast<unsigned char>(t[i + 1]) : c;
      i += two ? 2 : 1;
      GLYPHMETRICS gm{};
      // The first call asks only for the buffer size and fills in the metrics. Zero means there is
      // nothing to draw, as for a space, but the advance below still applies.
      const DWORD need = GetGlyphOutlineA(dc_, code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
      if (need != GDI_ERROR && need > 0) {
        bits.assign(need, 0);
        if (GetGlyphOutlineA(dc_, code, GGO_GRAY8_BITMAP, &gm, need, bits.data(), &identity) != GDI_ERROR) {
          // Glyph rows are padded to four bytes: a box 5 pixels wide has a pitch of 8.
          const int pitch = (static_cast<int>(gm.gmBlackBoxX) + 3) & ~3;
          // The glyph origin is measured upwards from the baseline, so it is subtracted from the
          // baseline's y.
          const int gx = x + gm.gmptGlyphOrigin.x, gy = y + ascent_ - gm.gmptGlyphOrigin.y;
          for (int row = 0; row < static_cast<int>(gm.gmBlackBoxY); ++row)
            for (int col = 0; col < static_cast<int>(gm.gmBlackBoxX); ++col) Ink(gx + col, gy + row, bits[row * pitch + col]);
        }
      }
      x += gm.gmCellIncX;
    }
    SDL_UnlockSurface(surface_);
  }
  void Ink(int x, int y, unsigned coverage) {
    // Clips each pixel, so a glyph may run over the edge of the window without writing outside the
    // surface.
    if (!coverage || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
    // Pixels are accessed as 32-bit values, so other depths get no text.
    if (surface_->format->BytesPerPixel != 4) return;
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch) + x;
    Uint8 r, g, b;
    SDL_GetRGB(*p, surface_->format, &r, &g, &b);
    // GGO_GRAY8 coverage runs from 0 to 64. Full coverage keeps nothing and gives black; coverage
    // 16 on white keeps 48, so 255 * 48 / 64 becomes 191.
    const unsigned keep = 64 - std::min(coverage, 64u);
    *p = SDL_MapRGB(surface_->format, static_cast<Uint8>(r * keep / 64), static_cast<Uint8>(g * keep / 64),
                    static_cast<Uint8>(b * keep / 64));
  }

  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
  int ascent_ = kFontPixels;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace

// Remembers the hook it replaces so that scopes can nest; they must end in the reverse order of
// their creation for the right one to come back.
ScopedCommentDialogHook::ScopedCommentDialogHook(Fn fn, void* user) : previousFn_(g_hookFn), previousUser_(g_hookUser) {
  g_hookFn = fn;
  g_hookUser = user;
}

ScopedCommentDialogHook::~ScopedCommentDialogHook() {
  g_hookFn = previousFn_;
  g_hookUser = previousUser_;
}

void PushCommentText(const char* utf8) {
  if (!g_openId || !utf8) return;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = g_openId;
  // The event is zeroed and the last byte is never written, so the text stays terminated however
  // long the input is.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void PushCommentKey(const char* keyName) {
  if (!g_openId || !keyName) return;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = g_openId;
  e.key.state = SDL_PRESSED;
  // An unknown name gives SDLK_UNKNOWN, which the dialog's loop ignores.
  e.key.keysym.sym = SDL_GetKeyFromName(keyName);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
}

void PushCommentClick(int x, int y) {
  if (!g_openId) return;
  // The press must be queued before the release, because the dialog answers on a release only when
  // it has seen the press.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = g_openId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

}  // namespace platform

int CommentDialog(HWND parent, char* out, std::size_t size) {
  using namespace platform;
  if (!NativeReady()) return 0;
  // centred on the parent's window (on the desktop's first display without one)
  int px = 0, py = 0, pw = 0, ph = 0;
  auto* owner = static_cast<SDL_Window*>(NativeWindowOf(parent));
  if (owner) {
    SDL_GetWindowPosition(owner, &px, &py);
    SDL_GetWindowSize(owner, &pw, &ph);
  } else {
    SDL_Rect d{};
    if (SDL_GetDisplayBounds(0, &d) == 0) px = d.x, py = d.y, pw = d.w, ph = d.h;
  }
  // For a parent at (100, 100) of 800 x 600 this gives x = 100 + 267 = 367 and y = 100 + 276 =
  // 376.
  const int x = px + (pw - kWidth) / 2, y = py + (ph - kHeight) / 2;
  const std::string caption = Cp932ToUtf8(kCaption);
  SdlWindowPtr window(SDL_CreateWindow(caption.c_str(), x, y, kWidth, kHeight, SDL_WINDOW_SHOWN));
  if (!window) return 0;
  if (owner) SDL_SetWindowModalFor(window.get(), owner);  // only some systems know modal windows
  const Uint32 id = SDL_GetWindowID(window.get());
  // From here the Push functions have a target. The failure returns above come earlier, so they
  // leave the id at 0.
  g_openId = id;
  Painter painter;
  std::string text;
  int result = 0;
  int pressed = 0;  // the button under a held left button
  SDL_StartTextInput();
  for (int pass = 0; !result; ++pass) {
    painter.Paint(window.get(), text, pressed == IDOK, pressed == IDCANCEL);
    if (g_hookFn) {
      // The view holds copies of the strings, so the hook cannot alter the dialog's text through
      // it; input has to come as events.
      CommentDialogView view{id, 0, 0, kWidth, kHeight, kCaption, text, SDL_IsTextInputActive() == SDL_TRUE,
                             pass, kOk, kCancel};
      SDL_GetWindowPosition(window.get(), &view.x, &view.y);
      g_hookFn(view, g_hookUser);
    }
    SDL_Event e;
    // The timeout lets the window be repainted and the hook be called about ten times a second
    // even when no input arrives.
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    switch (e.type) {
      case SDL_TEXTINPUT: Type(text, e.text.text); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) result = IDOK;
        else if (e.key.keysym.sym == SDLK_ESCAPE) result = IDCANCEL;
        else if (e.key.keysym.sym == SDLK_BACKSPACE && !text.empty()) text.resize(text.size() - LastCharLength(text));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
          pressed = Inside(kOk, e.button.x, e.button.y) ? IDOK : Inside(kCancel, e.button.x, e.button.y) ? IDCANCEL : 0;
        break;
      case SDL_MOUSEBUTTONUP:
        // a button answers when the press and the release are both on it
        if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && pressed &&
            Inside(pressed == IDOK ? kOk : kCancel, e.button.x, e.button.y))
          result = pressed;
        // Any button release ends the press, so sliding off a button before letting go cancels the
        // click.
        pressed = 0;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) result = IDCANCEL;
        break;
      case SDL_QUIT:
        // the program is being closed: the dialog gives way and the request stays
        SDL_PushEvent(&e);
        // Leaving the loop at once also keeps it from taking back the event it has just pushed.
        result = IDCANCEL;
        break;
      default: break;
    }
  }
  SDL_StopTextInput();
  g_openId = 0;
  if (result == IDOK && out && size) {
    // One byte is kept for the terminator: a full field of 28 bytes needs a size of 29, and a size
    // of 1 yields an empty string.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
  }
  return result;
}
