/*
 * Turns window messages into the shared state that the game's frames read. Creation builds the
 * surfaces, input objects, sound and game objects; destruction stores the settings and tears down;
 * painting copies the back surface, cdib[CDIB_SCREEN], to the window. Keys and buttons refresh
 * g_KeyState and g_MouseState, while the wheel scrolls the backlog, opens it or stands in for a
 * click, depending on the game mode. Allocations are nothrow, so the handlers test the input and
 * game objects before using them.
 */
#include "shell/wndproc.h"

#include <new>

#include "graphics/dib.h"
#include "graphics/glyph_renderer.h"
#include "platform/com.h"
#include "platform/display_mode.h"
#include "platform/file.h"
#include "platform/instance.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "screens/backlog_screen.h"
#include "shell/display.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "shell/winmain.h"
#include "sound/sound_channel.h"
#include "sound/sound_device.h"

namespace {

// "終了します、よろしいですか？"
const char kQuitQuestion[] =
    "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81\x41\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48";

// Returns null when the allocation fails. The caller owns the surface, and OnDestroy deletes it
// through its cdib slot.
CDib* NewSurface(HWND window, bool section) {
  CDib* dib = new (std::nothrow) CDib;
  if (!dib) return nullptr;
  if (section) dib->SetFlags(DIB_SECTION);
  dib->Create(window, 800, 600, 24);
  dib->FillRect(0, 0, 800, 600, 0);
  return dib;
}

void OnCreate(HWND window) {
  CoInitialize(nullptr);
  g_Display = new (std::nothrow) CDisplay;
  for (int i = 0; i < 64; ++i) cdib[i] = nullptr;
  cdib[CDIB_SCREEN] = NewSurface(window, true);
  cdib[0] = NewSurface(window, false);
  g_ResFolder.InitAll();
  g_MouseState = new (std::nothrow) CMouseState;
  g_KeyState = new (std::nothrow) CKeyState;
  g_GlyphRenderer = new (std::nothrow) CGlyphRenderer(window);
  if (g_GlyphRenderer) g_GlyphRenderer->SetFont(24, 0);
  InitDirectSound(window);
  for (CSeChannel*& c : g_SeChannel) c = nullptr;
  for (CVoiceChannel*& c : g_VoiceChannel) c = nullptr;
  g_GameMain = new (std::nothrow) CGameMain(window, g_hInstance);
  g_Scenario = new (std::nothrow) CScenario(window);
  if (g_GameMain) g_GameMain->mode = MODE_LOGO;
  // Comes after the scenario is created, because ReadSystemData hands it skipEffects and autoMode
  // only if g_Scenario is set. It also loads the fullScreen byte tested next.
  ReadSystemData();
  // the setting already asks for full screen, so it is not flipped here
  if (g_SystemData.fullScreen && g_Display) g_Display->ToggleFullScreen(window);
}

// Nulling the pointer lets later handlers see that the object is gone and makes a repeated call on
// the same slot harmless.
template <class T>
void DeleteGlobal(T*& p) {
  delete p;
  p = nullptr;
}

void OnDestroy() {
  if (g_SystemData.fullScreen) ChangeDisplaySettingsA(nullptr, 0);
  // Deleting g_GameMain next also stops the frames, since WinMainPump calls RunFrame only while
  // that pointer is set.
  WriteSystemData();
  DeleteGlobal(g_GameMain);
  if (g_BgmChannel) {
    g_BgmChannel->KillFadeTimer();
    DeleteGlobal(g_BgmChannel);
  }
  for (CVoiceChannel*& c : g_VoiceChannel) {
    if (!c) continue;
    c->Stop();
    DeleteGlobal(c);
  }
  for (CSeChannel*& c : g_SeChannel) {
    if (!c) continue;
    c->KillFadeTimer();
    DeleteGlobal(c);
  }
  DeleteGlobal(g_GlyphRenderer);
  DeleteGlobal(g_MouseState);
  DeleteGlobal(g_KeyState);
  DeleteGlobal(g_Display);
  DeleteGlobal(cdib[CDIB_SCREEN]);
  for (int i = 0; i < 64; ++i) DeleteGlobal(cdib[i]);
  // the scenario's two extra slots would otherwise outlive the program's end
  for (int i = CDIB_SCREEN + 1; i < CDIB_COUNT; ++i) DeleteGlobal(cdib[i]);
  // The handle is kept until the settings are written and the objects freed, so a program started
  // during the teardown still finds the mutex and gives way.
  if (g_InstanceMutex) {
    ReleaseMutex(g_InstanceMutex);
    CloseHandle(g_InstanceMutex);
    g_InstanceMutex = nullptr;
  }
  PostQuitMessage(0);
}

// The back surface to the window, shifted while a screen shake runs; window
// pixels that a shifted copy does not cover keep what they showed.
void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  CDib* back = cdib[CDIB_SCREEN];
  // BeginPaint and EndPaint run even when there is nothing to copy; without them the area would
  // stay invalid and Windows would keep sending WM_PAINT.
  if (dc && back) {
    HDC src = back->GetDC();
    const LONG left = ps.rcPaint.left, top = ps.rcPaint.top, w = ps.rcPaint.right, h = ps.rcPaint.bottom;
    auto copy = [&](int x, int y) { BitBlt(dc, x, y, w, h, src, left, top, SRCCOPY); };
    CScenario* s = g_Scenario;
    if (!s || !s->shakeActive) {
      copy(left, top);
    } else if (s->shakeKind == 6 || s->shakeKind == 7) {
      // These two kinds have an offset for each of the 600 rows. With an offset of 5 at row 100,
      // kind 6 draws that row 5 pixels to the right, while kind 7 shows source row 105 there. The
      // cast to 16 bits keeps negative offsets negative.
      for (int i = 0; i < 600; ++i) {
        int d = static_cast<std::int16_t>(s->GetShakeOffset(i));
        if (s->shakeKind == 6)
          BitBlt(dc, left + d, i, w, 1, src, left, i, SRCCOPY);
        else
          BitBlt(dc, left, i, w, 1, src, left, i + d, SRCCOPY);
      }
    } else {
      int d = static_cast<std::int16_t>(s->GetShakeOffset(0));
      int dir = s->shakeDirection;
      switch (s->shakeKind) {
        case 0: copy(left + d, top); break;
        case 1: copy(left, top + d); break;
        // Diagonal shakes: the direction picks the sign of the horizontal part only. With d = 6,
        // direction 1 moves the picture by (6, 6) and direction 2 by (-6, 6); kinds 4 and 5 swap
        // the two. Another direction paints unshifted.
        case 2:
        case 3:
          if (dir == 1 || dir == 2) copy(dir == 1 ? left + d : left - d, top + d);
          else copy(left, top);
          break;
        case 4:
        case 5:
          if (dir == 1 || dir == 2) copy(dir == 1 ? left - d : left + d, top + d);
          else copy(left, top);
          break;
        // the rotation is drawn into the picture; a state without a shift of
        // its own still paints, so the window never freezes on an old frame
        default: copy(left, top); break;
      }
    }
  }
  EndPaint(window, &ps);
}

