// The helpers, each request they make of the console, over a recording
// backend.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "case_name.h"
#include <consola/console.h>

#include "crt.h"
#include "ticks.h"
#include "fake_console.h"

using consola::reached;

namespace {

using Requests = std::vector<std::string>;

struct HelperCase {
  const char* name;
  std::function<void()> calls;
  Requests expected;
};

void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.name; }

class Helpers : public ::testing::TestWithParam<HelperCase> {
 protected:
  void SetUp() override {
    fake::reset();
    ForgC = 15;
    BackC = 0;
  }
};

TEST_P(Helpers, AskTheConsoleForExactlyThis) {
  GetParam().calls();
  EXPECT_EQ(fake::requests, GetParam().expected);
}

const char* const kHandle1 = "GetStdHandle(STD_OUTPUT_HANDLE) = h1";
const char* const kHandle2 = "GetStdHandle(STD_OUTPUT_HANDLE) = h2";

INSTANTIATE_TEST_SUITE_P(
    Cursor, Helpers,
    ::testing::Values(
        HelperCase{"top left", [] { gotoxy(0, 0); },
                   {kHandle1, "SetConsoleCursorPosition(h1, 0, 0)"}},
        HelperCase{"column first, then row", [] { gotoxy(10, 30); },
                   {kHandle1, "SetConsoleCursorPosition(h1, 10, 30)"}},
        HelperCase{"only the low 16 bits reach the console", [] { gotoxy(65536 + 5, 70000); },
                   {kHandle1, "SetConsoleCursorPosition(h1, 5, 4464)"}},
        HelperCase{"32768 narrows to a negative column", [] { gotoxy(32768, -1); },
                   {kHandle1, "SetConsoleCursorPosition(h1, -32768, -1)"}},
        HelperCase{"a fresh handle on every call", [] { gotoxy(1, 2); gotoxy(1, 2); },
                   {kHandle1, "SetConsoleCursorPosition(h1, 1, 2)", kHandle2,
                    "SetConsoleCursorPosition(h2, 1, 2)"}},
        HelperCase{"wide and shown", [] { cursor_cambiar(70); },
                   {kHandle1, "set_cursor_info(h1, 70, 1)"}},
        HelperCase{"narrow and hidden", [] { cursor_ocultar(10); },
                   {kHandle1, "set_cursor_info(h1, 10, 0)"}},
        HelperCase{"sizes go through unchecked", [] { cursor_cambiar(0); cursor_ocultar(-1); },
                   {kHandle1, "set_cursor_info(h1, 0, 1)", kHandle2,
                    "set_cursor_info(h2, 4294967295, 0)"}}),
    cases::ByName{});

INSTANTIATE_TEST_SUITE_P(
    Colour, Helpers,
    ::testing::Values(
        HelperCase{"yellow on the remembered black", [] { textcolor(14); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x0E)"}},
        HelperCase{"then a blue background", [] { textcolor(14); textbackground(1); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x0E)", kHandle2,
                    "SetConsoleTextAttribute(h2, 0x1E)"}},
        HelperCase{"only the low four bits of a colour count", [] { textcolor(18); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x02)"}},
        HelperCase{"a bright background keeps its intensity bit", [] { textcolor(14); textbackground(9); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x0E)", kHandle2,
                    "SetConsoleTextAttribute(h2, 0x9E)"}},
        HelperCase{"light green on red", [] { textcolor(10); textbackground(4); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x0A)", kHandle2,
                    "SetConsoleTextAttribute(h2, 0x4A)"}},
        HelperCase{"the foreground starts bright white", [] { textbackground(4); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x4F)"}},
        HelperCase{"SetColorAndBackground is not remembered",
                   [] { SetColorAndBackground(14, 1); textcolor(12); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x1E)", kHandle2,
                    "SetConsoleTextAttribute(h2, 0x0C)"}},
        HelperCase{"minus 1 is foreground 15", [] { textcolor(-1); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x0F)"}},
        HelperCase{"a negative background keeps its low bits", [] { textbackground(-16); },
                   {kHandle1, "SetConsoleTextAttribute(h1, 0x0F)"}}),
    cases::ByName{});

TEST(ColourMemory, HoldsTheCallersValuesUnmasked) {
  ForgC = 15;
  BackC = 0;
  textcolor(-1);
  textbackground(300);
  EXPECT_EQ(ForgC, -1);
  EXPECT_EQ(BackC, 300);
  SetColorAndBackground(1, 2);
  EXPECT_EQ(ForgC, -1);
  EXPECT_EQ(BackC, 300);
}

struct DelayCase {
  const char* name;
  int n;
  std::clock_t start, step;
  int readings;  // the first reading sets the target
};

void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << "delay(" << c.n << ") from " << c.start << " by " << c.step;
}

class Delay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(Delay, PollsUntilAReadingMeetsTheTarget) {
  const DelayCase& c = GetParam();
  fake::reset();
  fake::clock_now = c.start;
  fake::clock_step = c.step;
  delay(c.n);
  EXPECT_EQ(fake::clock_readings, c.readings);
  // The last reading taken was at least start + n.
  EXPECT_GE(fake::clock_now - c.step, c.start + c.n);
}

// Where clock_t is unsigned, a reading still meets a target below zero.
TEST(Delay, ReadingsCompareAsSignedWhateverTheClockType) {
  struct Case {
    unsigned long reading;
    long long target;
    bool reached;
  } cases[] = {{0, -5, true}, {0, 0, true}, {0, 80, false}, {80, 80, true}, {4294967295ul, 4294967296LL, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(reached(c.reading, c.target), c.reached) << c.reading << " against " << c.target;
    EXPECT_EQ(reached(static_cast<long>(c.reading), c.target), c.reached) << c.reading << " against " << c.target;
  }
}

INSTANTIATE_TEST_SUITE_P(Readings, Delay,
                         ::testing::Values(DelayCase{"no wait", 0, 0, 1, 2},  // the second reading meets it
                                           DelayCase{"a negative wait", -5, 100, 1, 2},
                                           DelayCase{"80 ticks read one by one", 80, 0, 1, 81},
                                           DelayCase{"80 ticks in steps of 7", 80, 1000, 7, 13},  // 7 * 12 = 84 >= 80
                                           DelayCase{"one tick", 1, 0, 1, 2}),
                         cases::ByName{});

}  // namespace
