// A stand-in for the monotonic clock, preloaded into a program under test.
// Its time moves one millisecond at each reading and at nothing else, so a
// wait lasts exactly the readings it makes, however busy the machine is.
// Each write to standard output is logged, with the stand-in's time at it,
// to the file that STAND_IN_CLOCK_LOG names: a line "<ms> <length>", then
// the bytes; and once at the end, "<ms> exit".
#include <fcntl.h>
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

}  // namespace

extern "C" int clock_gettime(clockid_t id, timespec* t) noexcept {
  if (id != CLOCK_MONOTONIC) return static_cast<int>(syscall(SYS_clock_gettime, id, t));
  t->tv_sec = static_cast<time_t>(now_ms / 1000);
  t->tv_nsec = static_cast<long>(now_ms % 1000) * 1000000L;
  ++now_ms;
  return 0;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t length) {
  const long n = syscall(SYS_write, fd, bytes, length);
  if (fd == STDOUT_FILENO && n > 0) {
    char length[24];
    (void)std::snprintf(length, sizeof length, "%ld", n);
    log_line(length);
    log_bytes(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
  }
  return n;
}
