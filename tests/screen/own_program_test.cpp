// A program of one's own (tests/installed/own_program.c and .cpp) that
// mixes the helpers with the C library's standard output and std::cout:
// every text at the cell, and in the colour, that the helpers set just
// before it, the title set, the cursor hidden, and the text written before
// a delay out before it waits. Built here in the tree, and against the
// installed library in C and in C++, through the CMake package and through
// pkg-config.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vterm.h>

#include <map>

#include "case_name.h"
#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Grid;
using screen::Options;
using screen::Pty;

// The terminal's palette entries of the console's colours it uses.
constexpr int kLightGreen = programs::palette(10);
constexpr int kLightRed = programs::palette(12);
constexpr int kYellow = programs::palette(14);

struct Built {
  std::string name;
  std::string path;
  bool wine = false;  // a Windows program, run under Wine
  screen::SetUps needs;
};

void PrintTo(const Built& b, std::ostream* os) { *os << b.name; }

// This machine's: in the tree, and against the installed library.
std::vector<Built> built_here() {
  std::vector<Built> all = {{"in the tree", OWN_PROGRAM, false, {}}};
  const std::string installed = INSTALLED_DIR;
  if (!installed.empty()) {
    for (const char* way : {"cmake-C", "cmake-CXX", "pkg-config-C", "pkg-config-CXX"}) {
      all.push_back({way, installed + "/" + way + "/own_program", false, {"installed"}});
    }
  }
  return all;
}

// Those and the Windows ones, built against each development zip.
std::vector<Built> built() {
  std::vector<Built> all = built_here();
  const std::string windows = INSTALLED_WINDOWS_DIR;
  if (!windows.empty()) {
    for (const char* arch : {"win32", "win64"}) {
      for (const char* way : {"cmake-C", "cmake-CXX", "pkg-config-C", "pkg-config-CXX"}) {
        all.push_back({std::string("wine ") + arch + " " + way, windows + "/" + arch + "/" + way + ".exe", true,
                       {"wine", "installed_windows"}});
      }
    }
  }
  return all;
}

class OwnProgram : public ::testing::TestWithParam<Built> {
 protected:
  void SetUp() override {
    const std::string installed = INSTALLED_DIR, windows = INSTALLED_WINDOWS_DIR;
    if (!installed.empty() && GetParam().path.rfind(installed + "/", 0) == 0) {
      ASSERT_TRUE(screen::given("installed"));
    }
    if (!windows.empty() && GetParam().path.rfind(windows + "/", 0) == 0) {
      ASSERT_TRUE(screen::given("installed_windows"));
    }
    if (access(GetParam().path.c_str(), X_OK) != 0 && access(GetParam().path.c_str(), R_OK) != 0) {
      GTEST_SKIP() << GetParam().path << " was not built (see installed_tree and installed_windows)";
    }
    if (GetParam().wine && GetParam().name.find("win64") != std::string::npos && !screen::installed("wine64") &&
        access("/usr/lib/wine/wine64", X_OK) != 0) {
      GTEST_SKIP() << "Wine's 64-bit part is not installed";
    }
  }
  programs::Build build() const {
    return GetParam().wine ? programs::Build{"wine", ""} : programs::builds().front();
  }
  std::vector<std::string> argv() const {
    if (GetParam().wine) return {WINE_PROGRAM, GetParam().path};
    return {GetParam().path};
  }
};
class OwnProgramHere : public OwnProgram {};

TEST_P(OwnProgram, StandardOutputLandsWhereTheHelpersSay) {
  const programs::Build b = build();
  Options o = b.options(80, 25);
  Pty pty(argv(), o);
  ASSERT_EQ(pty.wait_exit(), 0);
  using namespace plans::own_program;
  Grid want(80, 25, b.fill());
  for (const Text& t : kTexts) {
    want.write(t.col, t.row, t.text, programs::palette(t.fore), t.back == 0 ? b.black() : programs::palette(t.back));
  }
  const screen::Screen s = pty.screen();
  EXPECT_TRUE(s.title() == kTitle) << s.title();
  EXPECT_FALSE(s.cursor_visible());
  if (GetParam().wine) {
    // Wine's console draws black as the terminal's default or as black,
    // by what it sent before, and moves the terminal's cursor after the
    // program has gone: every character, and each one's foreground.
    EXPECT_EQ(want.differences(s, false), "");
    for (const Text& t : kTexts) {
      for (int i = 0; t.text[i] != '\0'; ++i) {
        EXPECT_EQ(s.cell(t.col + i, t.row).fg, programs::palette(t.fore))
            << t.text[i] << " at (" << t.col + i << ", " << t.row << ")";
        if (t.back != 0) {
          EXPECT_EQ(s.cell(t.col + i, t.row).bg, programs::palette(t.back)) << t.text[i];
        }
      }
    }
    return;
  }
  EXPECT_EQ(want.differences(s), "");
  EXPECT_EQ(s.cursor_col(), kEndCol);
  EXPECT_EQ(s.cursor_row(), kEndRow);
  // Requests that move nothing: the text before each is out before it
  // (letters that no control sequence here ends with).
  const std::string& t = pty.transcript();
  EXPECT_LT(t.find('S'), t.find("\x1b[?25h")) << "S after the cursor was shown";
  EXPECT_LT(t.find('T'), t.find("\x1b]2;")) << "T after the title";
  EXPECT_LT(t.find('Z'), t.find("\x1b[?25l")) << "Z after the cursor was hidden";
}

