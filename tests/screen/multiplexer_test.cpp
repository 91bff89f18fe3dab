// caretshow inside the terminal multiplexers people run it in, each asked
// for itself what it took the title to be: GNU screen's own window title
// (its window list), and tmux's pane title.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <consola/console.h>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using namespace std::chrono_literals;

struct Host {
  const char* name;
  const char* program;  // what must be installed
  const char* start;    // starts a detached session running the program given as $1
  const char* title;    // prints the title the host shows for it
  const char* type;     // types "1 2 3" and Enter at it
  const char* stop;
};

void PrintTo(const Host& h, std::ostream* os) { *os << h.name; }

// Each host gets a socket folder of its own, in $DIR, and /bin/sh for the
// shell it starts commands with: left to itself, it takes the runner's
// login shell, which for a service account refuses to run anything.
const Host kHosts[] = {
    {"GNU screen", "screen",
     "SHELL=/bin/sh SCREENDIR=$DIR TERM=xterm-256color screen -dmS consola \"$1\"",
     "SCREENDIR=$DIR screen -S consola -Q title",
     "SCREENDIR=$DIR screen -S consola -X stuff '1 2 3\n'",
     "SCREENDIR=$DIR screen -S consola -X quit"},
    {"tmux", "tmux",
     "SHELL=/bin/sh TERM=xterm-256color tmux -S $DIR/tmux -f /dev/null new-session -d -x 80 -y 40 \"$1\"",
     "tmux -S $DIR/tmux display -p '#{pane_title}'",
     "tmux -S $DIR/tmux send-keys '1 2 3' Enter",
     "tmux -S $DIR/tmux kill-server"},
};

class Multiplexer : public ::testing::TestWithParam<Host> {};

TEST_P(Multiplexer, ShowsTheTitleCaretshowSets) {
  const Host& h = GetParam();
  if (!screen::installed(h.program)) {
    GTEST_SKIP() << h.program << " is not installed";
  }
  const screen::TempDir folder("multiplexer");  // mode 700, as screen wants its socket folder
  const std::string& dir = folder.path();
  std::string program = programs::builds().front().argv("caretshow").front();
  auto run = [&](const char* command) {
    return screen::shell_output("DIR=" + dir + "; set -- " + program + "; " + command + " 2>&1");
  };
  run(h.start);
  std::string title;
  screen::wait_until([&] { return (title = run(h.title)) == plans::caretshow::kTitle; });
  EXPECT_EQ(title, plans::caretshow::kTitle);
  run(h.type);
  run(h.stop);
}

// In tmux, a program of one's own (tests/guest/): consola_restablecer
// gives the pane its own title back, the cursor shown and the terminal's
// own colours; and the learner's box and accents show as themselves.
struct InTmux {
  const char* program;
  std::vector<std::string> rows;  // the pane's first rows
};

void PrintTo(const InTmux& c, std::ostream* os) { *os << c.program; }

class Tmux : public ::testing::TestWithParam<InTmux> {};

