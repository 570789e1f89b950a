/*
 * Draws the tab row, back button, header animation and cross-fade of the extras screens, one frame
 * a call. Nothing is kept here between calls: the caller owns the start time and phase, passes
 * them in every frame and changes its own state when a step returns true. Pictures come from the
 * caller's parts sheet, at positions given by its cell table, and highlights are erased by copying
 * the same area back from its bare background.
 */
#include "screens/extras_tabs.h"

#include "graphics/blender.h"
#include "graphics/degree.h"
#include "graphics/dib.h"
#include "graphics/transition.h"
#include "platform/time.h"
#include "screens/menu_common.h"
#include "screens/screen_slots.h"

const RECT g_ExtrasTabRect[4] = {
    {382, 572, 510, 592}, {523, 572, 651, 592}, {664, 572, 792, 592}, {732, 22, 792, 48}};

namespace {

constexpr int kTabW = 128, kTabH = 20;
constexpr int kFrameW = 132, kFrameH = 24;
constexpr int kBackW = 60, kBackH = 26;
constexpr int kGlowMs = 500;
constexpr int kFadeMs = 500;
constexpr int kRuleMs = 200;
constexpr int kHeaderMs = 300;
constexpr POINT kRuleCell{0, 74};
constexpr POINT kHeaderCell{0, 0};
constexpr POINT kLabelCell{0, 75};
constexpr int kHeaderH = 74, kLabelH = 38, kLabelY = 36;

void Restore(CDib* screen, CDib* clean, int x, int y, int w, int h) { CopyDib(screen, x, y, clean, x, y, w, h); }

}  // namespace

// The bare background has the plain back button but no tabs. Copying it back is therefore enough
// for the button, while a tab that was left needs its normal picture blended on again.
void MoveTabHighlight(CDib* screen, CDib* clean, CDib* parts, const ExtrasTabCells& cells, int left, int entered) {
  if (!screen) return;
  const RECT& back = g_ExtrasTabRect[3];
  if (entered == 4) {
    BlendDib(screen, back.left, back.top, parts, cells.backLit.x, cells.backLit.y, kBackW, cells.backLitHeight);
  } else if (entered >= 1 && entered <= 3) {
    const RECT& r = g_ExtrasTabRect[entered - 1];
    BlendDib(screen, r.left - 2, r.top - 2, parts, cells.tabFrame.x, cells.tabFrame.y, kFrameW, kFrameH);
  }
  if (left == 4) {
    Restore(screen, clean, back.left, back.top, kBackW, kBackH);
  } else if (left >= 1 && left <= 3) {
    const RECT& r = g_ExtrasTabRect[left - 1];
    Restore(screen, clean, r.left - 2, r.top - 2, kFrameW, kFrameH);
    BlendDib(screen, r.left, r.top, parts, kTabW * (left - 1), cells.tabRowY, kTabW, kTabH);
  }
}

void DrawExtrasTabs(CDib* dst, CDib* parts, const ExtrasTabCells& cells, int ownTab, POINT lit) {
  for (int tab = 1; tab <= 3; ++tab) {
    const RECT& r = g_ExtrasTabRect[tab - 1];
    BlendDib(dst, r.left, r.top, parts, kTabW * (tab - 1), cells.tabRowY, kTabW, kTabH);
  }
  // ownTab must be 1 to 3, as it indexes the table directly; the lit picture goes over the normal
  // one already drawn.
  const RECT& own = g_ExtrasTabRect[ownTab - 1];
  BlendDib(dst, own.left, own.top, parts, lit.x, lit.y, kTabW, kTabH);
}

bool GlowBackButton(std::uint32_t phaseStart, CDib* screen, CDib* clean, CDib* parts, const ExtrasTabCells& cells) {
  const int a = PhaseValue(ElapsedSince(phaseStart), 180, kGlowMs);
  const bool over = a >= 180 || MenuSkip();
  // Half a sine wave: an angle of 45 gives level 127, 90 the peak of 180, and the end 0.
  const int level = over ? 0 : static_cast<int>(SinDeg(a) * 180);
  const RECT& back = g_ExtrasTabRect[3];
  if (!screen) return over;
  // Before 90 the button is not restored, so each frame's light adds to the last one's; from 90 on
  // each frame starts from the plain button and the falling level shows.
  if (over || a >= 90) Restore(screen, clean, back.left, back.top, kBackW, kBackH);
  if (g_Blender && level > 0)
    g_Blender->AddAlpha(screen, back.left, back.top, parts, cells.backLit.x, cells.backLit.y, kBackW,
                        cells.backLitHeight, level);
  return over;
}

bool StepExtrasIntro(std::uint8_t& introPhase, std::uint32_t& phaseStart, CDib* screen, CDib* page, CDib* parts,
                     const ExtrasIntro& intro) {
  const std::int32_t elapsed = ElapsedSince(phaseStart);
  CopyWhole(screen, page);
  // Each stage blends its finished piece into the page, so the copy above shows it from the next
  // call on. A skip ends one stage a call, so the whole animation still takes two calls.
  if (introPhase == 0) {
    if (elapsed < kRuleMs && !MenuSkip()) {
      BlendDibLevel(screen, 21, 60, parts, kRuleCell.x, kRuleCell.y, PhaseValue(elapsed, intro.ruleWidth, kRuleMs), 1,
                    PhaseValue(elapsed, 255, kRuleMs));
      return false;
    }
    BlendDib(page, 21, 60, parts, kRuleCell.x, kRuleCell.y, intro.ruleWidth, 1);
    introPhase = 1;
    phaseStart = timeGetTime();
    return false;
  }
  if (elapsed < kHeaderMs && !MenuSkip()) {
    const int level = PhaseValue(elapsed, 255, kHeaderMs);
    BlendDibLevel(screen, 0, 12 - PhaseValue(elapsed, 12, kHeaderMs), parts, kHeaderCell.x, kHeaderCell.y,
                  intro.headerWidth, kHeaderH, level);
    BlendDibLevel(screen, intro.labelFromX + PhaseValue(elapsed, intro.labelX - intro.labelFromX, kHeaderMs), kLabelY,
                  parts, kLabelCell.x, kLabelCell.y, intro.labelWidth, kLabelH, level);
    return false;
  }
  BlendDib(page, 0, 0, parts, kHeaderCell.x, kHeaderCell.y, intro.headerWidth, kHeaderH);
  BlendDib(page, intro.labelX, kLabelY, parts, kLabelCell.x, kLabelCell.y, intro.labelFinalWidth, kLabelH);
  CopyWhole(screen, page);
  return true;
}

bool StepExtrasCrossfade(std::uint32_t phaseStart, std::int32_t& elapsed, CDib* to, CDib* from) {
  elapsed = ElapsedSince(phaseStart);
  const int q = PhaseValue(elapsed, 255, kFadeMs);
  // The last frame is not drawn, so the caller has to copy the target picture to the screen
  // itself.
  if (q >= 255 || MenuSkip()) return true;
  CDib* screen = cdib[CDIB_SCREEN];
  if (screen) DrawTransition(TRANS_CROSSFADE, screen, to, from, 0, 0, 0, 0, 800, 600, q, 0);
  return false;
}
