// loadbar on a pseudo-terminal, its screen read by libvterm: the caption,
// the frame and the bar, cell by cell and colour by colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "case_name.h"
#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Grid;
using screen::Options;
using screen::Pty;
using screen::Screen;

using namespace plans::loadbar;

using programs::palette;
static_assert(palette(kCaptionColour) == 11 && palette(kFrameColour) == 10 && palette(kBarColour) == 9);

// The plan drawn over `want` on a screen `cols` wide, where a move past the
// edge is refused and the text lands where the cursor stands, wrapping at
// the edge as a terminal does.
void draw(Grid& want, int cols, const programs::Build& build, const std::string& lang) {
  int x = 0, y = 0;
  for (const Stroke& s : strokes()) {
    if (s.col < cols) {
      x = s.col;
      y = s.row;
    }
    for (char c : s.bytes) {
      if (x >= cols) {
        x = 0;
        ++y;
      }
      programs::Build::Glyph shown = build.glyph(static_cast<unsigned char>(c), lang);
      want.at(x++, y) = screen::Cell{shown.ch, palette(s.colour), build.black(), shown.reverse};
    }
  }
}

struct ScreenCase {
  const char* name;
  int cols;
  const char* lang;
  const char* colours_before;  // SGR of the pre-fill, and the pen left for the program
  int fg_before, bg_before;
  bool input_apart = false;    // standard input from /dev/null, not the terminal
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"80 columns, filled", 80, "C.UTF-8", "", screen::kDefault, screen::kDefault},
    {"white on blue before", 80, "C.UTF-8", "\x1b[37;44m", 7, 4},
    {"60 columns", 60, "C.UTF-8", "", screen::kDefault, screen::kDefault},
    {"ASCII locale", 80, "C", "", screen::kDefault, screen::kDefault},
    // The screen's size is asked of the terminal written to, whatever
    // standard input is.
    {"60 columns, input from dev null", 60, "C.UTF-8", "", screen::kDefault, screen::kDefault, true},
};

class LoadbarScreen : public ::testing::TestWithParam<std::tuple<programs::Build, ScreenCase>> {};

