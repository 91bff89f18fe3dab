// caretshow on a pseudo-terminal, typed at, its screen read by libvterm.
#include <vterm.h>

#include <gtest/gtest.h>

#include <regex>

#include "case_name.h"
#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Grid;
using screen::Options;
using screen::Pty;
using screen::Screen;

using plans::Caption;
using plans::caretshow::kHigher;
using plans::caretshow::kLower;
using plans::caretshow::kMiddle;
using plans::caretshow::kNextLine;
using plans::caretshow::kPauses;
using plans::caretshow::kRight;
using plans::caretshow::kTitle;

int end_col(const Caption& c) { return c.end_col(); }

struct CursorState {
  int col, row;
  bool visible;
  int shape;
};

void expect_cursor(const Screen& s, const CursorState& want) {
  EXPECT_EQ(s.cursor_col(), want.col) << s.dump();
  EXPECT_EQ(s.cursor_row(), want.row) << s.dump();
  EXPECT_EQ(s.cursor_visible(), want.visible) << s.dump();
  if (want.visible) {
    EXPECT_EQ(s.cursor_shape(), want.shape) << s.dump();
  }
}

// Types each answer once the program waits for it, as a person does: what is
// typed ahead is echoed at once, wherever the cursor then is.
void answer_each_pause(const programs::Build& build, Pty& pty, const std::vector<std::string>& answers) {
  const Caption* pauses[] = {&kLower, &kHigher, &kRight};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(pty.wait_shown(pauses[i]->text)) << pty.screen().dump();
    ASSERT_TRUE(build.wait_at_pause(pty));
    pty.type(answers[i] + "\r");
  }
}

class Caretshow : public ::testing::TestWithParam<programs::Build> {
 protected:
  std::vector<std::string> argv() const { return GetParam().argv("caretshow"); }
  Options options(int cols, int rows) const { return GetParam().options(cols, rows); }
  Grid blank(int cols, int rows) const { return Grid(cols, rows, GetParam().fill()); }
  bool at_pause(Pty& pty) const { return GetParam().wait_at_pause(pty); }
};

// The colours a terminal showed, and wrote in, before the run.
struct Colours {
  const char* name;
  const char* sgr;  // of the pre-fill, and the pen left for the program
  int fg, bg;
};

void PrintTo(const Colours& c, std::ostream* os) { *os << c.name; }

const Colours kColours[] = {
    {"default colours", "", screen::kDefault, screen::kDefault},
    {"white on blue", "\x1b[37;44m", 7, 4},
};

class CaretshowWalk : public ::testing::TestWithParam<std::tuple<programs::Build, Colours>> {};

// The whole walk on a screen full of earlier output: each caption at its
// cell, the title, the cursor wide, narrow and then hidden at the three
// pauses, each number echoed after its caption, every other cell untouched.
// caretshow never sets a colour: every cell keeps the colours it had, and
// what it writes takes the terminal's pen.
TEST_P(CaretshowWalk, WalksThroughTheThreePausesOnAFilledScreen) {
  const programs::Build& build = std::get<0>(GetParam());
  const Colours& colours = std::get<1>(GetParam());
  if (*colours.sgr && !build.keeps_earlier_screen()) {
    GTEST_SKIP() << "this console assumes the terminal starts in its default colours";
  }
  Options o = build.options(80, 40, colours.sgr);
  Pty pty(build.argv("caretshow"), o);
  Grid want(80, 40, build.fill(), colours.fg, colours.bg);
  auto write = [&](int col, int row, const std::string& text) { want.write(col, row, text, colours.fg, colours.bg); };
  for (const Caption& c : {kMiddle, kNextLine}) write(c.col, c.row, c.text);

  for (std::size_t n = 0; n < std::size(kPauses); ++n) {
    const plans::caretshow::Pause& p = kPauses[n];
    SCOPED_TRACE(p.caption.text);
    ASSERT_TRUE(pty.wait_shown(p.caption.text)) << pty.screen().dump();
    ASSERT_TRUE(build.wait_at_pause(pty));
    write(p.caption.col, p.caption.row, p.caption.text);
    Screen s = pty.screen();
    EXPECT_EQ(want.differences(s), "");
    EXPECT_EQ(s.title(), kTitle);
    expect_cursor(s, {end_col(p.caption), p.caption.row, p.visible, programs::Build::cursor_shape(p.size)});
    pty.type(std::string(plans::caretshow::kTyped[n]) + "\r");
    write(end_col(p.caption), p.caption.row, plans::caretshow::kTyped[n]);
  }

  ASSERT_EQ(pty.wait_exit(), 0);
  Screen s = pty.screen();
  EXPECT_EQ(want.differences(s), "");
  EXPECT_EQ(s.title(), kTitle);
  EXPECT_FALSE(s.cursor_visible());
}

