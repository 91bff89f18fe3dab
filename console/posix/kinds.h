// The terminal table, a row for each kind of terminal: what each is sent
// for each console request, how it shows text, and which keys it sends of
// its own; and the probe of standard output against it. Pure: the
// environment (TERM, the codeset) comes as arguments.
#pragma once

#include <string_view>

#include "charset.h"

namespace consola::vt {

// What a kind of terminal is sent for each console request.
enum class CursorSize {
  shape,         // DECSCUSR: a block for a tall cursor, an underline for a short one
  console_size,  // the Linux console's own sizes, the nearest to the percentage
  none,          // the terminal has no way to size its cursor
};

enum class Colours {
  sixteen,    // eight colours and eight bright ones, foreground and background
  eight,      // eight colours; a bright foreground is bold, a bright background is lost
  monochrome, // no colour; a bright foreground is bold
  not_sent,   // no SGR at all
};

enum class LineSet {
  g0,     // DEC line pieces in G0 while they are drawn; the block as a reverse-video space
  ascii,  // no line set: + for a corner, - and | for the lines, the block as a reverse-video space
  g1,     // the Linux console's: DEC line pieces in G1, shifted in and out, with a
          // block there too; read alike in every locale and console mode
};

// How a kind's glyphs follow the locale's codeset (glyphs_for, below).
enum class GlyphRule {
  codeset,        // UTF-8, code page 437 or 850 bytes, Latin-1 or -9; the line set for the rest
  own_line_set,   // the line set in every codeset, and UTF-8 for the rest where the codeset is
  utf8_or_bytes,  // UTF-8 where the codeset is, the bytes as written otherwise
};

// The keys a kind of terminal sends of its own, beyond the CSI and SS3
// grammar that every kind shares: their sequences are the decoder's
// (key_decoder.cpp).
enum class OwnKeys {
  no_keys,
  rxvt_keys,  // its Shift and Ctrl arrows (it is xterm-compatible by TERM)
  sun_keys,   // the Sun console's CSI n z keys; DEL is Delete, Backspace sends BS
  sco_keys,   // SCO's CSI letter keys (F1 is CSI M); DEL is Delete, Backspace sends BS
};

// One kind of terminal: the TERM values that name it, what it shows, and
// which keys it sends of its own.
struct Kind {
  std::string_view name;   // for people: tests and documents
  std::string_view terms;  // how TERM starts for it, space-separated; none for the default kind
  bool requests;           // takes console requests at all
  CursorSize cursor_size;
  bool cursor_visibility;  // DECTCEM
  bool window_title;       // OSC 2
  bool title_stack;        // XTWINOPS 22 and 23 keep and give back the title
  bool screen_title;       // GNU screen's own window title
  Colours colours;
  LineSet line_set;
  bool reverse_off;        // SGR 27; without it reverse video ends with the whole attribute again
  bool erase_in_colour;    // ED blanks in the current background (back colour erase), or there is none
  bool frames_whole;       // synchronized output: a frame begun and ended is shown whole (DECSET 2026)
  GlyphRule glyphs;
  OwnKeys keys;
};

// The kind TERM names; an empty TERM, or none, is a terminal that takes
// no control sequences, as TERM=dumb is; one not named is xterm-compatible.
const Kind& kind_for(std::string_view term);

// Standard output as the console sees it, decided once at start.
struct Output {
  const Kind* kind;     // never null: a file or a pipe is the kind that takes no requests
  bool crlf_line_ends;  // a terminal: a line end goes out as CR LF, whatever the driver's settings
  bool raises_sigpipe;  // a pipe or a socket may; a terminal never does
  Glyphs glyphs;
};

Output output_for(bool is_terminal, const char* term, std::string_view codeset);

// The codeset a locale's name gives, as the C library picks the name: the
// first of LC_ALL, LC_CTYPE and LANG that is set and not empty, and in it
// what stands after the '.' and before any '@' ("C.UTF-8" gives "UTF-8").
// Empty where the name has none.
std::string_view codeset_named(const char* lc_all, const char* lc_ctype, const char* lang);

// How a terminal of `kind` shows characters beyond ASCII in `codeset`, or
// a file or a pipe, which keeps the bytes as written.
Glyphs glyphs_for(bool is_terminal, const Kind& kind, std::string_view codeset);

}  // namespace consola::vt
