// The screen calls of a program of one's own (tests/guest/pantalla.c) on a
// pseudo-terminal: the screen cleared in the program's colours over what
// it showed before, on a terminal that erases in the current background
// (libvterm, as xterm does), in tmux, which does too, and in GNU screen
// and Emacs's terminal, which erase in their own, so the library writes
// the blanks; the size told
// after a resize; and the sleeping wait, which sends the text before it,
// sleeps, and lasts its whole time though signals come meanwhile.
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;

constexpr int kYellow = 11;  // console colour 14, SGR 93
constexpr int kBlue = 4;     // console colour 1, SGR 44

Options screen_options() {
  Options o = programs::builds().front().options(80, 25);
  // The old text a clear must leave no trace of, and the cursor among it.
  o.before = screen::prefill(80, 25, '.') + "\x1b[11;11H";
  return o;
}

// Every cell blank in yellow on blue, as the console fills it, but the
// size written at (0, 0).
screen::Grid cleared(const std::string& size, int rows = 25, int blank_fg = kYellow) {
  screen::Grid want(80, rows, U' ', blank_fg, kBlue);
  want.write(0, 0, size, kYellow, kBlue);
  return want;
}

TEST(Screen, ClearedInTheProgramsColoursAndTheSizeAsItIsNow) {
  Pty pty({PANTALLA_PROGRAM, "borrar"}, screen_options());
  ASSERT_TRUE(pty.wait_shown("80x25"));
  EXPECT_EQ(cleared("80x25").differences(pty.screen()), "");
  // The lines scrolled above the screen are the user's, kept: no erase of
  // the terminal's scrollback (CSI 3 J), which libvterm, keeping none,
  // would not show.
  EXPECT_EQ(pty.transcript().find("\x1b[3J"), std::string::npos) << ::testing::PrintToString(pty.transcript());
  pty.resize(100, 30);
  pty.type("\r");
  EXPECT_TRUE(pty.wait_shown("100x30")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
}

// Inside a multiplexer that the terminal runs: GNU screen erases in its
// own background, so the blue that the terminal outside shows is the
// blanks the library wrote; tmux erases in the current one.
struct Multiplexer {
  const char* name;
  // After the multiplexer's path: "$DIR" for a socket in the test's
  // folder, "$PROGRAM" for the program and its mode.
  std::vector<std::string> argv;
  int rows;      // the program's window: the terminal's, less a status line
  int blank_fg;  // the foreground a blank keeps, which no blank shows
};

void PrintTo(const Multiplexer& m, std::ostream* os) { *os << m.name; }

class ClearedInside : public ::testing::TestWithParam<Multiplexer> {};

TEST_P(ClearedInside, AMultiplexerShowsTheProgramsColours) {
  const Multiplexer& m = GetParam();
  if (!screen::installed(m.name)) GTEST_SKIP() << m.name << " is not installed";
  const screen::TempDir folder("cleared");  // mode 700, as screen wants its socket folder
  Options o = screen_options();
  o.env = {"SCREENDIR=" + folder.path(), "SHELL=/bin/sh"};
  std::vector<std::string> argv = {screen::shell_output(std::string("command -v ") + m.name + " | tr -d '\\n'")};
  for (const std::string& a : m.argv) {
    if (a == "$PROGRAM") {
      argv.emplace_back(PANTALLA_PROGRAM);
      argv.emplace_back("borrar");
    } else {
      argv.push_back(a == "$DIR" ? folder.path() + "/socket" : a);
    }
  }
  Pty pty(argv, o);
  const std::string size = "80x" + std::to_string(m.rows);
  ASSERT_TRUE(pty.wait_shown(size)) << ::testing::PrintToString(pty.transcript());
  pty.wait_quiet(std::chrono::milliseconds(200));
  EXPECT_EQ(cleared(size, m.rows, m.blank_fg).differences(pty.screen()), "");
  pty.type("\r");
  EXPECT_EQ(pty.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ClearedInside,
                         ::testing::Values(Multiplexer{"screen", {"-q", "$PROGRAM"}, 25, kYellow},
                                           Multiplexer{"tmux", {"-S", "$DIR", "-f", "/dev/null", "new-session",
                                                                "$PROGRAM"}, 24, screen::kDefault}),
                         [](const auto& info) { return std::string(info.param.name); });

// Emacs's terminal (M-x term) inside libvterm: it erases in its own
// background too, so the library writes the blanks. Emacs shows the
// program's blue in a colour of its own choosing: every cell of the
// program's window has the background the size's first cell has, and
// none the terminal's own.
TEST(ClearedInEmacs, EveryCellOfItsWindowInTheProgramsBackground) {
  if (!screen::installed("emacs")) GTEST_SKIP() << "emacs is not installed";
  const screen::TempDir folder("emacs");  // its home too: Emacsen started together share none
  const std::string script = folder.path() + "/borrar";
  (void)screen::shell_output("printf '#!/bin/sh\\nexec %s borrar\\n' " + std::string(PANTALLA_PROGRAM) + " >" +
                             script + " && chmod +x " + script);
  Options o = screen_options();
  o.before.clear();
  o.env = {"HOME=" + folder.path()};
  const std::string elisp = "(progn (menu-bar-mode -1) (term \"" + script + "\"))";
  Pty pty({screen::shell_output("command -v emacs | tr -d '\\n'"), "-nw", "-Q", "--eval", elisp}, o);
  std::string size;
  ASSERT_TRUE(screen::wait_until([&] {
    pty.pump(std::chrono::milliseconds(0));
    const std::string top = pty.screen().row_text(0);
    const std::size_t x = top.find('x');
    if (x == std::string::npos || x == 0 || !std::isdigit(static_cast<unsigned char>(top[0]))) return false;
    size = top.substr(0, top.find(' '));
    return true;
  })) << pty.screen().dump();
  pty.pump(std::chrono::milliseconds(300));  // Emacs's redisplay of it all
  const int cols = std::stoi(size);
  const int rows = std::stoi(size.substr(size.find('x') + 1));
  const screen::Screen s = pty.screen();
  const int blue = s.cell(0, 0).bg;
  ASSERT_NE(blue, screen::kDefault) << s.dump();
  int others = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) others += s.cell(col, row).bg != blue ? 1 : 0;
  }
  EXPECT_EQ(others, 0) << "cells of the program's " << size << " window in another background:\n" << s.dump();
  pty.type("\r");
}

