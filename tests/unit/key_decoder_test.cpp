// The keys a terminal's bytes make, as tables of named rows: each kind's
// sequences and the grammar they share, characters in each encoding,
// sequences cut short or broken, and when the terminal counts as quiet.
#include <gtest/gtest.h>

#include <consola/console.h>

#include <ostream>
#include <string>

#include "posix/key_decoder.h"
#include "terminal_bytes.h"

namespace {

using namespace terminal_bytes;
using consola::NO_KEY;
using vt::Glyphs;

struct KeyCase {
  const char* name;  // the row's name in the test's
  const char* term;
  const char* bytes;
  bool quiet;        // the terminal quiet since the last byte
  int key;
  std::size_t used;  // 0: none decided yet
  Glyphs glyphs = Glyphs::utf8;
  unsigned code_page = vt::CP437;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(std::string(c.bytes)) << " from " << c.term
      << (c.quiet ? ", quiet" : "") << ", code page " << c.code_page;
}

class Decode : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Decode, GivesTheKeyAndTheBytesItTook) {
  const KeyCase& c = GetParam();
  const vt::KeyRead read = vt::decode_key(c.bytes, c.quiet, terminal(vt::kind_for(c.term), c.glyphs), c.code_page);
  EXPECT_EQ(read.key, c.key);
  EXPECT_EQ(read.used, c.used);
}

