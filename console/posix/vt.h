// Pure builders of the bytes the POSIX console sends to a VT terminal. They
// take the environment (terminal size, TERM, codeset) as arguments and touch
// nothing, so they are tested as tables.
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

// How bytes above 127 (single bytes of code page 437) reach the output.
enum class Glyphs {
  utf8,  // as the UTF-8 of the code page 437 character
  byte,  // as the byte itself: a code page 437 or 850 terminal, or a plain file
  dec,   // ASCII only: DEC Special Graphics line pieces, reverse-video block
};

// Whether standard output takes control sequences at all.
bool takes_sequences(bool is_terminal, const char* term);

Glyphs glyphs_for(std::string_view codeset, bool takes_sequences);

// A move is accepted when the cell is on the screen. An unknown dimension
// accepts any non-negative value, so a terminal that cannot say its size
// still gets its moves.
bool cell_fits(int x, int y, Size screen);
std::string move_to(int x, int y);

// Cursor sizes 1..100 are accepted; see cursor_info for the shapes.
bool cursor_size_fits(std::uint32_t size);
std::string cursor_info(std::uint32_t size, bool visible);

std::string title(std::string_view text);

// Text attribute: foreground colour in bits 0..3, background in bits 4..7.
std::string attribute(std::uint16_t attr);

// Text as it goes out: ASCII unchanged, bytes above 127 as `glyphs` says.
std::string text(std::string_view bytes, Glyphs glyphs);

}  // namespace vt
