// Both programs in hostile surroundings: odd and unknown terminal sizes, a
// resize in the middle, dumb or unnamed terminals, other locales, outputs
// that fail, and whatever can be fed to caretshow's pauses. Every run ends
// with status 0 once its input has ended, and sends nothing to a terminal
// but the sequences the programs use.
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <regex>

#include "case_name.h"
#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;
using screen::Sink;
using namespace std::chrono_literals;
using plans::Caption;
using plans::caretshow::kHigher;
using plans::caretshow::kLower;
using plans::caretshow::kMiddle;
using plans::caretshow::kNextLine;
using plans::caretshow::kRight;

programs::Build posix() { return programs::builds().front(); }

// Every control sequence and control byte in `bytes` that is not one the
// programs mean to send, or a line end.
std::vector<std::string> unexpected_controls(const std::string& bytes) {
  static const std::regex known(
      "\\x1b\\[[0-9]+;[0-9]+H"               // CUP
      "|\\x1b\\[[13] q"                      // DECSCUSR block or underline
      "|\\x1b\\[\\?[2-6]c"                   // the Linux console's cursor size
      "|\\x1b\\[\\?25[hl]"                   // DECTCEM
      "|\\x1b\\[0;(3[0-7]|9[0-7]);(4[0-7]|10[0-7])m"  // SGR, both colours
      "|\\x1b\\[0(;1)?(;3[0-7];4[0-7])?m"     // SGR, eight colours or none, bold
      "|\\x1b\\)0\\x0e[lkmjxq0]\\x0f"        // a piece of the line set in G1
      "|\\x1b\\[(7|27)m"                     // reverse video on, off
      "|\\x1b\\([0B]"                        // line drawing set, ASCII
      "|(\\x1b\\[22;2t)?"                    // the terminal's own title kept first,
      "\\x1b\\]2;[\\x20-\\x7e]*\\x1b\\\\"       // then the title, printable ASCII only
      "|\\x1bk[\\x20-\\x7e]*\\x1b\\\\"         // GNU screen's title
      "|[\\r\\n]");
  std::vector<std::string> found;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c != 0x7f) continue;
    std::smatch m;
    std::string tail = bytes.substr(i, 64);
    if (std::regex_search(tail, m, known, std::regex_constants::match_continuous)) {
      i += static_cast<std::size_t>(m.length()) - 1;
    } else {
      found.push_back(tail.substr(0, 12));
    }
  }
  return found;
}

constexpr const char* kLatin1 = "en_US.ISO-8859-1";  // made for the tests in TEST_LOCALE_DIR

bool have_locale(const char* name) {
  if (std::string(name) == kLatin1) return access(TEST_LOCALE_DIR "/en_US.ISO-8859-1/LC_CTYPE", R_OK) == 0;
  locale_t loc = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return false;
  freelocale(loc);
  return true;
}

// What reaches such a terminal, beyond the program's own sequences only.
struct Sent {
  bool text_only = false;   // no sequence at all: a dumb or unnamed terminal
  bool ascii_only = false;  // no byte above 127: a terminal that is not UTF-8, or the Linux console's line set
  bool vt100_sgr = false;   // SGR 0, 1, 4, 5 and 7 only, all a VT100 knows
};

struct Surroundings {
  const char* name;
  const char* program;
  int cols, rows;
  const char* term;
  const char* lang;
  bool onlcr = true;  // false: the driver sends a line end as it is
  Sent sent = {};
};

void PrintTo(const Surroundings& s, std::ostream* os) { *os << s.program << ", " << s.name; }

class OnATerminal : public ::testing::TestWithParam<Surroundings> {};

TEST_P(OnATerminal, EndsWellAndSendsOnlyItsOwnSequences) {
  const Surroundings& s = GetParam();
  if (!have_locale(s.lang)) GTEST_SKIP() << "no locale " << s.lang << " on this machine";
  Options o = posix().options(s.cols, s.rows);
  o.term = s.term;
  o.lang = s.lang;
  o.stdin_null = true;  // caretshow's pauses find the end of input at once
  if (std::string(s.lang) == kLatin1) o.env.push_back("LOCPATH=" TEST_LOCALE_DIR);
  o.onlcr = s.onlcr;
  Pty pty(posix().argv(s.program), o);
  ASSERT_EQ(pty.wait_exit(), 0);
  if (!s.onlcr) {
    o.onlcr = true;
    Pty usual(posix().argv(s.program), o);
    ASSERT_EQ(usual.wait_exit(), 0);
    EXPECT_EQ(pty.screen().dump(), usual.screen().dump()) << "the screen differs from one with ONLCR";
  }
  EXPECT_EQ(unexpected_controls(pty.transcript()), std::vector<std::string>{});
  if (s.sent.text_only) {
    EXPECT_EQ(pty.transcript().find('\x1b'), std::string::npos) << "a sequence to a dumb terminal";
  }
  if (s.sent.vt100_sgr) {
    const std::regex sgr("\\x1b\\[([0-9;]*)m"), param("[0-9]+"), known_param("[01457]");
    const std::string& t = pty.transcript();
    for (auto it = std::sregex_iterator(t.begin(), t.end(), sgr); it != std::sregex_iterator(); ++it) {
      std::string params = (*it)[1];
      for (auto p = std::sregex_iterator(params.begin(), params.end(), param); p != std::sregex_iterator(); ++p) {
        EXPECT_TRUE(std::regex_match(p->str(), known_param)) << "SGR " << params << " to a VT100";
      }
    }
  }
  if (s.sent.ascii_only) {
    for (unsigned char c : pty.transcript()) ASSERT_LT(c, 128) << "non-ASCII to a " << s.lang << " terminal";
  }
}

