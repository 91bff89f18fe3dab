// The examples that answer the keyboard (examples/menu.c and
// serpiente.c), driven with keys as a person types them: on the
// pseudo-terminal, and under Wine, whose console turns the terminal's
// keys into key events as a pseudo console does (the game there in
// Wine's console window, by the console probe).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "programs.h"

namespace {

using screen::Pty;

class Examples : public ::testing::TestWithParam<programs::Build> {
 protected:
  std::vector<std::string> argv(const std::string& example) const {
    const programs::Build& b = GetParam();
    if (b.is_wine()) return b.argv(example);
    return {std::string(EXAMPLES_DIR) + "/" + example};
  }
};

// Down, down, up: the second option; Enter chooses it, and scanf reads the
// name typed after, with its echo.
TEST_P(Examples, TheMenuIsChosenWithTheArrowsThenScanfReadsAName) {
  Pty pty(argv("menu"), GetParam().options(80, 25));
  ASSERT_TRUE(pty.wait_shown("MENÚ")) << pty.screen().dump();
  for (const char* key : {"\x1b[B", "\x1b[B", "\x1b[A", "\r"}) {
    ASSERT_TRUE(GetParam().wait_at_pause(pty));
    pty.type(key);
  }
  ASSERT_TRUE(pty.wait_shown("Eligió: Opciones")) << pty.screen().dump();
  ASSERT_TRUE(GetParam().wait_at_pause(pty));
  pty.type("Ana\r");
  EXPECT_TRUE(pty.wait_shown("Hola, Ana")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
  EXPECT_TRUE(pty.screen().contains("Su nombre: Ana")) << "the name echoed as typed:\n" << pty.screen().dump();
}

// The game fills a window of 100 x 30 but its last row, whose last cell,
// written, would scroll a Windows console; it stays still until an
// arrow: up, from the middle (a row above it first), it meets the frame's
// top with no food on its way, and ends with no points.
TEST_P(Examples, TheGameFillsTheWindowAndAnArrowMovesIt) {
  if (GetParam().is_wine()) {
    // The console probe drives it in Wine's console window instead.
    GTEST_SKIP() << "Wine's console on a terminal takes the terminal's keys only while a program waits in a "
                    "read of the console, and a game only asks whether a key waits";
  }
  Pty pty(argv("serpiente"), GetParam().options(100, 30));
  ASSERT_TRUE(pty.wait_shown("Puntos: 0")) << pty.screen().dump();  // drawn after the frame and the snake
  {
    const screen::Screen s(100, 30, GetParam().options(100, 30).before + pty.transcript());
    for (auto [col, row] : {std::pair{0, 1}, std::pair{99, 1}, std::pair{0, 28}, std::pair{99, 28}}) {
      EXPECT_EQ(s.cell(col, row).ch, U'#') << "the frame's corner at (" << col << ", " << row << ")\n" << s.dump();
    }
    EXPECT_EQ(s.cell(50, 15).ch, U'@') << "the head, in the middle\n" << s.dump();
  }
  const std::size_t typed_at = pty.reads().size();
  pty.type("\x1b[A");
  EXPECT_TRUE(pty.wait_shown("Fin del juego. Puntos: 0")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
  // On its way there, the head one row above the middle: up, not down.
  bool went_up = false;
  pty.replay_reads(typed_at, [&](const screen::Screen& s, auto) { return !(went_up = s.cell(50, 14).ch == U'@'); });
  EXPECT_TRUE(went_up) << "the head never at (50, 14) after Up";
}

INSTANTIATE_TEST_SUITE_P(Builds, Examples, ::testing::ValuesIn(programs::builds()), programs::build_name);

}  // namespace
