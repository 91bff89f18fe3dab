// Pure builders of the bytes the POSIX console sends to a terminal. They
// take the environment (terminal size, the kind of terminal, the codeset)
// as arguments and touch nothing, so they are tested as tables.
//
// Every sequence the backend can send, each named once in vt.cpp:
//
//   CUP       ESC [ row ; col H    move the cursor, counted from 1
//   DECSCUSR  ESC [ n SP q         cursor shape: 1 blinking block, 3 blinking
//                                  underline, 0 the terminal's own
//   DECTCEM   ESC [ ? 25 h / l     show / hide the cursor
//   LINUXCUR  ESC [ ? n c          the Linux console's cursor size, 0 its own
//   SGR       ESC [ 0 ; fg ; bg m  plain text in these colours; ESC [ 0 m the
//                                  terminal's own; 1 bold; 7 / 27 reverse on / off
//   OSC 2     ESC ] 2 ; text ESC \ window title
//   XTWINOPS  ESC [ 22 ; 2 t       keep the title on the terminal's stack
//             ESC [ 23 ; 2 t       take it back from there
//   screen    ESC k text ESC \     GNU screen's own window title
//   SCS       ESC ( 0 / ESC ( B    DEC line drawing / ASCII into G0
//             ESC ) 0, SO, SI      line drawing into G1, shift to it, back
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
          // block there too; read alike in every locale and console mode
};

// One kind of terminal: the TERM values that name it, and what it shows.
struct Kind {
  std::string_view name;      // for people: tests and documents
  std::string_view terms[2];  // how TERM starts for it; none for the default kind
  CursorSize cursor_size;
  bool cursor_visibility;     // DECTCEM
  bool window_title;          // OSC 2
  bool title_stack;           // XTWINOPS 22 and 23 keep and give back the title
  bool screen_title;          // GNU screen's own window title
  Colours colours;
  LineSet line_set;
  bool reverse_off;           // SGR 27; without it reverse video ends with the whole attribute again
};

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
  const Kind* kind;     // nullptr: no control sequences (a file, a pipe, a dumb terminal)
  bool crlf_line_ends;  // a terminal: a line end goes out as CR LF, whatever the driver's settings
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
// the terminal's own on its stack first, where it has one. `to` is a
// terminal's: its kind is not null.
constexpr std::size_t TITLE_MAX = 200;
Bytes title(std::string_view text, const Output& to, unsigned code_page, bool first);

// Text attribute: foreground colour in bits 0..3, background in bits 4..7.
Bytes attribute(std::uint16_t attr, const Kind& kind);

// What the terminal had before the run: its own colours, its own cursor,
// shown, and its title where a title was kept on its stack.
Bytes restore(const Kind& kind, bool title_kept);

// The console's output code pages: how the bytes of text above 127 are read.
constexpr unsigned CP437 = 437;     // the default: caretshow's and loadbar's bytes
constexpr unsigned CP850 = 850;     // Western Windows consoles' own, Spain's among them
constexpr unsigned CP_UTF8 = 65001; // text is UTF-8
bool code_page_known(unsigned code_page);
// The character a byte above 127 stands for in code page 437 or 850.
char32_t character(unsigned char byte, unsigned code_page);

// No attribute has been applied yet: the terminal's own pen.
constexpr int NO_PEN = -1;

// What the text written so far leaves for the text that follows.
struct TextState {
  int pen = NO_PEN;            // the attribute last applied
  unsigned code_page = CP437;
  char32_t partial = 0;        // a UTF-8 character begun: its bits so far
  int awaited = 0;             // and how many more bytes it needs
};

// Text as it goes out: ASCII unchanged, line ends and bytes above 127 as
// `to` and the code page say. Builds as much of `bytes` as fits into `out`
// and returns how many of them it took: at least one when `out` is empty.
std::size_t build_text(std::string_view bytes, const Output& to, TextState& state, Bytes& out);

// The output code page changes to `code_page`: a UTF-8 character begun
// under the old one is cut short there, and shows as one ?, as a character
// cut short by other text does.
Bytes change_code_page(unsigned code_page, TextState& state);

}  // namespace consola::vt

namespace vt = consola::vt;
