// The library as a guest in a program of one's own (tests/guest/guest.c):
// its own output calls come after what the program's stdout held, the
// program's locale and SIGPIPE disposition stay as it set them, and
// consola_restablecer gives the terminal back its own colours, cursor and
// title. And a learner's box and accents (tests/guest/cajas.c), in each
// output code page, as each terminal encoding shows them. Built here in the
// tree, in C and in C++, and against the installed library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vterm.h>

#include "case_name.h"
#include "harness.h"
#include "programs.h"

namespace {

using screen::Grid;
using screen::kDefault;
using screen::Options;
using screen::Pty;

struct Built {
  std::string name;
  std::string path;
  screen::SetUps needs;
};

void PrintTo(const Built& b, std::ostream* os) { *os << b.name; }

std::vector<Built> guests() {
  std::vector<Built> all = {{"C in the tree", GUEST_PROGRAM, {}}, {"C plus plus in the tree", GUEST_CXX_PROGRAM, {}}};
  const std::string installed = INSTALLED_DIR;
  if (!installed.empty()) {
    all.push_back({"C installed", installed + "/guest/guest-C", {"installed"}});
    all.push_back({"C plus plus installed", installed + "/guest/guest-CXX", {"installed"}});
  }
  return all;
}

class Guest : public ::testing::TestWithParam<Built> {
 protected:
  void SetUp() override {
    const std::string installed = INSTALLED_DIR;
    if (!installed.empty() && GetParam().path.rfind(installed + "/", 0) == 0) {
      ASSERT_TRUE(screen::given("installed"));
    }
    if (access(GetParam().path.c_str(), X_OK) != 0) GTEST_SKIP() << GetParam().path << " was not built (see installed_tree)";
  }
};

constexpr int kYellow = programs::palette(14);
constexpr int kBlue = programs::palette(1);

TEST_P(Guest, KeepsWhatIsTheProgramsAndGivesTheTerminalBack) {
  const programs::Build b = programs::builds().front();
  const Options o = b.options(80, 25);
  Pty pty({GetParam().path}, o);
  ASSERT_EQ(pty.wait_exit(), 0);
  Grid want(80, 25, b.fill());
  want.write(0, 0, "AB");     // printf, then consola_puts and its line end
  want.write(0, 1, "CDEFG");  // printf, consola_putchar, printf, consola_printf, printf
  want.write(0, 3, U"Año 2: ñandú", kYellow, kBlue);  // printf("%ls") in the program's own locale
  want.write(0, 4, "bien", kYellow, kBlue);             // or what the program found changed
  want.write(0, 6, "fin");    // after consola_restablecer: the terminal's own colours
  const screen::Screen s = pty.screen();
  EXPECT_EQ(want.differences(s), "");
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK) << "not the terminal's own shape";
  // The terminal's own title kept before the first, and given back.
  const std::string& t = pty.transcript();
  const std::size_t push = t.find("\x1b[22;2t"), title = t.find("\x1b]2;Invitado"), pop = t.find("\x1b[23;2t");
  EXPECT_LT(push, title);
  EXPECT_NE(pop, std::string::npos);
  EXPECT_LT(title, pop);
}

// consola_restablecer sends back what the program changed and nothing
// else: no cursor shape where the cursor was left alone (a terminal's own
// steady cursor would blink after the default shape), no colours where
// none were set.
TEST_P(Guest, GivesBackOnlyWhatTheProgramChanged) {
  const Options o = programs::builds().front().options(80, 25);
  {
    Pty pty({GetParam().path, "restablecer-nada"}, o);
    ASSERT_EQ(pty.wait_exit(), 0);
    EXPECT_EQ(pty.transcript().find('\x1b'), std::string::npos)
        << "nothing changed, nothing sent: " << ::testing::PrintToString(pty.transcript());
    EXPECT_TRUE(pty.screen().contains("listo"));
  }
  // The cursor left alone, asked for with sizes the console refuses, or
  // given back by a restore before: the last restore sends no cursor.
  for (const char* how : {"restablecer-color", "restablecer-rechazado", "restablecer-otra-vez"}) {
    SCOPED_TRACE(how);
    Pty pty({GetParam().path, how}, o);
    ASSERT_EQ(pty.wait_exit(), 0);
    const std::string& t = pty.transcript();
    const std::size_t coloured = t.rfind("\x1b[0;93");  // the colours the last restore gives back
    ASSERT_NE(coloured, std::string::npos) << ::testing::PrintToString(t);
    const std::string last = t.substr(coloured);
    EXPECT_NE(last.find("\x1b[0m"), std::string::npos) << "the colours back: " << ::testing::PrintToString(t);
    EXPECT_EQ(last.find(" q"), std::string::npos) << "no cursor shape: " << ::testing::PrintToString(t);
    EXPECT_EQ(last.find("\x1b[?25h"), std::string::npos) << "no cursor shown: " << ::testing::PrintToString(t);
  }
}

// In a pipe nothing but the text goes out, in the order written.
TEST_P(Guest, KeepsTheOrderInAPipe) {
  int status = -1;
  const std::string out =
      screen::run_plain({GetParam().path}, "", programs::builds().front().options(80, 25), screen::Sink::pipe, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "AB\nCDEFG\nAño 2: ñandú\nbienfin");
}

