// Records both programs as the emulated terminal sees them and draws what
// they show into docs/: asciicast recordings of a whole run of each
// (caretshow typed at at a person's pace), SVG pictures of caretshow at
// each of its three pauses, and loadbar's picture animated from its
// recording, each bar cell appearing at its recorded time and the last
// frame held.
//   screen_pictures DIR
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "harness.h"
#include "plans/plans.h"
#include "programs.h"
#include "recording.h"

namespace {

using screen::Screen;
using Clock = std::chrono::steady_clock;

// When cells first showed, in seconds from the start of the animation.
using Appearances = std::map<std::pair<int, int>, double>;

std::string seconds(double t) {
  std::ostringstream out;
  out.precision(3);
  out << std::fixed << t << 's';
  return out.str();
}

// An SVG element that is hidden from the start until `t`, and then stays.
// Without animation (rsvg-convert, many viewers) it is simply shown, so
// such a renderer draws the last screen, not the first.
std::string appearing(const std::string& element, const std::string& attributes, const double* t) {
  if (t == nullptr) return "<" + element + " " + attributes + "/>\n";
  return "<" + element + " " + attributes + "><set attributeName=\"visibility\" to=\"hidden\" begin=\"0s\"/>" +
         "<set attributeName=\"visibility\" to=\"visible\" begin=\"" + seconds(*t) + "\" fill=\"freeze\"/></" +
         element + ">\n";
}

// xterm's 16 colours, for palette entries 0..15.
const char* const kPalette[16] = {
    "#000000", "#cd0000", "#00cd00", "#cdcd00", "#0000ee", "#cd00cd", "#00cdcd", "#e5e5e5",
    "#7f7f7f", "#ff0000", "#00ff00", "#ffff00", "#5c5cff", "#ff00ff", "#00ffff", "#ffffff",
};
const char* const kDefaultFg = "#d0d0d0";
const char* const kDefaultBg = "#000000";
constexpr int kCellW = 9, kCellH = 18, kTitleH = 24;

std::string colour(int index, const char* fallback) {
  return index >= 0 && index < 16 ? kPalette[index] : fallback;
}

std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The screen `s`; with `appear`, the cells in it, and the cursor, appear at
// their times.
std::string svg(const Screen& s, int cols, int rows, const Appearances* appear = nullptr, double cursor_at = 0) {
  std::ostringstream out;
  int width = cols * kCellW, height = rows * kCellH + kTitleH;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"15\">\n"
      << "<rect width=\"" << width << "\" height=\"" << kTitleH << "\" fill=\"#3c3c3c\"/>\n"
      << "<text x=\"" << width / 2 << "\" y=\"17\" fill=\"#e0e0e0\" text-anchor=\"middle\">"
      << escape(s.title().empty() ? "terminal" : s.title()) << "</text>\n"
      << "<rect y=\"" << kTitleH << "\" width=\"" << width << "\" height=\"" << rows * kCellH << "\" fill=\""
      << kDefaultBg << "\"/>\n";
  for (int row = 0; row < rows; ++row) {
    int y = kTitleH + row * kCellH;
    for (int col = 0; col < cols; ++col) {
      screen::Cell c = s.cell(col, row);
      std::string fg = colour(c.fg, kDefaultFg), bg = colour(c.bg, kDefaultBg);
      if (c.reverse) std::swap(fg, bg);
      if (bg != kDefaultBg) {
        out << "<rect x=\"" << col * kCellW << "\" y=\"" << y << "\" width=\"" << kCellW << "\" height=\""
            << kCellH << "\" fill=\"" << bg << "\"/>\n";
      }
      const double* t = nullptr;
      if (appear != nullptr) {
        auto it = appear->find({col, row});
        if (it != appear->end()) t = &it->second;
      }
      if (c.ch == U'█') {  // a font's block rarely fills the cell
        std::ostringstream a;
        a << "x=\"" << col * kCellW << "\" y=\"" << y << "\" width=\"" << kCellW << "\" height=\"" << kCellH
          << "\" fill=\"" << fg << "\"";
        out << appearing("rect", a.str(), t);
      } else if (c.ch != U' ') {
        out << "<text x=\"" << col * kCellW << "\" y=\"" << y + 14 << "\" fill=\"" << fg << "\">"
            << escape(screen::utf8(c.ch)) << "</text>\n";
      }
    }
  }
  if (s.cursor_visible()) {
    bool block = s.cursor_shape() == 1;
    int h = block ? kCellH : 3;
    std::ostringstream a;
    a << "x=\"" << s.cursor_col() * kCellW << "\" y=\"" << kTitleH + (s.cursor_row() + 1) * kCellH - h
      << "\" width=\"" << kCellW << "\" height=\"" << h << "\" fill=\"#d0d0d0\" fill-opacity=\"0.8\"";
    out << appearing("rect", a.str(), appear != nullptr ? &cursor_at : nullptr);
  }
  out << "</svg>\n";
  return out.str();
}

void save(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  std::cout << "wrote " << path << " (" << text.size() << " bytes)\n";
}

// A run being recorded: a clear terminal at the start, then each read of
// output and each key typed, at its time.
struct Recorder {
  Clock::time_point start = Clock::now();
  recording::Cast cast;
  std::vector<recording::Event> typed;

