// The side quick menu of the screens without a message window (the map, the
// search and the choice): a tab at the lower right that slides out a panel of
// six items (skip, auto, save, load, configuration, exit). Each host runs the
// steps below inside its own input state, in this order, interleaved with its
// own pointer logic: hit test, gating, collapse or indicator, change of hover,
// slide-out, item click. The host keeps the clean picture without the tab in
// work slot 5 and "system\map_win.bmp" in slot 6; everything is drawn onto the
// back surface. The skip and auto indicators' own steps are
// CScenario::DrawSkipAutoIndicator and CScenario::EndSkipAutoSide (here too).
#pragma once

#include <cstdint>

class CDib;
class CScenario;

namespace side_menu {

// The panel's rectangles and the highlight positions of the items, the panel
// collapsed and nothing pointed at; the host's entry.
void Setup(CScenario& s);
// The collapsed tab (the panel's left 15 columns) drawn onto dst.
void DrawTab(CDib* dst);
// Loads "system\map_win.bmp" into slot 6 (the old surface deleted).
void LoadPanel(CScenario& s);

// sideMenuHover from the mouse: an item only while the panel is open, the tab
// only while it is collapsed; nothing while it slides.
void HitTest(CScenario& s, int x, int y);
// Items cannot be pointed at while a skip or auto indicator runs.
void Gate(CScenario& s);
// The open panel collapses when the mouse leaves it; inside, a running
// indicator draws its next frame and a click ends its mode.
void CollapseOrIndicator(CScenario& s, int x, int y);
// A new hover: the panel redrawn, the slide started from the tab, or the
// item's highlight drawn.
void ChangeOfHover(CScenario& s, std::uint32_t now);
// The panel sliding out of the tab (about 260 ms).
void SlideOut(CScenario& s, std::uint32_t now);
// A left click on an open item: skip or auto starts its indicator, the four
// screen items open their screen over the host, whose display picture
// (display) becomes the snapshot the screen fades from and back to. True when
// the click was taken (the host ends its frame).
bool ItemClick(CScenario& s, std::uint32_t now, CDib* display);
// The parts of a click for a host that opens the screens its own way: skip
// or auto started by a left click on its item (true when it was), and the
// mode of the screen item under a left click (0 for none).
bool StartIndicator(CScenario& s, std::uint32_t now);
std::uint8_t ClickedScreen(const CScenario& s);

// What opening any menu screen from a host does first: the message voice and
// the looping effect stop, the snapshot is taken of display, the host's mode
// is kept to come back to, and the speaker's name is dropped.
void OpenMenu(CScenario& s, CDib* display);
// The panel collapsed and nothing pointed at: what a host whose snapshot
// shows the collapsed tab starts afresh from when a menu screen opens.
void ForgetPanel(CScenario& s);
// The click sound "se\sys_010.ogg" once on a new effect channel 0.
void PlayClickSound();

}  // namespace side_menu
