// The character sets text is read and written in: the console's output
// code pages 437 and 850, UTF-8, and the Latin sets (ISO-8859-1 and -15)
// a terminal may show. Pure; below the terminal table (kinds.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "bytes.h"

namespace consola::vt {

// The console's output code pages: how the bytes of text above 127 are read.
constexpr unsigned CP437 = 437;     // the default: caretshow's and loadbar's bytes
constexpr unsigned CP850 = 850;     // Western Windows consoles' own, Spain's among them
constexpr unsigned CP_UTF8 = 65001; // text is UTF-8
bool code_page_known(unsigned code_page);
// The character a byte above 127 stands for in code page 437 or 850.
char32_t character(unsigned char byte, unsigned code_page);

// How text's characters beyond ASCII reach the output.
enum class Glyphs {
  utf8,           // as UTF-8
  byte,           // as the bytes written: a code page 437 or 850 terminal, or a plain file
  line_set,       // ASCII only: the kind's line set for line pieces and the block, ? for the rest
  line_set_utf8,  // the kind's line set for the pieces it has, UTF-8 for the rest
  latin1,         // ISO-8859-1: its own characters as its bytes, the rest as line_set
  latin9,         // ISO-8859-15, the same
};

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