TEST_P(Tmux, ShowsAProgramOfOnesOwn) {
  if (!screen::installed("tmux")) GTEST_SKIP() << "tmux is not installed";
  const screen::TempDir folder("tmux");
  const std::string& dir = folder.path();
  const std::string program = std::string(GUEST_DIR) + "/" + GetParam().program;
  auto tmux = [&](const std::string& command) {
    return screen::shell_output("tmux -S " + dir + "/tmux " + command + " 2>&1");
  };
  // The program waits for a key, so that the pane has a title of its own first.
  (void)screen::shell_output("SHELL=/bin/sh TERM=xterm-256color LANG=C.UTF-8 tmux -S " + dir +
                             "/tmux -f /dev/null new-session -d -x 80 -y 25 \"sh -c 'read x; " + program +
                             "; sleep 60'\" 2>&1");
  tmux("select-pane -T antes");
  std::string title;
  screen::wait_until([&] { return (title = tmux("display -p '#{pane_title}'")) == "antes"; });
  tmux("send-keys Enter");
  const std::string& last = GetParam().rows.back();
  std::string shown;
  screen::wait_until([&] {
    shown = tmux("capture-pane -p");
    return shown.find(last) != std::string::npos;
  });
  std::string want;
  for (const std::string& row : GetParam().rows) want += row + "\n";
  EXPECT_EQ(shown.substr(0, want.size()), want);
  if (std::string(GetParam().program) == "guest") {
    EXPECT_EQ(tmux("display -p '#{pane_title} #{cursor_flag}'"), "antes 1") << "title, and the cursor shown";
    // With tmux's colours: the last of them before "fin" are the pane's own.
    // (Where each row repeats them differs between tmux's versions.)
    const std::string coloured = tmux("capture-pane -p -e");
    const std::string before = coloured.substr(0, coloured.find("fin"));
    for (const auto& [colour, own] : {std::pair{"\x1b[93m", "\x1b[39m"}, std::pair{"\x1b[44m", "\x1b[49m"}}) {
      SCOPED_TRACE(::testing::PrintToString(before));
      const std::size_t set = before.rfind(colour), reset = before.rfind(own);
      ASSERT_NE(set, std::string::npos) << "the program's colour";
      ASSERT_NE(reset, std::string::npos) << "the pane's own colour, after it";
      EXPECT_LT(set, reset);
    }
  }
  tmux("kill-server");
}

// tmux keeps a stack of titles. A program that restores with no title set,
// or after titles of its own, leaves the pane the title it had, and the
// stack as it found it: what an enclosing program kept there ("fuera")
// comes back when that program takes it.
TEST(Tmux, GivesBackOnlyTheTitleItKept) {
  if (!screen::installed("tmux")) GTEST_SKIP() << "tmux is not installed";
  const screen::TempDir folder("tmux");
  const std::string& dir = folder.path();
  {
    std::ofstream script(dir + "/run.sh");
    script << "printf '\\033]2;fuera\\033\\\\\\033[22;2t\\033]2;antes\\033\\\\'\n"
           << "read x\n" << GUEST_PROGRAM << " titulos\n"
           << "read x\nprintf '\\033[23;2t'\nread x\n";
  }
  auto tmux = [&](const std::string& command) {
    return screen::shell_output("tmux -S " + dir + "/tmux " + command + " 2>&1");
  };
  (void)screen::shell_output("SHELL=/bin/sh TERM=xterm-256color LANG=C.UTF-8 tmux -S " + dir +
                             "/tmux -f /dev/null new-session -d -x 80 -y 25 'sh " + dir + "/run.sh; sleep 60' 2>&1");
  auto title_comes = [&](const std::string& want) {
    std::string title;
    screen::wait_until([&] { return (title = tmux("display -p '#{pane_title}'")) == want; });
    return title;
  };
  EXPECT_EQ(title_comes("antes"), "antes") << "before the program";
  tmux("send-keys Enter");
  screen::wait_until([&] { return tmux("capture-pane -p").find("listo") != std::string::npos; });
  EXPECT_EQ(tmux("display -p '#{pane_title}'"), "antes") << "after the program's restores";
  tmux("send-keys Enter");
  EXPECT_EQ(title_comes("fuera"), "fuera") << "what the enclosing program kept, taken back";
  tmux("kill-server");
}

// The pane's title once the guest has set "Menú" in the bytes of
// `code_page`.
std::string pane_title_set_in(const char* code_page) {
  const screen::TempDir folder("tmux");
  const std::string& dir = folder.path();
  // -u: the title in UTF-8 whatever the runner's locale, which tmux would
  // otherwise print as _ for each character beyond ASCII.
  auto tmux = [&](const std::string& command) {
    return screen::shell_output("tmux -u -S " + dir + "/tmux " + command + " 2>&1");
  };
  (void)screen::shell_output("SHELL=/bin/sh TERM=xterm-256color LANG=C.UTF-8 tmux -S " + dir +
                             "/tmux -f /dev/null new-session -d -x 80 -y 25 '" + GUEST_PROGRAM + " acentos " +
                             code_page + "; sleep 60' 2>&1");
  screen::wait_until([&] { return tmux("capture-pane -p").find("listo") != std::string::npos; });
  std::string title = tmux("display -p '#{pane_title}'");
  tmux("kill-server");
  return title;
}

