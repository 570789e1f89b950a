// The notebook through the real program: fixture sheets of one flat colour
// per cell (the colour names the sheet and the cell), a snapshot to open
// over, and helpers to open, point, click and read the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "investigation/notebook_screen.h"
#include "shell/input.h"
#include "tests/support/harness.h"

namespace velmora::test {

// An opaque fixture colour: a tag for the sheet, then two numbers of the cell.
constexpr std::uint32_t Rgb(int tag, int a, int b) {
  return static_cast<std::uint32_t>(tag) << 16 | static_cast<std::uint32_t>(a) << 8 | static_cast<std::uint32_t>(b);
}

constexpr std::uint32_t kSnapshot = 0x404040;  // stored with a fourth byte of 0
std::uint32_t BaseColour(int page);

// What a cell of colour c blended at level over a pixel under gives (the
// screens' level blend on one pixel); level 255 is the plain blend.
std::uint32_t Over(std::uint32_t c, std::uint32_t under, int level = 255);

class NotebookTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static CMouseState& mouse();
  void Run(int n = 1) { h_.RunFrames(n); }
  void At(int x, int y);
  void Click();
  void MiddleClick();
  void RightClick();
  // Opens the notebook over the snapshot from the message mode and ends the
  // fade in with Ctrl.
  void Open();
  CNotebookScreen& nb() const { return *g_NotebookScreen; }
  // The screen's pixel without the fourth byte.
  static std::uint32_t Px(int x, int y);
  // The pixel of a surface of cdib without the fourth byte.
  static std::uint32_t SlotPx(int slot, int x, int y);
  // Opens page p by its tab.
  void Tab(int p);
  // Writes a text page into the script folder.
  void Page(const std::string& name, const std::string& text) const;

  Harness h_;
};

// Persons, items and diary entries as the script commands would leave them.
void AddPerson(int id, int nameStage);
void AddItem(int id, int stage);
void AddDiary(int day, int number);

}  // namespace velmora::test
