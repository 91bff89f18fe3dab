// The Windows build's cursor request, call by call, over a console that
// records what it is asked: the shape in VT first, with VT processing on
// for that write only, then the size, made to change; nothing but the
// console's refusal for a size it refuses; the cells put back where a
// console printed the shape as text.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);

namespace {

using Calls = std::vector<std::string>;

struct Case {
  const char* name;
  CONSOLE_CURSOR_INFO before;  // the cursor as the console has it
  CONSOLE_CURSOR_INFO wanted;
  bool takes_vt;
  bool prints_vt;
  BOOL result;
  Calls calls;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CursorRequest : public ::testing::TestWithParam<Case> {};

TEST_P(CursorRequest, AsksTheConsoleForExactlyThis) {
  const Case& c = GetParam();
  fake_windows::console = fake_windows::Console{};
  fake_windows::Console& console = fake_windows::console;
  console.cursor = c.before;
  console.takes_vt = c.takes_vt;
  console.prints_vt = c.prints_vt;
  const fake_windows::Console start = console;

  EXPECT_EQ(set_cursor_info(nullptr, &c.wanted), c.result);
  EXPECT_EQ(console.calls, c.calls);
  // What the console is left with: its own mode, its cells, the cursor
  // where it stood, with the size asked for where it took it.
  EXPECT_EQ(console.mode, start.mode);
  EXPECT_TRUE(console.chars == start.chars) << "a cell keeps a byte of the request";
  EXPECT_EQ(console.position.X, start.position.X);
  EXPECT_EQ(console.position.Y, start.position.Y);
  const CONSOLE_CURSOR_INFO left = c.result ? c.wanted : c.before;
  EXPECT_EQ(console.cursor.dwSize, left.dwSize);
  EXPECT_EQ(console.cursor.bVisible, left.bVisible);
}

const char* const kVtOn = "SetConsoleMode(0x0007)";
const char* const kVtOff = "SetConsoleMode(0x0003)";
const char* const kBlock = "WriteConsoleA(ESC[1 q)";
const char* const kUnderline = "WriteConsoleA(ESC[3 q)";

INSTANTIATE_TEST_SUITE_P(
    Windows, CursorRequest,
    ::testing::Values(
        Case{"a new size: the shape, then the size", {25, TRUE}, {70, TRUE}, true, false, TRUE,
             {kVtOn, kBlock, kVtOff, "SetConsoleCursorInfo(70, shown)"}},
        Case{"the size it has: another size first", {10, TRUE}, {10, FALSE}, true, false, TRUE,
             {kVtOn, kUnderline, kVtOff, "SetConsoleCursorInfo(9, hidden)", "SetConsoleCursorInfo(10, hidden)"}},
        Case{"size 1, which has no smaller one", {1, TRUE}, {1, TRUE}, true, false, TRUE,
             {kVtOn, kUnderline, kVtOff, "SetConsoleCursorInfo(2, shown)", "SetConsoleCursorInfo(1, shown)"}},
        Case{"size 0 is refused, and no shape goes out", {25, TRUE}, {0, TRUE}, true, false, FALSE,
             {"SetConsoleCursorInfo(0, shown) refused"}},
        Case{"size 101 is refused, and no shape goes out", {25, TRUE}, {101, FALSE}, true, false, FALSE,
             {"SetConsoleCursorInfo(101, hidden) refused"}},
        Case{"a console without VT: the size alone", {25, TRUE}, {70, TRUE}, false, false, TRUE,
             {"SetConsoleMode(0x0007) refused", "SetConsoleCursorInfo(70, shown)"}},
        Case{"a console that prints VT: its cells and cursor put back", {25, TRUE}, {70, TRUE}, true, true, TRUE,
             {kVtOn, kBlock, kVtOff, "SetConsoleCursorPosition(0, 21)", "WriteConsoleOutputCharacterW(5 at 15, 21)",
              "WriteConsoleOutputAttribute(5 at 15, 21)", "SetConsoleCursorPosition(15, 21)",
              "SetConsoleCursorInfo(70, shown)"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
