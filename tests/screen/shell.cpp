/*
 * Runs commands through popen and collects their standard output; the exit status is dropped, so
 * installed() judges by whether anything was printed.
 */
#include "shell.h"

#include <cstdio>

namespace screen {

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

}  // namespace screen
