#include "stand_in_log.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace screen {

void use_stand_ins(Options& o, const std::string& log) {
  if (!log.empty()) o.env.push_back("STAND_IN_CLOCK_LOG=" + log);
  o.env.push_back("LD_PRELOAD=" STAND_INS);
  // The stand-ins come before a sanitizer's run-time, which then must not
  // insist on coming first.
  add_asan_option(o, "verify_asan_link_order=0");
}

std::vector<Written> read_stand_in_log(const std::string& path, long long* exit_at,
                                       std::vector<Reading>* readings) {
  *exit_at = -1;
  // A log that cannot be opened reads as empty: no writes, and *exit_at stays -1.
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
    // The bytes are counted, not delimited, since they may hold line ends: after "12 5" exactly
    // five are taken, and the next record starts right behind them.
    std::string bytes(std::stoul(what), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.push_back({at, bytes});
  }
  return out;
}

}  // namespace screen
