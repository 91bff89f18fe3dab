// Draws what the programs show, as the emulated terminal holds it, into SVG
// pictures: loadbar finished, and caretshow at each of its three pauses.
//   screen_pictures DIR
#include <fstream>
#include <iostream>
#include <sstream>

#include "harness.h"
#include "programs.h"

namespace {

using screen::Screen;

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

std::string svg(const Screen& s, int cols, int rows) {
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
      if (c.ch == U'█') {  // a font's block rarely fills the cell
        out << "<rect x=\"" << col * kCellW << "\" y=\"" << y << "\" width=\"" << kCellW << "\" height=\""
            << kCellH << "\" fill=\"" << fg << "\"/>\n";
      } else if (c.ch != U' ') {
        out << "<text x=\"" << col * kCellW << "\" y=\"" << y + 14 << "\" fill=\"" << fg << "\">"
            << escape(screen::utf8(c.ch)) << "</text>\n";
      }
    }
  }
  if (s.cursor_visible()) {
    bool block = s.cursor_shape() == 1;
    int h = block ? kCellH : 3;
    out << "<rect x=\"" << s.cursor_col() * kCellW << "\" y=\"" << kTitleH + (s.cursor_row() + 1) * kCellH - h
        << "\" width=\"" << kCellW << "\" height=\"" << h << "\" fill=\"#d0d0d0\" fill-opacity=\"0.8\"/>\n";
  }
  out << "</svg>\n";
  return out.str();
}

void save(const std::string& path, const Screen& s, int cols, int rows) {
  std::ofstream(path) << svg(s, cols, rows);
  std::cout << "wrote " << path << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: screen_pictures DIR\n";
    return 2;
  }
  std::string dir = argv[1];
  programs::Build build = programs::builds().front();

  screen::Options o = build.options(80, 25);
  o.before = "\x1b[H";  // a clear terminal
  {
    screen::Pty pty(build.argv("loadbar"), o);
    if (pty.wait_exit() != 0) return 1;
    save(dir + "/loadbar.svg", pty.screen(), o.cols, o.rows);
  }

  o.rows = 32;
  screen::Pty pty(build.argv("caretshow"), o);
  const char* pauses[] = {"ancho ", "angosto ", "sin cursor "};
  const char* typed[] = {"5\r", "42\r", "7\r"};
  for (int i = 0; i < 3; ++i) {
    if (!pty.wait_shown(pauses[i]) || !build.wait_at_pause(pty)) return 1;
    save(dir + "/caretshow-" + std::to_string(i + 1) + ".svg", pty.screen(), o.cols, o.rows);
    pty.type(typed[i]);
  }
  return pty.wait_exit();
}
