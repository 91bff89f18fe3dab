// Both programs short of memory: at every address-space limit a program
// starts at, it does not abort.
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;
using namespace std::chrono_literals;
using plans::caretshow::kHigher;
using plans::caretshow::kLower;
using plans::caretshow::kMiddle;
using plans::caretshow::kNextLine;
using plans::caretshow::kRight;

programs::Build posix() { return programs::builds().front(); }

// Whether the program's own code ran: its first bytes are a control
// sequence, where a loader that has no room writes a message instead.
bool wrote_its_own_first(const Pty& pty) { return pty.transcript().rfind("\x1b[", 0) == 0; }

// Reads until the program's first bytes are in; whether they were its own.
bool wait_first_bytes(Pty& pty) {
  screen::wait_until([&] {
    pty.pump(0ms);
    return pty.transcript().size() >= 2;
  }, 10ms);
  return wrote_its_own_first(pty);
}

bool starts_within(const std::vector<std::string>& argv, unsigned long address_space) {
  Options o = posix().options(80, 40);
  o.stdin_null = true;
  o.address_space = address_space;
  Pty pty(argv, o);
  return wait_first_bytes(pty);
}

// The least address space, to within `step`, at which a program starts:
// between one that fails and one that does, halved until they are close.
unsigned long least_address_space(const std::vector<std::string>& argv, unsigned long fails, unsigned long starts,
                                  unsigned long step) {
  while (starts - fails > step) {
    const unsigned long mid = fails + (starts - fails) / 2;
    (starts_within(argv, mid) ? starts : fails) = mid;
  }
  return starts;
}

// The size of a program's file.
unsigned long file_size(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_size) : 0;
}

// Short of memory: judged from the least address space at which a program
// of the same build with no code of its own starts. Above that, by a margin
// for the programs' own code and data (the size of their files beyond its,
// and 64 KiB), each program must start at every
// limit and do all it does with room to spare: the same bytes (the locale
// probe finds the same codeset), its captions, no abort. Below the margin a
// run that starts must not abort either: caretshow ends with status 0, and
// loadbar draws its whole frame (its bar writes no more than the frame did).
TEST(MemoryShort, NeitherProgramAbortsAtALimitItStartsAt) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's programs reserve terabytes of address space before they start";
#endif
  constexpr unsigned long kKiB = 1024;
  constexpr unsigned long kStep = 4 * kKiB;     // between two limits tried
  constexpr unsigned long kAbove = 256 * kKiB;  // tried above the margin, where every run must start
  // The least limit at which the program without code starts.
  constexpr unsigned long kRoomy = 256ul * 1024 * kKiB;
  ASSERT_TRUE(starts_within({NO_CODE_PROGRAM}, kRoomy));
  const unsigned long floor = least_address_space({NO_CODE_PROGRAM}, 256 * kKiB, kRoomy, kStep);
  struct Program {
    const char* name;
    std::vector<std::string> captions;
    bool to_the_end;
  } programs[] = {
      {"caretshow", {kMiddle.text, kNextLine.text, kLower.text, kHigher.text, kRight.text}, true},
      {"loadbar", {plans::loadbar::kCaption.text, "┌", "┐", "└", "┘"}, false},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    const std::string path = posix().argv(p.name).front();
    const unsigned long margin = file_size(path) - std::min(file_size(path), file_size(NO_CODE_PROGRAM)) + 64 * kKiB;
    Options o = posix().options(80, 40);
    o.stdin_null = true;
    std::string roomy;  // what it writes with memory to spare
    {
      Pty pty(posix().argv(p.name), o);
      ASSERT_TRUE(p.to_the_end ? pty.wait_exit() == 0 : pty.wait_shown("┘"));
      roomy = pty.transcript();
    }
    int ran = 0;
    for (unsigned long limit = floor; limit <= floor + margin + kAbove; limit += kStep) {
      SCOPED_TRACE(::testing::Message() << limit / kKiB << " KiB of address space, " << (limit - floor) / kKiB
                                        << " KiB above the program without code");
      o.address_space = limit;
      Pty pty(posix().argv(p.name), o);
      if (!wait_first_bytes(pty)) {
        EXPECT_LT(limit, floor + margin) << "did not start: " << pty.transcript();
        continue;
      }
      if (p.to_the_end) {
        EXPECT_EQ(pty.wait_exit(), 0) << pty.transcript();
      } else {
        EXPECT_TRUE(pty.wait_shown("┘")) << pty.transcript();
      }
      ++ran;
      EXPECT_EQ(pty.transcript().find("terminate"), std::string::npos) << pty.transcript();
      for (const std::string& caption : p.captions) EXPECT_TRUE(pty.screen().contains(caption)) << caption;
      // The bytes both runs wrote are the same.
      const std::string& t = pty.transcript();
      auto [mine, theirs] = std::mismatch(t.begin(), t.begin() + static_cast<long>(std::min(t.size(), roomy.size())),
                                          roomy.begin());
      EXPECT_EQ(mine - t.begin(), static_cast<long>(std::min(t.size(), roomy.size())))
          << "the bytes differ from those with memory to spare here: " << ::testing::PrintToString(std::string(mine, std::min(mine + 24, t.end())));
    }
    EXPECT_GE(ran, static_cast<int>(kAbove / kStep)) << "too few of the limits let the program start";
  }
}

}  // namespace
