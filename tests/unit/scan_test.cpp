// The pause reader over a table of inputs: what it stores, what it returns,
// and what it leaves unread for the next pause.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "byte_input.h"
#include "scan.h"

using consola::scan_decimal;

namespace {

struct ScanCase {
  std::string input;
  int result;
  int stored;  // kUntouched when nothing is stored
  std::string unread;
};

constexpr int kUntouched = 12345;

// The input, printed, so a case's name stays the same from build to build.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.input); }

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, ConsumesAsPercentD) {
  const ScanCase& c = GetParam();
  ByteInput in{c.input};
  int value = kUntouched;
  EXPECT_EQ(scan_decimal(in.source(), &value), c.result);
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(in.unread(), c.unread);
  EXPECT_FALSE(in.misused) << "pushed back a byte other than the one just read";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Scan,
    ::testing::Values(
        ScanCase{"5\n", 1, 5, "\n"},
        ScanCase{"  \n\t\n 42\n", 1, 42, "\n"},           // blanks and empty lines skipped
        ScanCase{"\r\n\v\f\r 6\r\n", 1, 6, "\r\n"},        // CR LF line ends, and every other blank
        ScanCase{"1 2 3\n", 1, 1, " 2 3\n"},              // the rest waits for the next pauses
        ScanCase{"-17x", 1, -17, "x"},
        ScanCase{"+8", 1, 8, ""},
        ScanCase{"007", 1, 7, ""},
        ScanCase{"12abc", 1, 12, "abc"},
        ScanCase{"hola\n", 0, kUntouched, "hola\n"},      // a word stays unread
        ScanCase{"-\n", 0, kUntouched, "\n"},             // a lone sign is consumed
        ScanCase{"+-3", 0, kUntouched, "-3"},
        ScanCase{"", EOF, kUntouched, ""},
        ScanCase{" \n \n", EOF, kUntouched, ""},
        ScanCase{"-", 0, kUntouched, ""},
        ScanCase{std::string("\0 7", 3), 0, kUntouched, std::string("\0 7", 3)},
        ScanCase{"2147483647 ", 1, INT_MAX, " "},
        ScanCase{"-2147483648 ", 1, INT_MIN, " "},
        ScanCase{"2147483648 ", 1, INT_MAX, " "},         // beyond int: clamped
        ScanCase{"-2147483649 ", 1, INT_MIN, " "},
        ScanCase{"99999999999999999999999999999999\n", 1, INT_MAX, "\n"},
        ScanCase{"\xff" "1", 0, kUntouched, "\xff" "1"}));

}  // namespace