// On the stand-in clock, with standard output to a file: when the delay
// first reads the clock, the file already holds everything up to the D,
// which therefore stands on the screen for the whole wait.
TEST_P(OwnProgramHere, TextBeforeADelayIsOutWhileItWaits) {
  const screen::TempFile log("stand-in-clock");
  Options o = programs::builds().front().options(80, 25);
  screen::use_stand_ins(o, log.path());
  int status = -1;
  const std::string out = screen::run_plain({GetParam().path}, "", o, screen::Sink::file, &status);
  EXPECT_EQ(status, 0);
  long long exit_at = -1;
  std::vector<screen::Reading> readings;
  (void)screen::read_stand_in_log(log.path(), &exit_at, &readings);
  const std::size_t d = out.find('D');
  ASSERT_NE(d, std::string::npos) << out;
  // The first reading marks the process's start; the next is the delay's.
  ASSERT_GE(readings.size(), 2u);
  EXPECT_GT(readings[1].offset, static_cast<long long>(d)) << "the D was still held back when the delay began";
}

// The examples (examples/), built against the installed library: each
// caption at its cell, in its colour, and at the end the terminal given
// back, as a program of one's own should leave it: its own colours for
// what comes next, and its cursor shown.
const bool kExamplesSetUps = screen::declare_suite("InstalledExamples", {"installed"});

TEST(InstalledExamples, DrawTheirScreens) {
  const std::string installed = INSTALLED_DIR;
  if (installed.empty()) GTEST_SKIP() << "no installed tree in this build";
  ASSERT_TRUE(screen::given("installed"));
  struct Shown {
    const char* program;
    int col, row;
    const char* text;
    int fg;
  } cases[] = {
      {"semaforo", 10, 2, "SEMAFORO", screen::kDefault},
      {"semaforo", 10, 4, "(O)", kLightRed},
      {"semaforo", 16, 5, "amarillo: cuidado", 15},
      {"semaforo", 10, 6, "(O)", kLightGreen},
      {"tabla", 5, 1, "TABLA DEL 7", screen::kDefault},
      {"tabla", 5, 3, "7 x 1 = 7", kYellow},
      {"tabla", 5, 12, "7 x 10 = 70", 14},  // light cyan, console 11
  };
  std::map<std::string, std::string> shown;  // program -> what it wrote, run once
  const Options o = programs::builds().front().options(80, 25);
  for (const Shown& c : cases) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.text);
    if (!shown.count(c.program)) {
      const std::string path = installed + "/examples/" + c.program;
      ASSERT_EQ(access(path.c_str(), X_OK), 0) << path << " was not built (see installed_tree)";
      Pty pty({path}, o);
      ASSERT_EQ(pty.wait_exit(), 0);
      shown[c.program] = pty.transcript();
      const screen::Screen end = pty.screen();
      EXPECT_EQ(end.pen_fg(), screen::kDefault) << "the program's colour left for what comes next";
      EXPECT_EQ(end.pen_bg(), screen::kDefault);
      EXPECT_TRUE(end.cursor_visible());
    }
    const screen::Screen s(o.cols, o.rows, o.before + shown[c.program]);
    for (int i = 0; c.text[i] != '\0'; ++i) {
      EXPECT_EQ(s.cell(c.col + i, c.row).ch, static_cast<char32_t>(c.text[i])) << s.dump();
      if (c.text[i] != ' ') {
        EXPECT_EQ(s.cell(c.col + i, c.row).fg, c.fg) << "column " << c.col + i;
      }
    }
  }
}

// Programs of one's own beside the header on Windows, built with each
// MinGW-w64 compiler against the development zips and run under Wine: a
// learner's own max, min, ERROR and POINT, in C and in C++, and
// <windows.h> included before the header (guest-C, above, includes it
// after).
std::vector<Built> beside_the_header() {
  std::vector<Built> all;
  const std::string windows = INSTALLED_WINDOWS_DIR;
  if (windows.empty()) return all;
  for (const char* arch : {"win32", "win64"}) {
    for (const char* program : {"nombres-C", "nombres-CXX", "ventanas-C"}) {
      all.push_back({std::string("wine ") + arch + " " + program, windows + "/" + arch + "/" + program + ".exe", true,
                     {"wine", "installed_windows"}});
    }
  }
  return all;
}

class BesideTheHeader : public OwnProgram {};

TEST_P(BesideTheHeader, BuildsAndRuns) {
  int status = -1;
  std::string out = screen::run_plain(argv(), "", build().options(80, 25), screen::Sink::pipe, &status);
  std::erase(out, '\r');
  EXPECT_EQ(status, 0);
  const bool names = GetParam().path.find("nombres") != std::string::npos;
  EXPECT_EQ(out, names ? "max 3 min 1 ERROR 7 POINT 3\n" : "ventanas bien\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, OwnProgram, ::testing::ValuesIn(built()), screen::ByNameAndSetUps{});
INSTANTIATE_TEST_SUITE_P(Windows, BesideTheHeader, ::testing::ValuesIn(beside_the_header()), screen::ByNameAndSetUps{});
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BesideTheHeader);
INSTANTIATE_TEST_SUITE_P(Ways, OwnProgramHere, ::testing::ValuesIn(built_here()), screen::ByNameAndSetUps{});

}  // namespace
