// The cinematic: a fixed picture sequence of about two and a half minutes
// with its own music. An event picture, an opening picture, eight illustrated
// panels that pan inside a frame and then receive a drawn line and a two-part
// caption, and four full-screen interludes, each through black. Ctrl or the
// right button jumps to the end at any moment.
#include <cstdint>
#include <cstdio>

#include "graphics/dib.h"
#include "platform/time.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "scenario/scene_pictures.h"
#include "sequences/sequence_util.h"
#include "shell/game_main.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace {

// Slots: the screen between steps (the fade source), the incoming picture,
// the frame overlay and later the lower caption.
constexpr int kShown = 0, kIncoming = 1, kOverlay = 2;
constexpr int kWorkSlots = 64;
constexpr std::uint8_t kStart = 0, kFirstWait = 100, kEnd = 74;
constexpr const char* kMusic = "bgm046b.ogg";
// deliberately not the track that played: a later start of that name is not taken for it
constexpr const char* kMusicNamedAtEnd = "bgm046.ogg";
constexpr std::uint32_t kPanTime = 6000, kPanFadeTime = 2000, kLineTime = 300, kLineFadeTime = 150,
                        kCaptionTime = 550, kCaptionFadeTime = 300;

struct Panel {
  char letter;
  char lineLetter;        // the panel whose line picture it uses
  int fx, fy, fw, fh;     // the frame on screen
  int sx0, sy0, sx1, sy1; // the window into the panel picture, from and to
  int lx, ly, lineW;      // the line
  int cx, cw, ch;         // the captions: x, width, height while they open
  int finalH, finalTop;   // the captions' height in the final image, and the upper one's top
};

constexpr Panel kPanels[8] = {
    {'a', 'a', 40, 50, 720, 250, 0, 615, 348, 50, 140, 430, 520, 336, 128, 44, 44, 430 - 44},
    {'b', 'b', 90, 10, 300, 580, 340, 0, 0, 0, 380, 313, 420, 530, 138, 45, 44, 268},
    {'c', 'b', 410, 10, 300, 580, 434, 0, 0, 0, 0, 313, 420, 146, 110, 43, 43, 313 - 43},
    {'d', 'd', 90, 10, 300, 580, 0, 10, 394, 10, 380, 313, 420, 534, 126, 45, 45, 313 - 45},
    {'e', 'e', 40, 260, 720, 250, 0, 280, 0, 0, 140, 159, 520, 340, 120, 43, 43, 159 - 43},
    {'f', 'f', 420, 10, 300, 580, 314, 0, 0, 0, 0, 313, 420, 146, 108, 43, 43, 313 - 43},
    {'g', 'g', 90, 10, 300, 580, 0, 0, 262, 0, 380, 313, 420, 532, 128, 43, 43, 313 - 43},
    {'h', 'h', 420, 10, 300, 580, 0, 0, 264, 0, 0, 313, 420, 140, 120, 43, 43, 313 - 43},
};

enum class Kind : std::uint8_t { kNone, kLoad, kLoadPanel, kCrossfade, kHold, kPan, kLine, kCaptions };

struct Step {
  Kind kind = Kind::kNone;
  std::uint32_t ms = 0;
  std::int8_t panel = -1;
  const char* picture = nullptr;  // of a load
  bool fromBlack = false;
};

struct Timeline {
  Step steps[kEnd + 1];
  constexpr Timeline() {
    auto load = [&](int at, const char* picture) { steps[at] = {Kind::kLoad, 0, -1, picture, true}; };
    auto fade = [&](int at, std::uint32_t in, std::uint32_t hold, std::uint32_t out) {
      steps[at] = {Kind::kCrossfade, in};
      steps[at + 1] = {Kind::kHold, hold};
      steps[at + 2] = {Kind::kCrossfade, out};
    };
    auto panel = [&](int at, int n) {
      steps[at] = {Kind::kLoadPanel, 0, static_cast<std::int8_t>(n), nullptr, n == 0};
      steps[at + 1] = {Kind::kPan, kPanTime, static_cast<std::int8_t>(n)};
      steps[at + 2] = {Kind::kLine, kLineTime, static_cast<std::int8_t>(n)};
      steps[at + 3] = {Kind::kCaptions, kCaptionTime, static_cast<std::int8_t>(n)};
      steps[at + 4] = {Kind::kHold, 4500};
      steps[at + 5] = {Kind::kCrossfade, 1000};
    };
    auto interlude = [&](int at, const char* picture) {
      load(at, picture);
      fade(at + 1, 1000, 5000, 1000);
    };
    load(1, "e001a.bmp");
    fade(2, 1000, 4200, 1000);
    load(5, "f002n.bmp");
    fade(6, 1500, 4500, 1500);
    panel(10, 0);
    panel(16, 1);
    interlude(22, "f002j.bmp");
    panel(26, 2);
    panel(32, 3);
    interlude(38, "f002k.bmp");
    panel(42, 4);
    panel(48, 5);
    interlude(54, "f002l.bmp");
    panel(58, 6);
    panel(64, 7);
    load(70, "f002m.bmp");
    fade(71, 1000, 4500, 3000);
  }
};

