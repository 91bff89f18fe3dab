// What the table tests of the POSIX backend's bytes share: text built as
// the console sends it, a terminal's output of a kind, and libvterm to
// read bytes back as a terminal shows them.
#pragma once

#include <gtest/gtest.h>
#include <vterm.h>

#include <ostream>
#include <string>

#include "posix/text.h"
#include "posix/vt.h"

namespace consola::vt {
inline void PrintTo(const Bytes& bytes, std::ostream* os) { *os << ::testing::PrintToString(std::string(bytes)); }
}  // namespace consola::vt

namespace vt = consola::vt;

namespace terminal_bytes {

// All of `bytes` as it goes out, built piece by piece as the console sends it.
inline std::string text(std::string_view bytes, const vt::Output& to, int pen = vt::NO_PEN,
                        unsigned code_page = vt::CP437) {
  vt::TextState state;
  state.pen = pen;
  state.code_page = code_page;
  std::string out;
  while (!bytes.empty()) {
    vt::Bytes piece;
    std::size_t taken = build_text(bytes, to, state, piece);
    EXPECT_GT(taken, 0u);
    if (taken == 0) break;
    bytes.remove_prefix(taken);
    out += piece;
  }
  return out;
}

inline const vt::Kind& xterm() { return vt::kind_for("xterm-256color"); }

// A terminal of `kind` whose text shows as `glyphs`.
inline vt::Output terminal(const vt::Kind& kind, vt::Glyphs glyphs) { return vt::Output{&kind, true, false, glyphs}; }

// A terminal that has been sent `bytes`.
struct Term {
  VTerm* vt;
  explicit Term(const std::string& bytes, bool utf8 = true) : vt(vterm_new(2, 10)) {
    vterm_set_utf8(vt, utf8);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    vterm_input_write(vt, bytes.data(), bytes.size());
  }
  ~Term() { vterm_free(vt); }
  VTermScreenCell cell(int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(vterm_obtain_screen(vt), VTermPos{0, col}, &c);
    return c;
  }
};


}  // namespace terminal_bytes
