#include "vt.h"

#include <consola/console.h>

#include <cstdlib>

#include "sequences.h"

namespace consola::vt {

namespace {

// CSI ? n c  the Linux console's cursor size; n and the share of the cell
// it fills, in percent.
struct ConsoleCursor {
  int n;
  int percent;
};
constexpr ConsoleCursor CONSOLE_CURSORS[] = {
    {2, 12},   // underline
    {3, 33},   // lower third
    {4, 50},   // lower half
    {5, 67},   // two thirds
    {6, 100},  // full block
};

// SGR parameters: 1 bold, 30-37 / 40-47 colours, 90-97 / 100-107 bright ones.
constexpr int BOLD = 1;

// Console colour bits are blue 1, green 2, red 4; the terminal's are red 1,
// green 2, blue 4.
int sgr_rgb(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

bool is_bright(int colour) { return (colour & 8) != 0; }

// A title as the terminal reads characters, with no control character: a
// control byte could end the sequence early and start another, and C1
// controls do the same where a terminal reads them.
void append_title_text(Bytes& out, std::string_view text, const Output& to, unsigned code_page) {
  const bool reads_utf8 = to.glyphs == Glyphs::utf8 || to.glyphs == Glyphs::line_set_utf8;
  // Two titles of TITLE_MAX characters, each of up to four bytes, would
  // not fit a request's bytes: each stops, at a whole character, short of
  // a share of them that leaves room for the other and the sequences.
  const std::size_t last = out.size + Bytes::capacity / 2 - 16;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < text.size() && kept < TITLE_MAX;) {
    const char32_t c = code_page == CP_UTF8 ? next_utf8(text, at)
                                            : character(static_cast<unsigned char>(text[at++]), code_page);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    Bytes shown;
    if (c < 0x80) {
      shown.append(static_cast<char>(c));
    } else if (reads_utf8) {
      append_utf8(shown, c);
    } else if (latin_byte(c, to.glyphs) != 0) {
      shown.append(static_cast<char>(latin_byte(c, to.glyphs)));
    } else {
      shown.append('?');
    }
    if (out.size + shown.size > last) break;
    out.append(shown);
    ++kept;
  }
}

}  // namespace

// CSI 0 ; fg ; bg m  plain text in exactly these two colours (SGR); where
// the kind has fewer colours, bold stands for a bright foreground.
void append_attribute(Bytes& out, std::uint16_t attr, const Kind& kind) {
  if (kind.colours == Colours::not_sent) return;
  const int fore = attr & 15;
  const int back = (attr >> 4) & 15;
  out.append(CSI);
  out.append('0');
  auto param = [&](int n) {
    out.append(';');
    out.append_number(static_cast<unsigned>(n));
  };
  switch (kind.colours) {
    case Colours::not_sent:
      break;
    case Colours::sixteen:
      param((is_bright(fore) ? 90 : 30) + sgr_rgb(fore));
      param((is_bright(back) ? 100 : 40) + sgr_rgb(back));
      break;
    case Colours::eight:
      if (is_bright(fore)) param(BOLD);
      param(30 + sgr_rgb(fore));
      param(40 + sgr_rgb(back));
      break;
    case Colours::monochrome:
      if (is_bright(fore)) param(BOLD);
      break;
  }
  out.append('m');
}

bool cell_fits(int x, int y, Size screen) {
  if (x < 0 || y < 0) return false;
  if (screen.cols > 0 && x >= screen.cols) return false;
  if (screen.rows > 0 && y >= screen.rows) return false;
  return true;
}

// CSI row ; col H  move the cursor (CUP), counted from 1
Bytes move_to(int x, int y) {
  Bytes out;
  out.append(CSI);
  out.append_number(static_cast<unsigned>(y) + 1);
  out.append(';');
  out.append_number(static_cast<unsigned>(x) + 1);
  out.append('H');
  return out;
}

Bytes cursor_info(std::uint32_t size, bool visible, const Kind& kind) {
  Bytes out;
  if (size < 1 || size > 100) return out;  // the console refuses it
  switch (kind.cursor_size) {
    case CursorSize::shape:
      out.append(cursor_shape(size));
      break;
    case CursorSize::console_size: {
      const ConsoleCursor* nearest = &CONSOLE_CURSORS[0];
      for (const ConsoleCursor& c : CONSOLE_CURSORS) {
        if (std::abs(c.percent - static_cast<int>(size)) < std::abs(nearest->percent - static_cast<int>(size))) {
          nearest = &c;
        }
      }
      out.append(CSI);
      out.append('?');
      out.append_number(static_cast<unsigned>(nearest->n));
      out.append('c');
      break;
    }
    case CursorSize::none:
      break;
  }
  if (kind.cursor_visibility) out.append(visible ? SHOW_CURSOR : HIDE_CURSOR);
  return out;
}

Bytes title(std::string_view text, const Output& to, unsigned code_page, bool first) {
  Bytes out;
  const Kind& kind = *to.kind;
  if (kind.window_title) {
    if (first && kind.title_stack) out.append(PUSH_TITLE);
    out.append(OSC_TITLE);
    append_title_text(out, text, to, code_page);
    out.append(ST);
  }
  if (kind.screen_title) {
    out.append(SCREEN_TITLE);
    append_title_text(out, text, to, code_page);
    out.append(ST);
  }
  return out;
}

Bytes attribute(std::uint16_t attr, const Kind& kind) {
  Bytes out;
  append_attribute(out, attr, kind);
  return out;
}

bool clear_writes_blanks(const Kind& kind, bool colours_set) { return colours_set && !kind.erase_in_colour; }

// A screen's last cell, written, leaves the cursor there (a terminal
// wraps only at the next character), so the screen does not scroll.
Bytes blanks_at(int x, int y, int count) {
  Bytes out = move_to(x, y);
  for (int i = 0; i < count && i < BLANKS_AT_ONCE; ++i) out.append(' ');
  return out;
}

bool clear_piece(const Kind& kind, bool colours_set, Size size, int i, Bytes& piece) {
  const int runs = (size.cols + BLANKS_AT_ONCE - 1) / BLANKS_AT_ONCE;  // in each row
  const int blank_pieces = clear_writes_blanks(kind, colours_set) && size.rows > 0 ? size.rows * runs : 0;
  piece = Bytes{};
  if (i == 0) {
    piece.append(ERASE_SCREEN);
  } else if (i <= blank_pieces) {
    const int x = (i - 1) % runs * BLANKS_AT_ONCE;
    piece = blanks_at(x, (i - 1) / runs, size.cols - x);
  } else if (i == blank_pieces + 1) {
    piece = move_to(0, 0);
  } else {
    return false;
  }
  return true;
}

namespace {

// The terminal's own cursor, shown.
void append_cursor_back(Bytes& out, const Kind& kind) {
  switch (kind.cursor_size) {
    case CursorSize::shape:
      out.append(DEFAULT_SHAPE);
      break;
    case CursorSize::console_size:
      out.append(DEFAULT_CONSOLE_CURSOR);
      break;
    case CursorSize::none:
      break;
  }
  if (kind.cursor_visibility) out.append(SHOW_CURSOR);
}

}  // namespace

Bytes restore(const Kind& kind, Changed changed) {
  Bytes out;
  if (changed.colours) out.append(PLAIN);
  if (changed.cursor) append_cursor_back(out, kind);
  if (changed.title && kind.title_stack) out.append(POP_TITLE);
  return out;
}

}  // namespace consola::vt
