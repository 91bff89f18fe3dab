#include "vt.h"

#include <consola/console.h>

#include <cstdlib>
#include <iterator>

#include "sequences.h"
#include "text.h"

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

// The kinds of terminal, a row each, in the order docs/terminals.md has
// them. The first is the default: xterm, tmux, libvterm, rxvt, VTE, and
// any TERM not named below. The last takes no requests: a file, a pipe, a
// terminal that says it is dumb, or one that does not say what it is.
using enum CursorSize;
using enum Colours;
using enum LineSet;
using enum GlyphRule;
using enum OwnKeys;
constexpr bool on = true;
constexpr bool off = false;
constexpr Kind KINDS[] = {
    // ED in colour: xterm, tmux, libvterm and the Linux console erase in
    // the current background; GNU screen (unless told defbce on) and
    // Emacs in their own; the monochrome kinds have no background to keep.
    // Whole frames: the terminals whose own documents list synchronized
    // output (DEC private mode 2026) and whose TERM says which they are;
    // no other is sent it, nor asked (a reply would land on standard input).
    //  name                TERM starts with  requests  cursor size   hide  title stack screen  colours     lines  SGR 27  ED in colour  whole  glyphs      own keys
    {"xterm-compatible",   "",             on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  off, codeset,       rxvt_keys},
    // xterm-compatible, and each shows a frame whole: kitty (0.21 on),
    // foot (1.6 on), WezTerm, Alacritty (0.13 on) and contour.
    {"kitty",              "xterm-kitty",  on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"foot",               "foot",         on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"WezTerm",            "wezterm",      on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"Alacritty",          "alacritty",    on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"contour",            "contour",      on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    // The Sun and SCO consoles: what an xterm-compatible one is sent, and
    // keys of their own.
    {"Sun console",        "sun",          on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  off, codeset,       sun_keys},
    {"SCO console",        "scoansi",      on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  off, codeset,       sco_keys},
    {"GNU screen",         "screen",       on,  shape,        on,  on,  off, on,  sixteen,    g0,    on,  off, off, codeset,       no_keys},
    {"Linux console",      "linux",        on,  console_size, on,  off, off, off, eight,      g1,    on,  on,  off, own_line_set,  no_keys},
    {"Emacs terminal",     "eterm",        on,  none,         off, off, off, off, sixteen,    ascii, on,  off, off, codeset,       no_keys},
    {"VT220",              "vt220",        on,  none,         on,  off, off, off, monochrome, g0,    on,  on,  off, codeset,       no_keys},
    // A VT100 knows SGR 0, 1, 4, 5 and 7 only.
    {"VT100",              "vt100 vt102",  on,  none,         off, off, off, off, monochrome, g0,    off, on,  off, codeset,       no_keys},
    {"no control sequences", "dumb",       off, none,         off, off, off, off, not_sent,   ascii, off, on,  off, utf8_or_bytes, no_keys},
};
constexpr const Kind& NO_SEQUENCES = KINDS[std::size(KINDS) - 1];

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

// The first `n` characters of `s`, or all of it: string_view's own substr
// throws, and the library needs no C++ runtime.
std::string_view head(std::string_view s, std::size_t n) { return {s.data(), n < s.size() ? n : s.size()}; }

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

const Kind& kind_for(std::string_view term) {
  if (term.empty()) return NO_SEQUENCES;
  for (const Kind& k : KINDS) {
    for (std::string_view prefixes = k.terms; !prefixes.empty();) {
      const std::size_t space = prefixes.find(' ');
      const std::string_view prefix = head(prefixes, space);
      prefixes.remove_prefix(space == std::string_view::npos ? prefixes.size() : space + 1);
      if (!prefix.empty() && head(term, prefix.size()) == prefix) return k;
    }
  }
  return KINDS[0];
}

Output output_for(bool is_terminal, const char* term, std::string_view codeset) {
  const Kind& kind = is_terminal && term != nullptr ? kind_for(term) : NO_SEQUENCES;
  return Output{&kind, is_terminal, !is_terminal, glyphs_for(is_terminal, kind, codeset)};
}

std::string_view codeset_named(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* name : {lc_all, lc_ctype, lang}) {
    if (name == nullptr || *name == '\0') continue;
    std::string_view n(name);
    const std::size_t dot = n.find('.');
    if (dot == std::string_view::npos) return {};
    n.remove_prefix(dot + 1);
    return head(n, n.find('@'));
  }
  return {};
}

bool cell_fits(int x, int y, Size screen) {
  if (x < 0 || y < 0) return false;
  if (screen.cols > 0 && x >= screen.cols) return false;
  if (screen.rows > 0 && y >= screen.rows) return false;
  return true;
}

void Bytes::append_number(unsigned n) {
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) append(digits[--count]);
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