constexpr Timeline kTimeline;

std::uint8_t NextStep(std::uint8_t step) {
  if (step == kStart) return kFirstWait;
  if (step == kFirstWait) return 1;
  if (step == 8) return 10;
  return static_cast<std::uint8_t>(step + 1);
}

void ReleaseSlots(int first) {
  for (int slot = first; slot < kWorkSlots; ++slot) DeleteDib(cdib[slot]);
}

void LoadPicture(HWND window, int slot, const char* name) { ReplaceByPicture(cdib[slot], window, FOLDER_BMP, name); }

void LoadPanelPicture(HWND window, int slot, char letter, const char* suffix) {
  char name[32];
  std::snprintf(name, sizeof name, "f002%c%s.bmp", letter, suffix);
  LoadPicture(window, slot, name);
}

// The top-left of the panel picture's window e ms into the pan; the way is
// worked in 64 bits and divided with truncation toward zero.
int PanAt(int from, int to, std::uint32_t e) {
  const std::int64_t t = e < kPanTime ? e : kPanTime;
  return from + static_cast<int>(static_cast<std::int64_t>(to - from) * t / kPanTime);
}

int Capped(std::uint32_t v) { return v < 255 ? static_cast<int>(v) : 255; }

// The window of the panel picture under its frame overlay.
void DrawPanel(CDib* dst, const Panel& p, std::uint32_t e, int opacity) {
  StretchFadeDib(dst, p.fx, p.fy, p.fw, p.fh, cdib[kIncoming], 0, PanAt(p.sx0, p.sx1, e), PanAt(p.sy0, p.sy1, e),
                 p.fw, p.fh, opacity);
  CDib* overlay = cdib[kOverlay];
  if (overlay) BlendDib(dst, p.fx, p.fy, overlay, 0, 0, overlay->GetWidth(), overlay->GetHeight());
}

void MarkFirstCgSeen() { g_SystemData.cgSeen[0] = 1; }

}  // namespace

