// Text as it reaches the terminal: the output code pages 437 and 850, UTF-8,
// and the glyphs each kind of terminal can show for the characters beyond
// ASCII. Pure, as vt.h's builders are.
#pragma once

#include <cstddef>
#include <string_view>

#include "vt.h"

namespace consola::vt {

// The console's output code pages: how the bytes of text above 127 are read.
constexpr unsigned CP437 = 437;     // the default: caretshow's and loadbar's bytes
constexpr unsigned CP850 = 850;     // Western Windows consoles' own, Spain's among them
constexpr unsigned CP_UTF8 = 65001; // text is UTF-8
bool code_page_known(unsigned code_page);
// The character a byte above 127 stands for in code page 437 or 850.
char32_t character(unsigned char byte, unsigned code_page);

// How a terminal of `kind` shows characters beyond ASCII in `codeset`, or
// a file or a pipe, which keeps the bytes as written.
Glyphs glyphs_for(bool is_terminal, const Kind& kind, std::string_view codeset);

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

// The pieces a title is made of, as text's characters are.
void append_utf8(Bytes& out, char32_t cp);
// The next character of UTF-8 text, from `at` on, which it passes; ? for
// a byte that starts none or a character cut short.
char32_t next_utf8(std::string_view text, std::size_t& at);

// How many bytes follow a UTF-8 lead byte: 1 to 3; 0 for ASCII; -1 for a
// byte that leads none.
constexpr int utf8_continuations(unsigned char lead) {
  if (lead < 0x80) return 0;
  return (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
}

// Whether glyphs are a Latin set's (ISO-8859-1 or -15).
constexpr bool is_latin(Glyphs glyphs) { return glyphs == Glyphs::latin1 || glyphs == Glyphs::latin9; }
// The byte a Latin character set has for a character beyond ASCII, or 0
// (and 0 for any other glyphs); and the character a byte of it is.
unsigned char latin_byte(char32_t c, Glyphs set);
char32_t latin_character(unsigned char byte, Glyphs set);
// The byte of code page 437 or 850 that shows `c`, or -1 where it has none.
int code_page_byte(char32_t c, unsigned code_page);

}  // namespace consola::vt