// The key code only chooses which object to poll; the state comes from GetKeyState, so key-up
// messages come here too and can clear a byte. Control goes to the mouse object because ctrl is
// kept there, and that poll rereads the three mouse buttons as well.
void OnKey(WPARAM key) {
  switch (static_cast<int>(key)) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NUMPAD0:
      if (g_KeyState) g_KeyState->Poll();
      break;
    case VK_CONTROL:
      if (g_MouseState) g_MouseState->PollButtons();
      break;
    default: break;
  }
}

// The snapshot is taken before the mode changes, so it holds the picture as it stood, and
// returnMode keeps the mode being left. The caller must have checked g_GameMain.
void OpenBacklogFromWheel(HWND window) {
  delete g_ScreenSnapshot;
  g_ScreenSnapshot = new (std::nothrow) CDib;
  if (g_ScreenSnapshot) {
    g_ScreenSnapshot->Create(window, 800, 600, 24);
    CopyDib(g_ScreenSnapshot, 0, 0, cdib[CDIB_SCREEN], 0, 0, 800, 600);
  }
  g_GameMain->returnMode = g_GameMain->mode;
  g_GameMain->mode = MODE_BACKLOG;
}

// Both globals are used untested here, so callers check them first. A history of one entry is not
// enough to open the backlog.
bool BacklogMayOpen() { return g_Scenario->windowHidden == 0 && g_GameMain->historyCount >= 2; }