bool CScenario::StepCinematic() {
  CMouseState* mouse = g_MouseState;
  if (mouse && (mouse->ctrl || mouse->rButton)) {
    mouse->ctrl = 0;
    mouse->rButton = 0;
    subState = kEnd;
  }
  CDib* back = cdib[CDIB_SCREEN];
  const std::uint32_t now = timeGetTime();
  const std::uint32_t e = now - waitStart;
  auto next = [&] {
    subState = NextStep(subState);
    waitStart = now;
  };

  if (subState == kStart) {
    ReleaseSlots(0);
    if (g_GameMain) g_GameMain->dirtyRect = RECT{0, 0, 800, 600};
    DeleteBgmChannel();
    if (g_SystemData.bgmOff != 1) {
      g_BgmChannel = new CBgmChannel();
      SetBaseDir(g_ResFolder.GetResPath(FOLDER_BGM));
      g_BgmChannel->Open(hwnd, kMusic);
      g_BgmChannel->PostOpen();
      g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
      g_BgmChannel->Play(false);
    }
    ReplaceBgmNameCopy(*this, kMusic);
    next();
    return true;
  }
  if (subState == kFirstWait) {
    if (e >= 2000) next();
    return true;
  }
  if (subState >= kEnd) {
    ReleaseSlots(1);
    MarkFirstCgSeen();
    ReplaceByFill(cdib[kShown], 0x000000);
    DeleteBgmChannel();
    ReplaceBgmNameCopy(*this, kMusicNamedAtEnd);
    subState = kStart;
    // the screen keeps the frame it showed: after a skip that is wherever it was
    SetGameMode(MODE_SCRIPT);
    return true;
  }

  const Step& st = kTimeline.steps[subState];
  switch (st.kind) {
    case Kind::kLoad:
      if (st.fromBlack) {
        ReplaceByFill(cdib[kShown], 0x000000);
        ShowWhole(cdib[kShown]);
      }
      LoadPicture(hwnd, kIncoming, st.picture);
      if (subState == 1) MarkFirstCgSeen();
      next();
      break;
    case Kind::kLoadPanel: {
      const Panel& p = kPanels[st.panel];
      if (st.fromBlack) {
        ReplaceByFill(cdib[kShown], 0x000000);
        ShowWhole(cdib[kShown]);
      }
      LoadPanelPicture(hwnd, kIncoming, p.letter, "");
      LoadPanelPicture(hwnd, kOverlay, p.letter, "_1");
      next();
      break;
    }
    case Kind::kCrossfade: {
      const std::uint32_t level = PhaseLevel(e, 255, st.ms);
      fadeLevel = static_cast<std::uint16_t>(Capped(level));
      if (level > 254) {
        CopyDib(cdib[kShown], 0, 0, cdib[kIncoming], 0, 0, 800, 600);
        ShowWhole(cdib[kIncoming]);
        next();
      } else {
        CrossfadeScreen(cdib[kIncoming], cdib[kShown], static_cast<int>(level));
      }
      break;
    }
    case Kind::kHold:
      ShowWhole(cdib[kShown]);
      if (PhaseLevel(e, 255, st.ms) > 254) {
        ReplaceByFill(cdib[kIncoming], 0x000000);
        if (subState == 72 && g_BgmChannel) {
          g_BgmChannel->FadeOut(3000);
          bgmActive = 0;
        }
        next();
      }
      break;
    case Kind::kPan: {
      const Panel& p = kPanels[st.panel];
      if (e < kPanTime) {
        CopyDib(back, p.fx, p.fy, cdib[kShown], p.fx, p.fy, p.fw, p.fh);
        DrawPanel(back, p, e, Capped(PhaseLevel(e, 255, kPanFadeTime)));
      } else {
        DrawPanel(cdib[kShown], p, kPanTime, 255);
        ShowWhole(cdib[kShown]);
        LoadPanelPicture(hwnd, kIncoming, p.lineLetter, "_2");
        next();
      }
      break;
    }
    case Kind::kLine: {
      const Panel& p = kPanels[st.panel];
      const int opacity = Capped(PhaseLevel(e, 255, kLineFadeTime));
      if (e < kLineTime) {
        const int w = static_cast<int>(PhaseLevel(e, static_cast<std::uint32_t>(p.lineW), kLineTime));
        CopyDib(back, p.lx, p.ly, cdib[kShown], p.lx, p.ly, p.lineW == 520 ? 560 : p.lineW, 6);
        if (w > 0) BlendDibLevel(back, p.lx, p.ly, cdib[kIncoming], 0, 0, w, 6, opacity);
      } else {
        BlendDibLevel(cdib[kShown], p.lx, p.ly, cdib[kIncoming], 0, 0, p.lineW, 6, opacity);
        CopyDib(back, p.lx, p.ly, cdib[kShown], p.lx, p.ly, p.lineW == 520 ? 560 : p.lineW, 6);
        LoadPanelPicture(hwnd, kIncoming, p.letter, "_3");
        LoadPanelPicture(hwnd, kOverlay, p.letter, "_4");
        next();
      }
      break;
    }
    case Kind::kCaptions: {
      const Panel& p = kPanels[st.panel];
      if (e < kCaptionTime) {
        const int h = static_cast<int>(PhaseLevel(e, static_cast<std::uint32_t>(p.ch), kCaptionTime));
        const int opacity = Capped(PhaseLevel(e, 255, kCaptionFadeTime));
        CopyDib(back, p.cx, p.ly - p.ch, cdib[kShown], p.cx, p.ly - p.ch, p.cw, 100);
        if (h > 0) {
          BlendDibLevel(back, p.cx, p.ly - h, cdib[kIncoming], 0, 0, p.cw, h, opacity);
          BlendDibLevel(back, p.cx, p.ly + 6, cdib[kOverlay], 0, p.ch - h, p.cw, h, opacity);
        }
      } else {
        BlendDib(cdib[kShown], p.cx, p.finalTop, cdib[kIncoming], 0, 0, p.cw, p.finalH);
        BlendDib(cdib[kShown], p.cx, p.ly + 6, cdib[kOverlay], 0, 0, p.cw, p.finalH);
        ShowWhole(cdib[kShown]);
        next();
      }
      break;
    }
    case Kind::kNone:
      next();  // no step has this number; the sequence goes on
      break;
  }
  return true;
}
