// A game's whole screen redrawn every frame, side by side with ncurses:
// bench/frame.c's styles on an 80x24 pseudo-terminal, FRAMES frames a run,
// with a reader that drains as fast as it can and one held to 1 MB/s (a
// remote session); for each, the bytes and the writes a frame, the time
// of the whole run and the processor time a frame (user and system, from
// the child's own usage).
//
//   bench_frames [FRAMES [RUNS [BEFORE]]]
//
// BEFORE names another build of bench/frame.c (an earlier commit's) to
// run beside it.
// The medians of RUNS runs; the writes counted by strace -c, where it is,
// over a tenth of the frames.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pty_child.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double ms = 0;        // the whole run
  double cpu_ms = 0;    // the child's processor time
  double bytes = 0;
};

// Runs argv on an 80x24 pseudo-terminal, reading what it writes at `rate`
// bytes a second at most (0: as fast as it can).
Run run(const std::vector<std::string>& argv, double rate) {
  const Clock::time_point start = Clock::now();
  const Child child = ::start(argv, 24);
  const int master = child.master;
  const pid_t pid = child.pid;
  Run r;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, rate > 0 ? 1024 : sizeof buffer);
    if (n <= 0) break;
    r.bytes += static_cast<double>(n);
    if (rate > 0) {
      const auto due = start + std::chrono::duration<double>(r.bytes / rate);
      std::this_thread::sleep_until(due);
    }
  }
  int status = 0;
  rusage usage{};
  (void)wait4(pid, &status, 0, &usage);
  r.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  r.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  close(master);
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The writes to the terminal the program makes, by strace -c; -1 without it.
long writes(const std::vector<std::string>& argv) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) return -1;
  const std::string log = "/tmp/bench_frames_strace." + std::to_string(getpid());
  std::vector<std::string> traced = {"strace", "-f", "-c", "-e", "trace=write,writev", "-o", log};
  traced.insert(traced.end(), argv.begin(), argv.end());
  (void)run(traced, 0);
  long total = -1;
  if (std::FILE* in = std::fopen(log.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, in) != nullptr) {
      // "100.00  0.000123  4  31  total": the calls are the fourth field.
      std::vector<std::string> words;
      for (char* word = std::strtok(line, " \t\n"); word != nullptr; word = std::strtok(nullptr, " \t\n")) {
        words.emplace_back(word);
      }
      if (words.size() >= 5 && words.back() == "total") total = std::atol(words[3].c_str());
    }
    std::fclose(in);
  }
  std::remove(log.c_str());
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::vector<std::pair<std::string, std::string>> programs = {{"consola", FRAME_PROGRAM}};
  if (argc > 3) programs.emplace_back("consola, before", argv[3]);
#ifdef FRAME_CURSES
  programs.emplace_back("ncurses", FRAME_CURSES);
#endif
  std::printf("| style | program | bytes a frame | writes a frame | %d frames, fast reader | at 1 MB/s, frames a second | processor a frame |\n",
              frames);
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const char* style : {"celda", "fila", "cambio", "borrar", "serpiente"}) {
    for (const auto& [name, path] : programs) {
      const std::vector<std::string> argv_ = {path, style, std::to_string(frames)};
      std::vector<double> ms, cpu, bytes, slow;
      for (int i = 0; i < runs; ++i) {
        const Run fast = run(argv_, 0);
        ms.push_back(fast.ms);
        cpu.push_back(fast.cpu_ms / frames);
        bytes.push_back(fast.bytes / frames);
      }
      slow.push_back(frames / (run(argv_, 1e6).ms / 1000.0));
      // Counted over a tenth of the frames: strace slows each write down.
      const int counted = frames / 10 > 0 ? frames / 10 : 1;
      const long w = writes({path, style, std::to_string(counted)});
      std::printf("| %s | %s | %.0f | %s | %.0f ms | %.0f | %.3f ms |\n", style, name.c_str(), median(bytes),
                  w < 0 ? "?" : std::to_string(w / counted).c_str(), median(ms), median(slow), median(cpu));
      std::fflush(stdout);
    }
  }
  return 0;
}
