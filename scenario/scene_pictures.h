// Surface helpers of the picture commands and the sprite motions.
#pragma once

#include "platform/types.h"

class CDib;

// No surface, or one without pixels (a picture that failed to load).
bool EmptyDib(const CDib* dib);
// Deletes the surface and empties the pointer.
void DeleteDib(CDib*& dib);
// A new surface in place of the old one, loaded from the folder of a kind
// (FOLDER_*) + name; a picture that cannot be loaded leaves an empty surface
// and gives false.
bool ReplaceByPicture(CDib*& dib, HWND window, DWORD folder, const char* name);
// A new 800x600 surface in place of the old one, holding a copy of src
// (black where src does not reach).
void ReplaceByScreenCopy(CDib*& dib, CDib* src);
