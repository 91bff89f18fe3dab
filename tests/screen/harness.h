// Runs a built program as a person would: on a pseudo-terminal of a chosen
// size, typed at, with everything it writes kept and replayed into libvterm
// to see the screen it leaves.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

struct VTerm;

namespace screen {

using namespace std::chrono_literals;
constexpr auto kPatience = 20s;  // bound for anything that should happen at once

struct Options {
  int cols = 80;
  int rows = 25;
  std::string term = "xterm-256color";  // empty: TERM unset
  std::string lang = "C.UTF-8";
  bool stdin_null = false;              // standard input at its end from the start
  std::optional<std::string> input;     // standard input from a pipe holding this, then its end
  bool stopped = false;                 // the terminal stopped from the start, as by Ctrl-S
  bool nonblocking = false;             // the terminal's file description left O_NONBLOCK
  bool onlcr = true;                    // the driver turns a line end into CR LF
  bool line_mode = true;                // false: out of line mode with MIN 0, so a read of it
                                        // returns nothing at once while no key is waiting
  std::string output_file;              // standard output to this file instead of the terminal
  std::string before;                   // what the screen showed before the run
  std::vector<std::string> env;         // more NAME=value entries, in place of any of the same name
  unsigned long address_space = 0;      // bytes of address space the program may have; 0: no limit
};

class Screen;

// A program running on a pseudo-terminal.
class Pty {
 public:
  Pty(const std::vector<std::string>& argv, const Options& options);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void type(const std::string& keys);
  // Reads output until the screen shows `text` (UTF-8) somewhere.
  bool wait_shown(const std::string& text);
  // Until the program sits in a read of the terminal, or in a wait for input
  // on it, with nothing typed left.
  bool wait_reading();
  // Until nothing more has been written for `quiet`.
  void wait_quiet(std::chrono::milliseconds quiet);
  // Until the terminal is out of line mode: a console of its own, such as
  // Wine's, reads and echoes the keys itself.
  bool wait_raw_mode();
  // Exit status, or -1 if it did not end within `patience`.
  int wait_exit(std::chrono::milliseconds patience = kPatience);
  // When the program was started: no earlier than anything it did.
  std::chrono::steady_clock::time_point start_time() const { return start_time_; }
  // When wait_exit saw the program gone, to within 10 ms.
  std::chrono::steady_clock::time_point exit_time() const { return exit_time_; }
  // Processor time the program used, user and system, once it has ended.
  std::chrono::microseconds cpu_time() const { return cpu_time_; }
  void resize(int cols, int rows);
  const std::string& transcript() const { return transcript_; }
  // The screen as a terminal shows it now: what it showed before, then
  // everything the program wrote.
  Screen screen() const;
  pid_t pid() const { return pid_; }

  // Reads what is there now; with a timeout, waits that long for more.
  void pump(std::chrono::milliseconds wait);
  // Each read of output: where it starts in the transcript, and when.
  using Read = std::pair<std::size_t, std::chrono::steady_clock::time_point>;
  const std::vector<Read>& reads() const { return reads_; }
  // The screen as it stood after each read from read `first` on, with the
  // time of that read; `visit` returns false to stop.
  void replay_reads(std::size_t first,
                    const std::function<bool(const Screen&, std::chrono::steady_clock::time_point)>& visit) const;

 private:
  Options options_;
  std::chrono::microseconds cpu_time_{0};
  std::chrono::steady_clock::time_point start_time_;
  std::chrono::steady_clock::time_point exit_time_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string transcript_;
  std::vector<Read> reads_;
};

// The colour of a cell as the terminal's palette index, or kDefault.
constexpr int kDefault = -1;

struct Cell {
  char32_t ch;
  int fg;
  int bg;
  bool reverse;
  bool bold = false;
};

// A terminal screen: the pre-fill, if any, then the bytes replayed at once
// (libvterm 0.1.4 drops an OSC split across two writes).
class Screen {
 public:
  Screen(int cols, int rows, const std::string& bytes);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Cell cell(int col, int row) const;
  std::string row_text(int row) const;  // UTF-8
  bool contains(const std::string& text) const;
  int cursor_col() const;
  int cursor_row() const;
  bool cursor_visible() const { return visible_; }
  int cursor_shape() const { return shape_; }  // VTERM_PROP_CURSORSHAPE_*
  const std::string& title() const { return title_; }
  // Pen colours for the next character written.
  int pen_fg() const;
  int pen_bg() const;
  std::string dump() const;

