// Both programs on a real Linux console: Debian's kernel booted in QEMU
// with its VGA text console, the program run on /dev/tty1 with TERM=linux,
// typed at through QEMU's keyboard. What the console shows is read two
// ways: the kernel's own record of the screen (characters as Unicode,
// colour attributes, the cursor's cell), sent out on the serial port by the
// guest's init, and screendumps of the VGA screen for the cursor's height
// and visibility, which only the picture shows.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <consola/console.h>

#include "expected_grid.h"
#include "harness.h"
#include "programs.h"
#include "plans/plans.h"

namespace {

using screen::utf8;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TCG boot takes 6 to 7 s here, loadbar's bar 6.24 s more; a loaded
// machine of two cores runs several guests at once.
constexpr auto kPatience = 240s;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> base64_decode(const std::string& text) {
  std::vector<std::uint8_t> out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;  // line ends and padding
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xff));
    }
  }
  return out;
}

// The console's screen as the kernel records it: /dev/vcsa1 (a header of
// rows, columns and the cursor's cell, then a glyph of the font and an
// attribute for each cell) and /dev/vcsu1 (each cell's character as UCS-4).
// The kernel keeps the latter only in the console's UTF-8 mode; in legacy
// mode the glyphs are read through the VGA font's own code page, 437.
struct Console {
  int rows = 0, cols = 0, cursor_col = 0, cursor_row = 0;
  std::vector<std::uint8_t> vcsa;
  std::vector<std::uint8_t> vcsu;

  char32_t ch(int col, int row) const {
    if (vcsu.empty()) return programs::cp437(vcsa[4 + 2 * (static_cast<std::size_t>(row) * cols + col)]);
    std::size_t i = 4 * (static_cast<std::size_t>(row) * cols + col);
    return static_cast<char32_t>(vcsu[i] | vcsu[i + 1] << 8 | vcsu[i + 2] << 16 | vcsu[i + 3] << 24);
  }
  // The VGA attribute: foreground in bits 0..3 (blue 1, green 2, red 4,
  // bright 8), background in bits 4..6.
  int attr(int col, int row) const { return vcsa[4 + 2 * (static_cast<std::size_t>(row) * cols + col) + 1]; }
  std::string dump() const {
    std::ostringstream out;
    for (int row = 0; row < rows; ++row) {
      out << (row < 10 ? " " : "") << row << '|';
      for (int col = 0; col < cols; ++col) out << utf8(ch(col, row));
      out << "|\n";
    }
    out << "cursor (" << cursor_col << ", " << cursor_row << ")\n";
    return out.str();
  }
};

// A screendump of the VGA screen (PPM).
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  bool lit(int x, int y) const {
    std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
  }
};

Picture read_ppm(const std::string& path) {
  std::string data = read_file(path);
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  Picture p;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();  // the one white-space byte before the pixels
  std::size_t start = static_cast<std::size_t>(in.tellg());
  p.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start), data.end());
  if (magic != "P6" || maxval != 255 || p.rgb.size() < std::size_t{3} * static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) p.width = p.height = 0;
  return p;
}

// The scan lines of a text cell that show something: on a blank cell, the
// cursor's.
int lit_lines(const Picture& p, const Console& c, int col, int row) {
  int cell_w = p.width / c.cols, cell_h = p.height / c.rows;
  int lines = 0;
  for (int y = row * cell_h; y < (row + 1) * cell_h; ++y) {
    for (int x = col * cell_w; x < (col + 1) * cell_w; ++x) {
      if (p.lit(x, y)) {
        ++lines;
        break;
      }
    }
  }
  return lines;
}

