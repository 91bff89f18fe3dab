#include "programs.h"

#include <cstdlib>

namespace programs {

std::vector<std::string> Build::argv(const std::string& program) const {
  if (is_wine()) return {WINE_PROGRAM, dir + "/" + program + ".exe"};
  return {dir + "/" + program};
}

screen::Options Build::options(int cols, int rows) const {
  screen::Options o;
  o.cols = cols;
  o.rows = rows;
  if (is_wine()) {
    o.env = {"WINEDEBUG=-all", "WINEPREFIX=" WINE_PREFIX};
  }
  return o;
}

void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

// The Windows build takes part once the build is told where it is.
std::vector<Build> builds() {
  std::vector<Build> all = {Build{"posix", POSIX_BUILD_DIR}};
  if (std::string(WINDOWS_BUILD_DIR) != "") all.push_back(Build{"wine", WINDOWS_BUILD_DIR});
  return all;
}

std::string build_name(const ::testing::TestParamInfo<Build>& info) { return info.param.name; }

}  // namespace programs
