// Both programs in surroundings other than the usual: odd and unknown
// terminal sizes, dumb or unnamed terminals, other locales, installed or
// not, and a resize in the middle. Every run ends with status 0 once its
// input has ended, and sends nothing to a terminal but the sequences the
// programs use.
#include <locale.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>

#include "case_name.h"
#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using screen::Options;
using screen::Pty;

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
  bool latin1_only = false; // only bytes of ISO-8859-1: none of 128 to 159, its C1 controls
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
  if (std::string(s.lang) == kLatin1) {
    ASSERT_TRUE(screen::given("latin1"));
  }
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
  if (s.sent.latin1_only) {
    for (unsigned char c : pty.transcript()) ASSERT_TRUE(c < 128 || c >= 160) << "byte " << int{c} << " to a " << s.lang << " terminal";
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
        {"Latin-1 locale", program, 80, 25, "xterm-256color", kLatin1, true, {.latin1_only = true}},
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
                         [](const auto& info) {
                           return screen::declare_row(cases::name(info.param.program, info.param.name),
                                                      std::string(info.param.lang) == kLatin1 ? screen::SetUps{"latin1"}
                                                                                              : screen::SetUps{});
                         });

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

}  // namespace
