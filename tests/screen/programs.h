// The builds of the programs that the screen tests run: this machine's own,
// and the Windows one under Wine when the build is told where it is. What
// differs between them as a user sees it is stated here, once.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <map>

#include "harness.h"

namespace programs {

// The character a code page 437 byte that the programs write stands for.
char32_t cp437(unsigned char byte);

// The terminal's palette entry of a console colour: red and blue change
// places (the console has blue in bit 0, the terminal red).
constexpr int palette(int console) { return (console & 0b1010) | ((console & 1) << 2) | ((console & 4) >> 2); }

struct Build {
  std::string name;  // "posix", "wine", or "wine_terminal"
  std::string dir;   // where caretshow and loadbar (or their .exe files) are

  bool is_wine() const { return name.rfind("wine", 0) == 0; }
  // A Wine build runs in the Wine prefix that CTest makes first.
  screen::SetUps needs() const { return is_wine() ? screen::SetUps{"wine"} : screen::SetUps{}; }
  // Wine with WT_SESSION set, as Windows Terminal sets it: the programs
  // must not depend on it.
  bool windows_terminal() const { return name == "wine_terminal"; }
  std::vector<std::string> argv(const std::string& program) const;

  // A terminal of this size, showing earlier output in the given colours
  // (SGR bytes) when the build can keep it; see fill().
  screen::Options options(int cols, int rows, const std::string& colours = "") const;
  // What every cell shows before the run: the pre-fill, or a blank for a
  // build whose console does not know what the terminal already shows.
  char32_t fill() const;
  // Whether the build's console takes the terminal's earlier colours and
  // contents as they are (Wine's assumes a clear screen in default colours).
  bool keeps_earlier_screen() const { return !is_wine(); }

  // How a code page 437 byte that the programs write shows on a terminal
  // under `lang`: the character, and whether it is shown in reverse video.
  struct Glyph {
    char32_t ch;
    bool reverse;
  };
  Glyph glyph(unsigned char byte, const std::string& lang) const;
  // The shape (VTERM_PROP_CURSORSHAPE_*) a cursor of `size` percent of the
  // cell shows as on a terminal: half the cell or more a block, less an
  // underline, on both builds.
  static int cursor_shape(unsigned size);
  // The palette entry a cell written on a black background shows.
  int black() const;
  // Whether the terminal is left with the program's pen, bright white on
  // black. Wine's console resets the colours some time after the program
  // ends, or not at all when it is cut short.
  bool leaves_pen() const { return !is_wine(); }

  // What the programs' output is in a file, in any locale, given their
  // bytes with "\n" line ends.
  std::string in_file(const std::string& bytes) const;
  // Whether a dumb terminal (TERM=dumb or unset) gets text only.
  bool honours_dumb_terminal() const { return !is_wine(); }

  // The keys that end standard input on this console; empty if it has none
  // (Wine's drops Ctrl-Z Enter, which a Windows console takes for it).
  std::string end_of_input() const { return is_wine() ? "" : "\x04"; }
  // Returns once the program waits for a line at a pause; false if it never does.
  bool wait_at_pause(screen::Pty& pty) const;
};

// When loadbar's frame was complete and when each bar cell first showed,
// read by read, on a terminal that shows the frame's edge and the bar's
// block as `edge` and `block`.
struct LoadbarTimes {
  std::chrono::steady_clock::time_point frame;    // the read that completed the frame
  std::size_t bar_start = 0;                       // where the bytes after that read start
  std::map<int, std::chrono::steady_clock::time_point> cells;  // bar column -> the read that first showed it
  bool complete() const;  // the frame, and every bar cell, seen
};
LoadbarTimes loadbar_times(const screen::Pty& pty, char32_t edge, char32_t block);

void PrintTo(const Build& build, std::ostream* os);
std::vector<Build> builds();
// Those of the builds for which `is` holds: none when there is no Windows
// build, so its rows are not listed at all.
std::vector<Build> builds_where(bool (Build::*is)() const);
// A build's rows are named by the build, and need what it needs.
std::string build_name(const ::testing::TestParamInfo<Build>& info);

}  // namespace programs
