// Small helpers shared by the message markup, the renderers, the window
// painter and the window commands.
#pragma once

#include <cstdint>

class CDib;

namespace message {

// A line holds at most 255 bytes (its read position is one byte wide): the
// length of the terminated line, cut there.
int LineLength(const char* line);

// The current line's read flag; an index outside the flags reads as unread.
bool LineRead(std::int32_t messageId);
void MarkLineRead(std::int32_t messageId);

// The line is being skipped: the skip key or skip mode, on a read line or
// with "skip all" set.
bool SkippingLine(bool skipKey, std::int32_t messageId);

// 255 - transparency x 255 / 100: the level the window backgrounds are drawn at.
int WindowAlpha();

// Stops and deletes the message voice (voice slot 0).
void StopMessageVoice();
// Stops and deletes an effect slot of g_SeChannel.
void DeleteSeSlot(int slot);

// A new 800 x 600 surface holding a copy of src (black where src is missing);
// an old surface in slot is deleted first.
void ReplaceWithCopy(CDib*& slot, CDib* src);
// Copies the whole of src over dst where both exist.
void CopyWhole(CDib* dst, CDib* src);
// g_ScreenSnapshot replaced by a copy of src.
void TakeSnapshot(CDib* src);

// The text layer made afresh from the window frame.
void ResetTextLayer(std::uint8_t windowStyle);

}  // namespace message
