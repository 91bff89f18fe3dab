// The Windows build's cursor request over a console that records what it
// is asked: the shape in VT first, with VT processing on for that write
// only, then the size, made to change; nothing but the console's refusal
// for a size it refuses; the cells put back where a console printed the
// shape as text. Judged by what the console is left with, and by what was
// changed in it, in order; of the reads, only which and how often. The
// request keeps what it learns of the console for the rest of the run, so
// each case is a run of its own, in a child process.
#include <sys/wait.h>
#include <unistd.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "cursor_shape.h"

namespace consola {
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);
}  // namespace consola
using consola::set_cursor_info;

namespace {

using Calls = std::vector<std::string>;

struct Case {
  const char* name;
  CONSOLE_CURSOR_INFO before;                 // the cursor as the console has it at the start
  std::vector<CONSOLE_CURSOR_INFO> requests;  // made one after the other
  bool takes_vt;
  bool prints_vt;
  int reads_granted;  // cell reads the console answers before it refuses them; -1: all
  Calls calls;        // every call the console is asked, reads included (in any order)
  const char* results;             // each request's result, T or F
  CONSOLE_CURSOR_INFO cursor_after;  // the cursor the console is left with
  // The rest of what the console is left with; unless a row says, as it was.
  struct Left {
    unsigned mode = 3;  // the console's own mode, put back
    bool cells = true;  // the cells as they were
    bool cursor_in_place = true;
  } left = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The run, in a child: every call the console recorded, then what it is
// left with: its mode, whether its cells and the cursor's cell are as at
// the start, and the cursor.
Calls run(const Case& c) {
  int out[2];
  if (pipe(out) != 0) return {"no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    fake_windows::Console& console = fake_windows::console;
    console.cursor = c.before;
    console.takes_vt = c.takes_vt;
    console.prints_vt = c.prints_vt;
    console.reads_granted = c.reads_granted;
    const fake_windows::Console start = console;
    std::string results;
    for (const CONSOLE_CURSOR_INFO& request : c.requests) {
      results += set_cursor_info(nullptr, &request) ? 'T' : 'F';
    }
    console.calls.push_back("results " + results);
    console.calls.push_back("mode " + std::to_string(console.mode));
    console.calls.push_back(console.chars == start.chars && console.attributes == start.attributes
                                ? "cells as they were"
                                : "cells changed");
    console.calls.push_back(console.position.X == start.position.X && console.position.Y == start.position.Y
                                ? "cursor where it stood"
                                : "cursor moved");
    console.calls.push_back("cursor " + std::to_string(console.cursor.dwSize) +
                            (console.cursor.bVisible ? " shown" : " hidden"));
    std::string text;
    for (const std::string& call : console.calls) text += call + "\n";
    _exit(write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  Calls calls;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    calls.push_back(text.substr(start, end - start));
  }
  return calls;
}

// What the calls did: the changes to the console, in the order made, and
// the reads, sorted, since where a read comes changes nothing.
struct Done {
  Calls changes, reads;
  bool operator==(const Done&) const = default;
};
void PrintTo(const Done& d, std::ostream* os) {
  *os << "changes " << ::testing::PrintToString(d.changes) << ", reads " << ::testing::PrintToString(d.reads);
}
Done done(const Calls& calls) {
  Done d;
  for (const std::string& call : calls) {
    const bool read = call.rfind("Get", 0) == 0 || call.rfind("ReadConsole", 0) == 0;
    (read ? d.reads : d.changes).push_back(call);
  }
  std::sort(d.reads.begin(), d.reads.end());
  return d;
}

class CursorRequest : public ::testing::TestWithParam<Case> {};

TEST_P(CursorRequest, LeavesTheConsoleAsAsked) {
  const Case& c = GetParam();
  Calls want = c.calls;
  want.push_back(std::string("results ") + c.results);
  want.push_back("mode " + std::to_string(c.left.mode));
  want.push_back(c.left.cells ? "cells as they were" : "cells changed");
  want.push_back(c.left.cursor_in_place ? "cursor where it stood" : "cursor moved");
  want.push_back("cursor " + std::to_string(c.cursor_after.dwSize) + (c.cursor_after.bVisible ? " shown" : " hidden"));
  EXPECT_EQ(done(run(c)), done(want));
}

const char* const kVtOn = "SetConsoleMode(0x0007)";
const char* const kVtOff = "SetConsoleMode(0x0003)";
const char* const kBlock = "WriteConsoleA(ESC[1 q)";
const char* const kUnderline = "WriteConsoleA(ESC[3 q)";
const char* const kMode = "GetConsoleMode";
const char* const kWhere = "GetConsoleScreenBufferInfo";
const char* const kSize = "GetConsoleCursorInfo";
// Where the fake console's cursor stands, as it records a cell, and the
// cells from there that a shape's bytes cover when a console prints them.
std::string cell(int col, int row) { return std::to_string(col) + ", " + std::to_string(row); }
const COORD kAt = fake_windows::Console{}.position;
const std::string kHere = cell(kAt.X, kAt.Y);
const std::string kRowStart = cell(0, kAt.Y);
// The row from its start to the last cell the shape's bytes cover.
const std::string kShapeCells = kRowStart + " to " + cell(kAt.X + static_cast<int>(consola::BLINKING_BLOCK.size()) - 1, kAt.Y);
const std::string kRead = "ReadConsoleOutputW(" + kShapeCells + ")";
const std::string kReadRefused = kRead + " refused";
const std::string kPutBack = "WriteConsoleOutputW(" + kShapeCells + ")";
const std::string kBackHere = "SetConsoleCursorPosition(" + kHere + ")";

// Each row lists every call, reads included: what the request learnt once
// (the mode, the size, whether a shape moves the cursor) is not asked again.
INSTANTIATE_TEST_SUITE_P(
    Windows, CursorRequest,
    ::testing::Values(
        // caretshow's three on a real console: the cells are read once, until
        // the first shape shows that nothing moved; the underline is not
        // written twice, and the size it already has needs no change, as no
        // shape came since.
        Case{"wide, narrow, hidden", {25, TRUE}, {{70, TRUE}, {10, TRUE}, {10, FALSE}}, true, false, -1,
             {kMode, kVtOn, kWhere, kRead, kBlock, kVtOff, kWhere, kSize, "SetConsoleCursorInfo(70, shown)",
              kVtOn, kUnderline, kVtOff, "SetConsoleCursorInfo(10, shown)",
              "SetConsoleCursorInfo(10, hidden)"}, "TTT", {10, FALSE}},
        // A shape written over the size the console has: the size changes
        // and comes back, so a classic console shows the size.
        Case{"the size the console has at the start", {10, TRUE}, {{10, FALSE}}, true, false, -1,
             {kMode, kVtOn, kWhere, kRead, kUnderline, kVtOff, kWhere, kSize, "SetConsoleCursorInfo(9, hidden)",
              "SetConsoleCursorInfo(10, hidden)"}, "T", {10, FALSE}},
        // Both ends of the sizes the console takes.
        Case{"size 1, which has no smaller one", {1, TRUE}, {{1, TRUE}}, true, false, -1,
             {kMode, kVtOn, kWhere, kRead, kUnderline, kVtOff, kWhere, kSize, "SetConsoleCursorInfo(2, shown)",
              "SetConsoleCursorInfo(1, shown)"}, "T", {1, TRUE}},
        Case{"size 100, a block", {25, TRUE}, {{100, TRUE}}, true, false, -1,
             {kMode, kVtOn, kWhere, kRead, kBlock, kVtOff, kWhere, kSize, "SetConsoleCursorInfo(100, shown)"}, "T", {100, TRUE}},
        Case{"sizes 0 and 101 are refused, and no shape goes out", {25, TRUE}, {{0, TRUE}, {101, FALSE}}, true, false,
             -1,
             {"SetConsoleCursorInfo(0, shown) refused", "SetConsoleCursorInfo(101, hidden) refused"}, "FF", {25, TRUE}},
        // VT refused once is not asked for again.
        Case{"a console without VT: the size alone", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, false, false, -1,
             {kMode, "SetConsoleMode(0x0007) refused", kSize, "SetConsoleCursorInfo(70, shown)",
              "SetConsoleCursorInfo(10, shown)"}, "TT", {10, TRUE}},
        Case{"a console that prints VT: its cells and cursor put back", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, true,
             true, -1,
             {kMode, kVtOn, kWhere, kRead, kBlock, kVtOff, kWhere, kPutBack,
              kBackHere, kSize, "SetConsoleCursorInfo(70, shown)",
              kVtOn, kWhere, kRead, kUnderline, kVtOff, kPutBack,
              kBackHere, "SetConsoleCursorInfo(10, shown)"}, "TT", {10, TRUE}},
        // Cells that cannot be read cannot be put back: no shape goes there,
        // and the cursor stays where the program put it.
        Case{"the cells cannot be read at the first request", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, true, true, 0,
             {kMode, kVtOn, kWhere, kReadRefused, kVtOff, kSize, "SetConsoleCursorInfo(70, shown)",
              kVtOn, kWhere, kReadRefused, kVtOff, "SetConsoleCursorInfo(10, shown)"}, "TT", {10, TRUE}},
        Case{"the cells cannot be read at a later request", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, true, true, 1,
             {kMode, kVtOn, kWhere, kRead, kBlock, kVtOff, kWhere, kPutBack,
              kBackHere, kSize, "SetConsoleCursorInfo(70, shown)",
              kVtOn, kWhere, kReadRefused, kVtOff, "SetConsoleCursorInfo(10, shown)"}, "TT", {10, TRUE}}),
    cases::ByName{});

// A null record is no request: nothing reaches the console.
TEST(CursorRequestRecord, NullIsRefusedWithoutACall) {
  fake_windows::console.calls.clear();
  EXPECT_EQ(set_cursor_info(nullptr, nullptr), FALSE);
  EXPECT_EQ(fake_windows::console.calls, Calls{});
}

}  // namespace
