// Both programs in Emacs's terminal (M-x term, TERM=eterm-color), the real
// one: Emacs runs in tmux, and the screen is what tmux shows of it. Emacs's
// terminal reads less than xterm (no OSC parser, no line-drawing set), so
// libvterm cannot stand in for it.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using namespace std::chrono_literals;

// Where a program runs in Emacs's terminal: the locale, and a TERM put in
// place of Emacs's own (as a shell's start-up files may do), or none.
struct Case {
  const char* lang;
  const char* term;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.lang << (*c.term ? ", TERM " : "") << c.term; }

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.lang) == "C" ? "c" : "utf8";
  return *info.param.term ? name + "_xterm" : name;
}

// tmux running Emacs running `program` in M-x term. The pane is wider than
// 80 columns, as Emacs keeps a window's last column for its continuation
// mark, and tall enough for row 30 above the mode line.
class EmacsTerm {
 public:
  EmacsTerm(std::string program, const Case& c) {
    const std::string lang = c.lang;
    if (*c.term) {
      const std::string script = dir_ + "/run";
      screen::shell_output("printf '#!/bin/sh\\nTERM=%s exec %s\\n' " + std::string(c.term) + " " + program + " >" +
                           script + " && chmod +x " + script);
      program = script;
    }
    const std::string elisp = "(progn (menu-bar-mode -1) (term \\\"" + program + "\\\"))";
    // A home of its own: Emacsen started together would race to write
    // their native-code cache into one ~/.emacs.d, and one that loses
    // shows the error instead of the terminal.
    tmux("new-session -d -x 90 -y 40 \"HOME=" + dir_ + " LANG=" + lang + " emacs -nw -Q --eval '" + elisp + "'\"",
         lang);
  }
  ~EmacsTerm() { tmux("kill-server"); }
  EmacsTerm(const EmacsTerm&) = delete;
  EmacsTerm& operator=(const EmacsTerm&) = delete;

  // The pane's rows as text (UTF-8), or with the attributes as SGR.
  std::vector<std::string> rows(bool attributes = false) const {
    std::string text = tmux(std::string("capture-pane -p") + (attributes ? " -e" : ""));
    std::vector<std::string> out;
    for (std::size_t start = 0;;) {
      std::size_t end = text.find('\n', start);
      out.push_back(text.substr(start, end - start));
      if (end == std::string::npos) return out;
      start = end + 1;
    }
  }
  // Whether the pane shows `text` from cell (col, row). tmux leaves out a
  // row's trailing blanks, so a text's own are not looked for.
  bool shows(int col, int row, std::string text) const {
    text.erase(text.find_last_not_of(' ') + 1);
    auto r = rows();
    return row < static_cast<int>(r.size()) && r[row].size() >= col + text.size() &&
           r[row].compare(col, text.size(), text) == 0;
  }
  void type(const std::string& keys) const { tmux("send-keys '" + keys + "' Enter"); }
  std::string dump() const {
    std::string out;
    for (const std::string& row : rows()) out += row + "\n";
    return out;
  }

 private:
  std::string tmux(const std::string& command, const std::string& lang = "C.UTF-8") const {
    // tmux starts Emacs through $SHELL, and otherwise through the runner's
    // login shell, which may refuse (a service account's nologin).
    return screen::shell_output("LANG=" + lang + " SHELL=/bin/sh tmux -S " + dir_ + "/tmux -f /dev/null " + command + " 2>&1");
  }
  const screen::TempDir folder_{"emacs-term"};
  const std::string& dir_ = folder_.path();
};

std::string program(const char* name) { return programs::builds().front().argv(name).front(); }

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class EmacsTerminal : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    for (const char* needed : {"emacs", "tmux"}) {
      if (!screen::installed(needed)) GTEST_SKIP() << needed << " is not installed";
    }
  }
};

class EmacsCaretshow : public EmacsTerminal {};
class EmacsLoadbar : public EmacsTerminal {};

// Every caption at its cell, through the three pauses; with the title
// xterm's kind sends too.
TEST_P(EmacsCaretshow, ShowsEachCaptionAtItsCell) {
  EmacsTerm emacs(program("caretshow"), GetParam());
  using plans::Caption;
  std::vector<Caption> shown = {plans::caretshow::kMiddle, plans::caretshow::kNextLine};
  for (int i = 0; i < 3; ++i) {
    shown.push_back(plans::caretshow::kPauses[i].caption);
    EXPECT_TRUE(screen::wait_until([&] {
      for (const Caption& c : shown) {
        if (!emacs.shows(c.col, c.row, c.text)) return false;
      }
      return true;
    })) << "pause " << i + 1 << ":\n" << emacs.dump();
    emacs.type(std::to_string(i + 1));
  }
  EXPECT_TRUE(screen::wait_until([&] { return emacs.dump().find("Process terminal finished") != std::string::npos; }))
      << emacs.dump();
}

// The frame and the bar, 80 cells a row, with no letters or pieces of a
// sequence among them; the cursor parked on row 20 at the end, where Emacs
// says, from the next line, that the program has finished.
TEST_P(EmacsLoadbar, DrawsTheWholeFrameAndBar) {
  const std::string lang = GetParam().lang;
  EmacsTerm emacs(program("loadbar"), GetParam());
  ASSERT_TRUE(screen::wait_until([&] { return emacs.shows(0, 21, "Process terminal finished"); })) << emacs.dump();
  const bool utf8 = lang == "C.UTF-8";
  using namespace plans::loadbar;
  const std::string edge = utf8 ? repeat("─", kBarCells) : repeat("-", kBarCells);
  const std::string bar = utf8 ? repeat("█", kBarCells) : repeat(" ", kBarCells);
  auto rows = emacs.rows();
  EXPECT_EQ(rows[kCaption.row], repeat(" ", kCaption.col) + kCaption.text);
  EXPECT_EQ(rows[kTopRow], (utf8 ? "┌" : "+") + edge + (utf8 ? "┐" : "+"));
  EXPECT_EQ(rows[kBarRow], (utf8 ? "│" : "|") + bar + (utf8 ? "│" : "|"));
  EXPECT_EQ(rows[kBottomRow], (utf8 ? "└" : "+") + edge + (utf8 ? "┘" : "+"));
  if (!utf8) {
    // The bar's blanks are drawn in reverse video, which Emacs shows as a
    // light-red background.
    EXPECT_NE(emacs.rows(true)[9].find("\x1b[101m" + bar), std::string::npos) << emacs.rows(true)[9];
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, EmacsCaretshow,
                         ::testing::Values(Case{"C.UTF-8", ""}, Case{"C", ""}, Case{"C.UTF-8", "xterm-256color"}),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Hosts, EmacsLoadbar, ::testing::Values(Case{"C.UTF-8", ""}, Case{"C", ""}), case_name);

}  // namespace