void OnWheel(HWND window, WPARAM wParam) {
  if (!g_GameMain) return;
  // The delta is signed: 120 has the high word 0x0078 and -120 has 0xFF88 in WM_MOUSEWHEEL. The
  // registered message carries the plain delta, whose high word is 0 or 0xFFFF, so the same sign
  // test serves both.
  bool up = static_cast<std::int16_t>(HIWORD(wParam)) >= 0;
  switch (g_GameMain->mode) {
    case MODE_BACKLOG: {
      CBacklogScreen* b = g_BacklogScreen;
      // Notches are dropped unless the backlog is in state 2 and wheelCount is above 4. After that
      // topEntry moves by one and stays within 0 to maxTop, and the page is redrawn at once
      // instead of waiting for a frame.
      if (!b || b->state != 2 || b->wheelCount <= 4) return;
      if (up)
        b->topEntry = b->topEntry - 1 < 0 ? 0 : b->topEntry - 1;
      else
        b->topEntry = b->topEntry + 1 > b->maxTop ? b->maxTop : b->topEntry + 1;
      CDib* back = cdib[CDIB_SCREEN];
      b->DrawBase(back, b->topEntry);
      b->DrawPage(back, b->topEntry);
      b->FinishRedraw(window, back, b->topEntry);
      b->hover = 1;
      b->prevHover = 0;
      return;
    }
    case MODE_MESSAGE:
      if (!g_Scenario || g_Scenario->subState < 2) return;
      if (!up) {
        // Wheel down acts as a click by setting the same latch as the left button. It is held back
        // while quickMenuHover is set, where a click could go to the menu instead of the text.
        if (g_MouseState && g_Scenario->quickMenuHover == 0) g_MouseState->lButton = 1;
      } else if (BacklogMayOpen()) {
        OpenBacklogFromWheel(window);
      }
      return;
    case MODE_PAGE_WAIT:
      if (!up && g_MouseState) g_MouseState->lButton = 1;
      return;
    case MODE_INFER_ANSWER:
      // as in the message mode: only once the answer screen is built
      if (up && g_Scenario && g_Scenario->subState >= 2 && BacklogMayOpen()) OpenBacklogFromWheel(window);
      return;
    default: return;
  }
}

}  // namespace

LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The zero test matters because WM_NULL is message 0 and would otherwise count as a wheel turn
  // when no message was registered.
  if (message == WM_MOUSEWHEEL || (g_WheelMsg != 0 && message == g_WheelMsg)) {
    OnWheel(window, wParam);
    return 0;
  }
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_CLOSE:
      // Returning 0 keeps the message from DefWindowProcA, which would destroy the window whatever
      // the answer.
      if (MessageBoxA(window, kQuitQuestion, kWindowTitle, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        DestroyWindow(window);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: OnKey(wParam); return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter. The setting flips together with the display, so OnDestroy restores the desktop
      // mode when needed and stores the last choice. The key is ignored during the opening movie.
      if (wParam == static_cast<WPARAM>(VK_RETURN)) {
        if (g_GameMain && g_GameMain->mode == MODE_OPENING_MOVIE) return 0;
        if (g_Display) g_Display->ToggleFullScreen(window);
        g_SystemData.fullScreen = g_SystemData.fullScreen == 0 ? 1 : 0;
      } else if (wParam == static_cast<WPARAM>(VK_F4)) {
        // System keys never reach DefWindowProcA here, so Alt+F4 has to be turned into WM_CLOSE by
        // hand; it then asks the same question as the close button.
        SendMessageA(window, WM_CLOSE, wParam, lParam);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (g_MouseState) g_MouseState->SetPos(window, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      if (g_MouseState) g_MouseState->PollButtons();
      return 0;
    case WM_ACTIVATE: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