std::vector<Surroundings> surroundings() {
  std::vector<Surroundings> all;
  for (const char* program : {"caretshow", "loadbar"}) {
    all.insert(all.end(), {
        {"size unknown (0x0)", program, 0, 0, "xterm-256color", "C.UTF-8"},
        {"1x1", program, 1, 1, "xterm-256color", "C.UTF-8"},
        {"60 columns", program, 60, 25, "xterm-256color", "C.UTF-8"},
        {"79 columns", program, 79, 25, "xterm-256color", "C.UTF-8"},
        {"25 rows", program, 80, 25, "xterm-256color", "C.UTF-8"},
        {"30 rows", program, 80, 30, "xterm-256color", "C.UTF-8"},
        {"31 rows", program, 80, 31, "xterm-256color", "C.UTF-8"},
        {"TERM dumb", program, 80, 25, "dumb", "C.UTF-8", true, {.text_only = true}},
        {"TERM unset", program, 80, 25, "", "C.UTF-8", true, {.text_only = true}},
        {"LANG C", program, 80, 25, "xterm-256color", "C", true, {.ascii_only = true}},
        {"Latin-1 locale", program, 80, 25, "xterm-256color", kLatin1, true, {.ascii_only = true}},
        {"without ONLCR", program, 80, 25, "xterm-256color", "C.UTF-8", false},
        {"TERM linux", program, 80, 25, "linux", "C.UTF-8", true, {.ascii_only = true}},
        {"TERM linux, LANG C", program, 80, 25, "linux", "C", true, {.ascii_only = true}},
        {"TERM screen", program, 80, 25, "screen", "C", true, {.ascii_only = true}},
        {"TERM vt100", program, 80, 25, "vt100", "C", true, {.ascii_only = true, .vt100_sgr = true}},
        {"TERM vt220", program, 80, 25, "vt220", "C", true, {.ascii_only = true}},
        {"TERM eterm-color, LANG C", program, 80, 25, "eterm-color", "C", true, {.ascii_only = true}},
        {"without ONLCR, TERM dumb", program, 80, 25, "dumb", "C.UTF-8", false, {.text_only = true}},
    });
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Surroundings, OnATerminal, ::testing::ValuesIn(surroundings()),
                         [](const auto& info) { return cases::name(info.param.program, info.param.name); });

// A terminal left non-blocking by another program, and stalled (Ctrl-S) in
// the middle of the bar: the bar waits and goes on when it is resumed
// (Ctrl-Q), with all 78 cells, in order, at their cells.
TEST(NonBlocking, AStalledTerminalLosesNothing) {
  Options o = posix().options(80, 25);
  o.nonblocking = true;
  Pty pty(posix().argv("loadbar"), o);
  ASSERT_TRUE(pty.wait_shown("│█████")) << pty.screen().dump();
  pty.type("\x13");  // Ctrl-S: the terminal stops taking output
  std::this_thread::sleep_for(1500ms);
  pty.type("\x11");  // Ctrl-Q: and takes it again
  ASSERT_EQ(pty.wait_exit(), 0);
  std::string bar;
  for (int i = 0; i < 78; ++i) bar += "█";
  EXPECT_EQ(pty.screen().row_text(9), "│" + bar + "│") << pty.screen().dump();
  // Read by read, the bar only ever grows from the left.
  pty.replay_reads(0, [](const screen::Screen& s, auto) {
    int filled = 0;
    while (filled < 78 && s.cell(filled + 1, 9).ch == U'█') ++filled;
    for (int i = filled + 1; i <= 78; ++i) {
      EXPECT_NE(s.cell(i, 9).ch, U'█') << "bar cell " << i << " before cell " << filled + 1;
    }
    return true;
  });
}

// A non-blocking terminal stalled (Ctrl-S) while caretshow has output to
// write: it waits on the terminal rather than trying again and again, so a
// second of stall costs it next to no processor time.
TEST(NonBlocking, AStalledTerminalIsWaitedOn) {
  Options o = posix().options(80, 40);
  o.nonblocking = true;
  Pty pty(posix().argv("caretshow"), o);
  ASSERT_TRUE(pty.wait_shown(kLower.text)) << pty.screen().dump();
  ASSERT_TRUE(pty.wait_reading());
  pty.type("\x13" "1\r");  // stalled, then the number that sends it on to the next caption
  std::this_thread::sleep_for(1s);
  pty.pump(0ms);
  EXPECT_FALSE(pty.screen().contains(kHigher.text)) << "the terminal did not stall";
  pty.type("\x11" "2 3\r");
  ASSERT_EQ(pty.wait_exit(), 0);
  for (const std::string& shown : {std::string(kLower.text) + "1", std::string(kHigher.text), std::string(kRight.text)}) {
    EXPECT_TRUE(pty.screen().contains(shown)) << shown << "\n" << pty.screen().dump();
  }
  EXPECT_LT(pty.cpu_time(), 250ms) << "processor time while the terminal was stalled";
}

// A non-blocking terminal stopped (as by Ctrl-S) before caretshow writes,
// with standard input apart from it: the numbers in a pipe, or /dev/null.
// The program waits on the terminal it writes to, not on its input, so it
// costs next to no processor time while stalled, and goes on, to its end,
// when the terminal is started again.
TEST(NonBlocking, AStalledTerminalIsWaitedOnWhateverTheInput) {
  struct Input {
    const char* name;
    std::optional<std::string> piped;  // otherwise /dev/null
  } inputs[] = {{"numbers from a pipe", "1 2 3\n"}, {"input from /dev/null", std::nullopt}};
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.name);
    Options o = posix().options(80, 40);
    o.nonblocking = true;
    o.stopped = true;
    o.input = in.piped;
    o.stdin_null = !in.piped;
    Pty pty(posix().argv("caretshow"), o);
    std::this_thread::sleep_for(1s);
    pty.pump(0ms);
    EXPECT_FALSE(pty.screen().contains(kMiddle.text)) << "the terminal did not stall";
    pty.type("\x11");  // Ctrl-Q: the terminal takes output again
    EXPECT_EQ(pty.wait_exit(), 0) << pty.screen().dump();
    for (const Caption& shown : {kMiddle, kLower, kHigher, kRight}) {
      EXPECT_TRUE(pty.screen().contains(shown.text)) << shown.text << "\n" << pty.screen().dump();
    }
    EXPECT_LT(pty.cpu_time(), 250ms) << "processor time while the terminal was stalled";
  }
}