// Where the screen's size cannot be known, a classic console's window.
TEST(Screen, SizeOfAFileIsTheClassicWindow) {
  int status = -1;
  const std::string out =
      screen::run_plain({PANTALLA_PROGRAM, "borrar"}, "\n", screen_options(), screen::Sink::file, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "80x2580x25");
}

// Whether the program sits in a sleep of the system's: a Windows program
// under Wine, whose Sleep is a select, is a 32-bit process, with the
// system call numbers of its own ABI.
bool sleeping(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  char elf[5] = {};
  std::ifstream(proc + "/exe", std::ios::binary).read(elf, sizeof elf);
  long number = -1;
  std::ifstream(proc + "/syscall") >> number;
  if (elf[4] == 1) {  // ELFCLASS32: i386's nanosleep, clock_nanosleep (and its time64 form), select and pselect6
    for (long sleep : {162L, 265L, 407L, 82L, 142L, 308L, 413L}) {
      if (number == sleep) return true;
    }
    return false;
  }
  return number == SYS_nanosleep || number == SYS_clock_nanosleep || number == SYS_select || number == SYS_pselect6;
}

// The text before the wait is on the screen while it sleeps; it sleeps,
// and it lasts its whole time, though the program's own signal comes
// every 100 ms (on POSIX). On Windows too, under Wine, where the program
// is a process of its own on the terminal.
class SleepingWait : public ::testing::TestWithParam<programs::Build> {};

TEST_P(SleepingWait, SendsTheTextBeforeItSleepsAndLastsItsWholeTime) {
  const programs::Build& b = GetParam();
  std::vector<std::string> argv = b.is_wine() ? b.argv("pantalla") : std::vector<std::string>{PANTALLA_PROGRAM};
  argv.emplace_back("esperar");
  Pty pty(argv, b.is_wine() ? b.options(80, 25) : screen_options());
  ASSERT_TRUE(pty.wait_shown("durmiendo"));
  EXPECT_TRUE(screen::wait_until([&] { return sleeping(pty.pid()); }, std::chrono::milliseconds(5)))
      << "in a sleep, not a busy wait";
  EXPECT_TRUE(pty.wait_shown("esperado entero")) << pty.screen().dump();
  EXPECT_TRUE(pty.wait_shown("reloj bien")) << "consola_milisegundos counted the wait:\n" << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
  // Counted from the program's start, not from its first call: at least
  // its first wait, at most the harness's own clock from before the
  // program started to its end.
  const double most = std::chrono::duration<double, std::milli>(pty.exit_time() - pty.start_time()).count() + 10;
  const screen::Screen s = pty.screen();
  const std::string said = "desde el principio ";
  std::string line;
  for (int row = 0; row < s.rows() && line.empty(); ++row) {
    const std::string text = s.row_text(row);
    if (text.find(said) != std::string::npos) line = text.substr(text.find(said) + said.size());
  }
  ASSERT_FALSE(line.empty()) << s.dump();
  const long since = std::atol(line.c_str());
  EXPECT_GE(since, 300) << "counted from its start, first read after a wait of 300 ms";
  EXPECT_LE(since, most) << "no more than the program ran";
}

INSTANTIATE_TEST_SUITE_P(Builds, SleepingWait, ::testing::ValuesIn(programs::builds()), programs::build_name);

}  // namespace
