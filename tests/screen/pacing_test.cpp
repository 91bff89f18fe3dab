// How loadbar paces its bar, checked two ways that a busy machine cannot
// fail. On the real clock, lower bounds only, each counted from the start
// of the run: a reader that is late sees everything later, never sooner.
// On a stand-in clock that moves only when the program reads it, each wait
// is exactly the readings it makes, so where the waits fall and how long
// each is are seen as they are (and, to a pipe, when each cell goes out:
// loadbar_test.cpp). How close to 80 ms the real gaps come belongs to
// bench/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;
using screen::Screen;
using std::chrono::milliseconds;

using plans::loadbar::kBarCells;
using plans::loadbar::kTick;

// What loadbar has drawn, seen on a screen: the frame's last piece is the
// bottom edge's last cell, drawn just before the bar.
struct Plan {
  char32_t edge, block;
  bool frame_done(const Screen& s) const { return s.cell(kBarCells, plans::loadbar::kBottomRow).ch == edge; }
  bool bar_cell(const Screen& s, int i) const { return s.cell(i, plans::loadbar::kBarRow).ch == block; }
};

Plan plan_for(const programs::Build& build, const std::string& lang) {
  return {build.glyph(plans::loadbar::kHorizontal, lang).ch, build.glyph(plans::loadbar::kBlock, lang).ch};
}

class Pacing : public ::testing::TestWithParam<programs::Build> {};

// Nothing of the bar sooner than 80 ms a cell from the start, and the run
// no shorter than the 78 waits.
TEST_P(Pacing, FillsTheBarNoSoonerThanOneCellEvery80ms) {
  Options o = GetParam().options(80, 25);
  Pty pty(GetParam().argv("loadbar"), o);
  const Plan plan = plan_for(GetParam(), o.lang);
  ASSERT_EQ(pty.wait_exit(), 0);

  const programs::LoadbarTimes times = programs::loadbar_times(pty, plan.edge, plan.block);
  ASSERT_TRUE(times.complete());
  const auto& shown = times.cells;
  // One tick for the clock, whose readings are whole milliseconds, and ten
  // for a Windows clock that moves in steps of a few.
  const milliseconds slack(1 + 10);
  for (int i = 1; i <= kBarCells; ++i) {
    EXPECT_GE(shown.at(i) - pty.start_time(), milliseconds(i * kTick) - slack) << "bar cell " << i;
  }
  EXPECT_GE(pty.exit_time() - pty.start_time(), milliseconds(kBarCells * kTick) - slack);
}

INSTANTIATE_TEST_SUITE_P(Builds, Pacing, ::testing::ValuesIn(programs::builds()), programs::build_name);

// Where the program waits, on a clock of its own: not before the frame is
// complete, a wait of one delay before each bar cell, none after the last.
TEST(PacingOnItsOwnClock, WaitsOnlyBeforeEachBarCell) {
  const programs::Build build = programs::builds().front();
  const screen::TempFile log("stand-in-clock");
  Options o = build.options(80, 25);
  screen::use_stand_ins(o, log.path());
  Pty pty(build.argv("loadbar"), o);
  ASSERT_EQ(pty.wait_exit(), 0);
  long long exit_at = -1;
  const std::vector<screen::Written> writes = screen::read_stand_in_log(log.path(), &exit_at);
  ASSERT_GE(exit_at, 0) << "the stand-in clock saw no end of the program";

  const Plan plan = plan_for(build, o.lang);
  long long frame_at = -1;
  std::map<int, long long> shown;  // bar column -> stand-in time of the write that drew it
  std::string transcript = o.before;
  for (const screen::Written& w : writes) {
    transcript += w.bytes;
    Screen s(o.cols, o.rows, transcript);
    if (frame_at < 0 && plan.frame_done(s)) frame_at = w.at;
    for (int i = 1; i <= kBarCells; ++i) {
      if (!shown.count(i) && plan.bar_cell(s, i)) shown[i] = w.at;
    }
  }
  ASSERT_GE(frame_at, 0);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kBarCells));
  EXPECT_EQ(pty.screen().dump(), Screen(o.cols, o.rows, transcript).dump()) << "the log holds every byte written";

  // At most the one reading that marks the process's start: any wait
  // before or inside the frame reads the clock at least twice.
  EXPECT_LE(frame_at, 1) << "the clock was read before the frame was complete";
  // Each delay is exactly its readings: the one that sets the target, then
  // one a tick until a reading meets it.
  long long before = frame_at;
  for (int i = 1; i <= kBarCells; ++i) {
    EXPECT_EQ(shown[i] - before, kTick + 1) << "bar cell " << i << " not one delay of " << kTick << " after the last";
    before = shown[i];
  }
  EXPECT_EQ(exit_at, shown[kBarCells]) << "the clock was read after the last bar cell";
}

}  // namespace
