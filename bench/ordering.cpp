// What sending the C library's pending standard output costs each helper
// call: gotoxy on a pseudo-terminal with nothing pending, with one byte of
// printf text pending, and the console request alone, without the send.
//   build/bin/bench_ordering [CALLS]
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <consola/console.h>

#include "backend.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds a call of `body`, over `calls` calls.
template <class Body>
double per_call(long calls, Body body) {
  const auto start = Clock::now();
  for (long i = 0; i < calls; ++i) body(i);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(calls);
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::atol(argv[1]) : 200000;
  int master = -1, slave = -1;
  if (calls <= 0 || openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 2;
  // The benchmark's table goes where standard output was; the terminal
  // takes its place, drained as a terminal emulator would.
  FILE* report = fdopen(dup(STDOUT_FILENO), "w");
  dup2(slave, STDOUT_FILENO);
  std::thread([master] {
    char buf[65536];
    while (read(master, buf, sizeof buf) > 0) {
    }
  }).detach();
  setenv("TERM", "xterm-256color", 1);
  const auto move = [](long i) { gotoxy(static_cast<int>(i % 70), 5); };
  const double nothing = per_call(calls, move);
  const double pending = per_call(calls, [&](long i) {
    std::fputs("x", stdout);
    move(i);
  });
  const double request = per_call(calls, [](long i) {
    consola::COORD c{static_cast<consola::SHORT>(i % 70), 5};
    consola::SetConsoleCursorPosition(consola::GetStdHandle(consola::STD_OUTPUT_HANDLE), c);
  });
  std::fprintf(report, "| gotoxy on a pseudo-terminal, %ld calls | ns a call |\n|---|---|\n", calls);
  std::fprintf(report, "| the request alone, no send of pending text | %.0f |\n", request);
  std::fprintf(report, "| gotoxy, nothing pending | %.0f |\n", nothing);
  std::fprintf(report, "| gotoxy, one byte of printf text pending (one write more) | %.0f |\n", pending);
  std::fclose(report);
  return 0;
}
