// Pure builders of the bytes the POSIX console sends to a terminal. They
// take the environment (terminal size, the kind of terminal, the codeset)
// as arguments and touch nothing, so they are tested as tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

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
  g0,  // DEC line pieces in G0 while they are drawn; the block as a reverse-video space
  g1,  // the Linux console's: DEC line pieces in G1, shifted in and out, with a
       // block there too; read alike in every locale and console mode, so used
       // whatever the locale says
};

struct Kind {
  std::string_view name;
  CursorSize cursor_size;
  bool cursor_visibility;  // DECTCEM
  bool window_title;       // OSC 2
  bool screen_title;       // GNU screen's own window title
  Colours colours;
  LineSet line_set;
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

// A move is accepted when the cell is on the screen. An unknown dimension
// accepts any non-negative value, so a terminal that cannot say its size
// still gets its moves.
bool cell_fits(int x, int y, Size screen);
std::string move_to(int x, int y);

// Cursor sizes 1..100 are accepted; see cursor_info for the shapes.
bool cursor_size_fits(std::uint32_t size);
std::string cursor_info(std::uint32_t size, bool visible, const Kind& kind);

std::string title(std::string_view text, const Kind& kind);

// Text attribute: foreground colour in bits 0..3, background in bits 4..7.
std::string attribute(std::uint16_t attr, const Kind& kind);

// Text as it goes out: ASCII unchanged, line ends and bytes above 127 as
// `out` says.
std::string text(std::string_view bytes, const Output& out);

}  // namespace vt
