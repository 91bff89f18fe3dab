// A terminal as another program may leave it: non-blocking, stalled by
// Ctrl-S, taking a few bytes at a time, out of line mode. Nothing is lost,
// a stall is waited on rather than spun on, and each pause waits for its
// number.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;
using namespace std::chrono_literals;
using plans::Caption;
using plans::caretshow::kHigher;
using plans::caretshow::kLower;
using plans::caretshow::kMiddle;
using plans::caretshow::kRight;

programs::Build posix() { return programs::builds().front(); }

// A terminal left non-blocking by another program, and stalled (Ctrl-S) in
// the middle of the bar: the bar waits and goes on when it is resumed
// (Ctrl-Q), with all 78 cells, in order, at their cells.
TEST(NonBlocking, AStalledTerminalLosesNothing) {
  Options o = posix().options(80, 25);
  o.nonblocking = true;
  Pty pty(posix().argv("loadbar"), o);
  ASSERT_TRUE(pty.wait_shown("│█████")) << pty.screen().dump();
  pty.type("\x13");  // Ctrl-S: the terminal stops taking output
  std::this_thread::sleep_for(1500ms);
  pty.type("\x11");  // Ctrl-Q: and takes it again
  ASSERT_EQ(pty.wait_exit(), 0);
  std::string bar;
  for (int i = 0; i < 78; ++i) bar += "█";
  EXPECT_EQ(pty.screen().row_text(9), "│" + bar + "│") << pty.screen().dump();
  // Read by read, the bar only ever grows from the left.
  pty.replay_reads(0, [](const screen::Screen& s, auto) {
    int filled = 0;
    while (filled < 78 && s.cell(filled + 1, 9).ch == U'█') ++filled;
    for (int i = filled + 1; i <= 78; ++i) {
      EXPECT_NE(s.cell(i, 9).ch, U'█') << "bar cell " << i << " before cell " << filled + 1;
    }
    return true;
  });
}

// A non-blocking terminal stalled (Ctrl-S) while caretshow has output to
// write: it waits on the terminal rather than trying again and again, so a
// second of stall costs it next to no processor time.
TEST(NonBlocking, AStalledTerminalIsWaitedOn) {
  Options o = posix().options(80, 40);
  o.nonblocking = true;
  Pty pty(posix().argv("caretshow"), o);
  ASSERT_TRUE(pty.wait_shown(kLower.text)) << pty.screen().dump();
  ASSERT_TRUE(pty.wait_reading());
  pty.type("\x13" "1\r");  // stalled, then the number that sends it on to the next caption
  std::this_thread::sleep_for(1s);
  pty.pump(0ms);
  EXPECT_FALSE(pty.screen().contains(kHigher.text)) << "the terminal did not stall";
  pty.type("\x11" "2 3\r");
  ASSERT_EQ(pty.wait_exit(), 0);
  for (const std::string& shown : {std::string(kLower.text) + "1", std::string(kHigher.text), std::string(kRight.text)}) {
    EXPECT_TRUE(pty.screen().contains(shown)) << shown << "\n" << pty.screen().dump();
  }
  EXPECT_LT(pty.cpu_time(), 250ms) << "processor time while the terminal was stalled";
}

// A non-blocking terminal stopped (as by Ctrl-S) before caretshow writes,
// with standard input apart from it: the numbers in a pipe, or /dev/null.
// The program waits on the terminal it writes to, not on its input, so it
// costs next to no processor time while stalled, and goes on, to its end,
// when the terminal is started again.
TEST(NonBlocking, AStalledTerminalIsWaitedOnWhateverTheInput) {
  struct Input {
    const char* name;
    std::optional<std::string> piped;  // otherwise /dev/null
  } inputs[] = {{"numbers from a pipe", "1 2 3\n"}, {"input from /dev/null", std::nullopt}};
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.name);
    Options o = posix().options(80, 40);
    o.nonblocking = true;
    o.stopped = true;
    o.input = in.piped;
    o.stdin_null = !in.piped;
    Pty pty(posix().argv("caretshow"), o);
    std::this_thread::sleep_for(1s);
    pty.pump(0ms);
    EXPECT_FALSE(pty.screen().contains(kMiddle.text)) << "the terminal did not stall";
    pty.type("\x11");  // Ctrl-Q: the terminal takes output again
    EXPECT_EQ(pty.wait_exit(), 0) << pty.screen().dump();
    for (const Caption& shown : {kMiddle, kLower, kHigher, kRight}) {
      EXPECT_TRUE(pty.screen().contains(shown.text)) << shown.text << "\n" << pty.screen().dump();
    }
    EXPECT_LT(pty.cpu_time(), 250ms) << "processor time while the terminal was stalled";
  }
}

