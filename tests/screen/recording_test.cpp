// The recordings in docs/ against the programs as they are now: each plays
// at the real pace, and replayed into a terminal it ends on the very screen
// a run of the program leaves, typed at as the recording was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"
#include "recording.h"

namespace {

using screen::Screen;

// Seconds a recording may lag the delays it shows: the program's start, and
// the recorder's reads.
constexpr double kSlack = 0.5;

// Every cell, with its colours, then the cursor and the title.
std::string everything(const Screen& s, int cols, int rows) {
  std::ostringstream out;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      screen::Cell c = s.cell(col, row);
      out << screen::utf8(c.ch) << ':' << c.fg << ':' << c.bg << (c.reverse ? "r" : "") << ' ';
    }
    out << '\n';
  }
  return out.str() + s.dump();
}

bool valid_utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// When the screen, replayed from the start, first shows what `shown` looks
// for: the time of the output that brought it, or -1.
template <class Shown>
double first_shown(const recording::Cast& cast, Shown shown) {
  std::string replayed;
  for (const recording::Event& e : cast.events) {
    if (e.kind != 'o') continue;
    replayed += e.data;
    if (shown(Screen(cast.width, cast.height, replayed))) return e.time;
  }
  return -1;
}

// loadbar's bar: no cell sooner than the delays before it allow, counted
// from the start of the recording, nor later than those delays and half a
// second for the program's start and the recorder, and the cells spread as
// the delays between them are (less one tick, for a first cell read late).
void bar_at_its_pace(const recording::Cast& cast, const std::vector<std::string>&) {
  using namespace plans::loadbar;
  constexpr double tick = kTick / 1000.0;
  std::vector<double> at;
  for (int i = 1; i <= kBarCells; ++i) {
    at.push_back(first_shown(cast, [i](const Screen& s) { return s.cell(i, kBarRow).ch == U'\u2588'; }));
    EXPECT_GE(at.back(), tick * i) << "bar cell " << i << " sooner than its delays";
    EXPECT_LE(at.back(), tick * i + kSlack) << "bar cell " << i << " later than its delays";
  }
  EXPECT_GE(at.back() - at.front(), tick * (kBarCells - 2)) << "the bar's cells came together";
}

// caretshow: each answer typed a moment after its pause's caption showed,
// as a person reads it first, and within a few seconds, as one answers.
void typed_after_each_caption(const recording::Cast& cast, const std::vector<std::string>& answers) {
  std::size_t pause = 0;
  bool first_key = true;
  for (const recording::Event& e : cast.events) {
    if (e.kind != 'i' || pause >= answers.size()) continue;
    if (first_key) {
      const std::string caption = plans::caretshow::kPauses[pause].caption.text;
      const double shown = first_shown(cast, [&](const Screen& s) { return s.contains(caption); });
      ASSERT_GE(shown, 0) << caption;
      EXPECT_GE(e.time - shown, 0.5) << "answer " << pause + 1 << " typed before its caption could be read";
      EXPECT_LE(e.time - shown, 3.0) << "answer " << pause + 1 << " typed long after its caption";
    }
    first_key = e.data == "\r";
    if (first_key) ++pause;
  }
}

struct Recorded {
  const char* program;
  double least_length;  // seconds the recording must last at least
  double most_length;   // and at most
  void (*at_its_pace)(const recording::Cast& cast, const std::vector<std::string>& answers);
};

void PrintTo(const Recorded& r, std::ostream* os) { *os << r.program; }

class Recording : public ::testing::TestWithParam<Recorded> {};

TEST_P(Recording, PlaysAtThePaceAndEndsOnTheProgramsScreen) {
  const Recorded& r = GetParam();
  std::ifstream file(std::string(DOCS_DIR "/") + r.program + ".cast", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  recording::Cast cast;
  ASSERT_TRUE(recording::read(text, &cast)) << r.program << ".cast is not an asciicast v2 recording";

  double previous = 0;
  std::vector<std::string> answers(1);
  for (const recording::Event& e : cast.events) {
    EXPECT_GE(e.time, previous) << "events out of order";
    previous = e.time;
    EXPECT_TRUE(valid_utf8(e.data)) << "at " << e.time;
    if (e.kind == 'i') {
      answers.back() += e.data;
      if (e.data == "\r") answers.emplace_back();
    }
  }
  answers.pop_back();  // what follows the last Enter: nothing
  EXPECT_GE(previous, r.least_length);
  EXPECT_LE(previous, r.most_length);
  r.at_its_pace(cast, answers);

  const programs::Build build = programs::builds().front();
  screen::Options o = build.options(cast.width, cast.height);
  o.before = "";  // the recording starts with the clear terminal it was made on
  screen::Pty pty(build.argv(r.program), o);
  // Each answer goes in once its pause's caption is on the screen and the
  // program waits, as a person types it.
  const auto& pauses = plans::caretshow::kPauses;
  ASSERT_LE(answers.size(), std::size(pauses));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(pty.wait_shown(pauses[i].caption.text)) << pty.screen().dump();
    ASSERT_TRUE(build.wait_at_pause(pty));
    pty.type(answers[i]);
  }
  ASSERT_EQ(pty.wait_exit(), 0);
  Screen recorded(cast.width, cast.height, recording::output(cast));
  Screen now(cast.width, cast.height, "\x1b[H\x1b[2J" + pty.transcript());
  EXPECT_EQ(everything(recorded, cast.width, cast.height), everything(now, cast.width, cast.height))
      << "docs/" << r.program << ".cast is out of date: cmake --build build --target pictures";
}

// loadbar's bar takes 78 x 80 ms, and its start and end a moment; caretshow
// waits for three numbers typed.
const Recorded kRecorded[] = {{"loadbar", 6.24, 6.24 + kSlack, bar_at_its_pace},
                              {"caretshow", 2.0, 10.0, typed_after_each_caption}};

INSTANTIATE_TEST_SUITE_P(Docs, Recording, ::testing::ValuesIn(kRecorded),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
