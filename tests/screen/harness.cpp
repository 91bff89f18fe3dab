/*
 * Starts the programs under test and gathers what they write, either on a pseudo-terminal through
 * Pty or over files and pipes through run_plain and talk. A Pty's output enters its transcript
 * only in pump, so the waiting methods keep calling pump, which also stops the child from blocking
 * on a full terminal. Screen replays a transcript into a new libvterm terminal, and Grid holds the
 * cells a test expects and compares them with such a Screen. The exit status and processor time of
 * a Pty are recorded by wait_exit, so call that before relying on them.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace screen {

namespace {

using Clock = std::chrono::steady_clock;

// The environment is built from nothing rather than inherited, so a run does not depend on the
// variables of whoever starts the tests. An empty term or lang leaves that variable unset, which
// is not the same as setting it to an empty value.
std::vector<std::string> child_env(const Options& o) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe): one thread
  if (home != nullptr) env.push_back(std::string("HOME=") + home);
  if (!o.term.empty()) env.push_back("TERM=" + o.term);
  if (!o.lang.empty()) env.push_back("LANG=" + o.lang);
  // Sanitizer settings reach the programs under test too.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
    if (value != nullptr) env.push_back(std::string(name) + "=" + value);
  }
  // The test's own entries replace any of the same name.
  for (const std::string& entry : o.env) {
    // The name keeps its '=', so an entry for TERM replaces "TERM=xterm" but leaves "TERMINFO=..."
    // alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
  }
  return env;
}

// Replaces the forked child with the program. execve does not search PATH, so argv[0] must be a
// path. An ignored SIGPIPE would survive the exec, hence the reset to the default action first.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  (void)signal(SIGPIPE, SIG_DFL);
  execve(args[0], args.data(), envp.data());
  // Reached only when execve fails. _exit skips the exit handlers and the stdio buffers copied
  // from the test process, which would otherwise run or be flushed twice; 127 is the status a
  // shell gives for a command it cannot find.
  _exit(127);
}

}  // namespace

// Prepares the terminal and any input first, then forks. The parent keeps the slave end open as
// well as the master: later methods query the terminal's settings and pending input through it,
// and the output of a finished child can still be read without a hang-up error.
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
    // Closed before the fork, so the child inherits no write end and the program meets the end of
    // its input right after the last byte.
    close(input_pipe[1]);
  }
  // Ctrl-S typed before the start: the terminal takes no output until a
  // Ctrl-Q is typed. The line discipline takes typed keys in order, a
  // moment later: once the line typed after it has arrived (unechoed), the
  // stop is in force, and that line is dropped.
  if (o.stopped) {
    termios saved{};
    tcgetattr(slave_, &saved);
    termios quiet = saved;
    // With echo on, the helper line would come back through the master and end up in the
    // transcript.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(slave_, TCSANOW, &quiet);
    if (write(master_, "\x13x\n", 3) != 3) throw std::runtime_error("write Ctrl-S");
    const auto deadline = Clock::now() + kPatience;
    // In line mode FIONREAD counts completed lines only. Ctrl-S is consumed as flow control, so
    // the count goes from 0 to 2, for the 'x' and its newline.
    for (int typed = 0; ioctl(slave_, FIONREAD, &typed) == 0 && typed < 2;) {
      if (Clock::now() > deadline) throw std::runtime_error("Ctrl-S not taken");
      usleep(1000);
    }
    // The helper line must go before the program starts, or its first read would receive it.
    tcflush(slave_, TCIFLUSH);
    tcsetattr(slave_, TCSANOW, &saved);
  }
  start_time_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // TIOCSCTTY works only for a session leader that has no controlling terminal, so the new
    // session has to come first.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    termios t{};
    tcgetattr(slave_, &t);
    if (!o.onlcr) t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    if (!o.line_mode) {
      t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
      // With MIN and TIME both 0 a read returns 0 bytes at once when no key is waiting, instead of
      // blocking.
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 0;
    }
    tcsetattr(slave_, TCSANOW, &t);
    // The flag belongs to the open file description, which descriptors 0, 1 and 2 share after the
    // dup2 calls, so setting it once covers all three.
    if (o.nonblocking) fcntl(slave_, F_SETFL, fcntl(slave_, F_GETFL) | O_NONBLOCK);
    if (o.stdin_null) {
      int null = open("/dev/null", O_RDONLY);
      if (null >= 0) dup2(null, 0);
    }
    // Comes after the /dev/null case, so a given input wins when both options are set. Standard
    // error stays on the terminal in either case.
    if (o.input) dup2(input_pipe[0], 0);
    if (!o.output_file.empty()) {
      int file = open(o.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (file >= 0) dup2(file, 1);
    }
    // Has to follow the last dup2, since the descriptors copied from are closed here. The program
    // is left with 0, 1 and 2 and holds neither the master nor a spare pipe end.
    closefrom(3);
    if (o.address_space != 0) {
      // One layout for every run, so that a limit is met or not the same
      // way each time.
      personality(ADDR_NO_RANDOMIZE);
      // The limit is kept across execve, and so is the personality, whose effect on the layout
      // begins with the new program.
      rlimit limit{o.address_space, o.address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    exec_child(argv, env);
  }
  if (input_pipe[0] >= 0) close(input_pipe[0]);
  // pump reads until nothing is left; on a blocking master its last read would hang instead of
  // returning EAGAIN.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// A negative status_ means that wait_exit has not reaped the child. Once it has, the process
// number may belong to another process and must not be signalled.
Pty::~Pty() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

// Waits up to `wait` for the first byte, then takes whatever else is there without waiting again.
// It returns early when output arrives, so callers loop around it.
void Pty::pump(std::chrono::milliseconds wait) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      // Stores where this read begins, before the append moves the end. Reads of 10 and then 5
      // bytes are recorded at 0 and 10, and replay_reads takes the start of the next read as the
      // end of this one.
      reads_.emplace_back(transcript_.size(), Clock::now());
      transcript_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

// The terminal may take only part of the keys, so the rest is offered again. When it takes none,
// pumping lets the program's output drain while waiting.
void Pty::type(const std::string& keys) {
  std::string_view rest = keys;
  while (!rest.empty()) {
    ssize_t n = write(master_, rest.data(), rest.size());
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
  // npos differs from any real length, so the first pass checks the screen even with an empty
  // transcript. After that the whole transcript is replayed only when it has grown.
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

// Returns once a full `quiet` period brings no new byte. There is no deadline, so it suits a
// program that has stopped writing or pauses for longer than that.
void Pty::wait_quiet(std::chrono::milliseconds quiet) {
  std::size_t seen;
  do {
    seen = transcript_.size();
    pump(quiet);
  } while (transcript_.size() != seen);
}

// Line mode is a property of the terminal, not of a descriptor, so the change the program makes
// shows through the parent's own slave end.
bool Pty::wait_raw_mode() {
  auto deadline = Clock::now() + kPatience;
  termios t{};
  while (tcgetattr(slave_, &t) != 0 || (t.c_lflag & ICANON) != 0) {
    if (Clock::now() > deadline) return false;
    pump(5ms);
  }
  return true;
}

// Shows the screen as it stood after each read from `first` on, until `visit` returns false. With
// reads at 0 and 10 in a transcript of 15 bytes, the visits see 10 and then 15 bytes. Each screen
// is replayed from the start, so the cost grows with both the number of reads and the length of
// the transcript.
void Pty::replay_reads(std::size_t first,
                       const std::function<bool(const Screen&, Clock::time_point)>& visit) const {
  for (std::size_t r = first; r < reads_.size(); ++r) {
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
    // Keys still queued have not been taken by the program, whatever call it is in. Starting at -1
    // keeps a failed ioctl from passing for an empty queue.
    int pending = -1;
    ioctl(slave_, FIONREAD, &pending);
    std::ifstream in(path);
    long number = -1;
    in >> number;
    bool waits = number == SYS_read || number == SYS_poll || number == SYS_ppoll || number == SYS_select ||
                 number == SYS_pselect6;
    if (pending == 0 && waits) {
      pump(50ms);  // let the last output through the terminal
      return true;
    }
    if (Clock::now() > deadline) return false;
  }
}

// Pumps while it waits, because a child whose output fills the terminal would block and never
// exit. When patience runs out it returns -1 and leaves the child running with status_ unchanged,
// so the destructor still kills it.
int Pty::wait_exit(std::chrono::milliseconds patience) {
  auto deadline = Clock::now() + patience;
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
    if (Clock::now() > deadline) return -1;
    pump(10ms);
  }
  exit_time_ = Clock::now();
  auto micros = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
  cpu_time_ = micros(usage.ru_utime) + micros(usage.ru_stime);
  // A death by signal is reported as a shell does: SIGKILL, signal 9, gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // What the program wrote last may still be on its way through the terminal.
  wait_quiet(50ms);
  return status_;
}

// The kernel sends SIGWINCH to the terminal's foreground processes when the size changes. options_
// is not touched, so screen() goes on replaying at the size the terminal was opened with.
void Pty::resize(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

// ---- the emulated screen ----

struct ScreenProps {
  // libvterm calls this while it parses the bytes, with the Screen registered in the constructor
  // as `user`. Later values overwrite earlier ones, so what remains is the state after the last
  // byte.
  static int set(VTermProp prop, VTermValue* val, void* user) {
    auto* s = static_cast<Screen*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: s->visible_ = val->boolean != 0; break;
      case VTERM_PROP_CURSORSHAPE: s->shape_ = val->number; break;
      case VTERM_PROP_TITLE:
#if VTERM_VERSION_MAJOR > 0 || VTERM_VERSION_MINOR >= 2
        // From 0.2 on a title arrives in fragments, the first marked initial
        // and the last final; it is the title once the last has come.
        if (val->string.initial) s->title_pending_.clear();
        s->title_pending_.append(val->string.str, val->string.len);
        if (val->string.final) s->title_ = s->title_pending_;
#else
        s->title_ = val->string ? val->string : "";
#endif
        break;
      default: break;
    }
    return 1;
  }
};

namespace {

// Folds a colour into one number. The default is tested first because libvterm marks it with a
// flag beside the ordinary colour type. Direct colours start at 1000, clear of the palette's 0 to
// 255: red 1, green 2, blue 3 gives 67051.
int colour_index(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefault;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return 1000 + (c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);  // never expected
}

}  // namespace

Screen::Screen(int cols, int rows, const std::string& bytes) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  VTermScreen* vs = vterm_obtain_screen(vt_);
  // Static because libvterm keeps a pointer to the table rather than a copy.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = &ScreenProps::set;
    return cb;
  }();
  // Registered before the reset and the input, so that the property changes in the bytes reach
  // this object.
  vterm_screen_set_callbacks(vs, &callbacks, this);
  vterm_screen_reset(vs, 1);
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

Screen::~Screen() { vterm_free(vt_); }

// A cell never written holds no character and is returned as a space, so blank and erased cells
// compare equal. VTermPos takes the row first, the reverse of the arguments here.
Cell Screen::cell(int col, int row) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(vterm_obtain_screen(vt_), VTermPos{row, col}, &c);
  return Cell{c.chars[0] ? c.chars[0] : U' ', colour_index(c.fg, true), colour_index(c.bg, false),
              c.attrs.reverse != 0, c.attrs.bold != 0};
}

// Trailing blanks are kept. The result is UTF-8, so a position in it is a byte offset and not a
// column.
std::string Screen::row_text(int row) const {
  std::string out;
  for (int col = 0; col < cols_; ++col) out += utf8(cell(col, row).ch);
  return out;
}

int Screen::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

int Screen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

// The colour the next character would be written in, which tells whether the program put the
// colours back.
int Screen::pen_fg() const {
  VTermValue v;
  vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_FOREGROUND, &v);
  return colour_index(v.color, true);
}

int Screen::pen_bg() const {
  VTermValue v;
  vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_BACKGROUND, &v);
  return colour_index(v.color, false);
}

// Looks at one row at a time, so text that wraps onto the next row is not found.
bool Screen::contains(const std::string& text) const {
  for (int row = 0; row < rows_; ++row) {
    if (row_text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Screen::dump() const {
  std::ostringstream out;
  for (int row = 0; row < rows_; ++row) out << (row < 10 ? " " : "") << row << '|' << row_text(row) << "|\n";
  out << "cursor (" << cursor_col() << ", " << cursor_row() << ")" << (visible_ ? " visible" : " hidden")
      << " shape " << shape_ << ", title \"" << title_ << "\"\n";
  return out.str();
}

// Moves to each row by address instead of sending line ends, so filling the last column neither
// scrolls the screen nor depends on how the terminal wraps. The `sgr` attributes remain in force
// afterwards.
std::string prefill(int cols, int rows, char fill, const std::string& sgr) {
  std::string out = sgr;
  for (int row = 0; row < rows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";  // CUP: start of the row
    out += std::string(static_cast<size_t>(cols), fill);
  }
  out += "\x1b[H";  // CUP: home
  return out;
}

TempDir::TempDir(const std::string& prefix) : path_("/tmp/" + prefix + "-XXXXXX") {
  // mkdtemp replaces the X's in place, so path_ holds the real name from here on.
  if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("no scratch folder " + path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

// mkstemp fills in path_ while fd_ is being initialised, so path_ has to be declared before fd_ in
// the class.
TempFile::TempFile(const std::string& prefix) : path_("/tmp/" + prefix + "-XXXXXX"), fd_(mkstemp(path_.data())) {
  if (fd_ < 0) throw std::runtime_error("no scratch file " + path_);
}

TempFile::~TempFile() {
  close(fd_);
  unlink(path_.c_str());
}

std::string TempFile::contents() const {
  std::ifstream file(path_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs a program without a terminal, its input in a file and its output going where `sink` says.
// Standard error always goes to the scratch file: with Sink::file it is returned together with
// standard output, with Sink::pipe only the pipe's bytes are returned, and with the other sinks
// the result is what went to standard error.
std::string run_plain(const std::vector<std::string>& argv, const std::string& input,
                      const Options& options, Sink sink, int* status, std::vector<std::string>* reads) {
  TempFile in, out;
  if (write(in.fd(), input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("write input");
  }
  // The child shares this descriptor's file position, which the write left at the end; without the
  // rewind it would read nothing.
  lseek(in.fd(), 0, SEEK_SET);
  int pipe_fds[2] = {-1, -1};
  if (sink == Sink::broken_pipe || sink == Sink::pipe) {
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  }
  if (sink == Sink::broken_pipe) {
    // With no reader left, the program's first write raises SIGPIPE. If it leaves the default
    // action in place, the status is 128 + 13 = 141.
    close(pipe_fds[0]);
    pipe_fds[0] = -1;
  }
  auto env = child_env(options);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal
    dup2(in.fd(), 0);
    switch (sink) {
      case Sink::file: dup2(out.fd(), 1); break;
      case Sink::closed: close(1); break;
      case Sink::full: {
        // Opening /dev/full succeeds, but writes to it fail as on a full disk.
        int full = open("/dev/full", O_WRONLY);
        if (full >= 0) dup2(full, 1);
        break;
      }
      case Sink::broken_pipe:
      case Sink::pipe: dup2(pipe_fds[1], 1); break;
    }
    // With Sink::file both descriptors share one file position, so the two streams follow each
    // other in the file instead of overwriting one another.
    dup2(out.fd(), 2);
    closefrom(3);
    exec_child(argv, env);
  }
  // While the parent held a write end, the pipe would never report its end.
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  // What the pipe brings, read by read; it ends when every writer is gone.
  std::string piped;
  // Makes at most one read. False means nothing came within `wait_ms`, the pipe has ended, or the
  // read failed.
  auto read_pipe = [&](int wait_ms) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    if (n <= 0) return false;
    piped.append(buf, static_cast<size_t>(n));
    if (reads != nullptr) reads->emplace_back(buf, static_cast<size_t>(n));
    return true;
  };
  int raw = 0;
  auto deadline = Clock::now() + kPatience;
  // The pipe is emptied while waiting, since a program that writes more than it can hold would
  // otherwise block and never exit. One that outlasts the deadline is killed and reported as 137.
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      break;
    }
    // Once the pipe has ended, poll returns at once, so without the sleep this loop would spin.
    if (pipe_fds[0] < 0 || !read_pipe(2)) usleep(2000);
  }
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  if (pipe_fds[0] < 0) return out.contents();
  // Bytes written just before the exit are still in the pipe. The time limit on each read ends the
  // loop even if a process left behind holds the write end open.
  while (read_pipe(100)) {
  }
  close(pipe_fds[0]);
  return piped;
}

// Holds a conversation over two pipes: each turn waits for its text, then sends its reply. The
// search covers all output so far, so text that already appeared in an earlier turn is met at
// once. Standard error stays that of the test. If a text does not come, its turn's index goes into
// `unmet` and the program is killed.
Talk talk(const std::vector<std::string>& argv, const Options& options, const std::vector<Turn>& turns) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  auto env = child_env(options);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal
    dup2(in[0], 0);
    dup2(out[1], 1);
    closefrom(3);
    exec_child(argv, env);
  }
  close(in[0]);
  close(out[1]);
  Talk talk;
  // Reads what the program writes until `shown` is there (with none, to
  // the end), or it closes its output, or patience runs out.
  auto read_until = [&](const std::string* shown) {
    const auto deadline = Clock::now() + kPatience;
    while (shown == nullptr || talk.out.find(*shown) == std::string::npos) {
      pollfd p{out[0], POLLIN, 0};
      // Polling in slices of 50 ms lets the deadline be checked while the program is silent.
      if (Clock::now() > deadline || poll(&p, 1, 50) < 0) return false;
      if (p.revents == 0) continue;
      char buf[4096];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) return false;
      talk.out.append(buf, static_cast<size_t>(n));
    }
    return true;
  };
  for (std::size_t t = 0; t < turns.size(); ++t) {
    if (!read_until(&turns[t].shown)) {
      talk.unmet = static_cast<int>(t);
      kill(pid, SIGKILL);
      break;
    }
    const std::string& reply = turns[t].reply;
    if (write(in[1], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) break;
  }
  // Must come before reading to the end: a program that reads until its input ends would otherwise
  // wait for more while this side waits for it.
  close(in[1]);
  read_until(nullptr);
  close(out[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  talk.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return talk;
}

void use_stand_ins(Options& o) {
  o.env.push_back("LD_PRELOAD=" STAND_INS);
  // The stand-ins come before a sanitizer's run-time, which then must not
  // insist on coming first.
  const char* asan = std::getenv("ASAN_OPTIONS");  // NOLINT(concurrency-mt-unsafe): one thread
  // child_env lets this entry replace the inherited one, so the old value is carried along: "a=1"
  // becomes "a=1:verify_asan_link_order=0".
  o.env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                  "verify_asan_link_order=0");
}

// Each record starts with a line holding a time and then "exit", "read" with an offset, or a byte
// count followed by that many raw bytes. A line "120 3" followed by abc becomes {120, "abc"}.
// Parsing stops at the exit record; without one, exit_at stays -1.
std::vector<Written> read_stand_in_log(const std::string& path, long long* exit_at,
                                       std::vector<Reading>* readings) {
  *exit_at = -1;
  std::ifstream in(path, std::ios::binary);
  std::vector<Written> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long long at = 0;
    std::string what;
    fields >> at >> what;
    if (what == "exit") {
      *exit_at = at;
      break;
    }
    if (what == "read") {
      long long offset = -1;
      fields >> offset;
      if (readings != nullptr) readings->push_back({at, offset});
      continue;
    }
    std::string bytes(std::stoul(what), '\0');
    // Read by count and not by line, as the bytes may contain newlines. The next record begins
    // directly after them.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.push_back({at, bytes});
  }
  return out;
}

// The condition is tested before the deadline, so it is tried at least once and a success is not
// lost to a late wake-up.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds step) {
  const auto deadline = Clock::now() + kPatience;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

// Only the last newline is removed. A command that could not be started and one that printed
// nothing both give an empty string.
std::string shell_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  pclose(p);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool installed(const std::string& program) { return !shell_output("command -v " + program).empty(); }

// Encodes one code point, with the lead byte giving the length and six bits in each byte after it.
// U+2588 takes the three-byte branch and becomes E2 96 88.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace screen

namespace screen {

Grid::Grid(int cols, int rows, char32_t fill, int fg, int bg)
    : cols_(cols), rows_(rows), cells_(static_cast<size_t>(cols * rows), Cell{fill, fg, bg, false}) {}

// Text past the right edge is cut off, not wrapped onto the next row.
void Grid::write(int col, int row, const std::u32string& text, int fg, int bg, bool reverse) {
  for (char32_t c : text) {
    if (col >= cols_) break;
    at(col++, row) = Cell{c, fg, bg, reverse};
  }
}

// Each byte becomes a cell of its own, so text beyond ASCII needs the u32string overload.
void Grid::write(int col, int row, const std::string& ascii, int fg, int bg) {
  write(col, row, std::u32string(ascii.begin(), ascii.end()), fg, bg);
}

// Cells are stored row after row, so dropping the first cols_ of them moves every row up by one.
// The new bottom row is blank in default colours and keeps the size unchanged.
void Grid::scroll_up() {
  cells_.erase(cells_.begin(), cells_.begin() + cols_);
  cells_.insert(cells_.end(), static_cast<size_t>(cols_), Cell{U' ', kDefault, kDefault, false});
}

// An empty result means the screen matches. Characters and reverse video are always compared;
// check_colours adds both colours and bold.
std::string Grid::differences(const Screen& screen, bool check_colours) const {
  std::ostringstream out;
  int shown = 0, total = 0;
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      const Cell& want = cells_[static_cast<size_t>(row) * cols_ + col];
      Cell got = screen.cell(col, row);
      bool same = got.ch == want.ch && got.reverse == want.reverse &&
                  (!check_colours || (got.fg == want.fg && got.bg == want.bg && got.bold == want.bold));
      if (same) continue;
      // Cells beyond the limit are still counted, so the closing line gives the true total however
      // few are listed.
      if (++total > kCellsShown) continue;
      ++shown;
      auto describe = [&](const Cell& c) {
        out << "'" << utf8(c.ch) << "' fg " << c.fg << " bg " << c.bg << (c.reverse ? " reverse" : "")
            << (c.bold ? " bold" : "");
      };
      out << "  (" << col << ", " << row << "): want ";
      describe(want);
      out << ", got ";
      describe(got);
      out << "\n";
    }
  }
  if (total == 0) return "";
  out << "  " << total << " cells differ (" << shown << " shown). Screen:\n" << screen.dump();
  return out.str();
}

}  // namespace screen