  // Types at a person's pace: a moment to read the caption, then key by
  // key, and Enter after a look at the number. The output goes on being
  // read meanwhile, so the echo is recorded when it comes.
  void type(screen::Pty& pty, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      using std::chrono::milliseconds;
      wait(pty, milliseconds(i == 0 ? 1200 : keys[i] == '\r' ? 500 : 250));
      typed.push_back({since(Clock::now()), 'i', std::string(1, keys[i])});
      pty.type(std::string(1, keys[i]));
    }
  }
  static void wait(screen::Pty& pty, std::chrono::milliseconds length) {
    for (auto end = Clock::now() + length; Clock::now() < end;) {
      pty.pump(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()));
    }
  }
  double since(Clock::time_point t) const { return std::chrono::duration<double>(t - start).count(); }

  // The recording: output and keys in time order, output cut only between
  // whole UTF-8 characters.
  recording::Cast finish(const screen::Pty& pty, const std::string& before) {
    std::vector<recording::Event> out = {{0.0, 'o', before}};
    const std::string& bytes = pty.transcript();
    std::string carry;
    for (std::size_t r = 0; r < pty.reads().size(); ++r) {
      std::size_t from = pty.reads()[r].first;
      std::size_t to = r + 1 < pty.reads().size() ? pty.reads()[r + 1].first : bytes.size();
      std::string chunk = carry + bytes.substr(from, to - from);
      std::size_t cut = chunk.size();
      // Back over a character still to be completed by the next read.
      for (std::size_t back = 1; back <= 3 && back <= chunk.size(); ++back) {
        auto b = static_cast<unsigned char>(chunk[chunk.size() - back]);
        if ((b & 0xC0) == 0x80) continue;
        std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back) cut = chunk.size() - back;
        break;
      }
      carry = chunk.substr(cut);
      out.push_back({since(pty.reads()[r].second), 'o', chunk.substr(0, cut)});
    }
    out.insert(out.end(), typed.begin(), typed.end());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    cast.events = out;
    return cast;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: screen_pictures DIR\n";
    return 2;
  }
  std::string dir = argv[1];
  programs::Build build = programs::builds().front();

  screen::Options o = build.options(80, 25);
  o.before = "\x1b[H\x1b[2J";  // a clear terminal
  {
    Recorder rec;
    rec.cast.title = "loadbar";
    screen::Pty pty(build.argv("loadbar"), o);
    if (pty.wait_exit() != 0) return 1;
    save(dir + "/loadbar.cast", recording::write(rec.finish(pty, o.before)));

    // Each bar cell at its time from the frame's completion.
    const programs::LoadbarTimes times = programs::loadbar_times(pty, U'─', U'█');
    if (!times.complete()) return 1;
    Appearances appear;
    double last = 0;
    for (const auto& [col, at] : times.cells) {
      appear[{col, plans::loadbar::kBarRow}] = last = rec.since(at) - rec.since(times.frame);
    }
    save(dir + "/loadbar.svg", svg(pty.screen(), o.cols, o.rows, &appear, last));
  }

  o.rows = 32;
  Recorder rec;
  rec.cast.title = "caretshow";
  rec.cast.height = o.rows;
  screen::Pty pty(build.argv("caretshow"), o);
  const char* typed[] = {"5\r", "42\r", "7\r"};
  for (int i = 0; i < 3; ++i) {
    if (!pty.wait_shown(plans::caretshow::kPauses[i].caption.text) || !build.wait_at_pause(pty)) return 1;
    save(dir + "/caretshow-" + std::to_string(i + 1) + ".svg", svg(pty.screen(), o.cols, o.rows));
    rec.type(pty, typed[i]);
  }
  if (pty.wait_exit() != 0) return 1;
  save(dir + "/caretshow.cast", recording::write(rec.finish(pty, o.before)));
  return 0;
}
