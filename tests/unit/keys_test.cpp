// The keys a terminal's bytes make, as a table: each kind's sequences and
// the grammar they share, characters in each encoding, sequences cut short
// or broken, and whether the terminal has been quiet since.
#include <gtest/gtest.h>

#include <consola/console.h>

#include <string>

#include "posix/keys.h"
#include "terminal_bytes.h"

namespace {

using namespace terminal_bytes;

struct KeyCase {
  const char* term;
  const char* bytes;
  bool quiet;        // the terminal quiet since the last byte
  int key;
  std::size_t used;  // 0: none decided yet
  vt::Glyphs glyphs = vt::Glyphs::utf8;
  unsigned code_page = vt::CP437;
};

TEST(Keys, EachSequenceIsOneKey) {
  const KeyCase cases[] = {
      // xterm's cursor keys in normal and application mode, with modifiers.
      {"xterm", "\x1b[A", false, TECLA_ARRIBA, 3},
      {"xterm", "\x1bOB", false, TECLA_ABAJO, 3},
      {"xterm", "\x1b[1;5C", false, TECLA_DERECHA, 6},  // Ctrl+Right is Right
      {"xterm", "\x1b[1;2D", false, TECLA_IZQUIERDA, 6},
      {"xterm", "\x1b[H", false, TECLA_INICIO, 3},
      {"xterm", "\x1bOF", false, TECLA_FIN, 3},
      {"xterm", "\x1b[5~", false, TECLA_REPAG, 4},
      {"xterm", "\x1b[6;3~", false, TECLA_AVPAG, 6},
      {"xterm", "\x1b[2~", false, TECLA_INSERTAR, 4},
      {"xterm", "\x1b[3~", false, TECLA_SUPRIMIR, 4},
      {"xterm", "\x1bOP", false, TECLA_F1, 3},
      {"xterm", "\x1b[1;2S", false, TECLA_F4, 6},
      {"xterm", "\x1b[15~", false, TECLA_F5, 5},
      {"xterm", "\x1b[21~", false, TECLA_F10, 5},
      {"xterm", "\x1b[24~", false, TECLA_F12, 5},
      {"xterm", "\x1b[25~", false, TECLA_OTRA, 5},  // F13
      {"xterm", "\x1b[Z", false, TECLA_TAB, 3},     // Shift+Tab
      // rxvt's: its Home and End, F1 to F4, Shift and Ctrl forms.
      {"rxvt-unicode", "\x1b[7~", false, TECLA_INICIO, 4},
      {"rxvt-unicode", "\x1b[8~", false, TECLA_FIN, 4},
      {"rxvt-unicode", "\x1b[11~", false, TECLA_F1, 5},
      {"rxvt-unicode", "\x1b[a", false, TECLA_ARRIBA, 3},
      {"rxvt-unicode", "\x1bOd", false, TECLA_IZQUIERDA, 3},
      {"rxvt-unicode", "\x1b[3$", false, TECLA_SUPRIMIR, 4},
      {"rxvt-unicode", "\x1b[5^", false, TECLA_REPAG, 4},
      // The Linux console's F1 to F5 before the grammar, which would end
      // at the second [; and tmux's and screen's Home and End.
      {"linux", "\x1b[[A", false, TECLA_F1, 4},
      {"linux", "\x1b[[E", false, TECLA_F5, 4},
      {"linux", "\x1b[[", false, 0, 0},
      {"linux", "\x1b[1~", false, TECLA_INICIO, 4},
      {"screen", "\x1b[4~", false, TECLA_FIN, 4},
      {"tmux-256color", "\x1b[1~", false, TECLA_INICIO, 4},
      // Only the first key of what came.
      {"xterm", "\x1b[Ab", false, TECLA_ARRIBA, 3},
      // Not keys: a mouse report left on, a focus event, a paste's marks.
      {"xterm", "\x1b[M !!", false, vt::NO_KEY, 6},
      {"xterm", "\x1b[<0;10;5M", false, vt::NO_KEY, 10},
      {"xterm", "\x1b[I", false, vt::NO_KEY, 3},
      {"xterm", "\x1b[200~", false, vt::NO_KEY, 6},
  };
  for (const KeyCase& c : cases) {
    const vt::KeyRead read = vt::decode_key(c.bytes, c.quiet, terminal(vt::kind_for(c.term), c.glyphs), c.code_page);
    EXPECT_EQ(read.key, c.key) << c.term << " " << ::testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(read.used, c.used) << c.term << " " << ::testing::PrintToString(std::string(c.bytes));
  }
}

// A sequence begun waits for its end until the terminal has been quiet;
// then what came is one key, never its letters one by one.
TEST(Keys, ASequenceCutShortIsTakenWholeOnceTheTerminalIsQuiet) {
  const KeyCase cases[] = {
      {"xterm", "\x1b", false, 0, 0},
      {"xterm", "\x1b", true, TECLA_ESC, 1},
      {"xterm", "\x1b[", false, 0, 0},
      {"xterm", "\x1b[1;5", false, 0, 0},
      {"xterm", "\x1b[1;5", true, TECLA_OTRA, 5},
      {"xterm", "\x1bO", false, 0, 0},
      {"xterm", "\x1b[M !", false, 0, 0},
      {"xterm", "\x1b[M !", true, TECLA_OTRA, 5},
      // A broken sequence: what came before the byte that ends it is one key.
      {"xterm", "\x1b[1;\x01", false, TECLA_OTRA, 4},
      // Alt with a key gives the key; Esc twice, one Esc each.
      {"xterm", "\x1bx", false, 'x', 2},
      {"xterm", "\x1b\x1b", false, TECLA_ESC, 1},
      {"xterm", "\x1b[", true, '[', 2},  // Alt+[
  };
  for (const KeyCase& c : cases) {
    const vt::KeyRead read = vt::decode_key(c.bytes, c.quiet, terminal(vt::kind_for(c.term), c.glyphs), c.code_page);
    EXPECT_EQ(read.key, c.key) << ::testing::PrintToString(std::string(c.bytes)) << (c.quiet ? " quiet" : "");
    EXPECT_EQ(read.used, c.used) << ::testing::PrintToString(std::string(c.bytes)) << (c.quiet ? " quiet" : "");
  }
}

// Characters come back as the bytes consola_printf shows them as: in the
// output code page, whatever the terminal's encoding.
TEST(Keys, ACharacterIsItsByteInTheOutputCodePage) {
  using vt::Glyphs;
  const KeyCase cases[] = {
      {"xterm", "a", false, 'a', 1},
      {"xterm", "\r", false, TECLA_ENTER, 1},
      {"xterm", "\n", false, TECLA_ENTER, 1},
      {"xterm", "\t", false, TECLA_TAB, 1},
      {"xterm", "\x7f", false, TECLA_RETROCESO, 1},
      {"xterm", "\b", false, TECLA_RETROCESO, 1},
      {"xterm", "\x03", false, 3, 1},  // Ctrl+C where the terminal does not take it
      {"xterm", "\xc3\xb1", false, 164, 2, Glyphs::utf8, vt::CP437},   // ñ
      {"xterm", "\xc3\xb1", false, 164, 2, Glyphs::utf8, vt::CP850},
      {"xterm", "\xc3\x81", false, 181, 2, Glyphs::utf8, vt::CP850},   // Á, which 437 has not
      {"xterm", "\xc3\x81", false, TECLA_OTRA, 2, Glyphs::utf8, vt::CP437},
      {"xterm", "\xc3", false, 0, 0, Glyphs::utf8, vt::CP437},          // more to come
      {"xterm", "\xc3", true, TECLA_OTRA, 1, Glyphs::utf8, vt::CP437},
      {"xterm", "\xc3\xb1", false, 0xc3, 1, Glyphs::utf8, vt::CP_UTF8}, // UTF-8 in turn
      {"xterm", "\xf1", false, 164, 1, Glyphs::latin1, vt::CP437},     // ñ in Latin-1
      {"xterm", "\xa4", false, TECLA_OTRA, 1, Glyphs::latin9, vt::CP437},  // €
      {"xterm", "\xa4", false, 0xa4, 1, Glyphs::byte, vt::CP437},      // a terminal of the code page's bytes
      {"linux", "\xc3\xb1", false, 164, 2, Glyphs::line_set_utf8, vt::CP437},
      {"xterm", "\x1b\xc3\xb1", false, 164, 3, Glyphs::utf8, vt::CP437},  // Alt+ñ
  };
  for (const KeyCase& c : cases) {
    const vt::KeyRead read = vt::decode_key(c.bytes, c.quiet, terminal(vt::kind_for(c.term), c.glyphs), c.code_page);
    EXPECT_EQ(read.key, c.key) << ::testing::PrintToString(std::string(c.bytes)) << " in " << c.code_page;
    EXPECT_EQ(read.used, c.used) << ::testing::PrintToString(std::string(c.bytes)) << " in " << c.code_page;
  }
}

}  // namespace
