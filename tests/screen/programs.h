// The builds of the programs that the screen tests run: this machine's own,
// and the Windows one under Wine when it has been built.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace programs {

struct Build {
  std::string name;  // "posix" or "wine"
  std::string dir;   // where caretshow and loadbar (or their .exe files) are

  std::vector<std::string> argv(const std::string& program) const;
  screen::Options options(int cols, int rows) const;
  bool is_wine() const { return name == "wine"; }
};

void PrintTo(const Build& build, std::ostream* os);
std::vector<Build> builds();
std::string build_name(const ::testing::TestParamInfo<Build>& info);

}  // namespace programs