std::string row_name(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

const KeyCase kSequences[] = {
    // xterm's cursor keys in normal and application mode, with modifiers.
    {"xterm_Up", "xterm", "\x1b[A", false, TECLA_ARRIBA, 3},
    {"xterm_application_Down", "xterm", "\x1bOB", false, TECLA_ABAJO, 3},
    {"xterm_Ctrl_Right_is_Right", "xterm", "\x1b[1;5C", false, TECLA_DERECHA, 6},
    {"xterm_Shift_Left", "xterm", "\x1b[1;2D", false, TECLA_IZQUIERDA, 6},
    {"xterm_Home", "xterm", "\x1b[H", false, TECLA_INICIO, 3},
    {"xterm_application_End", "xterm", "\x1bOF", false, TECLA_FIN, 3},
    {"xterm_PageUp", "xterm", "\x1b[5~", false, TECLA_REPAG, 4},
    {"xterm_Alt_PageDown", "xterm", "\x1b[6;3~", false, TECLA_AVPAG, 6},
    {"xterm_Insert", "xterm", "\x1b[2~", false, TECLA_INSERTAR, 4},
    {"xterm_Delete", "xterm", "\x1b[3~", false, TECLA_SUPRIMIR, 4},
    {"xterm_F1", "xterm", "\x1bOP", false, TECLA_F1, 3},
    {"xterm_F2", "xterm", "\x1bOQ", false, TECLA_F2, 3},
    {"xterm_F3", "xterm", "\x1bOR", false, TECLA_F3, 3},
    {"xterm_Shift_F4", "xterm", "\x1b[1;2S", false, TECLA_F4, 6},
    {"xterm_F5", "xterm", "\x1b[15~", false, TECLA_F5, 5},
    {"xterm_F6", "xterm", "\x1b[17~", false, TECLA_F6, 5},
    {"xterm_F10", "xterm", "\x1b[21~", false, TECLA_F10, 5},
    {"xterm_F11", "xterm", "\x1b[23~", false, TECLA_F11, 5},
    {"xterm_F12", "xterm", "\x1b[24~", false, TECLA_F12, 5},
    {"xterm_F13_is_another_key", "xterm", "\x1b[25~", false, TECLA_OTRA, 5},
    {"xterm_Shift_Tab", "xterm", "\x1b[Z", false, TECLA_TAB, 3},
    {"keypad_Enter", "xterm", "\x1bOM", false, TECLA_ENTER, 3},
    // rxvt's: its Home and End, F1 to F4, Shift and Ctrl forms.
    {"rxvt_Home", "rxvt-unicode", "\x1b[7~", false, TECLA_INICIO, 4},
    {"rxvt_End", "rxvt-unicode", "\x1b[8~", false, TECLA_FIN, 4},
    {"rxvt_F1", "rxvt-unicode", "\x1b[11~", false, TECLA_F1, 5},
    {"rxvt_F4", "rxvt-unicode", "\x1b[14~", false, TECLA_F4, 5},
    {"rxvt_Shift_Up", "rxvt-unicode", "\x1b[a", false, TECLA_ARRIBA, 3},
    {"rxvt_Shift_Down", "rxvt-unicode", "\x1b[b", false, TECLA_ABAJO, 3},
    {"rxvt_Shift_Right", "rxvt-unicode", "\x1b[c", false, TECLA_DERECHA, 3},
    {"rxvt_Shift_Left", "rxvt-unicode", "\x1b[d", false, TECLA_IZQUIERDA, 3},
    {"rxvt_Ctrl_Up", "rxvt-unicode", "\x1bOa", false, TECLA_ARRIBA, 3},
    {"rxvt_Ctrl_Down", "rxvt-unicode", "\x1bOb", false, TECLA_ABAJO, 3},
    {"rxvt_Ctrl_Right", "rxvt-unicode", "\x1bOc", false, TECLA_DERECHA, 3},
    {"rxvt_Ctrl_Left", "rxvt-unicode", "\x1bOd", false, TECLA_IZQUIERDA, 3},
    {"rxvt_Shift_Delete", "rxvt-unicode", "\x1b[3$", false, TECLA_SUPRIMIR, 4},
    {"rxvt_Ctrl_PageUp", "rxvt-unicode", "\x1b[5^", false, TECLA_REPAG, 4},
    {"rxvt_Shift_Ctrl_Insert", "rxvt-unicode", "\x1b[2@", false, TECLA_INSERTAR, 4},
    // The Linux console's F1 to F5 before the grammar, which would end at
    // the second [; and tmux's and screen's Home and End.
    {"linux_F1", "linux", "\x1b[[A", false, TECLA_F1, 4},
    {"linux_F2", "linux", "\x1b[[B", false, TECLA_F2, 4},
    {"linux_F3", "linux", "\x1b[[C", false, TECLA_F3, 4},
    {"linux_F4", "linux", "\x1b[[D", false, TECLA_F4, 4},
    {"linux_F5", "linux", "\x1b[[E", false, TECLA_F5, 4},
    {"linux_F_key_begun", "linux", "\x1b[[", false, 0, 0},
    // The Linux console's F keys under any TERM: it is often run as xterm.
    {"linux_F1_under_xterm", "xterm-256color", "\x1b[[A", false, TECLA_F1, 4},
    {"linux_F5_under_screen", "screen", "\x1b[[E", false, TECLA_F5, 4},
    {"linux_F_key_begun_under_xterm", "xterm", "\x1b[[", false, 0, 0},
    // Alt with a key that sends a sequence: the key, whatever the modifier.
    {"rxvt_Alt_Up", "rxvt-unicode", "\x1b\x1b[A", false, TECLA_ARRIBA, 4},
    {"Alt_application_Down", "xterm", "\x1b\x1bOB", false, TECLA_ABAJO, 4},
    {"Alt_PageUp", "rxvt-unicode", "\x1b\x1b[5~", false, TECLA_REPAG, 5},
    {"linux_Home", "linux", "\x1b[1~", false, TECLA_INICIO, 4},
    {"screen_End", "screen", "\x1b[4~", false, TECLA_FIN, 4},
    {"tmux_Home", "tmux-256color", "\x1b[1~", false, TECLA_INICIO, 4},
    // Only the first key of what came.
    {"only_the_first_key", "xterm", "\x1b[Ab", false, TECLA_ARRIBA, 3},
    // An unknown sequence with intermediate bytes is one key, all of it.
    {"unknown_with_an_intermediate", "xterm", "\x1b[1'z", false, TECLA_OTRA, 5},
    {"unknown_with_two_intermediates", "xterm", "\x1b[ !p", false, TECLA_OTRA, 5},
    // Not keys: a mouse report left on, a focus event, a paste's marks.
    {"X10_mouse_report", "xterm", "\x1b[M !!", false, NO_KEY, 6},
    {"SGR_mouse_report", "xterm", "\x1b[<0;10;5M", false, NO_KEY, 10},
    {"focus_in", "xterm", "\x1b[I", false, NO_KEY, 3},
    {"focus_out", "xterm", "\x1b[O", false, NO_KEY, 3},
    {"paste_begins", "xterm", "\x1b[200~", false, NO_KEY, 6},
    {"paste_ends", "xterm", "\x1b[201~", false, NO_KEY, 6},
    // The Sun and SCO consoles' own keys (their terminfo entries'), and
    // DEL as their Delete key, BS as their Backspace.
    {"sun_Home", "sun", "\x1b[214z", false, TECLA_INICIO, 6},
    {"sun_PageDown", "sun", "\x1b[222z", false, TECLA_AVPAG, 6},
    {"sun_Insert", "sun", "\x1b[247z", false, TECLA_INSERTAR, 6},
    {"sun_F1", "sun", "\x1b[224z", false, TECLA_F1, 6},
    {"sun_F12", "sun", "\x1b[235z", false, TECLA_F12, 6},
    {"sun_another_z_key", "sun", "\x1b[193z", false, TECLA_OTRA, 6},
    {"sun_Delete", "sun", "\x7f", false, TECLA_SUPRIMIR, 1},
    {"sun_Backspace", "sun", "\b", false, TECLA_RETROCESO, 1},
    {"sco_F1_not_a_mouse_report", "scoansi", "\x1b[M", false, TECLA_F1, 3},
    {"sco_F3_not_a_focus_report", "scoansi", "\x1b[O", false, TECLA_F3, 3},
    {"sco_F12", "scoansi", "\x1b[X", false, TECLA_F12, 3},
    {"sco_PageUp", "scoansi", "\x1b[I", false, TECLA_REPAG, 3},
    {"sco_PageDown", "scoansi", "\x1b[G", false, TECLA_AVPAG, 3},
    {"sco_Insert", "scoansi", "\x1b[L", false, TECLA_INSERTAR, 3},
    {"sco_End", "scoansi", "\x1b[F", false, TECLA_FIN, 3},
    {"sco_Delete", "scoansi", "\x7f", false, TECLA_SUPRIMIR, 1},
    {"xterm_DEL_is_Backspace", "xterm", "\x7f", false, TECLA_RETROCESO, 1},
};
INSTANTIATE_TEST_SUITE_P(Sequences, Decode, ::testing::ValuesIn(kSequences), row_name);

// Every function key of the Sun and SCO consoles, as their terminfo
// entries number them: the Sun's kf1 to kf12 are CSI 224 z to CSI 235 z,
// SCO's CSI M to CSI X, one a key in order.
TEST(Decode, EveryFunctionKeyOfTheSunAndScoConsoles) {
  for (int i = 0; i < 12; ++i) {
    const std::string sun = "\x1b[" + std::to_string(224 + i) + "z";
    const vt::KeyRead from_sun = vt::decode_key(sun, false, terminal(vt::kind_for("sun"), Glyphs::utf8), vt::CP437);
    EXPECT_EQ(from_sun.key, TECLA_F1 + i) << "Sun F" << i + 1;
    EXPECT_EQ(from_sun.used, sun.size());
    const std::string sco = std::string("\x1b[") + static_cast<char>('M' + i);
    const vt::KeyRead from_sco = vt::decode_key(sco, false, terminal(vt::kind_for("scoansi"), Glyphs::utf8), vt::CP437);
    EXPECT_EQ(from_sco.key, TECLA_F1 + i) << "SCO F" << i + 1;
    EXPECT_EQ(from_sco.used, sco.size());
  }
}

// A sequence begun waits for its end until the terminal has been quiet;
// then what came is one key, never its letters one by one.
const KeyCase kCutShort[] = {
    {"Esc_begun", "xterm", "\x1b", false, 0, 0},
    {"Esc_alone_once_quiet", "xterm", "\x1b", true, TECLA_ESC, 1},
    {"CSI_begun", "xterm", "\x1b[", false, 0, 0},
    {"CSI_parameters_begun", "xterm", "\x1b[1;5", false, 0, 0},
    {"CSI_cut_short_once_quiet", "xterm", "\x1b[1;5", true, TECLA_OTRA, 5},
    {"SS3_begun", "xterm", "\x1bO", false, 0, 0},
    {"mouse_report_begun", "xterm", "\x1b[M !", false, 0, 0},
    {"mouse_report_cut_short_once_quiet", "xterm", "\x1b[M !", true, TECLA_OTRA, 5},
    // A broken sequence: what came before the byte that ends it is one key.
    {"broken_by_a_control", "xterm", "\x1b[1;\x01", false, TECLA_OTRA, 4},
    // Alt with a key gives the key; Esc twice, one Esc each.
    {"Alt_x", "xterm", "\x1bx", false, 'x', 2},
    {"Esc_twice_begun", "xterm", "\x1b\x1b", false, 0, 0},
    {"Esc_twice_once_quiet", "xterm", "\x1b\x1b", true, TECLA_ESC, 1},
    {"Esc_then_Alt_x", "xterm", "\x1b\x1bx", false, TECLA_ESC, 1},
    {"Alt_Up_begun", "rxvt-unicode", "\x1b\x1b[", false, 0, 0},
    {"Alt_bracket", "xterm", "\x1b[", true, '[', 2},
};
INSTANTIATE_TEST_SUITE_P(CutShort, Decode, ::testing::ValuesIn(kCutShort), row_name);

// Characters come back as the bytes consola_printf shows them as: in the
// output code page, whatever the terminal's encoding.
const KeyCase kCharacters[] = {
    {"a", "xterm", "a", false, 'a', 1},
    {"CR_is_Enter", "xterm", "\r", false, TECLA_ENTER, 1},
    {"LF_is_Enter", "xterm", "\n", false, TECLA_ENTER, 1},
    {"Tab", "xterm", "\t", false, TECLA_TAB, 1},
    {"DEL_is_Backspace", "xterm", "\x7f", false, TECLA_RETROCESO, 1},
    {"BS_is_Backspace", "xterm", "\b", false, TECLA_RETROCESO, 1},
    {"Ctrl_C_where_the_terminal_leaves_it", "xterm", "\x03", false, 3, 1},
    {"n_tilde_in_437", "xterm", "\xc3\xb1", false, 164, 2, Glyphs::utf8, vt::CP437},
    {"n_tilde_in_850", "xterm", "\xc3\xb1", false, 164, 2, Glyphs::utf8, vt::CP850},
    {"A_acute_in_850", "xterm", "\xc3\x81", false, 181, 2, Glyphs::utf8, vt::CP850},
    {"A_acute_not_in_437", "xterm", "\xc3\x81", false, TECLA_OTRA, 2, Glyphs::utf8, vt::CP437},
    {"UTF8_lead_byte_begun", "xterm", "\xc3", false, 0, 0, Glyphs::utf8, vt::CP437},
    {"UTF8_lead_byte_alone_once_quiet", "xterm", "\xc3", true, TECLA_OTRA, 1, Glyphs::utf8, vt::CP437},
    // Three and four bytes: a box piece that 437 has, one it has not.
    {"UTF8_three_bytes", "xterm", "\xe2\x95\x90", false, 205, 3, Glyphs::utf8, vt::CP437},
    {"UTF8_three_bytes_begun", "xterm", "\xe2\x95", false, 0, 0, Glyphs::utf8, vt::CP437},
    {"UTF8_four_bytes", "xterm", "\xf0\x9f\x98\x80" "a", false, TECLA_OTRA, 4, Glyphs::utf8, vt::CP437},
    {"UTF8_four_bytes_begun", "xterm", "\xf0\x9f\x98", false, 0, 0, Glyphs::utf8, vt::CP437},
    {"UTF8_into_65001_byte_by_byte", "xterm", "\xc3\xb1", false, 0xc3, 1, Glyphs::utf8, vt::CP_UTF8},
    // Latin-1 and Latin-9 terminals' bytes, each through its own set.
    {"latin1_n_tilde", "xterm", "\xf1", false, 164, 1, Glyphs::latin1, vt::CP437},
    {"latin1_e_acute", "xterm", "\xe9", false, 130, 1, Glyphs::latin1, vt::CP437},
    {"latin1_one_half", "xterm", "\xbd", false, 171, 1, Glyphs::latin1, vt::CP437},
    {"latin9_oe_not_in_437", "xterm", "\xbd", false, TECLA_OTRA, 1, Glyphs::latin9, vt::CP437},
    {"latin9_euro_not_in_437", "xterm", "\xa4", false, TECLA_OTRA, 1, Glyphs::latin9, vt::CP437},
    {"a_terminal_of_the_code_pages_bytes", "xterm", "\xa4", false, 0xa4, 1, Glyphs::byte, vt::CP437},
    {"linux_n_tilde", "linux", "\xc3\xb1", false, 164, 2, Glyphs::line_set_utf8, vt::CP437},
    {"Alt_n_tilde", "xterm", "\x1b\xc3\xb1", false, 164, 3, Glyphs::utf8, vt::CP437},
};
INSTANTIATE_TEST_SUITE_P(Characters, Decode, ::testing::ValuesIn(kCharacters), row_name);

// A sequence begun is taken whole once the terminal has said nothing for
// a moment after its last byte; the bytes of one key come closer together.
TEST(Keys, TheTerminalIsQuietAMomentAfterItsLastByte) {
  const struct {
    long long since_last_byte_ms;
    bool quiet;
  } rows[] = {{0, false}, {10, false}, {49, false}, {60, true}, {1000, true}};
  for (const auto& r : rows) {
    EXPECT_EQ(vt::quiet_since(1000000 + r.since_last_byte_ms, 1000000), r.quiet) << r.since_last_byte_ms << " ms";
  }
}

}  // namespace