// Writes that the terminal takes only a few bytes at a time: every request
// and every piece of text arrives whole and once, so the terminal reads the
// same bytes as from whole writes.
TEST(ShortWrites, EveryByteArrivesOnceAndInOrder) {
  for (const char* program : {"loadbar", "caretshow"}) {
    SCOPED_TRACE(program);
    Options o = posix().options(80, 40);
    o.stdin_null = true;
    Pty whole(posix().argv(program), o);
    ASSERT_EQ(whole.wait_exit(), 0);
    screen::use_stand_ins(o);
    o.env.push_back("STAND_IN_WRITE_MAX=3");  // each write to standard output takes at most 3 bytes
    Pty cut(posix().argv(program), o);
    ASSERT_EQ(cut.wait_exit(), 0);
    EXPECT_EQ(cut.transcript(), whole.transcript());
  }
}

// A terminal left non-blocking, or out of line mode with MIN 0, where a
// read finds nothing at once while no key is waiting: each pause waits for
// its number, typed a while after the caption appears, and ends only when
// it comes; with the output in a file too, where only the terminal that is
// read can say so.
TEST(LeftByAnotherProgram, EachPauseWaitsForItsNumber) {
  struct Left {
    const char* name;
    bool nonblocking;
    bool line_mode;
    bool output_to_file;
  } cases[] = {
      {"non-blocking", true, true, false},
      {"MIN 0", false, false, false},
      {"non-blocking, MIN 0", true, false, false},
      {"MIN 0, output to a file", false, false, true},
  };
  for (const Left& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = posix().options(80, 40);
    o.nonblocking = c.nonblocking;
    o.line_mode = c.line_mode;
    const screen::TempFile output("caretshow-output");
    if (c.output_to_file) o.output_file = output.path();
    Pty pty(posix().argv("caretshow"), o);
    // What the program has written: on the screen, or in the file.
    auto shown = [&](const char* text) {
      if (!c.output_to_file) return pty.screen().contains(text);
      std::ifstream in(o.output_file);
      return std::string(std::istreambuf_iterator<char>(in), {}).find(text) != std::string::npos;
    };
    const char* captions[] = {kLower.text, kHigher.text, kRight.text};
    auto wait_shown = [&](const char* text) {
      for (int tries = 0; tries < 1000; ++tries) {
        if (shown(text)) return true;
        pty.pump(10ms);
      }
      return false;
    };
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(wait_shown(captions[i])) << pty.screen().dump();
      ASSERT_TRUE(pty.wait_reading());
      std::this_thread::sleep_for(300ms);
      pty.pump(0ms);
      if (i < 2) {
        EXPECT_FALSE(shown(captions[i + 1])) << "pause " << i + 1 << " did not wait";
      }
      pty.type(std::to_string(i + 1) + "\r");
    }
    ASSERT_EQ(pty.wait_exit(), 0);
    if (c.output_to_file) continue;  // the numbers were echoed on the terminal, not into the file
    for (int i = 0; i < 3; ++i) {
      const std::string typed = captions[i] + std::to_string(i + 1);
      EXPECT_TRUE(shown(typed.c_str())) << typed << "\n" << pty.screen().dump();
    }
  }
}

