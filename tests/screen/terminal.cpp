/*
 * Replays a program's output through libvterm and compares the resulting screen with the cells a
 * test expects. The Screen constructor feeds in the bytes once; its queries then read cells,
 * cursor and pen back from libvterm, while visibility, shape and title come from members that
 * ScreenProps fills during the replay. Grid::differences reads the screen through Screen::cell
 * and, on a mismatch, adds a dump of the whole screen.
 */
#include "terminal.h"

#include <vterm.h>

#include <algorithm>
#include <sstream>

namespace screen {

struct ScreenProps {
  static int set(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<Screen*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: s->visible_ = val->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: s->shape_ = val->number; break;
      case VTERM_PROP_TITLE:
#if VTERM_VERSION_MAJOR > 0 || VTERM_VERSION_MINOR >= 2
        // From 0.2 on a title arrives in fragments, the first marked initial
        // and the last final; it is the title once the last has come.
        if (val->string.initial) s->title_pending_.clear();
        s->title_pending_.append(val->string.str, val->string.len);
        if (val->string.final) s->title_ = s->title_pending_;
#else
        s->title_ = val->string ? val->string : "";
#endif
        break;
      default: break;
    }
    // A zero return would refuse the property, and libvterm would not store its new value.
    return 1;
  }
};

namespace {

// Default is tested first, since a default colour still carries an index or RGB value underneath.
// RGB results start at 1000, clear of the palette indexes and kDefault: red 0, green 1, blue 2
// gives 1000 + 258 = 1258.
int colour_index(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefault;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return 1000 + (c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);  // never expected
}

}  // namespace

Screen::Screen(int cols, int rows, const std::string& bytes) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  VTermScreen* vs = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer, not a copy. One table serves every Screen, as the
  // object itself travels in the user argument.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = &ScreenProps::set;
    return cb;
  }();
  // Set before the reset and the write, so that the cursor properties the reset announces and the
  // titles in the bytes reach the members.
  vterm_screen_set_callbacks(vs, &callbacks, this);
  vterm_screen_reset(vs, 1);
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

Screen::~Screen() { vterm_free(vt_); }

Cell Screen::cell(int col, int row) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row, col}, &c);
  // A cell with nothing in it holds 0 and reads as a space, so erased and written blanks compare
  // equal. Only the first code point is kept, without combining marks.
  return Cell{c.chars[0] ? c.chars[0] : U' ', colour_index(c.fg, true), colour_index(c.bg, false),
              c.attrs.reverse != 0, c.attrs.bold != 0};
}

std::string Screen::row_text(int row) const {
  std::string out;
  for (int col = 0; col < cols_; ++col) out += utf8(cell(col, row).ch);
  return out;
}

int Screen::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

int Screen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int Screen::pen_fg() const {
  VTermValue v;
  vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_FOREGROUND, &v);
  return colour_index(v.color, true);
}

int Screen::pen_bg() const {
  VTermValue v;
  vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_BACKGROUND, &v);
  return colour_index(v.color, false);
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
bool Screen::contains(const std::string& text) const {
  for (int row = 0; row < rows_; ++row) {
    if (row_text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Screen::dump() const {
  std::ostringstream out;
  for (int row = 0; row < rows_; ++row) out << (row < 10 ? " " : "") << row << '|' << row_text(row) << "|\n";
  out << "cursor (" << cursor_col() << ", " << cursor_row() << ")" << (visible_ ? " visible" : " hidden")
      << " shape " << shape_ << ", title \"" << title_ << "\"\n";
  return out.str();
}

std::string prefill(int cols, int rows, char fill, const std::string& sgr) {
  std::string out = sgr;
  for (int row = 0; row < rows; ++row) {
    // Addressing each row avoids relying on how the terminal wraps after a full line, and no
    // newline can scroll the last row.
    out += "\x1b[" + std::to_string(row + 1) + ";1H";  // CUP: start of the row
    out += std::string(static_cast<size_t>(cols), fill);
  }
  out += "\x1b[H";  // CUP: home
  return out;
}

// The lead byte carries the top bits and the later bytes six each: U+00F1 gives 0xC0 | 3 = 0xC3,
// then 0x80 | 0x31 = 0xB1.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Grid::differences(const Screen& screen, bool check_colours) const {
  auto describe = [](const Cell& c) {
    return "'" + utf8(c.ch) + "' fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) +
           (c.reverse ? " reverse" : "") + (c.bold ? " bold" : "");
  };
  const Differences d = ExpectedGrid::differences(
      [&](const Cell& want, int col, int row) {
        const Cell got = screen.cell(col, row);
        // With check_colours off, bold is ignored along with the colours, but reverse still
        // counts. An empty result marks a match.
        const bool same = got.ch == want.ch && got.reverse == want.reverse &&
                          (!check_colours || (got.fg == want.fg && got.bg == want.bg && got.bold == want.bold));
        return same ? std::string() : "want " + describe(want) + ", got " + describe(got);
      },
      kCellsShown);
  if (d.total == 0) return "";
  return d.lines + "  " + std::to_string(d.total) + " cells differ (" + std::to_string(std::min(d.total, kCellsShown)) +
         " shown). Screen:\n" + screen.dump();
}

}  // namespace screen
