// Pure builders of the bytes the POSIX console sends to a terminal. They
// take the environment (terminal size, the kind of terminal, the codeset)
// as arguments and touch nothing, so they are tested as tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

// Bytes for the terminal, built in place without the heap, so that output
// still goes out when memory has run short. A request's bytes always fit;
// text is built into it a piece at a time.
struct Bytes {
  static constexpr std::size_t capacity = 512;
  char data[capacity];
  std::size_t size = 0;

  std::size_t room() const { return capacity - size; }
  void append(char c) {
    if (size < capacity) data[size++] = c;
  }
  void append(std::string_view s) {
    for (char c : s) append(c);
  }
  void append_number(unsigned n);  // in decimal
  operator std::string_view() const { return {data, size}; }  // NOLINT(google-explicit-constructor)
  friend bool operator==(const Bytes& a, std::string_view b) { return std::string_view(a) == b; }
};

// Terminal size in cells; 0 in either field when it is unknown.
struct Size {
  int cols;
  int rows;
};

// What a kind of terminal is sent for each console request. Terminals say
// what they are in TERM; one that is not known gets the xterm-compatible
// kind.
enum class CursorSize {
  shape,         // DECSCUSR: a block for a tall cursor, an underline for a short one
  console_size,  // the Linux console's own sizes, the nearest to the percentage
  none,          // the terminal has no way to size its cursor
};

enum class Colours {
  sixteen,    // eight colours and eight bright ones, foreground and background
  eight,      // eight colours; a bright foreground is bold, a bright background is lost
  monochrome, // no colour; a bright foreground is bold
};

enum class LineSet {
  g0,     // DEC line pieces in G0 while they are drawn; the block as a reverse-video space
  ascii,  // no line set: + for a corner, - and | for the lines, the block as a reverse-video space
  g1,     // the Linux console's: DEC line pieces in G1, shifted in and out, with a
          // block there too; read alike in every locale and console mode, so
          // used whatever the locale says
};

struct Kind {
  std::string_view name;
  CursorSize cursor_size;
  bool cursor_visibility;  // DECTCEM
  bool window_title;       // OSC 2
  bool screen_title;       // GNU screen's own window title
  Colours colours;
  LineSet line_set;
  bool reverse_off;        // SGR 27; without it reverse video ends with the whole attribute again
};

const Kind& kind_for(std::string_view term);

// How bytes above 127 (single bytes of code page 437) reach the output.
enum class Glyphs {
  utf8,   // as the UTF-8 of the code page 437 character
  byte,   // as the byte itself: a code page 437 or 850 terminal, or a plain file
  lines,  // ASCII only, in the kind's line set
};

// Standard output as the console sees it, decided once at start.
struct Output {
  const Kind* kind;  // nullptr: no control sequences (a file, a pipe, a dumb terminal)
  bool terminal;     // a line end goes out as CR LF, whatever the driver's settings
  Glyphs glyphs;
};

Output output_for(bool is_terminal, const char* term, std::string_view codeset);

// The codeset a locale's name gives, as the C library picks the name: the
// first of LC_ALL, LC_CTYPE and LANG that is set and not empty, and in it
// what stands after the '.' and before any '@' ("C.UTF-8" gives "UTF-8").
// Empty where the name has none.
std::string_view codeset_named(const char* lc_all, const char* lc_ctype, const char* lang);

// A move is accepted when the cell is on the screen. An unknown dimension
// accepts any non-negative value, so a terminal that cannot say its size
// still gets its moves.
bool cell_fits(int x, int y, Size screen);
Bytes move_to(int x, int y);

// Cursor sizes 1..100 are accepted; any other size gets no bytes at all, and
// the cursor stays as it was. See cursor_info in vt.cpp for the shapes.
Bytes cursor_info(std::uint32_t size, bool visible, const Kind& kind);

// At most this many characters of a title are shown.
constexpr std::size_t TITLE_MAX = 200;
Bytes title(std::string_view text, const Kind& kind);

// Text attribute: foreground colour in bits 0..3, background in bits 4..7.
Bytes attribute(std::uint16_t attr, const Kind& kind);

// No attribute has been applied yet: the terminal's own pen.
constexpr int NO_PEN = -1;

// Text as it goes out: ASCII unchanged, line ends and bytes above 127 as
// `to` says; `pen` is the attribute last applied, or NO_PEN. Builds as much
// of `bytes` as fits into `out` and returns how many of them it took: at
// least one when `out` is empty.
std::size_t text(std::string_view bytes, const Output& to, int pen, Bytes& out);

}  // namespace vt