// The cursor requests that reach the terminal: shapes and visibility.
std::vector<std::string> cursor_requests(const std::string& transcript) {
  static const std::regex request("\\x1b\\[[0-9] q|\\x1b\\[\\?25[hl]");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), request); it != std::sregex_iterator();
       ++it) {
    found.push_back(it->str());
  }
  return found;
}

// The Windows build asks no variable which host it runs in: under Wine with
// WT_SESSION (this row's build) and without, the same cursor requests reach
// the terminal.
class WindowsHosts : public ::testing::TestWithParam<programs::Build> {};

TEST_P(WindowsHosts, TheCursorRequestsDoNotDependOnWtSession) {
  std::vector<std::vector<std::string>> seen;
  for (const programs::Build& build : {programs::Build{"wine", GetParam().dir}, GetParam()}) {
    Pty pty(build.argv("caretshow"), build.options(80, 40));
    answer_each_pause(build, pty, {"1", "2", "3"});
    ASSERT_EQ(pty.wait_exit(), 0);
    seen.push_back(cursor_requests(pty.transcript()));
  }
  EXPECT_EQ(seen[0], seen[1]);
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsHosts, ::testing::ValuesIn(programs::builds_where(&programs::Build::windows_terminal)),
                         programs::build_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowsHosts);  // no Windows build in this one

