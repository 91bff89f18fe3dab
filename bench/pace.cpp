// How closely the programs keep the pace they promise, seen from the
// terminal: loadbar's bar (ideal 78 cells 80 ms apart, 6.240 s), the time
// from exec to the first byte, bytes and processor time, and caretshow's
// time from Enter to the next caption. Side by side with a shell script
// that draws the same screen and with the Windows build under Wine.
// With --packaged DIR, the programs in DIR (the hardened build the .deb
// carries) run beside ours; with --windows-before DIR, another Windows
// build (an earlier commit's .exe files) beside this one, under Wine.
//   bench_pace [--runs N] [--plot FILE.svg] [--packaged DIR] [--windows-before DIR]
// Markdown on standard output.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"

namespace {

using Clock = std::chrono::steady_clock;
using screen::Pty;
using screen::Screen;

// Fractional milliseconds, so a gap of 80.123 ms keeps its microseconds; a duration cast to whole
// milliseconds would drop them.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One column of the table. The caretshow pointer is borrowed from a Build that main owns; where it
// is null, the Enter timing is skipped and its cells show a dash.
struct Contestant {
  std::string name;
  std::vector<std::string> loadbar;
  screen::Options options;
  char32_t edge, block;                     // how the last edge and a bar cell show
  const programs::Build* caretshow = nullptr;  // its caretshow, if it has one
};

struct Run {
  double duration_ms = 0;        // frame complete to last bar cell
  std::vector<double> gaps_ms;   // between bar cells, the first from the frame
  double bytes = 0, bytes_per_cell = 0;
  double cpu_ms = 0;
};

// Nearest rank, with p from 0 to 100: the answer is one of the samples, not a blend of two. Of
// five values, p 50 gives rank ceil(2.5) = 3, index 2; p 0 gives the least and p 100 the greatest.
// An even count gives the lower of the two middle values. No samples give NaN. The vector comes by
// value, so the sort leaves the caller's order alone.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Lets the program run to its end, then works out the figures from the recorded reads. A nonzero
// exit, no output or an incomplete bar returns false before anything is stored in `out`.
bool run_loadbar(const Contestant& c, Run* out) {
  Pty pty(c.loadbar, c.options);
  if (pty.wait_exit() != 0) return false;
  if (pty.reads().empty()) return false;
  const programs::LoadbarTimes times = programs::loadbar_times(pty, c.edge, c.block);
  if (!times.complete()) return false;
  using plans::loadbar::kBarCells;
  out->duration_ms = ms(times.cells.at(kBarCells) - times.frame);
  Clock::time_point before = times.frame;
  // Each gap runs from the cell before, the first from the frame: a frame at 0 ms and cells at 80,
  // 161 and 240 give 80, 81 and 79.
  for (const auto& [col, at] : times.cells) {
    out->gaps_ms.push_back(ms(at - before));
    before = at;
  }
  out->bytes = static_cast<double>(pty.transcript().size());
  // Counts from where the bar starts to the end of the transcript, so bytes sent after the last
  // cell are shared among the cells too, while the frame's are left out.
  out->bytes_per_cell = static_cast<double>(pty.transcript().size() - times.bar_start) / kBarCells;
  out->cpu_ms = std::chrono::duration<double, std::milli>(pty.cpu_time()).count();
  return true;
}

// Exec to first byte, over quick starts that end each program at its first
// byte, taken in turns with the floor program so both see the same machine.
void first_bytes(const std::vector<std::string>& argv, const screen::Options& o, int samples,
                 std::vector<double>* program, std::vector<double>* floor) {
  // The clock starts before the Pty is made, so starting the process counts. The end is the time
  // stamped on the first read, not the time the loop notices it, so the 100 ms pump adds nothing.
  // After 10 s without a byte the sample is NaN.
  auto once = [&](const std::vector<std::string>& a) {
    auto start = Clock::now();
    Pty pty(a, o);
    while (pty.reads().empty() && Clock::now() - start < std::chrono::seconds(10)) {
      pty.pump(std::chrono::milliseconds(100));
    }
    return pty.reads().empty() ? NAN : ms(pty.reads().front().second - start);
  };
  // Both vectors are appended to, not replaced: measure passes the same floor vector for each
  // contestant, so its samples add up over all of them.
  for (int i = 0; i < samples; ++i) {
    floor->push_back(once({FLOOR_PROGRAM}));
    program->push_back(once(argv));
  }
}

// Enter at a pause to the next caption on the screen, twice a run: into
// latencies[0] the second caption (after the cursor turns narrow), into
// latencies[1] the third (after it is hidden).
bool run_caretshow(const programs::Build& build, std::array<std::vector<double>, 2>* latencies) {
  // Forty rows rather than loadbar's 25, because caretshow puts one of its captions at row 30.
  screen::Options o = build.options(80, 40);
  Pty pty(build.argv("caretshow"), o);
  // In the order the program shows them, since the index here is also the index into latencies.
  const char* next[] = {plans::caretshow::kHigher.text, plans::caretshow::kRight.text};
  if (!pty.wait_shown(plans::caretshow::kLower.text)) return false;
  for (std::size_t i = 0; i < std::size(next); ++i) {
    const char* caption = next[i];
    // Enter must not be timed before the program has reached its pause, or the sample would also
    // count the work still left before the read.
    if (!build.wait_at_pause(pty)) return false;
    // Taken before typing, so that the replay below starts with the reads that come after Enter.
    std::size_t mark = pty.reads().size();
    auto enter = Clock::now();
    // The pause reads a number, so a digit goes before the Enter.
    pty.type("1\r");
    if (!pty.wait_shown(caption)) return false;
    // The read that completed the caption.
    pty.replay_reads(mark, [&](const Screen& s, Clock::time_point at) {
      // The screen is checked after each replayed read, and the sample is that read's own time;
      // the moment wait_shown returned would add this program's delay in noticing. False is
      // returned once the sample is taken, so that a caption counts once.
      if (!s.contains(caption)) return true;
      (*latencies)[i].push_back(ms(at - enter));
      return false;
    });
  }
  // Answers the third and last pause, which has no caption after it to time; the run counts only
  // if the program then exits with 0.
  pty.type("1\r");
  return pty.wait_exit() == 0;
}

struct Stat {
  double min, median, max;
};

// An empty sample gives NaN in all three fields.
Stat stat(const std::vector<double>& v) { return {percentile(v, 0), percentile(v, 50), percentile(v, 100)}; }

std::string fmt(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The ratios compare medians, and each is left out where its base is not above 0; our own column
// gets no ratio to itself. A median of 6241.2 against an ideal of 6240 shows as 1.0002× ideal.
std::string cell(const Stat& s, int decimals, double ideal, double ours, bool is_ours) {
  std::string out = fmt(s.median, decimals) + " (" + fmt(s.min, decimals) + "–" + fmt(s.max, decimals) + ")";
  if (!is_ours && ours > 0) out += "<br>" + fmt(s.median / ours, 2) + "× ours";
  if (ideal > 0) out += "<br>" + fmt(s.median / ideal, 4) + "× ideal";
  return out;
}

// Draws one cumulative step line per contestant, all on one scale, so the first pass finds the
// least and greatest gap over all of them.
void plot(const std::string& path, const std::vector<std::string>& names,
          const std::vector<std::vector<double>>& gaps) {
  double lo = 1e9, hi = 0;
  for (const auto& g : gaps) {
    if (g.empty()) continue;
    lo = std::min(lo, percentile(g, 0));
    hi = std::max(hi, percentile(g, 100));
  }
  // Widens the range to whole milliseconds with at least half a one to spare: gaps from 80.1 to
  // 80.9 give an axis from 79 to 82. The axis spans at most 60 ms, so that one long stall does not
  // squash the rest.
  lo = std::floor(lo - 0.5);
  hi = std::min(std::ceil(hi + 0.5), lo + 60);
  const int W = 720, H = 360, L = 60, R = 20, T = 30, B = 50;
  // Values beyond the axis are clamped to its edge, so a gap past the 60 ms limit is drawn at the
  // right border instead of outside the plot.
  auto x = [&](double v) { return L + (std::clamp(v, lo, hi) - lo) / (hi - lo) * (W - L - R); };
  // SVG counts y downwards, so the share is turned over: 0 lies at 310, the bottom of the plot,
  // and 1 at 30, the top.
  auto y = [&](double f) { return T + (1 - f) * (H - T - B); };
  const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd"};
  std::ofstream svg(path);
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << W / 2 << "\" y=\"18\" text-anchor=\"middle\" font-size=\"14\">loadbar: gap between bar cells, "
         "cumulative share (ideal 80 ms)</text>\n";
  // Ticks stand whole milliseconds apart, about ten to the axis: a range of 60 steps by 6, a range
  // of 3 by 1. The small tolerance keeps the last tick from being lost to rounding.
  for (double v = lo; v <= hi + 1e-9; v += std::max(1.0, std::round((hi - lo) / 10))) {
    svg << "<line x1=\"" << x(v) << "\" x2=\"" << x(v) << "\" y1=\"" << y(0) << "\" y2=\"" << y(1)
        << "\" stroke=\"#ddd\"/>\n<text x=\"" << x(v) << "\" y=\"" << y(0) + 16 << "\" text-anchor=\"middle\">"
        << fmt(v, 0) << "</text>\n";
  }
  for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    svg << "<line x1=\"" << L << "\" x2=\"" << W - R << "\" y1=\"" << y(f) << "\" y2=\"" << y(f)
        << "\" stroke=\"#ddd\"/>\n<text x=\"" << L - 6 << "\" y=\"" << y(f) + 4 << "\" text-anchor=\"end\">"
        << fmt(f, 2) << "</text>\n";
  }
  svg << "<line x1=\"" << x(80) << "\" x2=\"" << x(80) << "\" y1=\"" << y(0) << "\" y2=\"" << y(1)
      << "\" stroke=\"black\" stroke-dasharray=\"4 3\"/>\n"
      << "<text x=\"" << W / 2 << "\" y=\"" << H - 10 << "\" text-anchor=\"middle\">gap, ms</text>\n";
  // An empty series is skipped, but the others keep their colour and label row, which go by index;
  // from the fifth contestant on, the colours repeat.
  for (std::size_t c = 0; c < gaps.size(); ++c) {
    std::vector<double> g = gaps[c];
    if (g.empty()) continue;
    std::sort(g.begin(), g.end());
    svg << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << colours[c % 4] << "\" points=\"";
    for (std::size_t i = 0; i < g.size(); ++i) {
      // Two points a sample make the step: at the sample's x the line rises from i/n to (i+1)/n,
      // then runs level to the next. With four samples each rise is 0.25.
      svg << x(g[i]) << "," << y(static_cast<double>(i) / g.size()) << " " << x(g[i]) << ","
          << y(static_cast<double>(i + 1) / g.size()) << " ";
    }
    svg << "\"/>\n<text x=\"" << W - R - 4 << "\" y=\"" << y(0.3) + 16 * static_cast<double>(c)
        << "\" text-anchor=\"end\" fill=\"" << colours[c % 4] << "\">" << names[c] << "</text>\n";
  }
  svg << "</svg>\n";
}

// What the command line asks for.
struct Settings {
  int runs = 5;
  std::string plot_path, packaged_dir, windows_before_dir;
};

// An unknown word, or an option that comes last without its value, returns false, and main prints
// the usage.
bool parse(int argc, char** argv, Settings* s) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      // Zero, a negative number or text that is not a number becomes one run, so the table has at
      // least one result for each contestant.
      s->runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--plot" && i + 1 < argc) {
      s->plot_path = argv[++i];
    } else if (a == "--packaged" && i + 1 < argc) {
      s->packaged_dir = argv[++i];
    } else if (a == "--windows-before" && i + 1 < argc) {
      s->windows_before_dir = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// Ours first, then the packaged build and the shell script beside it, then
// the Windows builds. The builds given must outlive the contestants.
std::vector<Contestant> contestants_for(const std::vector<programs::Build>& builds,
                                        const programs::Build* packaged, const programs::Build* windows_before) {
  using plans::loadbar::kBlock;
  using plans::loadbar::kHorizontal;
  // The order is a contract: print_table takes index 0 as ours, the base of the ratios and the
  // goals.
  std::vector<Contestant> contestants;
  for (const programs::Build& b : builds) {
    if (b.windows_terminal()) continue;  // the same Windows build, and the same bytes for the bar
    screen::Options o = b.options(80, 25);
    contestants.push_back({b.is_wine() ? "Windows build under Wine" : "ours", b.argv("loadbar"), o,
                           b.glyph(kHorizontal, o.lang).ch, b.glyph(kBlock, o.lang).ch, &b});
  }
  {
    screen::Options o = builds.front().options(80, 25);
    // Goes in second place, which needs a contestant already in the list. Its characters are fixed
    // here, and with no caretshow given the pointer stays null.
    contestants.insert(contestants.begin() + 1,
                       Contestant{"shell script (tput, printf, sleep)", {"/bin/bash", BASELINE_SCRIPT}, o, U'─', U'█'});
  }
  if (windows_before != nullptr) {
    screen::Options o = windows_before->options(80, 25);
    contestants.push_back({"Windows build under Wine, before", windows_before->argv("loadbar"), o,
                           windows_before->glyph(kHorizontal, o.lang).ch, windows_before->glyph(kBlock, o.lang).ch,
                           windows_before});
  }
  if (packaged != nullptr) {
    // This reference ends when the insert moves the elements; the new Contestant copies what it
    // needs from it before that. Inserting at second place moves the shell script to third.
    const Contestant& ours = contestants.front();
    contestants.insert(contestants.begin() + 1, Contestant{"packaged build (hardened)", packaged->argv("loadbar"),
                                                           ours.options, ours.edge, ours.block, packaged});
  }
  return contestants;
}

// Every figure measured, for each contestant.
constexpr int kStarts = 21;  // quick starts, for exec to first byte
// The outer index of each vector is the contestant's, in the order of contestants_for; the inner
// one of results is the run. A contestant without caretshow has both its enter_ms vectors empty.
struct Measured {
  std::vector<std::vector<double>> first_byte_ms;
  double floor = 0;  // a static program that writes one byte
  std::vector<std::vector<Run>> results;
  std::vector<std::array<std::vector<double>, 2>> enter_ms;
};

// Stops at the first failed run and returns false, so main prints no table from partial figures.
bool measure(const std::vector<Contestant>& contestants, int runs, Measured* m) {
  m->first_byte_ms.assign(contestants.size(), {});
  std::vector<double> floor_ms;
  for (std::size_t c = 0; c < contestants.size(); ++c) {
    first_bytes(contestants[c].loadbar, contestants[c].options, kStarts, &m->first_byte_ms[c], &floor_ms);
  }
  // The median over the floor starts of all contestants together: with four of them, 4 × 21 = 84
  // samples.
  m->floor = stat(floor_ms).median;
  m->results.assign(contestants.size(), {});
  m->enter_ms.assign(contestants.size(), {});
  // Each round runs every contestant once, so a change in the machine's load during the benchmark
  // falls on all of them and not on one.
  for (int r = 0; r < runs; ++r) {
    for (std::size_t c = 0; c < contestants.size(); ++c) {
      Run run;
      if (!run_loadbar(contestants[c], &run)) {
        std::cerr << contestants[c].name << ": run " << r + 1 << " failed\n";
        return false;
      }
      m->results[c].push_back(run);
      if (contestants[c].caretshow && !run_caretshow(*contestants[c].caretshow, &m->enter_ms[c])) {
        std::cerr << contestants[c].name << ": caretshow run " << r + 1 << " failed\n";
        return false;
      }
    }
  }
  return true;
}

// The table, in Markdown, and the goals for ours.
void print_table(const std::vector<Contestant>& contestants, const Measured& m, int runs) {
  const auto& results = m.results;
  const auto& enter_ms = m.enter_ms;
  const auto& first_byte_ms = m.first_byte_ms;
  const double floor = m.floor;
  // One row per figure: its name, ideal (0: none), decimals, and how to take it from a run.
  struct Row {
    const char* name;
    double ideal;
    int decimals;
    double (*of)(const Run&);
  };
  const Row rows[] = {
      {"bar duration, ms", 6240, 1, [](const Run& r) { return r.duration_ms; }},
      {"gap p50 of each run, ms", 80, 3, [](const Run& r) { return percentile(r.gaps_ms, 50); }},
      {"gap max of each run, ms", 80, 3, [](const Run& r) { return percentile(r.gaps_ms, 100); }},
      {"bytes per run", 0, 0, [](const Run& r) { return r.bytes; }},
      {"bytes per bar cell", 0, 1, [](const Run& r) { return r.bytes_per_cell; }},
      {"processor time, ms", 0, 0, [](const Run& r) { return r.cpu_ms; }},
  };
  // Reduces each run to one figure first, then takes the spread of those: the p50 row is thus a
  // median of the runs' medians, unlike the pooled rows further down.
  auto over_runs = [](const std::vector<Run>& rs, const Row& row) {
    std::vector<double> v;
    for (const Run& r : rs) v.push_back(row.of(r));
    return stat(v);
  };

  std::cout << "loadbar and caretshow on an 80x25 pseudo-terminal, " << runs
            << " runs each; median (min–max) over the runs. Exec to first byte counts from before the fork, "
               "over quick starts; a static program that writes one byte takes "
            << fmt(floor, 2) << " ms of it here.\n\n| figure | ideal |";
  for (const Contestant& c : contestants) std::cout << " " << c.name << " |";
  std::cout << "\n|---|---|";
  for (std::size_t c = 0; c < contestants.size(); ++c) std::cout << "---|";
  std::cout << "\n";
  std::map<std::string, Stat> ours;
  for (const Row& row : rows) {
    std::cout << "| " << row.name << " | " << (row.ideal > 0 ? fmt(row.ideal, row.decimals) : "") << " |";
    double ours_median = over_runs(results[0], row).median;
    for (std::size_t c = 0; c < contestants.size(); ++c) {
      Stat s = over_runs(results[c], row);
      // Kept under the row's name for the goals at the end, which look it up by the same text.
      if (c == 0) ours[row.name] = s;
      std::cout << " " << cell(s, row.decimals, row.ideal, ours_median, c == 0) << " |";
    }
    std::cout << "\n";
  }
  // Gaps pooled over all runs, where a p99 has enough samples to mean something.
  std::vector<std::vector<double>> pooled(contestants.size());
  // One run of 78 gaps has its p99 at rank ceil(77.22) = 78, which is just its maximum. Five runs
  // pool 390 gaps, and rank 387 leaves three above it.
  for (std::size_t c = 0; c < contestants.size(); ++c) {
    for (const Run& r : results[c]) pooled[c].insert(pooled[c].end(), r.gaps_ms.begin(), r.gaps_ms.end());
  }
  const double ours_gap_p99 = percentile(pooled[0], 99);
  for (double p : {50.0, 99.0, 100.0}) {
    std::cout << "| gap " << (p == 100 ? std::string("max") : "p" + fmt(p, 0)) << " of all " << pooled[0].size()
              << ", ms | 80.000 |";
    double ours_value = percentile(pooled[0], p);
    for (std::size_t c = 0; c < contestants.size(); ++c) {
      double v = percentile(pooled[c], p);
      std::cout << " " << fmt(v, 3) << (c ? "<br>" + fmt(v / ours_value, 2) + "× ours" : "") << "<br>"
                << fmt(v / 80, 4) << "× ideal |";
    }
    std::cout << "\n";
  }
  std::cout << "| exec to first byte, ms, over " << kStarts << " starts | |";
  for (std::size_t c = 0; c < contestants.size(); ++c) {
    std::cout << " " << cell(stat(first_byte_ms[c]), 2, 0, stat(first_byte_ms[0]).median, c == 0) << " |";
  }
  // Both Enters of each run together, and each apart.
  auto both = [&](std::size_t c) {
    std::vector<double> all = enter_ms[c][0];
    all.insert(all.end(), enter_ms[c][1].begin(), enter_ms[c][1].end());
    return all;
  };
  // These lambdas capture the local samples, so they need std::function, where the plain function
  // pointers of Row would not do.
  const std::pair<const char*, std::function<std::vector<double>(std::size_t)>> enter_rows[] = {
      {"Enter to next caption (caretshow), ms", both},
      {"Enter to the second caption (cursor narrow), ms", [&](std::size_t c) { return enter_ms[c][0]; }},
      {"Enter to the third caption (cursor hidden), ms", [&](std::size_t c) { return enter_ms[c][1]; }},
  };
  for (const auto& [name, samples] : enter_rows) {
    std::cout << "\n| " << name << " | |";
    for (std::size_t c = 0; c < contestants.size(); ++c) {
      // No samples means the contestant has no caretshow; a dash stands in for what would print as
      // NaN.
      if (samples(c).empty()) {
        std::cout << " – |";
      } else {
        std::cout << " " << cell(stat(samples(c)), 3, 0, stat(samples(0)).median, c == 0) << " |";
      }
    }
  }
  std::cout << "\n\nGoals, for ours:\n\n";
  // The limit itself still counts as met. A NaN value compares false and so shows as not met.
  auto goal = [](const char* what, double value, double limit, const char* unit) {
    std::cout << "- " << what << ": " << fmt(value, 3) << " " << unit << " against " << fmt(limit, 3) << " "
              << unit << ": **" << (value <= limit ? "met" : "not met") << "**\n";
  };
  // The key must match the row's name exactly: a name not in the map would yield a Stat of zeros,
  // not an error. The difference is signed, so 6241.5 ms is 1.5 against 2, and a shorter bar gives
  // a negative value.
  goal("bar duration, median, over 6.240 s", ours["bar duration, ms"].median - 6240, 2, "ms");
  // Absolute, so a gap that falls short of 80 ms counts as much as one that exceeds it.
  goal("gap p99 of all gaps, off 80 ms", std::abs(ours_gap_p99 - 80), 0.5, "ms");
  goal("exec to first byte, median, beyond the one-byte program's", stat(first_byte_ms[0]).median - floor, 2, "ms");
  goal("Enter to next caption, median", stat(both(0)).median, 1, "ms");

}

// The gaps between bar cells, as a plot.
void plot_gaps(const std::string& path, const std::vector<Contestant>& contestants, const Measured& m) {
  std::vector<std::string> names;
  std::vector<std::vector<double>> gaps;
  for (std::size_t c = 0; c < contestants.size(); ++c) {
    names.push_back(contestants[c].name);
    gaps.emplace_back();
    // Leaves out each run's first gap, which runs from the frame and not from a cell: 77 of a
    // run's 78 gaps are plotted, while the table keeps them all.
    for (const Run& r : m.results[c]) gaps.back().insert(gaps.back().end(), r.gaps_ms.begin() + 1, r.gaps_ms.end());
  }
  plot(path, names, gaps);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, &settings)) {
    std::cerr << "usage: bench_pace [--runs N] [--plot FILE.svg] [--packaged DIR] [--windows-before DIR]\n";
    return 2;
  }
  // This vector and the two builds below stay in main until the end, because the contestants hold
  // pointers into them.
  const std::vector<programs::Build> builds = programs::builds();
  // Made even when no directory was given; whether it takes part is decided below, where an empty
  // directory passes a null pointer instead.
  const programs::Build packaged{"posix", settings.packaged_dir};
  const programs::Build windows_before{"wine", settings.windows_before_dir};
  const std::vector<Contestant> contestants =
      contestants_for(builds, settings.packaged_dir.empty() ? nullptr : &packaged,
                      settings.windows_before_dir.empty() ? nullptr : &windows_before);
  Measured measured;
  if (!measure(contestants, settings.runs, &measured)) return 1;
  print_table(contestants, measured, settings.runs);
  if (!settings.plot_path.empty()) plot_gaps(settings.plot_path, contestants, measured);
  return 0;
}
