// The CG gallery: the event pictures as thumbnails, twelve to a page on nine
// pages. A CG is unlocked once one of its variants has been shown in play; its
// thumbnail then carries a counter of the variants seen, and a click opens a
// viewer that shows the seen variants one after the other. A picture larger
// than the screen is dragged with the mouse instead.
#pragma once

#include <cstdint>

#include "platform/types.h"

class CDib;

constexpr int kGalleryPages = 9;
constexpr int kGallerySlots = 12;

class CCgGalleryScreen {
 public:
  CCgGalleryScreen();
  ~CCgGalleryScreen();
  CCgGalleryScreen(const CCgGalleryScreen&) = delete;
  CCgGalleryScreen& operator=(const CCgGalleryScreen&) = delete;

  bool Step(HWND window);

  bool Setup(HWND window);
  bool StepFadeIn();
  bool StepInput(HWND window);
  bool StepFadeOut();
  bool StepViewerFadeIn();
  bool StepViewer(HWND window);
  bool StepViewerFadeOut();
  bool StepBackButton();
  bool ChangePage(HWND window);
  bool StepIntro();
  void CountVariants();
  void DrawCounter(CDib* dst, int slot);

  // 0 set-up, 1 fade in, 2 input, 3 fade out, 4 close, 5 viewer fade in,
  // 6 viewer, 7 viewer fade out, 8 back glow, 9 page change, 10 header animation
  std::uint8_t state = 0;
  std::uint8_t hoverThumb = 0;  // slot 1..12 under the cursor, unlocked only
  std::uint8_t prevHoverThumb = 0;
  std::uint8_t hoverPage = 0;  // page button 1..9, never the current page's
  std::uint8_t prevHoverPage = 0;
  std::uint8_t hoverTab = 0;  // 2 scene replay, 3 music room, 4 back; never the gallery's own tab
  std::uint8_t prevHoverTab = 0;
  std::uint8_t scrollable = 0;  // the viewed picture is larger than the screen
  std::int32_t dragAnchorX = 0;  // cursor at the last drag step; both 0 while no drag lasts
  std::int32_t dragAnchorY = 0;
  std::int32_t scrollX = 0;  // not clamped while a drag lasts
  std::int32_t scrollY = 0;
  std::uint32_t phaseStart = 0;
  std::int32_t elapsed = 0;
  std::int8_t page = 0;
  RECT thumbRect[kGallerySlots] = {};
  RECT pageButtonRect[kGalleryPages] = {};
  RECT pageMarkerPos[kGalleryPages] = {};
  RECT tabRect[4] = {};
  std::int32_t viewDstX = 0, viewDstY = 0;
  std::int32_t viewSrcX = 0, viewSrcY = 0;
  std::int32_t viewWidth = 0, viewHeight = 0;
  std::uint8_t introPhase = 0;
  std::uint8_t unlockSum[kGallerySlots] = {};  // variants seen per slot; 0 = locked
  std::int32_t variantCursor = 0;
  std::int32_t shownCount = 0;
  std::int32_t nextVariant = 0;
  std::uint8_t variantTotal[kGallerySlots] = {};
  std::uint8_t variantSeen[kGallerySlots] = {};

 private:
  int RowOf(int slot) const { return page * kGallerySlots + slot; }
  void CountUnlocked();
  void DrawThumbnails(CDib* dst);
  void DrawPageParts(CDib* dst);
  void UpdateHighlights();
  // Shows the first seen variant of the slot from nextVariant on; false when
  // there is none left.
  bool OpenNextVariant(HWND window, int slot, bool fromThumbnail);
  void CloseViewer(HWND window);
  bool Crossfade(int to, int from);
};

extern CCgGalleryScreen* g_CgGalleryScreen;

// Variant c of the CG in table row r has been seen: its flag is set and the
// column holds a name (flags set by index elsewhere may sit on empty columns
// or rows, which have no picture to show).
bool CgVariantSeen(int row, int column);
