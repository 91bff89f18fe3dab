// loadbar on a pseudo-terminal, its screen read by libvterm: the caption,
// the frame and the bar, cell by cell and colour by colour, and its pacing.
#include <gtest/gtest.h>

#include "harness.h"
#include "programs.h"

namespace {

using namespace std::chrono_literals;
using screen::Grid;
using screen::Options;
using screen::Pty;
using screen::Screen;

// Terminal palette entries of the colours the plan uses.
constexpr int kYellow = 11;      // console 14
constexpr int kLightGreen = 10;  // console 10
constexpr int kLightRed = 9;     // console 12
constexpr int kBrightWhite = 15; // console 15
constexpr int kBlack = 0;

constexpr char32_t kBlock = U'█';

// One thing the plan draws: a move to (col, row), then text in fg on black.
struct Stroke {
  int col, row;
  std::u32string text;
  int fg;
};

// The screen plan, in the order it is drawn.
std::vector<Stroke> plan() {
  std::vector<Stroke> s = {
      {28, 5, U"PROGRAMA CARGANDO", kYellow},
      {0, 8, U"┌", kLightGreen},  {79, 8, U"┐", kLightGreen}, {0, 9, U"│", kLightGreen},
      {0, 10, U"└", kLightGreen}, {79, 10, U"┘", kLightGreen}, {79, 9, U"│", kLightGreen},
  };
  for (int i = 1; i <= 78; ++i) {
    s.push_back({i, 8, U"─", kLightGreen});
    s.push_back({i, 10, U"─", kLightGreen});
  }
  for (int i = 1; i <= 78; ++i) s.push_back({i, 9, std::u32string(1, kBlock), kLightRed});
  return s;
}

// The plan drawn over `want` on a screen `cols` wide, where a move past the
// edge is refused and the text lands where the cursor stands, wrapping at
// the edge as a terminal does. A terminal without the block shows it as a
// space in reverse video.
void draw(Grid& want, int cols, bool block_as_reverse = false) {
  int x = 0, y = 0;
  for (const Stroke& s : plan()) {
    if (s.col < cols) {
      x = s.col;
      y = s.row;
    }
    for (char32_t c : s.text) {
      if (x >= cols) {
        x = 0;
        ++y;
      }
      bool reverse = block_as_reverse && c == kBlock;
      want.at(x++, y) = screen::Cell{reverse ? U' ' : c, s.fg, kBlack, reverse};
    }
  }
}

class Loadbar : public ::testing::TestWithParam<programs::Build> {};

void expect_final_state(const Screen& s) {
  EXPECT_EQ(s.cursor_col(), 0);
  EXPECT_EQ(s.cursor_row(), 20);
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.pen_fg(), kBrightWhite);
  EXPECT_EQ(s.pen_bg(), kBlack);
}

struct ScreenCase {
  const char* name;
  int cols;
  const char* lang;
  const char* colours_before;  // SGR of the pre-fill, and the pen left for the program
  int fg_before, bg_before;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kScreens[] = {
    {"80 columns, filled", 80, "C.UTF-8", "", screen::kDefault, screen::kDefault},
    {"white on blue before", 80, "C.UTF-8", "\x1b[37;44m", 7, 4},
    {"60 columns", 60, "C.UTF-8", "", screen::kDefault, screen::kDefault},
    {"ASCII locale", 80, "C", "", screen::kDefault, screen::kDefault},
};

class LoadbarScreen : public ::testing::TestWithParam<std::tuple<programs::Build, ScreenCase>> {};

// The whole plan over earlier output: every planned cell in its glyph and
// colours on black, every other cell as it was, the cursor parked at (0, 20)
// and the pen bright white on black.
TEST_P(LoadbarScreen, DrawsThePlanAndLeavesTheRest) {
  const auto& [build, c] = GetParam();
  Options o = build.options(c.cols, 25);
  o.lang = c.lang;
  Pty pty(build.argv("loadbar"), o);
  ASSERT_EQ(pty.wait_exit(), 0);

  bool ascii = std::string(c.lang) == "C";
  Grid want(c.cols, 25, U'.', c.fg_before, c.bg_before);
  draw(want, c.cols, ascii);
  Screen s(c.cols, 25, screen::prefill(c.cols, 25, '.', c.colours_before) + pty.transcript());
  EXPECT_EQ(want.differences(s), "");
  expect_final_state(s);
  if (ascii) {
    for (unsigned char byte : pty.transcript()) ASSERT_LT(byte, 128) << "non-ASCII byte under LANG=C";
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, LoadbarScreen,
                         ::testing::Combine(::testing::ValuesIn(programs::builds()),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::to_string(info.index);
                         });

// To a file the frame and bar are the glyphs in the locale's encoding, and
// there is no control byte at all.
TEST_P(Loadbar, ToAFileWritesTheGlyphsOnly) {
  std::string edges, bar;
  for (int i = 0; i < 78; ++i) edges += "──", bar += "█";
  std::string utf8 = "PROGRAMA CARGANDO┌┐│└┘│" + edges + bar;
  std::string cp437 = "PROGRAMA CARGANDO\xda\xbf\xb3\xc0\xd9\xb3" + std::string(156, '\xc4') +
                      std::string(78, '\xdb');
  for (auto [lang, expected] : {std::pair{"C.UTF-8", utf8}, std::pair{"C", cp437}}) {
    Options o = GetParam().options(80, 25);
    o.lang = lang;
    int status = -1;
    EXPECT_EQ(screen::run_plain(GetParam().argv("loadbar"), "", o, screen::Sink::file, &status),
              expected)
        << lang;
    EXPECT_EQ(status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, Loadbar, ::testing::ValuesIn(programs::builds()), programs::build_name);

}  // namespace
