// The terminal table, and the pure builders of each console request's
// bytes (the sequences are in sequences.h, text in text.h). They take the
// environment (terminal size, the kind of terminal, the codeset) as
// arguments and touch nothing, so they are tested as tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace consola::vt {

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
  // The tests compare bytes with what they expect.
  friend bool operator==(const Bytes& a, std::string_view b) { return std::string_view(a) == b; }
};

// Terminal size in cells; 0 in either field when it is unknown.
struct Size {
  int cols;
  int rows;
};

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

// How a kind's glyphs follow the locale's codeset (text.h's glyphs_for).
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

// How text's characters beyond ASCII reach the output.
enum class Glyphs {
  utf8,           // as UTF-8
  byte,           // as the bytes written: a code page 437 or 850 terminal, or a plain file
  line_set,       // ASCII only: the kind's line set for line pieces and the block, ? for the rest
  line_set_utf8,  // the kind's line set for the pieces it has, UTF-8 for the rest
  latin1,         // ISO-8859-1: its own characters as its bytes, the rest as line_set
  latin9,         // ISO-8859-15, the same
};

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

// A move is accepted when the cell is on the screen. An unknown dimension
// accepts any non-negative value, so a terminal that cannot say its size
// still gets its moves.
bool cell_fits(int x, int y, Size screen);
Bytes move_to(int x, int y);

// Cursor sizes 1..100 are accepted; any other size gets no bytes at all, and
// the cursor stays as it was. See cursor_info in vt.cpp for the shapes.
Bytes cursor_info(std::uint32_t size, bool visible, const Kind& kind);

// At most this many characters of a title are shown. Its bytes are read
// as text is, by the output code page, and sent as the terminal reads
// characters, with no control character among them (? for one it cannot
// show, or for a byte that is no UTF-8). The first title of a run keeps
// the terminal's own on its stack first, where it has one.
constexpr std::size_t TITLE_MAX = 200;
Bytes title(std::string_view text, const Output& to, unsigned code_page, bool first);

// Text attribute: foreground colour in bits 0..3, background in bits 4..7.
Bytes attribute(std::uint16_t attr, const Kind& kind);
void append_attribute(Bytes& out, std::uint16_t attr, const Kind& kind);

// Clearing the screen: ERASE_SCREEN, then, where the kind erases to its
// own background and the program has set colours, a blank written over
// every cell of a screen of the size known (none where it is not), then
// the cursor home. The blanks go in runs of at most BLANKS_AT_ONCE, each
// from its cell.
bool clear_writes_blanks(const Kind& kind, bool colours_set);
constexpr int BLANKS_AT_ONCE = 256;
Bytes blanks_at(int x, int y, int count);
// The clear a piece at a time, from piece 0: false once `i` is past the
// last. Each piece fits Bytes; a whole screen of blanks may not.
bool clear_piece(const Kind& kind, bool colours_set, Size size, int i, Bytes& piece);

// What the program changed since the start, or the restore before: the
// colours, the cursor (its size or its visibility), the title.
struct Changed {
  bool colours;
  bool cursor;
  bool title;
};
// What the terminal had before the run, of what the program changed: its
// own colours, its own cursor, shown, and its title where a title was kept
// on its stack. Nothing else is sent: a terminal's own cursor shape may
// differ from the default one that the shape request gives back (xterm's
// steady cursor blinks after it).
Bytes restore(const Kind& kind, Changed changed);

}  // namespace consola::vt
