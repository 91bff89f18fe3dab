// Whatever is fed to caretshow's pauses.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>
#include <regex>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Sink;

programs::Build posix() { return programs::builds().front(); }

// Whatever reaches caretshow's pauses, it writes its captions, ends with
// status 0 and does not wait past the end of its input.
TEST(HostileInput, CaretshowRunsThroughIt) {
  std::mt19937 random(20261222);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xff);
  std::string blanks;
  for (int i = 0; i < 2000; ++i) blanks += "   \t \n";
  const std::pair<const char*, std::string> inputs[] = {
      {"huge numbers", "99999999999999999999999999 -99999999999999999999999999 18446744073709551616\n"},
      {"lone signs", "-\n+\n-"},
      {"NUL bytes", std::string(64, '\0')},
      {"random bytes", noise},
      {"lines of blanks", blanks},
      {"a megabyte of digits", std::string(1 << 20, '7')},
      {"bytes above 127", "\xff\xfe\x80\x9b[31m"},
      {"nothing", ""},
  };
  const std::string captions = plans::caretshow::in_file();
  for (const auto& [name, input] : inputs) {
    int status = -1;
    std::string out = screen::run_plain(posix().argv("caretshow"), input, posix().options(80, 25), Sink::file, &status);
    EXPECT_EQ(status, 0) << name;
    EXPECT_EQ(out, captions) << name;
  }
}

}  // namespace
