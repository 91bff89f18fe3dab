// A program started on a pseudo-terminal of 80 columns and 25 rows, or
// `rows` (TERM xterm-256color), for the benchmarks that type at it and
// time what it answers.
#pragma once

#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

struct Child {
  pid_t pid = -1;
  int master = -1;
};

inline Child start(const std::vector<std::string>& argv, unsigned short rows = 25) {
  Child c;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = rows;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    setenv("TERM", "xterm-256color", 1);
    execvp(args[0], args.data());
    _exit(127);
  }
  return c;
}
