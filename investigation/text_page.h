// Text pages: the short Shift-JIS descriptions kept with the scripts and drawn
// in the box on the right half of the notebook and the deduction screens.
// The notebook screen and the scenario object each keep the last page they
// read in a holder of their own; both read and draw through these two.
#pragma once

class CDib;

// Frees the holder's previous text, then reads the named page (a bare name,
// looked for in the script folder or its archive, stored as plain text) into
// a new heap text of its size + 1 bytes, zero-terminated, which becomes the
// holder's and is returned. A page that cannot be read gives one NUL byte;
// nothing is reported. The script folder stays the base directory.
char* ReadTextPage(char*& holder, const char* name);

// Draws text into the box from x 436 with its first line at y: 18-pixel
// characters taken two bytes at a time, 21-pixel lines wrapping after x 767,
// CR LF a forced break. Lines below the box (bottom 525) are not drawn.
bool DrawTextPage(const char* text, CDib* dst, int y);

// The box's lines: left edge of the text, wrap limit, line pitch, bottom.
constexpr int kTextPageLeft = 436;
constexpr int kTextPageWrapX = 767;
constexpr int kTextPageLinePitch = 21;
constexpr int kTextPageBottom = 525;
constexpr int kTextPageFont = 18;
