// The Windows build's cursor request over a console that shows what a
// console shows (tests/fake/windows/windows.h): after each request, the
// cursor as a classic window draws it and as a pseudo console's terminal
// does; at the end, the output mode, the cells and where the cursor
// stands. Of how it gets there, only what is the contract: a shape is
// written before the size is set, the console is read no more than a
// request needs, and a request the same as the last makes one call, its
// size's, as every call is a round trip on a pseudo console. The request keeps what it learns of the console for the
// rest of the run, so each case is a run of its own, in a child process.
#include <sys/wait.h>
#include <unistd.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "cursor_request.h"

using consola::set_cursor_info;

namespace {

using Lines = std::vector<std::string>;

// The console left as it was at the start, unless a row says.
struct Left {
  unsigned mode = 3;  // the console's own mode, put back
  bool cells = true;  // the cells as they were
  bool cursor_in_place = true;
  bool operator==(const Left&) const = default;
};

struct Case {
  const char* name;
  CONSOLE_CURSOR_INFO before;                 // the cursor as the console has it at the start
  std::vector<CONSOLE_CURSOR_INFO> requests;  // made one after the other
  bool takes_vt;
  bool prints_vt;
  int reads_granted;  // cell reads the console answers before it refuses them; -1: all
  Lines shown;        // after each request: the cursor in a classic window | in a pseudo console's terminal
  const char* results;  // each request's result, T or F
  Left left = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// What a run did, request by request, and what it left.
struct Outcome {
  Lines shown;
  std::vector<int> reads;  // the reads of the console each request made
  std::vector<int> calls;  // and its calls of every kind
  Lines order;             // each request's changes: S a shape written, Z a size set
  std::string results;
  Left left;
};

// The run, in a child, reported as lines: a tag and its value.
Outcome run(const Case& c) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    fake_windows::Console& console = fake_windows::console;
    console.cursor = c.before;
    console.takes_vt = c.takes_vt;
    console.prints_vt = c.prints_vt;
    console.reads_granted = c.reads_granted;
    const fake_windows::Console start = console;
    std::string report;
    std::string results;
    for (const CONSOLE_CURSOR_INFO& request : c.requests) {
      console.reads = 0;
      console.calls = 0;
      console.changes.clear();
      results += set_cursor_info(nullptr, &request) ? 'T' : 'F';
      report += "shown " + fake_windows::window_cursor() + " | " + fake_windows::terminal_cursor() + "\n";
      report += "reads " + std::to_string(console.reads) + "\n";
      report += "calls " + std::to_string(console.calls) + "\n";
      report += "order " + console.changes + "\n";
    }
    report += "results " + results + "\n";
    report += "mode " + std::to_string(console.mode) + "\n";
    report += std::string("cells ") + (console.chars == start.chars && console.attributes == start.attributes ? "1" : "0") + "\n";
    report += std::string("in_place ") +
              (console.position.X == start.position.X && console.position.Y == start.position.Y ? "1" : "0") + "\n";
    _exit(write(out[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  Outcome r;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.substr(at, end - at);
    const std::size_t space = line.find(' ');
    const std::string tag = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (tag == "shown") r.shown.push_back(value);
    if (tag == "reads") r.reads.push_back(std::stoi(value));
    if (tag == "calls") r.calls.push_back(std::stoi(value));
    if (tag == "order") r.order.push_back(value);
    if (tag == "results") r.results = value;
    if (tag == "mode") r.left.mode = static_cast<unsigned>(std::stoul(value));
    if (tag == "cells") r.left.cells = value == "1";
    if (tag == "in_place") r.left.cursor_in_place = value == "1";
  }
  return r;
}

// The reads a request may make: the first learns the console (its mode,
// where the cursor stands, the row to the shape's last cell, whether the
// shape moved it, the size); a later one, where the console prints shapes,
// where the cursor stands and the row, to put them back, and none where it
// shows them or takes no VT.
constexpr int kFirstRequestReads = 5;
int later_request_reads(const Case& c) { return c.takes_vt && c.prints_vt ? 2 : 0; }

bool same_request(const CONSOLE_CURSOR_INFO& a, const CONSOLE_CURSOR_INFO& b) {
  return a.dwSize == b.dwSize && a.bVisible == b.bVisible;
}

class CursorRequest : public ::testing::TestWithParam<Case> {};

TEST_P(CursorRequest, ShowsWhatWasAskedAndLeavesTheRestAsItWas) {
  const Case& c = GetParam();
  const Outcome r = run(c);
  EXPECT_EQ(r.shown, c.shown);
  EXPECT_EQ(r.results, c.results);
  EXPECT_EQ(r.left, c.left) << "mode " << r.left.mode << ", cells as they were " << r.left.cells
                            << ", cursor in place " << r.left.cursor_in_place;
  ASSERT_EQ(r.reads.size(), c.requests.size());
  for (std::size_t i = 0; i < r.reads.size(); ++i) {
    EXPECT_LE(r.reads[i], i == 0 ? kFirstRequestReads : later_request_reads(c)) << "request " << i + 1;
    if (i > 0 && same_request(c.requests[i], c.requests[i - 1]) && c.results[i] == 'T') {
      EXPECT_EQ(r.calls[i], 1) << "request " << i + 1 << ", the same as the last: its size's call alone";
    }
    // A size set before the shape would leave a classic window showing the shape.
    EXPECT_EQ(r.order[i].find("ZS"), std::string::npos) << "request " << i + 1 << ": " << r.order[i];
  }
}

// Each request's sizes: 70 wide and 10 narrow, shown or hidden.
INSTANTIATE_TEST_SUITE_P(
    Windows, CursorRequest,
    ::testing::Values(
        // caretshow's three.
        Case{"wide, narrow, hidden", {25, TRUE}, {{70, TRUE}, {10, TRUE}, {10, FALSE}}, true, false, -1,
             {"70 shown | block shown", "10 shown | underline shown", "10 hidden | underline hidden"}, "TTT"},
        // A shape written over the size the console has: the size changes
        // and comes back, so a classic window shows the size.
        Case{"the size the console has at the start", {10, TRUE}, {{10, FALSE}}, true, false, -1,
             {"10 hidden | underline hidden"}, "T"},
        // Both ends of the sizes the console takes.
        Case{"size 1, which has no smaller one", {1, TRUE}, {{1, TRUE}}, true, false, -1, {"1 shown | underline shown"},
             "T"},
        Case{"size 100, a block", {25, TRUE}, {{100, TRUE}}, true, false, -1, {"100 shown | block shown"}, "T"},
        Case{"sizes 0 and 101 are refused, and no shape goes out", {25, TRUE}, {{0, TRUE}, {101, FALSE}}, true, false,
             -1, {"25 shown | own shown", "25 shown | own shown"}, "FF"},
        Case{"a console without VT: the size alone", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, false, false, -1,
             {"70 shown | own shown", "10 shown | own shown"}, "TT"},
        Case{"a console that prints VT: its cells and cursor put back", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, true,
             true, -1, {"70 shown | own shown", "10 shown | own shown"}, "TT"},
        // A program that asks for the cursor it has, each time round a loop.
        Case{"the same request again, where VT shows", {25, TRUE}, {{70, TRUE}, {70, TRUE}, {70, TRUE}}, true, false,
             -1, {"70 shown | block shown", "70 shown | block shown", "70 shown | block shown"}, "TTT"},
        Case{"the same request again, where VT prints", {25, TRUE}, {{10, TRUE}, {10, TRUE}}, true, true, -1,
             {"10 shown | own shown", "10 shown | own shown"}, "TT"},
        // Cells that cannot be read cannot be put back: no shape goes there,
        // and the cursor stays where the program put it.
        Case{"the cells cannot be read at the first request", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, true, true, 0,
             {"70 shown | own shown", "10 shown | own shown"}, "TT"},
        Case{"the cells cannot be read at a later request", {25, TRUE}, {{70, TRUE}, {10, TRUE}}, true, true, 1,
             {"70 shown | own shown", "10 shown | own shown"}, "TT"}),
    cases::ByName{});

// A null record is no request: nothing reaches the console.
TEST(CursorRequestRecord, NullIsRefusedWithoutACall) {
  fake_windows::console.calls = 0;
  EXPECT_EQ(set_cursor_info(nullptr, nullptr), FALSE);
  EXPECT_EQ(fake_windows::console.calls, 0);
}

}  // namespace
