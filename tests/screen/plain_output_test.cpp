// Standard output that takes no control sequences: a file, a pipe, a dumb
// terminal. The captions go out as plain text, with not one control byte,
// and nothing makes the programs fail.
#include <gtest/gtest.h>

#include <iterator>

#include "harness.h"
#include "output_calls.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Sink;

namespace caretshow = plans::caretshow;

// Line ends are text; every other control byte would be a sequence.
std::string control_bytes_in(const std::string& bytes) {
  std::string found;
  for (unsigned char c : bytes) {
    if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7f) found += "\\x" + std::to_string(c);
  }
  return found;
}

class PlainOutput : public ::testing::TestWithParam<programs::Build> {};

TEST_P(PlainOutput, ToAFileTheCaptionsAreTheWholeOutput) {
  int status = -1;
  std::string out = screen::run_plain(GetParam().argv("caretshow"), "1\n2\n3\n",
                                      GetParam().options(80, 25), Sink::file, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, GetParam().in_file(caretshow::in_file()));
}

// With both ends pipes, as when another program drives it, each pause's
// caption is written before the pause waits: nothing is held in the
// program's buffers until its input comes.
TEST_P(PlainOutput, ThroughPipesEachCaptionComesBeforeItsPauseWaits) {
  std::vector<screen::Turn> turns;
  for (const caretshow::Pause& p : caretshow::kPauses) turns.push_back({p.caption.text, "1\n"});
  const screen::Talk talk = screen::talk(GetParam().argv("caretshow"), GetParam().options(80, 25), turns);
  if (talk.unmet >= 0) {
    ADD_FAILURE() << "\"" << turns[static_cast<std::size_t>(talk.unmet)].shown
                  << "\" held back until its pause's input came; before it: \"" << talk.out << "\"";
  }
  EXPECT_EQ(talk.status, 0);
  EXPECT_EQ(talk.out, GetParam().in_file(caretshow::in_file()));
}

// No descriptor, a full device, a pipe whose reader has gone: every write
// is dropped, and neither program says a word or fails.
TEST_P(PlainOutput, NeitherFailsWhereOutputCannotGo) {
  for (const char* program : {"caretshow", "loadbar"}) {
    for (Sink sink : {Sink::closed, Sink::full, Sink::broken_pipe}) {
      int status = -1;
      std::string err = screen::run_plain(GetParam().argv(program), "1 2 3\n",
                                          GetParam().options(80, 25), sink, &status);
      EXPECT_EQ(status, 0) << program << " sink " << static_cast<int>(sink);
      EXPECT_EQ(err, "") << program << " sink " << static_cast<int>(sink);
    }
  }
}

// On a terminal that is dumb or unnamed, text only: the captions in order,
// and the echo of what was typed. The program's own line end is CR LF, to
// which the driver adds a CR of its own.
TEST_P(PlainOutput, ADumbTerminalGetsTextOnly) {
  if (!GetParam().honours_dumb_terminal()) GTEST_SKIP() << "this console sends sequences whatever TERM says";
  for (const char* term : {"dumb", ""}) {
    Options o = GetParam().options(80, 25);
    o.term = term;
    screen::Pty pty(GetParam().argv("caretshow"), o);
    for (const caretshow::Pause& p : caretshow::kPauses) {
      ASSERT_TRUE(pty.wait_shown(p.caption.text)) << pty.transcript();
      ASSERT_TRUE(GetParam().wait_at_pause(pty));
      pty.type("4\r");
    }
    ASSERT_EQ(pty.wait_exit(), 0);
    EXPECT_EQ(pty.transcript(), std::string(caretshow::kMiddle.text) + "\r\r\n" + caretshow::kNextLine.text +
                                    caretshow::kLower.text + "4\r\n" + caretshow::kHigher.text + "4\r\n" +
                                    caretshow::kRight.text + "4\r\n")
        << "TERM " << term;
    EXPECT_EQ(control_bytes_in(pty.transcript()), "");
  }
}

// The library's own output calls on Windows, each row of the table that
// platform_tests runs on POSIX made by output_calls.exe, to a pipe.
class WindowsOutputCalls : public ::testing::TestWithParam<programs::Build> {};

TEST_P(WindowsOutputCalls, SendAndReturnAsTheCLibrarysDo) {
  std::vector<std::string> argv = GetParam().argv("output_calls");
  argv.emplace_back();
  for (std::size_t n = 0; n < std::size(output_calls::kRows); ++n) {
    const output_calls::Row& row = output_calls::kRows[n];
    if (row.on_terminal) continue;
    SCOPED_TRACE(row.name);
    argv.back() = std::to_string(n);
    int status = -1;
    const std::string sent = screen::run_plain(argv, "", GetParam().options(80, 25), Sink::pipe, &status);
    EXPECT_EQ(status, 0) << "its result";
    EXPECT_TRUE(sent == row.windows) << ::testing::PrintToString(sent.substr(0, 40)) << ", " << sent.size()
                                     << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsOutputCalls, ::testing::ValuesIn(programs::builds_where(&programs::Build::is_wine)),
                         programs::build_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowsOutputCalls);  // no Windows build in this one

INSTANTIATE_TEST_SUITE_P(Builds, PlainOutput, ::testing::ValuesIn(programs::builds()),
                         programs::build_name);

}  // namespace