// Writes that the terminal takes only a few bytes at a time: every request
// and every piece of text arrives whole and once, so the terminal reads the
// same bytes as from whole writes.
TEST(ShortWrites, EveryByteArrivesOnceAndInOrder) {
  for (const char* program : {"loadbar", "caretshow"}) {
    SCOPED_TRACE(program);
    Options o = posix().options(80, 40);
    o.stdin_null = true;
    Pty whole(posix().argv(program), o);
    ASSERT_EQ(whole.wait_exit(), 0);
    screen::use_stand_ins(o);
    o.env.push_back("STAND_IN_WRITE_MAX=3");  // each write to standard output takes at most 3 bytes
    Pty cut(posix().argv(program), o);
    ASSERT_EQ(cut.wait_exit(), 0);
    EXPECT_EQ(cut.transcript(), whole.transcript());
  }
}

// A terminal left non-blocking, or out of line mode with MIN 0, where a
// read finds nothing at once while no key is waiting: each pause waits for
// its number, typed a while after the caption appears, and ends only when
// it comes; with the output in a file too, where only the terminal that is
// read can say so.
TEST(LeftByAnotherProgram, EachPauseWaitsForItsNumber) {
  struct Left {
    const char* name;
    bool nonblocking;
    bool line_mode;
    bool output_to_file;
  } cases[] = {
      {"non-blocking", true, true, false},
      {"MIN 0", false, false, false},
      {"non-blocking, MIN 0", true, false, false},
      {"MIN 0, output to a file", false, false, true},
  };
  for (const Left& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = posix().options(80, 40);
    o.nonblocking = c.nonblocking;
    o.line_mode = c.line_mode;
    const screen::TempFile output("caretshow-output");
    if (c.output_to_file) o.output_file = output.path();
    Pty pty(posix().argv("caretshow"), o);
    // What the program has written: on the screen, or in the file.
    auto shown = [&](const char* text) {
      if (!c.output_to_file) return pty.screen().contains(text);
      std::ifstream in(o.output_file);
      return std::string(std::istreambuf_iterator<char>(in), {}).find(text) != std::string::npos;
    };
    const char* captions[] = {kLower.text, kHigher.text, kRight.text};
    auto wait_shown = [&](const char* text) {
      for (int tries = 0; tries < 1000; ++tries) {
        if (shown(text)) return true;
        pty.pump(10ms);
      }
      return false;
    };
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(wait_shown(captions[i])) << pty.screen().dump();
      ASSERT_TRUE(pty.wait_reading());
      std::this_thread::sleep_for(300ms);
      pty.pump(0ms);
      if (i < 2) {
        EXPECT_FALSE(shown(captions[i + 1])) << "pause " << i + 1 << " did not wait";
      }
      pty.type(std::to_string(i + 1) + "\r");
    }
    ASSERT_EQ(pty.wait_exit(), 0);
    if (c.output_to_file) continue;  // the numbers were echoed on the terminal, not into the file
    for (int i = 0; i < 3; ++i) {
      const std::string typed = captions[i] + std::to_string(i + 1);
      EXPECT_TRUE(shown(typed.c_str())) << typed << "\n" << pty.screen().dump();
    }
  }
}

}  // namespace