// A title with an accent, written in the bytes of code page 437 and of
// 65001: the pane's title is "Menú" either way.
TEST(Tmux, ShowsATitleWithAnAccentInEachCodePage) {
  if (!screen::installed("tmux")) GTEST_SKIP() << "tmux is not installed";
  for (const char* code_page : {"437", "65001"}) EXPECT_EQ(pane_title_set_in(code_page), "Menú") << code_page;
}

// Keys typed in each multiplexer, as it sends them to the program inside
// (tests/guest/teclas.c, leer): tmux by its own names for them, GNU
// screen as the bytes given. Each is typed once the program waits in the
// library's modes, read by the test off the program's terminal.
struct KeyHost {
  const char* name;
  const char* program;
  const char* start;  // starts a detached session running "$1 leer"
  const char* pid;    // prints the program's process id
  const char* type;   // types the key given as $K
  const char* shown;  // prints what the window shows
  const char* stop;
};

void PrintTo(const KeyHost& h, std::ostream* os) { *os << h.name; }

const KeyHost kKeyHosts[] = {
    {"tmux", "tmux",
     "SHELL=/bin/sh TERM=xterm-256color tmux -S $DIR/tmux -f /dev/null new-session -d -x 80 -y 25 \"exec $1 leer\"",
     "tmux -S $DIR/tmux display -p '#{pane_pid}'", "tmux -S $DIR/tmux send-keys \"$K\"",
     "tmux -S $DIR/tmux capture-pane -p", "tmux -S $DIR/tmux kill-server"},
    {"GNU screen", "screen",
     "SHELL=/bin/sh SCREENDIR=$DIR TERM=xterm-256color screen -dmS consola \"$1\" leer",
     "p=$(SCREENDIR=$DIR screen -ls | sed -n 's/^[[:space:]]*\\([0-9]*\\)\\.consola.*/\\1/p'); "
     "grep -l \"^PPid:[[:space:]]*$p\\$\" /proc/[0-9]*/status | head -1 | cut -d/ -f3",
     "SCREENDIR=$DIR screen -S consola -X stuff \"$K\"",
     "SCREENDIR=$DIR screen -S consola -X hardcopy $DIR/shown && cat $DIR/shown",
     "SCREENDIR=$DIR screen -S consola -X quit"},
};

class MultiplexerKeys : public ::testing::TestWithParam<KeyHost> {};

