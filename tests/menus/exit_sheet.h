// The exit dialog's picture sheet as the fixture draws it: every piece one
// opaque colour of its own.
#pragma once

#include <cstdint>
#include <string>

#include "tests/menus/menu_fixture.h"

namespace velmora::test {

constexpr std::uint32_t kMainBoxColour = 0x3A3A50;
constexpr std::uint32_t kReplayBoxColour = 0x503A3A;
constexpr std::uint32_t kLitColour[3] = {0x6060A0, 0x60A060, 0xA06060};
constexpr std::uint32_t kGlowColour[3] = {0x202040, 0x204020, 0x402020};
constexpr std::uint32_t kConfirmTitleColour = 0x305030;
constexpr std::uint32_t kConfirmQuitColour = 0x503050;
constexpr std::uint32_t kRowColour = 0x404040;  // inside the title's confirmation box, where it is drawn
constexpr std::uint32_t kYesLit = 0x80C080, kNoLit = 0xC08080, kYesGlow = 0x103010, kNoGlow = 0x301010;

// The path and the main box colour are the only differences between two sheets, so the box alone
// shows which file the dialog loaded.
inline void WriteExitSheet(const Harness& h, const std::string& path, std::uint32_t box) {
  auto opaque = [](std::uint32_t c) { return 0xFF000000u | c; };
  // The order of cells matters, as later ones overwrite earlier ones: the row at (82, 106) lies
  // inside the title's confirmation box and would vanish if listed before it. Pixels outside the
  // cells stay fully transparent.
  WriteSheet(h, path, 784, 380,
             {{370, 0, 370, 190, opaque(box)},
              {370, 190, 234, 46, opaque(kLitColour[0])},
              {370, 236, 234, 46, opaque(kLitColour[1])},
              {708, 190, 76, 34, opaque(kLitColour[2])},
              {370, 282, 234, 46, opaque(kGlowColour[0])},
              {370, 328, 234, 46, opaque(kGlowColour[1])},
              {708, 224, 76, 34, opaque(kGlowColour[2])},
              {0, 0, 370, 190, opaque(kConfirmTitleColour)},
              {0, 190, 370, 190, opaque(kConfirmQuitColour)},
              {82, 106, 234, 44, opaque(kRowColour)},
              {604, 190, 104, 44, opaque(kYesLit)},
              {604, 234, 104, 44, opaque(kNoLit)},
              {604, 278, 104, 44, opaque(kYesGlow)},
              {604, 322, 104, 44, opaque(kNoGlow)}});
}

}  // namespace velmora::test
