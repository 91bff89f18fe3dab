#include "programs.h"

#include <vterm.h>

#include "plans/plans.h"

namespace programs {

std::vector<std::string> Build::argv(const std::string& program) const {
  if (is_wine()) return {WINE_PROGRAM, dir + "/" + program + ".exe"};
  return {dir + "/" + program};
}

screen::Options Build::options(int cols, int rows, const std::string& colours) const {
  screen::Options o;
  o.cols = cols;
  o.rows = rows;
  if (is_wine()) {
    (void)screen::given("wine");  // every Wine run starts here: a failure of the test without the prefix
    o.env = {"WINEDEBUG=-all", "WINEPREFIX=" WINE_PREFIX, "XDG_RUNTIME_DIR=" WINE_RUNTIME_DIR};
    if (windows_terminal()) o.env.emplace_back("WT_SESSION=5c7a1b3e-0d2f-4e8a-9b61-2f4c8d0e7a15");
    o.before = colours + "\x1b[H";  // CUP home: where Wine's console starts drawing
  } else {
    o.before = screen::prefill(cols, rows, '.', colours);
  }
  return o;
}

char32_t cp437(unsigned char byte) {
  switch (byte) {
    case 218: return U'┌';
    case 191: return U'┐';
    case 192: return U'└';
    case 217: return U'┘';
    case 179: return U'│';
    case 196: return U'─';
    case 219: return U'█';
    default: return byte < 128 ? byte : U'\uFFFD';  // none other that the programs write
  }
}

char32_t Build::fill() const { return is_wine() ? U' ' : U'.'; }

Build::Glyph Build::glyph(unsigned char byte, const std::string& lang) const {
  if (byte < 128) return {byte, false};
  // The console reads the library's output in its output code page, 437:
  // Wine's console shows the character itself on a UTF-8 terminal, and ?
  // on an ASCII one.
  const char32_t shown = cp437(byte);
  if (is_wine()) return {lang == "C" ? U'?' : shown, false};
  // A terminal that is not UTF-8 gets DEC line pieces, and the block as a
  // reverse-video space.
  if (lang == "C" && shown == U'█') return {U' ', true};
  return {shown, false};
}

int Build::cursor_shape(unsigned size) {
  return size >= 50 ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE;
}

int Build::black() const { return is_wine() ? screen::kDefault : 0; }

std::string Build::in_file(const std::string& bytes) const {
  if (!is_wine()) return bytes;  // a file keeps exactly what the program wrote
  std::string out;
  for (char c : bytes) {
    if (c == '\n') out += '\r';  // the C runtime's text mode
    out += c;
  }
  return out;
}

bool Build::wait_at_pause(screen::Pty& pty) const {
  // Under Wine the terminal is read by Wine's console process, not the
  // program's: the signs of a pause are the terminal in raw mode, so keys
  // go to that console rather than the line discipline, and the output
  // settled.
  if (is_wine()) {
    if (!pty.wait_raw_mode()) return false;
    pty.wait_quiet(std::chrono::milliseconds(300));
    return true;
  }
  return pty.wait_reading();
}

bool LoadbarTimes::complete() const {
  return frame != std::chrono::steady_clock::time_point{} &&
         cells.size() == static_cast<std::size_t>(plans::loadbar::kBarCells);
}

LoadbarTimes loadbar_times(const screen::Pty& pty, char32_t edge, char32_t block) {
  using namespace plans::loadbar;
  LoadbarTimes times;
  std::size_t reads_done = 0;
  pty.replay_reads(0, [&](const screen::Screen& s, std::chrono::steady_clock::time_point at) {
    ++reads_done;
    // The frame's last piece is the bottom edge's last cell, drawn just before the bar.
    if (times.frame == std::chrono::steady_clock::time_point{} && s.cell(kBarCells, kBottomRow).ch == edge) {
      times.frame = at;
      times.bar_start = reads_done < pty.reads().size() ? pty.reads()[reads_done].first : pty.transcript().size();
    }
    for (int i = 1; i <= kBarCells; ++i) {
      if (!times.cells.count(i) && s.cell(i, kBarRow).ch == block) times.cells[i] = at;
    }
    return true;
  });
  return times;
}

void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

std::vector<Build> builds() {
  std::vector<Build> all = {Build{"posix", POSIX_BUILD_DIR}};
  if (std::string(WINDOWS_BUILD_DIR) != "") {
    all.push_back(Build{"wine", WINDOWS_BUILD_DIR});
    all.push_back(Build{"wine_terminal", WINDOWS_BUILD_DIR});
  }
  return all;
}

std::vector<Build> builds_where(bool (Build::*is)() const) {
  std::vector<Build> some;
  for (const Build& b : builds()) {
    if ((b.*is)()) some.push_back(b);
  }
  return some;
}

std::string build_name(const ::testing::TestParamInfo<Build>& info) {
  return screen::declare_row(info.param.name, info.param.needs());
}

}  // namespace programs