TEST_P(MultiplexerKeys, EachKeyReadsAsItsValue) {
  const KeyHost& h = GetParam();
  if (!screen::installed(h.program)) GTEST_SKIP() << h.program << " is not installed";
  const bool tmux = std::string(h.program) == "tmux";
  struct Key {
    const char* tmux;    // tmux's name for it
    const char* screen;  // the bytes, as screen's stuff reads them
    int value;
  } keys[] = {
      {"Up", "\\033[A", TECLA_ARRIBA},   {"F1", "\\033OP", TECLA_F1},     {"F12", "\\033[24~", TECLA_F12},
      {"Home", "\\033[1~", TECLA_INICIO}, {"DC", "\\033[3~", TECLA_SUPRIMIR}, {"PPage", "\\033[5~", TECLA_REPAG},
      {"a", "a", 'a'},                   {"Escape", "\\033", TECLA_ESC},  {"Enter", "\\r", TECLA_ENTER},
      {"BSpace", "\\177", TECLA_RETROCESO},
  };
  const screen::TempDir folder("multiplexer");
  const std::string& dir = folder.path();
  auto run = [&](const char* command, const std::string& key = "") {
    return screen::shell_output("DIR=" + dir + "; K='" + key + "'; set -- " + TECLAS_PROGRAM + "; " + command +
                                " 2>&1");
  };
  run(h.start);
  std::string pid;
  ASSERT_TRUE(screen::wait_until([&] { return !(pid = run(h.pid)).empty() && pid != "\n"; })) << "no program";
  pid.erase(pid.find_last_not_of('\n') + 1);
  // The program's terminal, the multiplexer's window, as the program has
  // it: once the window's process has it as its standard input (just
  // forked, it may still have the server's /dev/null there).
  char tty[256] = {};
  const std::string fd0 = "/proc/" + pid + "/fd/0";
  int terminal = -1;
  ASSERT_TRUE(screen::wait_until([&] {
    if (terminal >= 0) close(terminal);
    terminal = -1;
    const ssize_t n = readlink(fd0.c_str(), tty, sizeof tty - 1);
    if (n <= 0) return false;
    tty[n] = '\0';
    terminal = open(tty, O_RDONLY | O_NOCTTY);
    return terminal >= 0 && isatty(terminal) == 1;
  })) << fd0 << " is " << tty;
  auto library_modes = [&] {
    termios t{};
    return tcgetattr(terminal, &t) == 0 && (t.c_lflag & ECHO) == 0;
  };
  // What was there when a wait failed: the window's modes, the program's
  // state and the system call it sits in, and what the window shows.
  auto seen = [&] {
    termios t{};
    const int got = tcgetattr(terminal, &t);
    std::ifstream stat("/proc/" + pid + "/stat"), call("/proc/" + pid + "/syscall");
    std::string state, syscall;
    std::getline(stat, state);
    std::getline(call, syscall);
    char modes[64];
    (void)std::snprintf(modes, sizeof modes, "lflag %#lo", static_cast<unsigned long>(t.c_lflag));
    return std::string("the window's modes: ") + (got == 0 ? modes : "unreadable") + "; the program: " +
           (state.empty() ? "gone" : state) + "; in system call: " + syscall + "; the window shows:\n" + run(h.shown);
  };
  std::string shown;
  int lines = 0;
  for (const Key& k : keys) {
    SCOPED_TRACE(k.tmux);
    ASSERT_TRUE(screen::wait_until(library_modes, std::chrono::milliseconds(5))) << "the key call's modes; " << seen();
    run(h.type, tmux ? k.tmux : k.screen);
    const std::string line = "tecla " + std::to_string(k.value) + ";";
    ++lines;
    EXPECT_TRUE(screen::wait_until([&] {
      shown = run(h.shown);
      std::size_t count = 0;
      for (std::size_t at = shown.find("tecla "); at != std::string::npos; at = shown.find("tecla ", at + 1)) ++count;
      return count >= static_cast<std::size_t>(lines);
    })) << seen();
    EXPECT_NE(shown.find(line), std::string::npos) << shown;
  }
  close(terminal);
  run(h.stop);
}

const InTmux kInTmux[] = {
    {"guest",
     {"AB", "CDEFG", "", "Año 2: ñandú", "bien", "", "fin"}},
    {"cajas", {"╔══════╗", "║ Menu ║", "╚══════╝", "░▒▓█", "Año ¿Qué?", "Árbol ø", "Opción, ¿Qué número? año"}},
};

INSTANTIATE_TEST_SUITE_P(Hosts, Tmux, ::testing::ValuesIn(kInTmux),
                         [](const auto& info) { return std::string(info.param.program); });

INSTANTIATE_TEST_SUITE_P(Hosts, MultiplexerKeys, ::testing::ValuesIn(kKeyHosts),
                         [](const auto& info) { return std::string(info.param.program); });

INSTANTIATE_TEST_SUITE_P(Hosts, Multiplexer, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
