// A game's loop at 60 Hz (bench/game_loop.c, and bench/game_loop_curses.c
// where ncurses is built), typed at at random moments, as a person plays:
//   bench_loop [KEYS [BEFORE]]
// KEYS keys (Up, a, Backspace, b, in turn; 300 unless given), each after a
// random 0 to 40 ms, while the program does 0, 4 or 12 ms of its own work
// a frame, and on a terminal that reads slowly (at most 512 bytes each 50
// ms, while the program draws a whole screen a frame). For each: the keys
// the program received, those the terminal echoed (an Up as ^[[A, a and b
// as themselves), and the Backspaces lost (taken by the line editing).
// BEFORE, another build of game_loop (an earlier commit's), runs beside.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pty_child.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads what the terminal has within `ms`, at most `most` bytes.
void drain(int fd, std::string& seen, int ms, std::size_t most) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  std::size_t got = 0;
  while (got < most) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return;
    char buffer[512];
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, most - got));
    if (n <= 0) return;
    seen.append(buffer, static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
}

// The text the terminal shows, its control sequences left out.
std::string shown_text(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    if (i + 1 >= bytes.size()) break;
    const char kind = bytes[++i];
    if (kind == '[') {
      while (i + 1 < bytes.size() && (bytes[i + 1] < 0x40 || bytes[i + 1] > 0x7e)) ++i;
      ++i;
    } else if (kind == ']') {
      while (i + 1 < bytes.size() && bytes[i + 1] != '\a' && bytes[i + 1] != '\x1b') ++i;
      ++i;
    } else if (kind == '(' || kind == ')') {
      ++i;
    }
  }
  return text;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

struct Figures {
  int received = -1, backspaces = -1;
  std::size_t echoed_up = 0, echoed_letters = 0;
};

// `up`: Up as the terminal sends it to the program, which for ncurses has
// switched it to its keypad's application mode.
Figures play(const std::string& program, const std::string& up, int work, bool slow, int keys) {
  std::vector<std::string> argv = {program, std::to_string(work)};
  if (slow) argv.emplace_back("lleno");
  Child c = start(argv);
  std::string seen;
  drain(c.master, seen, 300, slow ? 512 : static_cast<std::size_t>(-1));
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> gap(0, 40);
  const std::string typed[] = {up, "a", "\x7f", "b"};
  for (int i = 0; i < keys; ++i) {
    const int ms = gap(random);
    if (slow) {
      // 512 bytes each 50 ms at most.
      drain(c.master, seen, ms, static_cast<std::size_t>(512 * ms / 50 + 1));
    } else {
      drain(c.master, seen, ms, static_cast<std::size_t>(-1));
    }
    const std::string key = typed[i % 4];
    (void)write(c.master, key.data(), key.size());
  }
  drain(c.master, seen, 500, static_cast<std::size_t>(-1));
  const std::size_t before_end = seen.size();
  (void)write(c.master, "q", 1);
  Figures f;
  for (int i = 0; i < 100 && seen.find(" B", before_end) == std::string::npos; ++i) {
    drain(c.master, seen, 50, static_cast<std::size_t>(-1));
  }
  drain(c.master, seen, 100, static_cast<std::size_t>(-1));
  waitpid(c.pid, nullptr, 0);
  close(c.master);
  int r = 0, u = 0, a = 0, k = 0, b = 0;
  const std::size_t summary = seen.rfind('R');
  if (summary != std::string::npos && std::sscanf(seen.c_str() + summary, "R%d U%d A%d K%d B%d", &r, &u, &a, &k, &b) == 5) {
    f.received = r;
    f.backspaces = k;
  }
  const std::string text = shown_text(seen.substr(0, before_end));
  f.echoed_up = count(text, "^[" + up.substr(1));
  f.echoed_letters = count(text, "a") + count(text, "b");
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int keys = argc > 1 ? std::atoi(argv[1]) : 300;
  struct Program {
    std::string name, path, up;
  };
  std::vector<Program> programs = {{"consola", GAME_LOOP, "\x1b[A"}};
  // Another build of the same loop to set beside it (an earlier commit's).
  if (argc > 2) programs.push_back({"consola, before", argv[2], "\x1b[A"});
#ifdef GAME_LOOP_CURSES
  programs.push_back({"ncurses", GAME_LOOP_CURSES, "\x1bOA"});
#endif
  std::printf("| program | own work a frame | keys typed | received | Ups echoed | a and b echoed | Backspaces lost |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Program& p : programs) {
    for (const int work : {0, 4, 12, -1}) {
      const bool slow = work < 0;
      const Figures f = play(p.path, p.up, slow ? 0 : work, slow, keys);
      const std::string how = slow ? "a terminal that reads slowly" : std::to_string(work) + " ms";
      std::printf("| %s | %s | %d | %d | %zu | %zu | %d |\n", p.name.c_str(), how.c_str(), keys, f.received, f.echoed_up,
                  f.echoed_letters, f.backspaces < 0 ? -1 : keys / 4 - f.backspaces);
    }
  }
  return 0;
}