// The library's own output to a pipe whose reader has gone kills nothing,
// and leaves SIGPIPE's disposition and the signal mask as the program had
// them (the program exits 3 if not).
TEST_P(Guest, OutlivesAGonePipeAndLeavesSigpipeAlone) {
  int status = -1;
  (void)screen::run_plain({GetParam().path, "tubo"}, "", programs::builds().front().options(80, 25),
                          screen::Sink::broken_pipe, &status);
  EXPECT_EQ(status, 0);
}

// A program that blocks SIGPIPE and holds one pending still holds it after
// the library's output to a gone reader, blocked as it was: the library
// takes only a signal its own write raised (the program exits 3 if not).
TEST_P(Guest, LeavesTheProgramsPendingSigpipe) {
  int status = -1;
  (void)screen::run_plain({GetParam().path, "pendiente"}, "", programs::builds().front().options(80, 25),
                          screen::Sink::broken_pipe, &status);
  EXPECT_EQ(status, 0);
}

// A program that never chose a locale is still in "C" after the library's
// calls, though the environment names a UTF-8 one, on a terminal and in a
// pipe: its mbstowcs, isalpha and %ls read as before.
TEST_P(Guest, LeavesALocaleNeverChosenInC) {
  Options o = programs::builds().front().options(80, 25);
  o.lang = "C.UTF-8";
  int status = -1;
  const std::string out = screen::run_plain({GetParam().path, "sin-locale"}, "", o, screen::Sink::pipe, &status);
  EXPECT_EQ(status, 0) << "in a pipe: " << out;
  Pty pty({GetParam().path, "sin-locale"}, o);
  EXPECT_EQ(pty.wait_exit(), 0) << "on a terminal: " << pty.transcript();
}

// consola_puts sends its text and its line end in one write, to a pipe and
// to a terminal: a reader never sees the one without the other, and the
// call costs one system call (two writes of it are two guards, too).
TEST_P(Guest, PutsItsTextAndLineEndInOneWrite) {
  for (const bool on_terminal : {false, true}) {
    SCOPED_TRACE(on_terminal ? "terminal" : "pipe");
    const screen::TempFile log("stand-in-writes");
    Options o = programs::builds().front().options(80, 25);
    screen::use_stand_ins(o, log.path());
    if (on_terminal) {
      Pty pty({GetParam().path, "tubo"}, o);
      ASSERT_EQ(pty.wait_exit(), 0);
    } else {
      int status = -1;
      (void)screen::run_plain({GetParam().path, "tubo"}, "", o, screen::Sink::pipe, &status);
      ASSERT_EQ(status, 0);
    }
    long long exit_at = -1;
    const std::vector<screen::Written> writes = screen::read_stand_in_log(log.path(), &exit_at);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().bytes, on_terminal ? "uno\r\n" : "uno\n");
  }
}

// A title with an accent, in the bytes of code page 437 and of 65001, as
// a UTF-8 terminal shows it: "Menú" either way.
TEST_P(Guest, SetsATitleWithAnAccentInEachCodePage) {
  for (const char* code_page : {"437", "65001"}) {
    SCOPED_TRACE(code_page);
    Pty pty({GetParam().path, "acentos", code_page}, programs::builds().front().options(80, 25));
    ASSERT_EQ(pty.wait_exit(), 0);
    EXPECT_EQ(pty.screen().title(), "Menú");
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, Guest, ::testing::ValuesIn(guests()), screen::ByNameAndSetUps{});

// The learner's box and accents on an xterm-compatible terminal: as
// themselves in UTF-8; in an ASCII locale as the DEC line set has them
// (single lines for double ones), the block in reverse video, ? for the
// letters.
const bool kCajasSetUps = screen::declare_suite("Cajas", {"installed"});  // and in the tree

TEST(Cajas, ShowTheirGlyphsAsTheTerminalEncodingCan) {
  struct Case {
    const char* lang;
    const char32_t* rows[7];
  } cases[] = {
      {"C.UTF-8",
       {U"╔══════╗", U"║ Menu ║", U"╚══════╝", U"░▒▓█", U"Año ¿Qué?", U"Árbol ø", U"Opción, ¿Qué número? año"}},
      {"C",
       {U"┌──────┐", U"│ Menu │", U"└──────┘", U"▒▒▒ ", U"A?o ?Qu??", U"?rbol ?", U"Opci?n, ?Qu? n?mero? a?o"}},
  };
  const std::string installed = INSTALLED_DIR;
  if (!installed.empty()) {
    ASSERT_TRUE(screen::given("installed"));
  }
  for (const std::string& path : {std::string(CAJAS_PROGRAM), installed.empty() ? "" : installed + "/guest/cajas"}) {
    if (path.empty()) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(path + " in " + c.lang);
      const programs::Build b = programs::builds().front();
      Options o = b.options(80, 25);
      o.lang = c.lang;
      Pty pty({path}, o);
      ASSERT_EQ(pty.wait_exit(), 0);
      Grid want(80, 25, b.fill());
      for (int row = 0; row < 7; ++row) want.write(0, row, c.rows[row]);
      if (std::string(c.lang) == "C") want.write(3, 3, U" ", kDefault, kDefault, true);  // the block
      EXPECT_EQ(want.differences(pty.screen()), "");
    }
  }
}

}  // namespace
