// caretshow inside the terminal multiplexers people run it in, each asked
// for itself what it took the title to be: GNU screen's own window title
// (its window list), and tmux's pane title.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

const InTmux kInTmux[] = {
    {"guest",
     {"AB", "CDEFG", "", "Año 2: ñandú", "bien", "", "fin"}},
    {"cajas", {"╔══════╗", "║ Menu ║", "╚══════╝", "░▒▓█", "Año ¿Qué?", "Árbol ø", "Opción, ¿Qué número? año"}},
};

INSTANTIATE_TEST_SUITE_P(Hosts, Tmux, ::testing::ValuesIn(kInTmux),
                         [](const auto& info) { return std::string(info.param.program); });

INSTANTIATE_TEST_SUITE_P(Hosts, Multiplexer, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
