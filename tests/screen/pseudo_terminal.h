// A program under test on a pseudo-terminal of a chosen size, typed at,
// with everything it writes kept and replayed into libvterm.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "child.h"
#include "terminal.h"

namespace screen {

// A program running on a pseudo-terminal.
class Pty {
 public:
  Pty(const std::vector<std::string>& argv, const Options& options);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void type(const std::string& keys);
  // Standard input's pipe, where the options hold it open: more bytes,
  // and its end.
  void feed(const std::string& bytes);
  void end_input();
  // Reads output until the screen shows `text` (UTF-8) somewhere.
  bool wait_shown(const std::string& text);
  // Until the program sits in a read of the terminal, or in a wait for input
  // on it, with nothing typed left.
  bool wait_reading();
  // Until the program sits in the system call `number` (one of its own
  // code's, where a test types). With `read_output` false, nothing it
  // writes is read meanwhile, as a terminal that has stopped reading.
  bool wait_in_call(long number, bool read_output = true);
  // Whether it sits there now.
  bool in_call(long number) const;
  // Until the terminal holds at least `bytes` typed and not yet read, out
  // of line mode (the terminal takes typed bytes a moment after they are
  // written).
  bool wait_input_queued(int bytes);
  // Until the program has read all that was typed, its output read meanwhile.
  bool wait_input_taken();
  // Hangs the terminal up, as closing its window does: its master side
  // closed, nothing more read or typed.
  void hang_up();
  // Until nothing more has been written for `quiet`.
  void wait_quiet(std::chrono::milliseconds quiet);
  // Until the terminal is out of line mode: a console of its own, such as
  // Wine's, reads and echoes the keys itself.
  bool wait_raw_mode();
  // Exit status, or -1 if it did not end within `patience`.
  int wait_exit(std::chrono::milliseconds patience = kWholeRun);
  // The status as waitpid gave it, once wait_exit has seen the end.
  int raw_status() const { return raw_status_; }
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
  // The terminal's modes now, as the program's terminal has them; and as
  // they were before the program was started (its options' own changes
  // to them, onlcr and line_mode, aside).
  termios modes() const;
  const termios& start_modes() const { return start_modes_; }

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
  // Whether a process of the program's group, besides zombies, is running.
  bool group_still_running() const;
  Options options_;
  std::chrono::microseconds cpu_time_{0};
  std::chrono::steady_clock::time_point start_time_;
  termios start_modes_{};
  std::chrono::steady_clock::time_point exit_time_;
  int master_ = -1;
  int slave_ = -1;
  int input_writer_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  int raw_status_ = -1;
  std::string transcript_;
  std::vector<Read> reads_;
};

}  // namespace screen
