// The Windows programs judged by the console's own state: the console probe
// (tests/windows/console_probe.cpp) runs each program in its console and
// reads back the cursor, every cell and the title through the console API.
// It runs under Wine on a pseudo-terminal, the stand-in for a pseudo
// console, and in Wine's console window under Xvfb, the stand-in for a
// classic console window.
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "case_name.h"
#include "harness.h"
#include "programs.h"

namespace {

struct Host {
  const char* name;
  bool window;  // Wine's console window; otherwise Wine's console on a pseudo-terminal
};

struct Case {
  Host host;
  const char* program;  // caretshow, loadbar, pantalla, teclas or serpiente, or a program of one's own in INSTALLED_WINDOWS_DIR
  bool own = false;
  const char* variant = "";  // the probe's own for the program (teclas: linea, 65001), or none
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.program << (*c.variant != '\0' ? std::string(" ") + c.variant : "") << " in " << c.host.name;
}

// A path as Windows programs under Wine name it: drive Z: is the root.
std::string windows_path(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
}

using screen::kWholeRun;  // for the console window's run below too

std::optional<programs::Build> wine_build() {
  for (const programs::Build& b : programs::builds()) {
    if (b.name == "wine") return b;
  }
  return std::nullopt;
}

class ConsoleProbe : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleProbe, FindsTheConsoleAsPlanned) {
  const Case& c = GetParam();
  const std::optional<programs::Build> wine = wine_build();
  if (!wine.has_value()) {
    ADD_FAILURE() << "no Windows build";
    return;
  }
  if (c.host.window && !screen::installed("xvfb-run")) {
    GTEST_SKIP() << "xvfb-run is not installed: Wine's console window needs a display";
  }
  const screen::TempFile report_file("console-probe");
  const std::string& report = report_file.path();
  const std::string probe = wine->dir + "/console_probe.exe";
  const std::string exe = (c.own ? std::string(INSTALLED_WINDOWS_DIR) : wine->dir) + "/" + c.program + ".exe";
  if (c.own) {
    ASSERT_TRUE(screen::given("installed_windows"));
  }
  ASSERT_TRUE(screen::given(c.host.window ? "wine_window" : "wine"));
  if (c.own && access(exe.c_str(), R_OK) != 0) GTEST_SKIP() << exe << " was not built (see installed_windows)";
  if (std::string(c.program).rfind("win64", 0) == 0 && !screen::installed("wine64") &&
      access("/usr/lib/wine/wine64", X_OK) != 0) {
    GTEST_SKIP() << "Wine's 64-bit part is not installed";
  }
  const std::string program = windows_path(exe);

