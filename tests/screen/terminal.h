// What a terminal shows: a libvterm screen fed the bytes a program wrote,
// and the grid of cells a test expects to see on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "expected_grid.h"

struct VTerm;

namespace screen {

// The colour of a cell as the terminal's palette index, or kDefault.
constexpr int kDefault = -1;

struct Cell {
  char32_t ch;
  int fg;
  int bg;
  bool reverse;
  bool bold = false;
};

// A terminal screen: the pre-fill, if any, then the bytes replayed at once
// (libvterm 0.1.4 drops an OSC split across two writes).
class Screen {
 public:
  Screen(int cols, int rows, const std::string& bytes);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Cell cell(int col, int row) const;
  std::string row_text(int row) const;  // UTF-8
  bool contains(const std::string& text) const;
  int cursor_col() const;
  int cursor_row() const;
  int rows() const { return rows_; }
  bool cursor_visible() const { return visible_; }
  int cursor_shape() const { return shape_; }  // VTERM_PROP_CURSORSHAPE_*
  const std::string& title() const { return title_; }
  // Pen colours for the next character written.
  int pen_fg() const;
  int pen_bg() const;
  std::string dump() const;

 private:
  friend struct ScreenProps;
  VTerm* vt_;
  int cols_, rows_;
  bool visible_ = true;
  int shape_ = 1;
  std::string title_;
  std::string title_pending_;  // a title still coming in fragments
};

// Bytes that fill every cell with `fill` in the given SGR colours and put the
// cursor home, as a terminal showing earlier output would be.
std::string prefill(int cols, int rows, char fill = '.', const std::string& sgr = "");

std::string utf8(char32_t c);

// How many differing cells a comparison of screens shows before it counts
// the rest.
constexpr int kCellsShown = 12;

// The screen a test expects, cell by cell: characters, and with the
// colours, bold too.
class Grid : public ExpectedGrid<Cell> {
 public:
  Grid(int cols, int rows, char32_t fill = U'.', int fg = kDefault, int bg = kDefault)
      : ExpectedGrid(cols, rows, Cell{fill, fg, bg, false}) {}
  void write(int col, int row, const std::u32string& text, int fg = kDefault, int bg = kDefault,
             bool reverse = false) {
    ExpectedGrid::write(col, row, text, Cell{U' ', fg, bg, reverse});
  }
  void write(int col, int row, const std::string& ascii, int fg = kDefault, int bg = kDefault) {
    ExpectedGrid::write(col, row, ascii, Cell{U' ', fg, bg, false});
  }
  void scroll_up() { ExpectedGrid::scroll_up(Cell{U' ', kDefault, kDefault, false}); }
  // Empty when the screen shows exactly this grid; otherwise the differences.
  std::string differences(const Screen& screen, bool check_colours = true) const;
};

}  // namespace screen
