// How fast loadbar fills its bar, seen from the terminal. Run on its own, so
// that other tests do not slow the reading of its output.
#include <gtest/gtest.h>

#include <map>

#include "harness.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;
using screen::Screen;

class Pacing : public ::testing::TestWithParam<programs::Build> {};

// The pacing the program promises, as lower bounds only: nothing of the bar
// before 80 ms after the frame, each cell at least 80 ms after the one
// before, left to right.
TEST_P(Pacing, FillsTheBarNoFasterThanOneCellEvery80ms) {
  Options o = GetParam().options(80, 25);
  Pty pty(GetParam().argv("loadbar"), o);
  const char32_t kEdge = GetParam().glyph(196, o.lang).ch;
  const char32_t kBlock = GetParam().glyph(219, o.lang).ch;
  ASSERT_EQ(pty.wait_exit(), 0);

  // Replay the output read by read and note when each cell first showed.
  std::chrono::steady_clock::time_point caption{}, frame{};
  std::map<int, std::chrono::steady_clock::time_point> cell;  // bar column -> time
  pty.replay_reads(0, [&](const Screen& s, std::chrono::steady_clock::time_point at) {
    if (caption == std::chrono::steady_clock::time_point{} && s.cell(44, 5).ch == U'O') caption = at;
    if (frame == std::chrono::steady_clock::time_point{} && s.cell(78, 10).ch == kEdge) frame = at;
    for (int i = 1; i <= 78; ++i) {
      if (!cell.count(i) && s.cell(i, 9).ch == kBlock) cell[i] = at;
    }
    return true;
  });
  ASSERT_NE(frame, std::chrono::steady_clock::time_point{});
  ASSERT_EQ(cell.size(), 78u);

  using std::chrono::milliseconds;
  const milliseconds tick(80);
  // One millisecond for the clock's tick, and ten for the pseudo-terminal:
  // it hands over what was written a few milliseconds late at times, while
  // the program's busy wait keeps the processor it was written on.
  const milliseconds slack(1 + 10);
  EXPECT_GE(cell[1] - frame, tick - slack);
  for (int i = 2; i <= 78; ++i) {
    EXPECT_GE(cell[i] - cell[i - 1], tick - slack) << "bar cell " << i;
  }
  EXPECT_GE(cell[78] - frame, 78 * tick - slack);

  // And the other way: the frame is drawn with no wait at all, and the
  // program ends with the last cell, not one delay later.
  EXPECT_LT(frame - caption, GetParam().prompt()) << "from the caption to the whole frame";
  EXPECT_LT(pty.exit_time() - cell[78], GetParam().prompt()) << "from the last cell to the end";
}

INSTANTIATE_TEST_SUITE_P(Builds, Pacing, ::testing::ValuesIn(programs::builds()), programs::build_name);

}  // namespace