 private:
  friend struct ScreenProps;
  VTerm* vt_;
  int cols_, rows_;
  bool visible_ = true;
  int shape_ = 1;
  std::string title_;
  std::string title_pending_;  // a title still coming in fragments
};

// Bytes that fill every cell with `fill` in the given SGR colours and put the
// cursor home, as a terminal showing earlier output would be.
std::string prefill(int cols, int rows, char fill = '.', const std::string& sgr = "");

// Where standard output goes when it is not a terminal.
enum class Sink {
  file,         // a plain file, read back afterwards
  closed,       // no descriptor 1 at all
  full,         // /dev/full: every write fails
  broken_pipe,  // a pipe whose reader has gone
  pipe,         // a pipe, read as it comes
};

// Runs a program with standard output to `sink` and standard input from
// `input`, without a controlling terminal; returns what reached the file
// or the pipe, and the exit status in *status. With Sink::pipe, `reads`
// gets each read of the pipe, as it came.
std::string run_plain(const std::vector<std::string>& argv, const std::string& input,
                      const Options& options, Sink sink, int* status,
                      std::vector<std::string>* reads = nullptr);

// A program's side of a talk through pipes: once its output holds `shown`,
// `reply` is written to its input.
struct Turn {
  std::string shown;
  std::string reply;
};
struct Talk {
  std::string out;  // all the program wrote
  int status = -1;  // its exit status
  int unmet = -1;   // the first turn whose text never came, or -1
};
// Runs a program with standard input and output both pipes, without a
// controlling terminal, and takes the turns in order; a turn's text that
// has not come within the harness's patience ends the talk there.
Talk talk(const std::vector<std::string>& argv, const Options& options, const std::vector<Turn>& turns);

std::string utf8(char32_t c);

// One write to standard output that the stand-ins (stand_ins.cpp) logged:
// the stand-in clock's time at it, and its bytes.
struct Written {
  long long at;
  std::string bytes;
};
// Runs the program with the stand-ins preloaded; STAND_IN_* entries in
// o.env then say what each does.
void use_stand_ins(Options& o);
// A reading of the stand-in clock: its time, and how many bytes standard
// output held then when it is a file (-1 otherwise).
struct Reading {
  long long at;
  long long offset;
};
// The writes in the stand-ins' log at `path`, and in *exit_at the clock's
// time at the program's end (-1 if the log has no end); the readings into
// *readings when it is given.
std::vector<Written> read_stand_in_log(const std::string& path, long long* exit_at,
                                       std::vector<Reading>* readings = nullptr);

// A scratch folder under /tmp, mode 700, and everything in it gone with
// its owner. Throws when it cannot be made.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A scratch file under /tmp, open as fd and gone with its owner. Throws
// when it cannot be made.
class TempFile {
 public:
  explicit TempFile(const std::string& prefix = "screen");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  std::string contents() const;

 private:
  std::string path_;
  int fd_;
};

// Until `done` holds, asked every `step`; false when kPatience has passed
// first.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds step = std::chrono::milliseconds(50));

// What a shell command printed, without its last line end.
std::string shell_output(const std::string& command);
// Whether a program of that name is on the PATH.
bool installed(const std::string& program);

}  // namespace screen

namespace screen {

// How many differing cells a comparison of screens shows before it counts
// the rest.
constexpr int kCellsShown = 12;

// The screen a test expects, cell by cell: characters, and with the
// colours, bold too.
class Grid {
 public:
  Grid(int cols, int rows, char32_t fill = U'.', int fg = kDefault, int bg = kDefault);
  void write(int col, int row, const std::u32string& text, int fg = kDefault, int bg = kDefault,
             bool reverse = false);
  void write(int col, int row, const std::string& ascii, int fg = kDefault, int bg = kDefault);
  void scroll_up();  // what a line end on the last row does
  Cell& at(int col, int row) { return cells_[static_cast<size_t>(row) * cols_ + col]; }
  // Empty when the screen shows exactly this grid; otherwise the differences.
  std::string differences(const Screen& screen, bool check_colours = true) const;

 private:
  int cols_, rows_;
  std::vector<Cell> cells_;
};

}  // namespace screen
