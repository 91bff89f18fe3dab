/*
 * Runs a program on a pseudo-terminal and lets a test type to it, wait on it and look at what it
 * drew. This process keeps both ends: keys and output pass through master_, while slave_ stays
 * open to ask for the terminal's modes and queued input. Output reaches transcript_ only while
 * pump runs, so waits that call it also keep the program from blocking on a full terminal. No
 * screen is stored; each is drawn afresh from options_.before and the transcript. A status comes
 * from wait_exit, and a program not reaped there is killed by the destructor.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace screen {

using Clock = std::chrono::steady_clock;

Pty::Pty(const std::vector<std::string>& argv, const Options& o) : options_(o) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(o.cols);
  ws.ws_row = static_cast<unsigned short>(o.rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  auto env = child_env(o);
  int input_pipe[2] = {-1, -1};
  if (o.input) {
    // Small enough for the pipe's buffer: written whole before the start.
    if (pipe(input_pipe) != 0) throw std::runtime_error("pipe");
    if (write(input_pipe[1], o.input->data(), o.input->size()) != static_cast<ssize_t>(o.input->size())) {
      throw std::runtime_error("write input");
    }
    // While the write end stays open, the program waits for more input instead of meeting its end;
    // feed and end_input use it.
    if (o.input_held) {
      input_writer_ = input_pipe[1];
    } else {
      close(input_pipe[1]);
    }
  }
  // Ctrl-S typed before the start: the terminal takes no output until a
  // Ctrl-Q is typed. The line discipline takes typed keys in order, a
  // moment later: once the line typed after it has arrived (unechoed), the
  // stop is in force, and that line is dropped.
  if (o.stopped) {
    termios saved{};
    tcgetattr(slave_, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(slave_, TCSANOW, &quiet);
    if (write(master_, "\x13x\n", 3) != 3) throw std::runtime_error("write Ctrl-S");
    const auto deadline = Clock::now() + kPatience;
    // Ctrl-S is taken by the terminal and never queued, so the two bytes awaited are the x and its
    // line end.
    for (int typed = 0; ioctl(slave_, FIONREAD, &typed) == 0 && typed < 2;) {
      if (Clock::now() > deadline) throw std::runtime_error("Ctrl-S not taken");
      usleep(1000);
    }
    tcflush(slave_, TCIFLUSH);
    tcsetattr(slave_, TCSANOW, &saved);
  }
  (void)tcgetattr(slave_, &start_modes_);
  start_time_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Only a session leader can take a controlling terminal, so this precedes TIOCSCTTY. It also
    // makes the process group's number equal pid_, which group_still_running relies on.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    termios t{};
    tcgetattr(slave_, &t);
    if (!o.onlcr) t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    if (!o.echo) t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (!o.line_mode) {
      // With VMIN and VTIME both 0, a read returns at once even when nothing was typed.
      t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 0;
    }
    tcsetattr(slave_, TCSANOW, &t);
    if (o.nonblocking) fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK);
    if (o.stdin_null) {
      int null = open("/dev/null", O_RDONLY);
      if (null >= 0) dup2(null, 0);
    }
    if (o.input) dup2(input_pipe[0], 0);
    if (!o.output_file.empty()) {
      int file = open(o.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (file >= 0) dup2(file, 1);
    }
    // This also closes the child's copies of master_ and of a held input pipe's write end. With
    // the latter open, the program would never see its own input end.
    closefrom(3);
    if (o.address_space != 0) {
      // One layout for every run, so that a limit is met or not the same
      // way each time.
      personality(ADDR_NO_RANDOMIZE);
      rlimit limit{o.address_space, o.address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    exec_child(argv, env);
  }
  // With the program as the only reader left, a write in feed fails once it has gone.
  if (input_pipe[0] >= 0) close(input_pipe[0]);
  // pump reads until nothing is left, and without this its last read would block.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

termios Pty::modes() const {
  termios t{};
  (void)tcgetattr(slave_, &t);
  return t;
}

Pty::~Pty() {
  // A status_ of 0 or more means wait_exit has reaped the program, and its number may by now
  // belong to another process.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
  end_input();
}

void Pty::feed(const std::string& bytes) {
  if (input_writer_ < 0) throw std::runtime_error("feed: no input pipe held open");
  // A program that has ended is a failure to report, not this process's end.
  struct sigaction ignore {}, was {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &was);
  const ssize_t n = write(input_writer_, bytes.data(), bytes.size());
  sigaction(SIGPIPE, &was, nullptr);
  if (n != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("feed: the program's input is closed");
}

void Pty::end_input() {
  if (input_writer_ >= 0) close(input_writer_);
  input_writer_ = -1;
}

// Waits only for the first bytes, then drains what is there. The end of the program does not show
// here, because slave_ is still open.
void Pty::pump(std::chrono::milliseconds wait) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      // The offset is taken before the append: reads of 10 and 5 bytes are noted at 0 and 10.
      reads_.emplace_back(transcript_.size(), Clock::now());
      transcript_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

void Pty::type(const std::string& keys) {
  std::string_view rest = keys;
  while (!rest.empty()) {
    ssize_t n = write(master_, rest.data(), rest.size());
    // A full terminal may mean the program is itself stuck writing, so its output is taken before
    // trying again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pump(1ms);
      continue;
    }
    if (n <= 0) return;
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

bool Pty::wait_shown(const std::string& text) {
  auto deadline = Clock::now() + kPatience;
  // No transcript has this size, so what has already arrived is searched on the first pass.
  std::size_t seen = std::string::npos;
  for (;;) {
    if (transcript_.size() != seen) {
      seen = transcript_.size();
      if (screen().contains(text)) return true;
    }
    if (Clock::now() > deadline) return false;
    pump(10ms);
  }
}

// Returns after one whole pump brings nothing. There is no deadline, so steady output keeps it
// waiting.
void Pty::wait_quiet(std::chrono::milliseconds quiet) {
  std::size_t seen;
  do {
    seen = transcript_.size();
    pump(quiet);
  } while (transcript_.size() != seen);
}

bool Pty::wait_raw_mode() {
  auto deadline = Clock::now() + kPatience;
  termios t{};
  while (tcgetattr(slave_, &t) != 0 || (t.c_lflag & ICANON) != 0) {
    if (Clock::now() > deadline) return false;
    pump(5ms);
  }
  return true;
}

void Pty::replay_reads(std::size_t first,
                       const std::function<bool(const Screen&, Clock::time_point)>& visit) const {
  for (std::size_t r = first; r < reads_.size(); ++r) {
    // A read ends where the next begins: with offsets 0 and 10 and 15 bytes in all, the visits see
    // 10 bytes, then 15.
    std::size_t end = r + 1 < reads_.size() ? reads_[r + 1].first : transcript_.size();
    Screen s(options_.cols, options_.rows, options_.before + transcript_.substr(0, end));
    if (!visit(s, reads_[r].second)) return;
  }
}

Screen Pty::screen() const { return Screen(options_.cols, options_.rows, options_.before + transcript_); }

bool Pty::wait_reading() {
  auto deadline = Clock::now() + kPatience;
  std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
  for (;;) {
    pump(5ms);
    // Starting from -1 keeps a failed ioctl from passing for an empty queue.
    int pending = -1;
    ioctl(slave_, FIONREAD, &pending);
    std::ifstream in(path);
    long number = -1;
    in >> number;
    bool waits = number == SYS_read || number == SYS_poll || number == SYS_ppoll || number == SYS_select ||
                 number == SYS_pselect6;
    // A waiting call alone is not enough: typed input still queued means the program is about to
    // wake.
    if (pending == 0 && waits) {
      pump(50ms);  // let the last output through the terminal
      return true;
    }
    if (Clock::now() > deadline) return false;
  }
}

bool Pty::wait_input_queued(int bytes) {
  return wait_until([&] {
    int queued = 0;
    return ioctl(slave_, FIONREAD, &queued) == 0 && queued >= bytes;
  });
}

bool Pty::wait_input_taken() {
  return wait_until([&] {
    // A program blocked on its output could not get round to reading its input.
    pump(std::chrono::milliseconds(0));
    int queued = -1;
    return ioctl(slave_, FIONREAD, &queued) == 0 && queued == 0;
  });
}

void Pty::hang_up() {
  close(master_);
  // Keeps the destructor from closing a descriptor that has since been given this number.
  master_ = -1;
}

bool Pty::in_call(long number) const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
  long now = -1;
  in >> now;
  return now == number;
}

bool Pty::wait_in_call(long number, bool read_output) {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    // Without reading, the terminal can fill up, which lets a test catch the program blocked in a
    // write.
    if (read_output) {
      pump(5ms);
    } else {
      std::this_thread::sleep_for(5ms);
    }
    if (in_call(number)) return true;
    if (Clock::now() > deadline) return false;
  }
}

bool Pty::group_still_running() const {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid pgrp ...: the command may hold spaces and
    // parentheses, so the fields are read after its last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // From "12 (a) b) S 1 12" this leaves "S 1 12": state, parent and group.
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    long parent = 0, group = 0;
    fields >> state >> parent >> group;
    if (group == pid_ && state != 'Z' && state != 'X') return true;  // a zombie has written all it will
  }
  return false;
}

int Pty::wait_exit(std::chrono::milliseconds patience) {
  auto deadline = Clock::now() + patience;
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
    // The program is left running and status_ unset, so a later call can wait again.
    if (Clock::now() > deadline) return -1;
    pump(10ms);
  }
  // Taken before the waits below, so the time other processes of the group need to finish is not
  // counted.
  exit_time_ = Clock::now();
  auto micros = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
  // User and system time together: 30 ms and 20 ms give 50 ms.
  cpu_time_ = micros(usage.ru_utime) + micros(usage.ru_stime);
  raw_status_ = status;
  status_ = exit_status(status);
  // A console of its own (Wine's) draws on the terminal from a process of
  // the program's group, which may still be writing when the program has
  // ended: until it has ended too, then what is on its way through the
  // terminal.
  while (group_still_running() && Clock::now() < deadline) pump(10ms);
  wait_quiet(50ms);
  return status_;
}

void Pty::resize(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  // When the size changes, the kernel sends SIGWINCH to the terminal's foreground group.
  ioctl(master_, TIOCSWINSZ, &ws);
}

}  // namespace screen
