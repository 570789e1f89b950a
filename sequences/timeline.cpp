#include "sequences/timeline.h"

#include <algorithm>
#include <cstring>

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/kernels_rows.h"
#include "graphics/pixel_buf.h"
#include "graphics/transition.h"
#include "resources/paths.h"
#include "scenario/scenario.h"
#include "shell/input.h"
#include "shell/system_data.h"
#include "sound/sound_channel.h"

namespace timeline {

int SineLevel(int deg) { return static_cast<int>(255.0 * SinDeg(deg)); }

CDib* Back() { return cdib[CDIB_SCREEN]; }

CDib* Slot(int n) { return cdib[n]; }

void FreeSlot(int n) {
  if (cdib[n]) cdib[n]->Delete(1);
  cdib[n] = nullptr;
}

namespace {

CDib* NewSlot(int n) {
  FreeSlot(n);
  cdib[n] = new CDib;
  return cdib[n];
}

}  // namespace

CDib* CreateSlot(int n, DWORD colour) {
  CDib* d = NewSlot(n);
  if (d->Create(nullptr, 800, 600, 32)) d->FillRect(0, 0, 800, 600, colour);
  return d;
}

CDib* CreateLetterboxSlot(int n) {
  CDib* d = CreateSlot(n, kBlack);
  d->FillRect(0, kBandY, 800, kBandH, kWhite);
  return d;
}

CDib* CopyScreenToSlot(int n) {
  CDib* d = NewSlot(n);
  if (d->Create(nullptr, 800, 600, 32)) CopyDib(d, 0, 0, Back(), 0, 0, 800, 600);
  return d;
}

CDib* LoadSlot(int n, const char* path) {
  CDib* d = NewSlot(n);
  d->LoadFile(nullptr, path);
  return d;
}

void FillSlot(int n, DWORD colour) {
  if (cdib[n]) cdib[n]->FillRect(0, 0, 800, 600, colour);
}

void FillLetterbox(int n) {
  if (!cdib[n]) return;
  cdib[n]->FillRect(0, 0, 800, 600, kBlack);
  cdib[n]->FillRect(0, kBandY, 800, kBandH, kWhite);
}

void ScreenFromSlot(int n) { CopyDib(Back(), 0, 0, cdib[n], 0, 0, 800, 600); }

void BandFromSlot(int n, int sx, int sy) { CopyDib(Back(), 0, kBandY, cdib[n], sx, sy, 800, kBandH); }

void RectFromSlot(int n, int x, int y, int w, int h) { CopyDib(Back(), x, y, cdib[n], x, y, w, h); }

void RowsFromSlot(int n, int top, int bottom) { RectFromSlot(n, 0, top, 800, bottom - top + 1); }

void Piece(int n, int sx, int sy, int w, int h, int x, int y, int level, CDib* dst) {
  BlendDibLevel(dst ? dst : Back(), x, y, cdib[n], sx, sy, w, h, level);
}

void CrossFadeScreen(int from, int to, int level) {
  DrawTransition(TRANS_CROSSFADE, Back(), cdib[to], cdib[from], 0, 0, 0, 0, 800, 600, level, 0);
}

void CrossFadeBand(int from, int to, int level) {
  DrawTransition(TRANS_CROSSFADE, Back(), cdib[to], cdib[from], 0, kBandY, 0, kBandY, 800, kBandH, level, 0);
}

void CrossFadeWindow(int from, int to, int sx, int sy, int level) {
  CDib* back = Back();
  if (!back || static_cast<std::uint16_t>(level) == 0) return;
  // CDib::CrossFade reads its first picture at the second one's window; the
  // starting picture is the band of X, so it is copied here and only the blend
  // is left to CrossFade. X being the screen itself is no copy at all: reading
  // the screen at another window while writing it would smear the band.
  if (from != CDIB_SCREEN) CopyDib(back, 0, kBandY, cdib[from], 0, kBandY, 800, kBandH);
  back->CrossFade(nullptr, 0, kBandY, cdib[to], sx, sy, 800, kBandH, level);
}

namespace {

bool HoldsWindow(const CDib* d, int sx, int sy) {
  return d && d->GetWidth() > 0 && sx >= 0 && sy >= 0 && sx + 800 <= d->GetWidth() && sy + kBandH <= d->GetHeight();
}

}  // namespace

void DissolveBand(int base, const BandLayer* layers, int count) {
  CDib* back = Back();
  if (!back) return;
  const bool baseUsable = HoldsWindow(cdib[base], 0, kBandY);
  const BandLayer* drawn[8];
  int n = 0;
  for (int i = 0; i < count && n < 8; ++i)
    if (static_cast<std::uint16_t>(layers[i].level) != 0 && static_cast<std::uint16_t>(layers[i].level) < 256 &&
        HoldsWindow(cdib[layers[i].slot], layers[i].sx, layers[i].sy))
      drawn[n++] = &layers[i];
  if (n == 0 || back->GetWidth() < 800 || back->GetHeight() < kBandY + kBandH) {
    // the plain passes, which clip to a smaller screen
    if (baseUsable) BandFromSlot(base);
    for (int i = 0; i < n; ++i) back->CrossFade(nullptr, 0, kBandY, cdib[drawn[i]->slot], drawn[i]->sx, drawn[i]->sy, 800, kBandH, drawn[i]->level);
    return;
  }
  // Row by row: the first layer blends over the base row as it is copied, the
  // others over the row while it is still in the cache. The same pixels as the
  // copy and the blends one after another, in the screen's own build.
  const bool mmx = dynamic_cast<CPixelBufMmx*>(back->buffer.get()) != nullptr;
  unsigned levels[8];
  for (int i = 0; i < n; ++i) levels[i] = static_cast<std::uint16_t>(drawn[i]->level);
  for (int r = 0; r < kBandH; ++r) {
    std::uint32_t* d = back->PixelAt(0, kBandY + r);
    const std::uint32_t* under = baseUsable ? cdib[base]->PixelAt(0, kBandY + r) : d;
#if VELMORA_SIMD_AVX2
    if (simd::HasAvx2()) {
      const std::uint32_t* rows[8];
      for (int i = 0; i < n; ++i) rows[i] = cdib[drawn[i]->slot]->PixelAt(drawn[i]->sx, drawn[i]->sy + r);
      // 800 is a whole number of eight-pixel groups: the row is done
      if (kernel::BlendLayersRowAvx2(d, under, rows, levels, n, 800, mmx) == 800) continue;
    }
#endif
    for (int i = 0; i < n; ++i) {
      const std::uint32_t* s = cdib[drawn[i]->slot]->PixelAt(drawn[i]->sx, drawn[i]->sy + r);
      const unsigned level = static_cast<std::uint16_t>(drawn[i]->level);
      const std::uint32_t w1 = LevelWeightDst(level), w2 = LevelWeightSrc(level);
      const std::uint32_t* from = i == 0 ? under : d;
      if (mmx)
        kernel::BlendRowOver<true>(d, from, s, 800, w1, w2);
      else
        kernel::BlendRowOver<false>(d, from, s, 800, w1, w2);
    }
  }
}

void FlashAdd(int level, bool wholeScreen, int first, int second) {
  if (!g_Blender) return;
  if (wholeScreen)
    g_Blender->AddLevel2(Back(), 0, 0, cdib[first], cdib[second], 0, 0, 800, 600, level);
  else
    g_Blender->AddLevel2(Back(), 0, kBandY, cdib[first], cdib[second], 0, kBandY, 800, kBandH, level);
}

namespace {

void ReplaceBgmName(const char* name) {
  if (!g_Scenario) return;
  delete[] g_Scenario->bgmNameCopy;
  const std::size_t n = std::strlen(name) + 1;
  g_Scenario->bgmNameCopy = new char[n];
  std::memcpy(g_Scenario->bgmNameCopy, name, n);
}

}  // namespace

bool TakeSkipKeys() {
  if (!g_MouseState || (!g_MouseState->rButton && !g_MouseState->ctrl)) return false;
  g_MouseState->rButton = 0;
  g_MouseState->ctrl = 0;
  return true;
}

DWORD StartMusicOnce(const char* name, DWORD now) {
  StopMusic(false);
  if (g_SystemData.bgmOff != 1) {
    g_BgmChannel = new CBgmChannel;
    SetBaseDir(g_ResFolder.GetResPath(FOLDER_BGM));
    g_BgmChannel->Open(nullptr, name);
    g_BgmChannel->PostOpen();
    g_BgmChannel->SetMasterVolume(g_SystemData.bgmVolume);
    g_BgmChannel->Play(false);
  }
  // named with the music off too: the clock of the cues starts all the same
  ReplaceBgmName(name);
  return now;
}

void StopMusic(bool forgetName) {
  if (g_BgmChannel) {
    g_BgmChannel->KillFadeTimer();
    g_BgmChannel->Stop();
    delete g_BgmChannel;
    g_BgmChannel = nullptr;
  }
  if (forgetName && g_Scenario) {
    delete[] g_Scenario->bgmNameCopy;
    g_Scenario->bgmNameCopy = nullptr;
  }
}

bool StartVoice(const char* name, int volume) {
  StopVoice();
  CVoiceChannel* voice = g_VoiceChannel[0] = new CVoiceChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_VOICE));
  if (!voice->Open(name)) return false;
  voice->PostOpen();
  voice->SetMasterVolume(volume);
  // the channel is made with voices off too; it only stays silent
  if (g_SystemData.voiceOff != 1) voice->Play(false);
  return true;
}

void StopVoice() {
  if (!g_VoiceChannel[0]) return;
  g_VoiceChannel[0]->Stop();
  delete g_VoiceChannel[0];
  g_VoiceChannel[0] = nullptr;
}

void PlayEffect(const char* name) {
  if (g_SeChannel[0]) {
    g_SeChannel[0]->KillFadeTimer();
    delete g_SeChannel[0];
  }
  CSeChannel* se = g_SeChannel[0] = new CSeChannel;
  SetBaseDir(g_ResFolder.GetResPath(FOLDER_SE));
  se->Open(name);
  se->PostOpen();
  se->SetMasterVolume(g_SystemData.seVolume);
  if (g_SystemData.seOff != 1) se->Play(false);
}

}  // namespace timeline
