// Stand-ins for the monotonic clock and for writes, preloaded into a
// program under test.
//
// The clock's time moves one millisecond at each reading, and by a
// nanosleep's length, which returns at once; at nothing else, so a wait
// lasts exactly the readings and sleeps it makes, however busy the
// machine is. Where STAND_IN_CLOCK_LOG names a file, each write to standard
// output is logged there with the stand-in's time at it: a line
// "<ms> <length>", then the bytes; each reading, with how far standard
// output has been written when it is a file (-1 otherwise): a line
// "<ms> read <offset>"; and once at the end, "<ms> exit". Writes that the C
// library's stdio makes do not pass through here; with standard output to a
// file, the readings' offsets show how far they had got.
//
// Where STAND_IN_CLOCK_HOLD names a path, the time stands still while a
// file is there (a nanosleep then sleeps a real millisecond): a wait that
// began goes on until the test removes it.
//
// Where STAND_IN_WRITE_MAX is set, each write to standard output takes at
// most that many bytes, as a terminal with little room left does.
//
// Where STAND_IN_STDIN_A_TERMINAL is set, isatty says standard input is a
// terminal even once it has hung up (as some systems' isatty does, where
// Linux's says no).
//
// Where STAND_IN_HANDLER_LOG names a file, a newlocale made while SIGINT
// is held off (as it is inside a SIGINT handler) is logged there, a line
// "newlocale": a call that is not safe in a signal handler.
#include <dlfcn.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <termios.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long now_ms = 0;

int log_file() {
  static int fd = [] {
    const char* path = std::getenv("STAND_IN_CLOCK_LOG");  // NOLINT(concurrency-mt-unsafe): one thread
    return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  }();
  return fd;
}

void log_bytes(const char* bytes, std::size_t length) {
  while (length > 0) {
    const long n = syscall(SYS_write, log_file(), bytes, length);
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// One record's line: the stand-in's time, then what happened.
void log_line(const char* what) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%lld %s\n", now_ms, what);
  if (n > 0) log_bytes(line, static_cast<std::size_t>(n));
}

__attribute__((destructor)) void log_exit() { log_line("exit"); }

// Whether the test holds the clock still.
bool held() {
  static const char* hold = std::getenv("STAND_IN_CLOCK_HOLD");  // NOLINT(concurrency-mt-unsafe): one thread
  return hold != nullptr && access(hold, F_OK) == 0;
}

}  // namespace

extern "C" int clock_gettime(clockid_t id, timespec* t) noexcept {
  if (id != CLOCK_MONOTONIC) return static_cast<int>(syscall(SYS_clock_gettime, id, t));
  if (log_file() >= 0) {
    char what[40];
    (void)std::snprintf(what, sizeof what, "read %lld", static_cast<long long>(lseek(STDOUT_FILENO, 0, SEEK_CUR)));
    log_line(what);
  }
  t->tv_sec = static_cast<time_t>(now_ms / 1000);
  t->tv_nsec = static_cast<long>(now_ms % 1000) * 1000000L;
  if (!held()) ++now_ms;
  return 0;
}

extern "C" int nanosleep(const timespec* wait, timespec* left) {
  if (left != nullptr) *left = timespec{};
  if (held()) {
    const timespec real{0, 1000000L};
    return static_cast<int>(syscall(SYS_nanosleep, &real, nullptr));
  }
  now_ms += static_cast<long long>(wait->tv_sec) * 1000 + wait->tv_nsec / 1000000;
  return 0;
}

// At most how many bytes a write to standard output takes; 0: all.
static std::size_t write_max() {
  static const std::size_t max = [] {
    const char* value = std::getenv("STAND_IN_WRITE_MAX");  // NOLINT(concurrency-mt-unsafe): one thread
    return value == nullptr ? std::size_t{0} : static_cast<std::size_t>(std::strtoul(value, nullptr, 10));
  }();
  return max;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t length) {
  if (fd == STDOUT_FILENO && write_max() != 0 && length > write_max()) length = write_max();
  const long n = syscall(SYS_write, fd, bytes, length);
  if (fd == STDOUT_FILENO && n > 0 && log_file() >= 0) {
    char length[24];
    (void)std::snprintf(length, sizeof length, "%ld", n);
    log_line(length);
    log_bytes(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
  }
  return n;
}

extern "C" locale_t newlocale(int mask, const char* name, locale_t base) noexcept {
  using Real = locale_t (*)(int, const char*, locale_t);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "newlocale"));
  const char* path = std::getenv("STAND_IN_HANDLER_LOG");  // NOLINT(concurrency-mt-unsafe): one thread
  sigset_t held;
  if (path != nullptr && pthread_sigmask(SIG_BLOCK, nullptr, &held) == 0 && sigismember(&held, SIGINT) == 1) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
      (void)syscall(SYS_write, fd, "newlocale\n", 10);
      (void)close(fd);
    }
  }
  return real(mask, name, base);
}

extern "C" int isatty(int fd) noexcept {
  if (fd == STDIN_FILENO && std::getenv("STAND_IN_STDIN_A_TERMINAL") != nullptr) return 1;  // NOLINT(concurrency-mt-unsafe)
  termios t{};
  return tcgetattr(fd, &t) == 0 ? 1 : 0;
}
