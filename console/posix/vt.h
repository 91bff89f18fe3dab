// The pure builders of each console request's bytes, for a kind of
// terminal of the table (kinds.h); the sequences are in sequences.h, text
// in text.h. They take the environment (terminal size, the kind of
// terminal, the codeset) as arguments and touch nothing, so they are
// tested as tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kinds.h"

namespace consola::vt {

// Terminal size in cells; 0 in either field when it is unknown.
struct Size {
  int cols;
  int rows;
};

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