  int status = -1;
  const screen::TempFile run_log("console-probe-run"), display_log("console-probe-xvfb");
  if (c.host.window) {
    // The Wine session, and with it the console window's display, ends
    // with the run (wineserver -w), before Xvfb does.
    const std::string wine_program = WINE_PROGRAM, runtime = WINE_RUNTIME_DIR, prefix = WINE_WINDOW_PREFIX;
    const std::string command = "LANG=C.UTF-8 WINEDEBUG=-all XDG_RUNTIME_DIR=" + runtime + " WINEPREFIX=" + prefix +
                                " timeout " + std::to_string(kWholeRun.count()) + " xvfb-run -a -e " + display_log.path() + " sh -c '" + wine_program +
                                " wineconsole \"$0\" \"$@\"; s=$?; wineserver -w; exit $s' '" + probe + "' '" +
                                program + "' '" + windows_path(report) + "'" + (*c.variant != '\0' ? std::string(" ") + c.variant : "") +
                                " >" + run_log.path() + " 2>&1; echo $?";
    status = std::stoi(screen::shell_output(command));
  } else {
    // A Wine that writes nothing at all to the terminal in 30 s never
    // started the probe (seen a few times, three rows at once, on a busy
    // machine, before any byte of the probe's): the run is made once more,
    // and said. A probe that started is waited for to the end.
    std::optional<screen::Pty> started;
    for (int attempt = 1;; ++attempt) {
      std::vector<std::string> argv = {WINE_PROGRAM, probe, program, windows_path(report)};
      if (*c.variant != '\0') argv.emplace_back(c.variant);
      started.emplace(argv, wine->options(80, 40));
      status = started->wait_exit(std::chrono::seconds(30));
      started->pump(std::chrono::milliseconds(0));
      if (status != -1 || !started->transcript().empty() || attempt == 2) break;
      std::cout << "Wine wrote nothing in 30 s and is started again\n";
    }
    screen::Pty& pty = *started;
    if (status == -1) status = pty.wait_exit(kWholeRun);
    if (status == -1) ADD_FAILURE() << "the run did not end; the terminal got " << ::testing::PrintToString(pty.transcript());
    // The terminal shows what the console holds: no text of the program's
    // lost on its way there, nor a byte of a request shown.
    std::ifstream cells(report + ".cells");
    const screen::Screen& shown = pty.screen();
    std::string row_text;
    for (int row = 0; row < 40 && std::getline(cells, row_text); ++row) {
      std::string on_terminal = shown.row_text(row);
      on_terminal.erase(on_terminal.find_last_not_of(' ') + 1);
      EXPECT_EQ(on_terminal, row_text) << "row " << row << " of the terminal, against the console's";
    }
  }
  (void)std::remove((report + ".cells").c_str());  // the window's run writes it too
  std::ifstream in(report);
  std::stringstream found;
  found << in.rdbuf();
  // What Wine and Xvfb said, for a run that went wrong before the probe could.
  EXPECT_EQ(status, 0) << found.str() << run_log.contents() << display_log.contents();
  EXPECT_EQ(found.str(), "pass\n");
}

const Host kPseudoTerminal{"Wine's console on a pseudo-terminal", false};
const Host kWindow{"Wine's console window", true};

// Listed only where there is a Windows build to run.
std::vector<Case> probe_cases() {
  if (!wine_build()) return {};
  std::vector<Case> all = {Case{kPseudoTerminal, "caretshow"}, Case{kPseudoTerminal, "loadbar"},
                           Case{kPseudoTerminal, "pantalla"}, Case{kPseudoTerminal, "teclas"},
                           Case{kWindow, "caretshow"},        Case{kWindow, "loadbar"},
                           Case{kWindow, "pantalla"},         Case{kWindow, "teclas"},
                           Case{kWindow, "serpiente"},
                           Case{kPseudoTerminal, "teclas", false, "65001"},
                           Case{kPseudoTerminal, "teclas", false, "linea"},
                           Case{kWindow, "teclas", false, "linea"},
                           Case{kPseudoTerminal, "teclas", false, "bucle"},
                           Case{kPseudoTerminal, "teclas", false, "ilegible"},
                           Case{kWindow, "teclas", false, "ctrl_c"},
                           Case{kWindow, "teclas", false, "ctrl_c_linea"},
                           Case{kWindow, "teclas", false, "ctrl_c_dibujo"},
                           Case{kWindow, "teclas", false, "propio"}};
  // Programs of one's own, built against each development zip.
  if (std::string(INSTALLED_WINDOWS_DIR) != "") {
    for (const Host& host : {kPseudoTerminal, kWindow}) {
      all.push_back(Case{host, "win32/pkg-config-C", true});
      all.push_back(Case{host, "win64/cmake-CXX", true});
      all.push_back(Case{host, "win32/guest-C", true});
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Windows, ConsoleProbe, ::testing::ValuesIn(probe_cases()),
                         [](const auto& info) {
                           // A window of Wine's needs its own prefix; the programs of one's own, the zips' builds.
                           screen::SetUps needs = {info.param.host.window ? "wine_window" : "wine"};
                           if (info.param.own) needs.emplace_back("installed_windows");
                           return screen::declare_row(
                               cases::name(info.param.program) +
                                   (*info.param.variant != '\0' ? std::string("_") + info.param.variant : "") +
                                   (info.param.host.window ? "_window" : "_pty"),
                               needs);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConsoleProbe);

}  // namespace