struct Case {
  const char* name;
  const char* program;
  const char* lang;
  const char* mode;  // the console's: utf8 or legacy
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One guest machine running one case.
class Guest {
 public:
  Guest(const Case& c, const std::string& image) {
    std::string append = std::string("console=ttyS0 quiet loglevel=0 nomodeset vga=0x0f06") +  // 80x34 text
                         " cprog=" + c.program + " clang=" + c.lang + " cmode=" + c.mode;
    std::vector<std::string> args = {
        "qemu-system-x86_64", "-m", "256", "-display", "none", "-vga", "std", "-no-reboot",
        "-kernel", image + "/vmlinuz", "-initrd", image + "/initrd.gz", "-append", append,
        "-serial", "file:" + serial(), "-qmp", "unix:" + dir_ + "/qmp,server=on,wait=off",
        "-monitor", "none",
    };
    pid_ = fork();
    if (pid_ == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      std::vector<char*> argv;
      argv.reserve(args.size() + 1);
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }

  ~Guest() {
    if (qmp_ >= 0) close(qmp_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Guest(const Guest&) = delete;
  Guest& operator=(const Guest&) = delete;

  // The screen the guest reports once the program has ended, with status
  // 0; without a report, none and a failure of the test.
  std::optional<Console> screen_at_exit() {
    std::optional<Console> screen = report("exit");
    if (!screen.has_value()) {
      ADD_FAILURE() << "no screen reported: " << markers();
      return screen;
    }
    EXPECT_EQ(status(), 0);
    return screen;
  }

  // Waits for the guest's report `name` and returns the screen it holds.
  std::optional<Console> report(const std::string& name) {
    std::string begin = "=== " + name + "\n", middle = "--- vcsu\n", end = "=== end " + name + "\n";
    auto deadline = Clock::now() + kPatience;
    for (;;) {
      std::string log = serial_log();
      std::size_t b = log.find(begin), m = log.find(middle, b), e = log.find(end, b);
      if (b != std::string::npos && m != std::string::npos && e != std::string::npos) {
        Console c;
        c.vcsa = base64_decode(log.substr(b + begin.size(), m - b - begin.size()));
        c.vcsu = base64_decode(log.substr(m + middle.size(), e - m - middle.size()));
        if (c.vcsa.size() < 4) return std::nullopt;
        c.rows = c.vcsa[0];
        c.cols = c.vcsa[1];
        c.cursor_col = c.vcsa[2];
        c.cursor_row = c.vcsa[3];
        std::size_t cells = static_cast<std::size_t>(c.rows) * c.cols;
        if (c.vcsa.size() != 4 + 2 * cells || (!c.vcsu.empty() && c.vcsu.size() != 4 * cells)) {
          return std::nullopt;
        }
        return c;
      }
      if (Clock::now() > deadline || exited()) return std::nullopt;
      std::this_thread::sleep_for(50ms);
    }
  }

  // The program's exit status, as the guest's init saw it.
  int status() {
    std::string log = serial_log();
    std::size_t at = log.find("=== status ");
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 11);
  }

  Picture screendump(int n) {
    std::string path = dir_ + "/shot" + std::to_string(n) + ".ppm";
    command(R"({"execute": "screendump", "arguments": {"filename": ")" + path + R"("}})");
    return read_ppm(path);
  }

  // Until the guest's init has said `name` on the serial port.
  bool marked(const std::string& name) {
    const auto deadline = Clock::now() + kPatience;
    while (serial_log().find("=== " + name + "\n") == std::string::npos) {
      if (Clock::now() > deadline || exited()) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

  // Keys by their QEMU names: "5", "ret".
  void press(const std::string& key) {
    command(R"({"execute": "send-key", "arguments": {"keys": [{"type": "qcode", "data": ")" + key + R"("}]}})");
  }

  // The guest's markers on the serial port, for a failure's message.
  std::string markers() {
    std::istringstream log(serial_log());
    std::string line, out;
    while (std::getline(log, line)) {
      if (line.rfind("===", 0) == 0) out += line + "\n";
    }
    return out.empty() ? "nothing on the serial port\n" : out;
  }

 private:
  std::string serial() const { return dir_ + "/serial.log"; }

  // The serial port's driver ends lines with CR LF.
  std::string serial_log() {
    std::string log = read_file(serial());
    std::erase(log, '\r');
    return log;
  }

  bool exited() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }

  // Sends one QMP command and waits for its answer.
  void command(const std::string& json) {
    if (qmp_ < 0) {
      // Kept only once connected, so that a failed try is tried again at
      // the next command.
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) {
        ADD_FAILURE() << "no socket for QMP: errno " << errno;
        return;
      }
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::string path = dir_ + "/qmp";
      path.copy(addr.sun_path, sizeof addr.sun_path - 1);
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ADD_FAILURE() << "no QMP socket at " << path << ": errno " << errno;
        close(fd);
        return;
      }
      qmp_ = fd;
      answer();  // the greeting
      send_line(R"({"execute": "qmp_capabilities"})");
      answer();
    }
    send_line(json);
    answer();
  }

  void send_line(const std::string& json) {
    std::string line = json + "\n";
    if (write(qmp_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ADD_FAILURE() << "QMP write";
  }

  // Reads lines until one that answers a command (or greets), not an event.
  void answer() {
    for (;;) {
      std::string line;
      char c;
      while (read(qmp_, &c, 1) == 1 && c != '\n') line += c;
      if (line.empty()) return;
      if (line.find("\"event\"") == std::string::npos) return;
    }
  }

  const screen::TempDir folder_{"linux-console"};
  const std::string& dir_ = folder_.path();
  pid_t pid_ = -1;
  int qmp_ = -1;
};

std::string image_or_skip_reason() {
  std::string skip = read_file(IMAGE_DIR "/skip");
  if (!skip.empty()) return skip;
  if (access(IMAGE_DIR "/initrd.gz", R_OK) != 0) return "no image: the linux_console_image test makes it";
  return "";
}

// A VGA attribute on black is the console's own colour number.
constexpr int kGrey = 0x07;  // the console's default, which the screen was cleared in

class LinuxConsole : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string reason = image_or_skip_reason();
    if (!reason.empty()) GTEST_SKIP() << reason;
  }
};

// The expected screen, cell by cell: a character and its attribute.
struct ConsoleCell {
  char32_t ch;
  int attr;
};
class Want : public ExpectedGrid<ConsoleCell> {
 public:
  Want(int cols, int rows) : ExpectedGrid(cols, rows, {U' ', kGrey}) {}
  void write(int col, int row, const std::u32string& text, int attr) { ExpectedGrid::write(col, row, text, {U' ', attr}); }
  void write(int col, int row, const std::string& ascii, int attr = kGrey) {
    ExpectedGrid::write(col, row, ascii, {U' ', attr});
  }
  std::string differences(const Console& c) const {
    const Differences d = ExpectedGrid::differences(
        [&](const ConsoleCell& want, int col, int row) {
          if (c.ch(col, row) == want.ch && c.attr(col, row) == want.attr) return std::string();
          std::ostringstream how;
          how << "want '" << utf8(want.ch) << "' " << std::hex << want.attr << ", got '" << utf8(c.ch(col, row)) << "' "
              << c.attr(col, row);
          return how.str();
        },
        screen::kCellsShown);
    if (d.total == 0) return "";
    return d.lines + "  " + std::to_string(d.total) + " cells differ. Screen:\n" + c.dump();
  }
};

class LinuxConsoleLoadbar : public LinuxConsole {};
class LinuxConsoleCajas : public LinuxConsole {};

// A learner's box and accents (tests/guest/cajas.c): in a UTF-8 locale the
// double lines, the shades and the letters as themselves, from the
// kernel's font, which has every code page 437 glyph (and the console's
// nearest for a letter beyond them); in the C locale what
// the console's line set has: single lines for double ones, its shade and
// block, and ? for the letters.
TEST_P(LinuxConsoleCajas, ShowsTheBoxAndTheAccents) {
  Guest guest(GetParam(), IMAGE_DIR);
  const std::optional<Console> screen = guest.screen_at_exit();
  if (!screen.has_value()) return;
  const bool utf8 = std::string(GetParam().lang) == "C.UTF-8";
  const std::u32string rows[] = {
      utf8 ? U"╔══════╗" : U"┌──────┐",
      utf8 ? U"║ Menu ║" : U"│ Menu │",
      utf8 ? U"╚══════╝" : U"└──────┘",
      utf8 ? U"░▒▓█" : U"▒▒▒█",
      utf8 ? U"Año ¿Qué?" : U"A?o ?Qu??",
      utf8 ? U"Arbol ø" : U"?rbol ?",  // the kernel's font has no Á: the console shows its A
      utf8 ? U"Opción, ¿Qué número? año" : U"Opci?n, ?Qu? n?mero? a?o",
  };
  Want want(screen->cols, screen->rows);
  for (int row = 0; row < 7; ++row) want.write(0, row, rows[row], kGrey);
  EXPECT_EQ(want.differences(*screen), "");
}
class LinuxConsoleCaretshow : public LinuxConsole {};

// The whole frame and bar in their colours, the cursor parked at the end.
TEST_P(LinuxConsoleLoadbar, DrawsTheFrameAndTheBar) {
  Guest guest(GetParam(), IMAGE_DIR);
  const std::optional<Console> screen = guest.screen_at_exit();
  if (!screen.has_value()) return;
  using namespace plans::loadbar;
  Want want(screen->cols, screen->rows);
  for (const Stroke& stroke : strokes()) {
    std::u32string shown;
    for (char c : stroke.bytes) shown += programs::cp437(static_cast<unsigned char>(c));
    want.write(stroke.col, stroke.row, shown, stroke.colour);  // on black: the attribute is the colour
  }
  EXPECT_EQ(want.differences(*screen), "");
  EXPECT_EQ(screen->cursor_col, kEndCol);
  EXPECT_EQ(screen->cursor_row, kEndRow);
}

// At each pause the captions so far, the cursor after the caption, and its
// height in the picture: two thirds of the cell, an underline, none. The
// cursor blinks, so each pause is looked at four times, 150 ms apart, and
// the tallest cursor seen counts.
TEST_P(LinuxConsoleCaretshow, ShowsEachPause) {
  Guest guest(GetParam(), IMAGE_DIR);
  // The share of the cell's scan lines the cursor fills: the console's
  // nearest own size to the one asked (two thirds of the cell for a wide
  // cursor, an underline for a narrow one), or none where it is hidden.
  struct Height {
    double least, most;
  };
  auto height = [](const plans::caretshow::Pause& p) {
    if (!p.visible) return Height{0.0, 0.0};
    return p.size >= 50 ? Height{0.55, 0.80} : Height{0.05, 0.25};
  };
  using namespace plans::caretshow;
  std::optional<Want> want;
  for (int n = 0; n < 3; ++n) {
    const Pause& p = kPauses[n];
    const Height h = height(p);
    SCOPED_TRACE(p.caption.text);
    std::optional<Console> screen = guest.report("pause" + std::to_string(n + 1));
    if (!screen.has_value()) {
      ADD_FAILURE() << "no screen reported: " << guest.markers();
      return;
    }
    if (!want) {
      want.emplace(screen->cols, screen->rows);
      want->write(kMiddle.col, kMiddle.row, kMiddle.text);
      want->write(kNextLine.col, kNextLine.row, kNextLine.text);
    }
    want->write(p.caption.col, p.caption.row, p.caption.text);
    EXPECT_EQ(want->differences(*screen), "");
    EXPECT_EQ(screen->cursor_col, p.caption.end_col());
    EXPECT_EQ(screen->cursor_row, p.caption.row);

    int tallest = 0, cell_h = 0;
    for (int shot = 0; shot < 4; ++shot) {
      if (shot > 0) std::this_thread::sleep_for(150ms);
      Picture pic = guest.screendump(n * 4 + shot);
      ASSERT_GT(pic.width, 0) << "no screendump";
      cell_h = pic.height / screen->rows;
      tallest = std::max(tallest, lit_lines(pic, *screen, p.caption.end_col(), p.caption.row));
    }
    double share = static_cast<double>(tallest) / cell_h;
    std::cout << "cursor at pause " << n + 1 << ": " << tallest << " of " << cell_h << " scan lines\n";
    EXPECT_GE(share, h.least) << tallest << " of " << cell_h << " scan lines";
    EXPECT_LE(share, h.most) << tallest << " of " << cell_h << " scan lines";

    for (const char* key = kTyped[n]; *key != '\0'; ++key) guest.press(std::string(1, *key));  // QEMU's names: "5"
    guest.press("ret");
    want->write(p.caption.end_col(), p.caption.row, kTyped[n]);
  }
  const std::optional<Console> screen = guest.screen_at_exit();
  if (!screen.has_value() || !want.has_value()) return;  // no screen: a failure already; want is set at the first pause
  EXPECT_EQ(want->differences(*screen), "");
}

class LinuxConsoleKeys : public LinuxConsole {};

// Keys typed through QEMU's keyboard (tests/guest/teclas.c, leer), each
// once the key call waits in the library's modes, as the guest's init
// says: each reads as its value, the console's own F1 (ESC [ [ A) too,
// and none is echoed.
TEST_P(LinuxConsoleKeys, EachKeyReadsAsItsValue) {
  Guest guest(GetParam(), IMAGE_DIR);
  const struct {
    const char* qcode;
    int value;
  } keys[] = {{"up", TECLA_ARRIBA},        {"f1", TECLA_F1},          {"f5", TECLA_F5},
              {"f12", TECLA_F12},          {"home", TECLA_INICIO},    {"delete", TECLA_SUPRIMIR},
              {"pgdn", TECLA_AVPAG},       {"a", 'a'},                {"esc", TECLA_ESC},
              {"ret", TECLA_ENTER},        {"backspace", TECLA_RETROCESO}, {"q", 'q'}};
  Want want(80, 34);
  int row = 0;
  for (const auto& k : keys) {
    SCOPED_TRACE(k.qcode);
    ASSERT_TRUE(guest.marked("key" + std::to_string(row + 1))) << guest.markers();
    guest.press(k.qcode);
    want.write(0, row++, "tecla " + std::to_string(k.value) + ";");
  }
  const std::optional<Console> screen = guest.screen_at_exit();
  if (!screen.has_value()) return;
  EXPECT_EQ(want.differences(*screen), "");
}

// loadbar in the UTF-8 and C locales, each in the console's UTF-8 and
// legacy modes; caretshow in one.
const Case kLoadbarCases[] = {
    {"utf8_locale_utf8_console", "loadbar", "C.UTF-8", "utf8"},
    {"utf8_locale_legacy_console", "loadbar", "C.UTF-8", "legacy"},
    {"C_locale_utf8_console", "loadbar", "C", "utf8"},
    {"C_locale_legacy_console", "loadbar", "C", "legacy"},
};
const Case kCaretshowCases[] = {
    {"utf8_console", "caretshow", "C.UTF-8", "utf8"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinuxConsoleLoadbar, ::testing::ValuesIn(kLoadbarCases),
                         [](const auto& info) { return std::string(info.param.name); });
const Case kCajasCases[] = {
    {"utf8_locale", "cajas", "C.UTF-8", "utf8"},
    {"C_locale", "cajas", "C", "utf8"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LinuxConsoleCajas, ::testing::ValuesIn(kCajasCases),
                         [](const auto& info) { return std::string(info.param.name); });
const Case kKeysCases[] = {
    {"utf8_console", "teclas", "C.UTF-8", "utf8"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LinuxConsoleKeys, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, LinuxConsoleCaretshow, ::testing::ValuesIn(kCaretshowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
