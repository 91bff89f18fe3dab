// The key calls on a pseudo-terminal, timed from outside:
//   bench_keys [KEYS]
// - from a key's bytes written to the terminal to the program's answer,
//   its value printed at once after the read returned: median and p99 of
//   KEYS keys (an arrow's three bytes in one write), and of a lone Esc,
//   which the read gives only after the terminal has been quiet for 50 ms;
// - with strace, where it is installed, the system calls of one
//   tecla_pulsada with no key waiting, and of one gotoxy once key calls
//   have begun.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_child.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads until `text` has come, or 5 s; what came.
bool read_until(int fd, std::string& seen, const std::string& text) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (seen.find(text) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (Clock::now() > end || poll(&p, 1, 50) < 0) return false;
    if ((p.revents & POLLIN) == 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Whether the program waits in a read or a select of the terminal.
bool waiting(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'S';
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Milliseconds from each key's bytes written to its value shown.
std::vector<double> latencies(const char* program, const std::string& bytes, const std::string& answer, int keys) {
  Child c = start({program, "leer"});
  std::vector<double> ms;
  std::string seen;
  for (int i = 0; i < keys; ++i) {
    while (!waiting(c.pid)) usleep(200);
    usleep(2000);  // settled in its wait
    seen.clear();
    const auto sent = Clock::now();
    if (write(c.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
    if (!read_until(c.master, seen, answer)) break;
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  (void)write(c.master, "q", 1);
  waitpid(c.pid, nullptr, 0);
  close(c.master);
  return ms;
}

// System calls strace counts for `mode` N, less those of mode 0, over N.
double syscalls_each(const char* program, const char* mode, int n) {
  auto count = [&](int calls) {
    char log[] = "/tmp/bench-keys-XXXXXX";
    const int fd = mkstemp(log);
    if (fd < 0) return -1L;
    close(fd);
    Child c = start({"strace", "-f", "-c", "-o", log, program, mode, std::to_string(calls)});
    std::string seen;
    (void)read_until(c.master, seen, "\x01never");
    waitpid(c.pid, nullptr, 0);
    close(c.master);
    std::ifstream in(log);
    std::string line;
    long total = -1;
    while (std::getline(in, line)) {
      if (line.find("total") != std::string::npos) {
        std::istringstream fields(line);
        std::string word;
        std::vector<std::string> words;
        while (fields >> word) words.push_back(word);
        // "100.00  0.000123  4  31  2  total": the calls are the fourth
        // field, the errors (which may be missing) before the name.
        if (words.size() >= 5) total = std::atol(words[3].c_str());
      }
    }
    std::remove(log);
    return total;
  };
  const long base = count(0);
  const long with = count(n);
  if (base < 0 || with < 0) return -1;
  return static_cast<double>(with - base) / n;
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::vector<double> arrow = latencies(KEY_CALLS_PROGRAM, "\x1b[A", "[256]", keys);
  const std::vector<double> esc = latencies(KEY_CALLS_PROGRAM, "\x1b", "[27]", keys / 10 + 1);
  if (arrow.empty() || esc.empty()) {
    std::fprintf(stderr, "bench_keys: the program did not answer\n");
    return 1;
  }
  std::printf("| From a key written to its value read | keys | median | p99 |\n|---|---|---|---|\n");
  std::printf("| Up (ESC [ A, one write) | %zu | %.2f ms | %.2f ms |\n", arrow.size(), percentile(arrow, 0.5),
              percentile(arrow, 0.99));
  std::printf("| a lone Esc (told apart after 50 ms of quiet) | %zu | %.2f ms | %.2f ms |\n", esc.size(),
              percentile(esc, 0.5), percentile(esc, 0.99));
#ifdef KEY_CALLS_CURSES
  // ncurses, reading the same Up as the terminal sends it once ncurses has
  // switched its keypad to application mode.
  const std::vector<double> curses_arrow = latencies(KEY_CALLS_CURSES, "\x1bOA", "[259]", keys);
  if (!curses_arrow.empty()) {
    std::printf("| Up, read by ncurses (ESC O A, one write) | %zu | %.2f ms | %.2f ms |\n", curses_arrow.size(),
                percentile(curses_arrow, 0.5), percentile(curses_arrow, 0.99));
  }
#endif
  if (std::system("command -v strace >/dev/null 2>&1") != 0) {
    std::printf("\nstrace is not installed: no system-call counts.\n");
    return 0;
  }
  std::printf("\n| Call | system calls each |\n|---|---|\n");
  std::printf("| tecla_pulsada, no key waiting | %.2f |\n", syscalls_each(KEY_CALLS_PROGRAM, "pulsada", 1000));
  std::printf("| gotoxy, once key calls have begun | %.2f |\n", syscalls_each(KEY_CALLS_PROGRAM, "gotoxy", 1000));
  return 0;
}
