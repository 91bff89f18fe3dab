// The screen a test expects, cell by cell, for every reader of a screen:
// the screen tests' libvterm, the Linux console's own dump, the Windows
// console's buffer (the console probe). A cell is the reader's: its
// character `ch`, and how it is drawn (colours, an attribute).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

template <class Cell>
class ExpectedGrid {
 public:
  ExpectedGrid(int cols, int rows, Cell blank)
      : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), blank) {}

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  Cell& at(int col, int row) { return cells_[index(col, row)]; }
  const Cell& at(int col, int row) const { return cells_[index(col, row)]; }

  // From (col, row) on, a cell for each character of `text`, `drawn` as
  // given, up to the row's end.
  void write(int col, int row, std::u32string_view text, Cell drawn) {
    for (char32_t c : text) {
      if (col >= cols_) break;
      drawn.ch = c;
      at(col++, row) = drawn;
    }
  }
  void write(int col, int row, std::string_view ascii, Cell drawn) {
    write(col, row, std::u32string(ascii.begin(), ascii.end()), drawn);
  }

  // What a line end on the last row does.
  void scroll_up(Cell blank) {
    cells_.erase(cells_.begin(), cells_.begin() + cols_);
    cells_.insert(cells_.end(), static_cast<std::size_t>(cols_), blank);
  }

  // The cells a screen does not show as expected: `differs(want, col,
  // row)` says how one differs, or nothing where it is the same. The first
  // `listed` of them, a line each, and how many in all.
  struct Differences {
    std::string lines;
    int total = 0;
  };
  template <class Differs>
  Differences differences(Differs differs, int listed) const {
    Differences d;
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) {
        const std::string how = differs(at(col, row), col, row);
        if (how.empty()) continue;
        if (++d.total <= listed) d.lines += "  (" + std::to_string(col) + ", " + std::to_string(row) + "): " + how + "\n";
      }
    }
    return d;
  }

 private:
  std::size_t index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }
  int cols_, rows_;
  std::vector<Cell> cells_;
};
