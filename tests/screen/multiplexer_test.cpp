// caretshow inside the terminal multiplexers people run it in, each asked
// for itself what it took the title to be: GNU screen's own window title
// (its window list), and tmux's pane title.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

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

INSTANTIATE_TEST_SUITE_P(Hosts, Multiplexer, ::testing::ValuesIn(kHosts),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
