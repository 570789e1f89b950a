// BMP files read into packed DIBs.
#pragma once

#include <cstddef>
#include <memory>

#include "graphics/pixel_buf.h"
#include "platform/types.h"

// Reads a whole BMP file image into a packed DIB; null when it is no BMP or
// its header cannot be honoured. *bitCount receives biBitCount once the header
// was read (it may be null).
std::unique_ptr<PackedDib> ReadBmpBytes(const BYTE* data, std::size_t size, DWORD* bitCount);