// A locale that is not installed: the codeset is read from its name, in
// the C library's order, LC_ALL, then LC_CTYPE, then LANG, each only where
// it is set and not empty. Seen in the frame: UTF-8 pieces, or DEC lines.
TEST(LocaleNotInstalled, TheCodesetComesFromTheFirstNameSet) {
  struct Names {
    const char* lc_all;  // nullptr: not set
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"xx_XX.UTF-8", "xx_XX.ISO-8859-1", "xx_XX.ISO-8859-1", true},
      {"xx_XX.ISO-8859-1", "xx_XX.UTF-8", "xx_XX.UTF-8", false},
      {"", "xx_XX.UTF-8", "xx_XX.ISO-8859-1", true},
      {nullptr, "xx_XX.ISO-8859-1", "xx_XX.UTF-8", false},
      {nullptr, "", "xx_XX.UTF-8", true},
      {nullptr, nullptr, "xx_XX.UTF-8", true},
  };
  // All at once: each run is the bar's six seconds.
  std::vector<std::unique_ptr<Pty>> runs;
  for (const Names& c : cases) {
    Options o = posix().options(80, 25);
    o.lang = c.lang;
    if (c.lc_all != nullptr) o.env.push_back(std::string("LC_ALL=") + c.lc_all);
    if (c.lc_ctype != nullptr) o.env.push_back(std::string("LC_CTYPE=") + c.lc_ctype);
    runs.push_back(std::make_unique<Pty>(posix().argv("loadbar"), o));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Names& c = cases[i];
    SCOPED_TRACE(std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "(unset)") +
                 " LC_CTYPE=" + (c.lc_ctype ? c.lc_ctype : "(unset)") + " LANG=" + c.lang);
    ASSERT_EQ(runs[i]->wait_exit(), 0);
    const std::string& out = runs[i]->transcript();
    EXPECT_EQ(out.find("┌") != std::string::npos, c.utf8);
    EXPECT_EQ(out.find("\x1b(0l") != std::string::npos, !c.utf8);
  }
}

// A resize in the middle of the bar: the moves after it follow the new size,
// so no move beyond column 40 is sent once the terminal is 40 wide.
TEST(Resize, TheNewSizeGovernsTheMovesAfterIt) {
  Options o = posix().options(80, 25);
  Pty pty(posix().argv("loadbar"), o);
  ASSERT_TRUE(pty.wait_shown("┌")) << pty.transcript();
  // Ten bar cells in: rows 8 to 10 are drawn and the bar is under way.
  ASSERT_TRUE(pty.wait_shown("│██████████")) << pty.screen().dump();
  pty.resize(40, 25);
  std::size_t mark = pty.transcript().size();
  ASSERT_EQ(pty.wait_exit(), 0);
  std::string after = pty.transcript().substr(mark);
  std::smatch m;
  std::regex cup("\\x1b\\[([0-9]+);([0-9]+)H");
  int moves = 0;
  for (auto it = std::sregex_iterator(after.begin(), after.end(), cup); it != std::sregex_iterator(); ++it) {
    ++moves;
    EXPECT_LE(std::stoi((*it)[2]), 40) << "a move past the new right edge";
  }
  EXPECT_GT(moves, 0);
  std::size_t blocks = 0;
  for (std::size_t p = pty.transcript().find("█"); p != std::string::npos; p = pty.transcript().find("█", p + 1)) {
    ++blocks;
  }
  EXPECT_EQ(blocks, 78u) << "a bar byte was lost";
}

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