// What is typed at the first pause, and whether the program then runs to its
// end without waiting again.
struct InputCase {
  const char* name;
  const char* keys;       // nullptr: the console's end-of-input keys
  bool stdin_at_end;
  const char* echo;       // what shows after the first caption
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class CaretshowInput : public ::testing::TestWithParam<std::tuple<programs::Build, InputCase>> {};

TEST_P(CaretshowInput, EndsAllPausesAtOnce) {
  const auto& [build, input] = GetParam();
  if (!input.keys && build.end_of_input().empty()) GTEST_SKIP() << "no key ends input on this console";
  Options o = build.options(80, 40);
  o.stdin_null = input.stdin_at_end;
  Pty pty(build.argv("caretshow"), o);
  ASSERT_TRUE(pty.wait_shown(kLower.text)) << pty.screen().dump();
  if (!input.stdin_at_end) {
    ASSERT_TRUE(build.wait_at_pause(pty));
  }
  pty.type(input.keys ? input.keys : build.end_of_input());
  ASSERT_EQ(pty.wait_exit(), 0) << input.name << "\n" << pty.screen().dump();

  Grid want(80, 40, build.fill());
  for (const Caption& c : {kMiddle, kNextLine, kLower, kHigher, kRight}) want.write(c.col, c.row, c.text);
  want.write(end_col(kLower), kLower.row, input.echo);
  Screen s = pty.screen();
  EXPECT_EQ(want.differences(s), "") << input.name;
  EXPECT_FALSE(s.cursor_visible()) << input.name;
}

const InputCase kInputs[] = {
    {"three numbers on one line", "1 2 3\r", false, "1 2 3"},
    {"a word, left unread", "hola\r", false, "hola"},
    {"a number and a letter, left unread", "7a\r", false, "7a"},
    {"end of input typed", nullptr, false, ""},
    {"standard input empty", "", true, ""},
};

// Enter on empty or blank lines keeps the first pause waiting; a number
// beyond the range of int is still a number and ends only its own pause.
TEST_P(Caretshow, BlankLinesKeepWaitingAndAHugeNumberEndsOnePause) {
  Options o = options(80, 40);
  Pty pty(argv(), o);
  ASSERT_TRUE(pty.wait_shown(kLower.text)) << pty.screen().dump();
  pty.type("\r   \r\t\r");
  ASSERT_TRUE(at_pause(pty));
  EXPECT_FALSE(pty.screen().contains(kHigher.text)) << "an empty line ended the pause";

  pty.type("99999999999999999999999\r");
  ASSERT_TRUE(pty.wait_shown(kHigher.text)) << pty.screen().dump();
  ASSERT_TRUE(at_pause(pty));
  EXPECT_FALSE(pty.screen().contains(kRight.text)) << "the huge number ended two pauses";
  pty.type("1\r");
  ASSERT_TRUE(pty.wait_shown(kRight.text)) << pty.screen().dump();
  ASSERT_TRUE(at_pause(pty));
  pty.type("2\r");
  EXPECT_EQ(pty.wait_exit(), 0);
}

// 25 rows: the move to row 30 is refused, so the third caption follows the
// second, and the typed number follows it.
TEST_P(Caretshow, ShortScreenRefusesTheMoveBelowIt) {
  Options o = options(80, 25);
  Pty pty(argv(), o);
  ASSERT_TRUE(pty.wait_shown(kLower.text)) << pty.screen().dump();
  ASSERT_TRUE(at_pause(pty));
  Grid want = blank(80, 25);
  want.write(kMiddle.col, kMiddle.row, kMiddle.text);
  want.write(kNextLine.col, kNextLine.row, kNextLine.text);
  int col = end_col(kNextLine);
  want.write(col, kNextLine.row, kLower.text);
  {
    Screen s = pty.screen();
    EXPECT_EQ(want.differences(s), "");
    expect_cursor(s, {col + kLower.length(), kNextLine.row, true, programs::Build::cursor_shape(kPauses[0].size)});
  }
  answer_each_pause(GetParam(), pty, {"1", "2", "3"});
  ASSERT_EQ(pty.wait_exit(), 0);
  want.write(col + kLower.length(), kNextLine.row, "1");
  want.write(end_col(kHigher), kHigher.row, "2");
  want.write(end_col(kRight), kRight.row, "3");
  want.write(kHigher.col, kHigher.row, kHigher.text);
  want.write(kRight.col, kRight.row, kRight.text);
  EXPECT_EQ(want.differences(pty.screen()), "");
}

// The same short screen with the numbers from a pipe: the screen's size is
// asked of the terminal written to, not of standard input, so the move to
// row 30 is still refused; nothing is echoed.
TEST_P(Caretshow, InputFromAPipeOnAShortScreen) {
  Options o = options(80, 25);
  o.input = "1\n2\n3\n";
  Pty pty(argv(), o);
  ASSERT_EQ(pty.wait_exit(), 0);
  Grid want = blank(80, 25);
  want.write(kMiddle.col, kMiddle.row, kMiddle.text);
  want.write(kNextLine.col, kNextLine.row, kNextLine.text);
  want.write(end_col(kNextLine), kNextLine.row, kLower.text);
  want.write(kHigher.col, kHigher.row, kHigher.text);
  want.write(kRight.col, kRight.row, kRight.text);
  Screen s = pty.screen();
  EXPECT_EQ(want.differences(s), "");
  EXPECT_FALSE(s.cursor_visible());
}

// Exactly 31 rows: the third caption stands on the last row, and the Enter
// typed after it scrolls the screen up one row, as on any terminal.
TEST_P(Caretshow, EnterOnTheLastRowScrolls) {
  Options o = options(80, 31);
  Pty pty(argv(), o);
  answer_each_pause(GetParam(), pty, {"1", "2", "3"});
  ASSERT_EQ(pty.wait_exit(), 0);
  Grid want = blank(80, 31);
  for (const Caption& c : {kMiddle, kNextLine, kLower}) want.write(c.col, c.row, c.text);
  want.write(end_col(kLower), kLower.row, "1");
  want.scroll_up();
  want.write(kHigher.col, kHigher.row, kHigher.text);
  want.write(end_col(kHigher), kHigher.row, "2");
  want.write(kRight.col, kRight.row, kRight.text);
  want.write(end_col(kRight), kRight.row, "3");
  EXPECT_EQ(want.differences(pty.screen()), "");
}

INSTANTIATE_TEST_SUITE_P(Builds, Caretshow, ::testing::ValuesIn(programs::builds()),
                         programs::build_name);
INSTANTIATE_TEST_SUITE_P(Builds, CaretshowWalk,
                         ::testing::Combine(::testing::ValuesIn(programs::builds()),
                                            ::testing::ValuesIn(kColours)),
                         [](const auto& info) {
                           return screen::declare_row(cases::name(std::get<0>(info.param).name, std::get<1>(info.param).name),
                                                      std::get<0>(info.param).needs());
                         });
INSTANTIATE_TEST_SUITE_P(Builds, CaretshowInput,
                         ::testing::Combine(::testing::ValuesIn(programs::builds()),
                                            ::testing::ValuesIn(kInputs)),
                         [](const auto& info) {
                           return screen::declare_row(cases::name(std::get<0>(info.param).name, std::get<1>(info.param).name),
                                                      std::get<0>(info.param).needs());
                         });

}  // namespace