// The whole plan over earlier output: every planned cell in its glyph and
// colours on black, every other cell as it was, the cursor parked at (0, 20)
// and the pen bright white on black.
TEST_P(LoadbarScreen, DrawsThePlanAndLeavesTheRest) {
  const auto& [build, c] = GetParam();
  if (*c.colours_before && !build.keeps_earlier_screen()) {
    GTEST_SKIP() << "this console assumes the terminal starts in its default colours";
  }
  Options o = build.options(c.cols, 25, c.colours_before);
  o.lang = c.lang;
  o.stdin_null = c.input_apart;
  Pty pty(build.argv("loadbar"), o);
  ASSERT_EQ(pty.wait_exit(), 0);

  Grid want(c.cols, 25, build.fill(), c.fg_before, c.bg_before);
  draw(want, c.cols, build, c.lang);
  Screen s = pty.screen();
  EXPECT_EQ(want.differences(s), "");
  EXPECT_EQ(s.cursor_col(), kEndCol);
  EXPECT_EQ(s.cursor_row(), kEndRow);
  EXPECT_TRUE(s.cursor_visible());
  if (build.leaves_pen()) {
    EXPECT_EQ(s.pen_fg(), palette(kEndColour));
    EXPECT_EQ(s.pen_bg(), 0);  // black
  }
  if (std::string(c.lang) == "C" && !build.is_wine()) {
    for (unsigned char byte : pty.transcript()) ASSERT_LT(byte, 128) << "non-ASCII byte under LANG=C";
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, LoadbarScreen,
                         ::testing::Combine(::testing::ValuesIn(programs::builds()),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                           return screen::declare_row(cases::name(std::get<0>(info.param).name, std::get<1>(info.param).name),
                                                      std::get<0>(info.param).needs());
                         });

class Loadbar : public ::testing::TestWithParam<programs::Build> {};

// A file gets the caption, frame and bar bytes exactly as the program writes
// them, in any locale, and no control byte at all.
TEST_P(Loadbar, ToAFileWritesItsBytesOnly) {
  std::string bytes;
  for (const Stroke& s : strokes()) bytes += s.bytes;
  for (const char* lang : {"C.UTF-8", "C"}) {
    Options o = GetParam().options(80, 25);
    o.lang = lang;
    int status = -1;
    EXPECT_EQ(screen::run_plain(GetParam().argv("loadbar"), "", o, screen::Sink::file, &status),
              GetParam().in_file(bytes))
        << lang;
    EXPECT_EQ(status, 0);
  }
}

// To a pipe each bar cell is a write of its own, nothing held back until
// the end. When: on a clock of the program's own that moves only when it
// reads it, each cell is written at the end of its own delay, before the
// next delay's first reading (a Windows program's clock, under Wine, is
// out of the stand-in's reach). How: judged by the writes the program
// makes, as strace sees them, not by how the pipe is read.
TEST_P(Loadbar, ToAPipeEachCellGoesOutAtOnce) {
  if (!GetParam().is_wine()) {
    const screen::TempFile log("stand-in-clock");
    Options o = GetParam().options(80, 25);
    screen::use_stand_ins(o, log.path());
    int status = -1;
    (void)screen::run_plain(GetParam().argv("loadbar"), "", o, screen::Sink::pipe, &status);
    EXPECT_EQ(status, 0);
    long long exit_at = -1;
    std::vector<long long> cells;  // the stand-in time of each write of a block
    for (const screen::Written& w : screen::read_stand_in_log(log.path(), &exit_at)) {
      if (std::count(w.bytes.begin(), w.bytes.end(), static_cast<char>(kBlock)) != 0) cells.push_back(w.at);
    }
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kBarCells));
    // The frame takes no reading, and each delay is its first reading and
    // one a tick: the i-th cell comes after exactly i delays.
    for (int i = 1; i <= kBarCells; ++i) {
      EXPECT_EQ(cells[static_cast<std::size_t>(i - 1)], 1 + i * (plans::loadbar::kTick + 1)) << "bar cell " << i;
    }
  }
  if (!screen::installed("strace")) GTEST_SKIP() << "strace is not installed";
  int status = -1;
  const std::vector<std::string> writes =
      screen::writes_to_pipe(GetParam().argv("loadbar"), GetParam().options(80, 25), &status);
  EXPECT_EQ(status, 0);
  if (writes.empty()) GTEST_SKIP() << "strace could not trace the program here";
  const char block = static_cast<char>(kBlock);
  std::string all;
  int cells = 0;
  for (const std::string& w : writes) {
    all += w;
    const auto blocks = std::count(w.begin(), w.end(), block);
    EXPECT_LE(blocks, 1) << "bar cells held back and written together, after " << cells;
    cells += static_cast<int>(blocks);
  }
  EXPECT_EQ(cells, kBarCells);
  std::string bytes;
  for (const Stroke& s : strokes()) bytes += s.bytes;
  EXPECT_EQ(all, GetParam().in_file(bytes)) << "the writes are not all the program wrote";
}

// A VT100 or VT220 has no colours: a light colour shows as bold, and the
// block, which it has no glyph for, as a reverse-video space. Every cell,
// the frame's and the bar's to the last, keeps that.
TEST(LoadbarOnAVt100, EveryCellOfTheFrameAndTheBarIsBold) {
  const programs::Build build = programs::builds().front();
  std::vector<std::unique_ptr<Pty>> runs;
  const char* terms[] = {"vt100", "vt220"};
  for (const char* term : terms) {
    Options o = build.options(80, 25);
    o.term = term;
    o.lang = "C";
    runs.push_back(std::make_unique<Pty>(build.argv("loadbar"), o));
  }
  Grid want(80, 25, build.fill());
  for (const Stroke& stroke : strokes()) {
    for (std::size_t i = 0; i < stroke.bytes.size(); ++i) {
      const programs::Build::Glyph shown = build.glyph(static_cast<unsigned char>(stroke.bytes[i]), "C");
      want.at(stroke.col + static_cast<int>(i), stroke.row) =
          screen::Cell{shown.ch, screen::kDefault, screen::kDefault, shown.reverse, true};
    }
  }
  for (std::size_t t = 0; t < runs.size(); ++t) {
    SCOPED_TRACE(terms[t]);
    ASSERT_EQ(runs[t]->wait_exit(), 0);
    EXPECT_EQ(want.differences(runs[t]->screen()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, Loadbar, ::testing::ValuesIn(programs::builds()), programs::build_name);

}  // namespace
