// Text as it reaches the terminal: the program's bytes, read in the output
// code page (charset.h), as the glyphs its kind of terminal can show for
// the characters beyond ASCII (kinds.h), the line set's and the reverse
// video's among them (vt.h). Pure, as the builders below it are.
#pragma once

#include <cstddef>
#include <string_view>

#include "vt.h"

namespace consola::vt {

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
