// Keys read by a program of one's own (tests/guest/teclas.c) on a
// pseudo-terminal, typed as a person types them: each key class, a lone
// Esc, a menu then scanf, a game loop, and the terminal's modes, read by
// the test itself, on every way out: a return, Ctrl+C, SIGTERM, SIGHUP,
// Ctrl+Z and fg.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include <consola/console.h>

#include "harness.h"
#include "programs.h"
#include "shell.h"

namespace {

using screen::Options;
using screen::Pty;

Options key_options() { return programs::builds().front().options(80, 25); }

// On a clear terminal, so that the rows show the program's lines alone.
Options clear_key_options() {
  Options o = key_options();
  o.before.clear();
  return o;
}

// Built with AddressSanitizer, the program has SIGSEGV, SIGBUS and SIGFPE
// handlers of the runtime's own, which the library leaves alone, as any
// of the program's: the run asks the runtime for none (handle_segv=0,
// handle_sigbus=0, handle_sigfpe=0). Its leak check at the exit needs
// ptrace, which strace holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnSegvHandler = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnSegvHandler = true;
#else
constexpr bool kOwnSegvHandler = false;
#endif
#else
constexpr bool kOwnSegvHandler = false;
#endif

// Until the terminal's echo is off: the library holds the keyboard (or,
// before any key call, a wait has the echo off), output read meanwhile.
bool library_holds(Pty& pty) {
  return screen::wait_until([&] {
    pty.pump(std::chrono::milliseconds(0));
    return (pty.modes().c_lflag & ECHO) == 0;
  });
}

// The program's clock a stand-in, held still while `hold` is there: a
// wait begun lasts until the row lets it go.
void hold_clock(Options& o, const screen::TempFile& hold) {
  std::ofstream(hold.path()) << "held";
  screen::use_stand_ins(o);
  o.env.push_back("STAND_IN_CLOCK_HOLD=" + hold.path());
}

bool let_clock_go(const screen::TempFile& hold) { return std::remove(hold.path().c_str()) == 0; }

// The rows that hold something, top to bottom, without their trailing blanks.
std::vector<std::string> lines_shown(const screen::Screen& s) {
  std::vector<std::string> shown;
  for (int row = 0; row < s.rows(); ++row) {
    std::string text = s.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) shown.push_back(text);
  }
  return shown;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The program's line for a key, ended so that no value is taken for the
// start of another (27 for 278).
std::string line(int key) { return "tecla " + std::to_string(key) + ";"; }

// Each key as the terminal sends it, typed, and the value it reads as:
// each key gives one line, its own, and nothing after it (no byte of a
// sequence left over as a key of its own).
TEST(Keys, EachKeyTypedReadsAsItsValue) {
  struct Typed {
    const char* bytes;
    int key;
  } typed[] = {
      {"a", 'a'},           {"\r", TECLA_ENTER},         {"\t", TECLA_TAB},           {"\x7f", TECLA_RETROCESO},
      {"\x1b[A", TECLA_ARRIBA}, {"\x1bOB", TECLA_ABAJO}, {"\x1b[1;5C", TECLA_DERECHA}, {"\x1b[H", TECLA_INICIO},
      {"\x1b[6~", TECLA_AVPAG}, {"\x1b[3~", TECLA_SUPRIMIR}, {"\x1bOP", TECLA_F1},    {"\x1b[24~", TECLA_F12},
      {"\xc3\xb1", 164},    {"\x1b[25~", TECLA_OTRA},    {"\x1b", TECLA_ESC},         {"z", 'z'},
  };
  Pty pty({TECLAS_PROGRAM, "leer"}, clear_key_options());
  const termios before = pty.start_modes();  // read before the program could change them
  std::vector<std::string> want;
  for (const Typed& t : typed) {
    const std::string bytes = ::testing::PrintToString(std::string(t.bytes));
    ASSERT_TRUE(pty.wait_reading());
    ASSERT_TRUE(library_holds(pty));
    const termios reading = pty.modes();
    EXPECT_EQ(reading.c_lflag & (ICANON | ECHO), 0u) << "a key call reads with no line editing and no echo";
    EXPECT_EQ((reading.c_lflag ^ before.c_lflag) & ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL), 0u)
        << "nothing else of the local modes is the library's";
    EXPECT_EQ(reading.c_iflag, before.c_iflag);
    EXPECT_EQ(reading.c_oflag, before.c_oflag);
    EXPECT_EQ(reading.c_cc[VMIN], 1);
    EXPECT_EQ(reading.c_cc[VINTR], before.c_cc[VINTR]);
    pty.type(t.bytes);
    want.push_back(line(t.key));
    ASSERT_TRUE(screen::wait_until([&] {
      pty.pump(std::chrono::milliseconds(0));
      return lines_shown(pty.screen()).size() >= want.size();
    })) << bytes << " gave no line:\n" << pty.screen().dump();
    ASSERT_TRUE(pty.wait_reading()) << bytes;
    EXPECT_EQ(lines_shown(pty.screen()), want) << bytes << ": one line, its own";
  }
  pty.type("q");
  EXPECT_EQ(pty.wait_exit(), 0);
  want.push_back(line('q'));
  EXPECT_EQ(lines_shown(pty.screen()), want);
  EXPECT_TRUE(same_modes(pty.modes(), before)) << "the program's modes after it returned";
  // Nothing typed was echoed: the terminal got the program's own lines only.
  const std::string& t = pty.transcript();
  for (const char* typed_only : {"z", "\xc3\xb1", "[A", "^["}) {
    EXPECT_EQ(t.find(typed_only), std::string::npos) << typed_only << " echoed: " << ::testing::PrintToString(t);
  }
}

// A report the terminal sends that is no key (focus in, left switched on
// by an earlier program), right after a key: no key waits once the key is
// read, so a game's loop goes on instead of blocking in a read. The keys
// may land between the library's calls, where the program's own mode
// holds: here one that echoes nothing.
TEST(Keys, AReportThatGivesNoKeyIsNoKeyWaiting) {
  Options o = clear_key_options();
  o.echo = false;
  Pty pty({TECLAS_PROGRAM, "bucle"}, o);
  ASSERT_TRUE(pty.wait_shown("sin tecla"));
  pty.type("x\x1b[I\x1b[O");  // a key, then two reports in the same read
  std::vector<std::string> want = {"bucle", "sin tecla", line('x'), "sin tecla"};
  EXPECT_TRUE(screen::wait_until([&] {
    pty.pump(std::chrono::milliseconds(0));
    return lines_shown(pty.screen()) == want;
  })) << pty.screen().dump();
  // A lone Esc, a game's way out, waits until the terminal has been quiet.
  pty.type("\x1b");
  want.push_back(line(TECLA_ESC));
  want.emplace_back("sin tecla");
  EXPECT_TRUE(screen::wait_until([&] {
    pty.pump(std::chrono::milliseconds(0));
    return lines_shown(pty.screen()) == want;
  })) << pty.screen().dump();
}

// A menu chosen with the arrows (tecla_leer alone), then "Cargando..."
// over three delays, then two numbers read by scanf, which sees its line
// with the echo and line editing it always had: the delays made with the
// keyboard the program's leave it so.
TEST(Keys, AMenuThenDelaysThenScanfReadsItsLineAsBefore) {
  Pty pty({TECLAS_PROGRAM, "menu"}, key_options());
  ASSERT_TRUE(pty.wait_shown("menu"));
  pty.type("\x1b[B");
  pty.type("\x1b[B");
  pty.type("\x1b[A");
  pty.type("\x1b[B\r");
  ASSERT_TRUE(pty.wait_shown("numeros?"));
  ASSERT_TRUE(pty.wait_reading());
  pty.type("4x\x7f" "2 7\r");  // a typo, rubbed out with Backspace: the line editor's
  EXPECT_TRUE(pty.wait_shown("opcion 2 numeros 42 7")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
  EXPECT_TRUE(pty.screen().contains("numeros? 42 7")) << "the numbers echoed as typed:\n" << pty.screen().dump();
}

// Keys typed while the program waits in delay or in the sleeping wait
// after a key call are neither echoed nor lost: after a tecla_pulsada the
// library holds the keyboard through the wait; after a tecla_leer that
// gave it back (a menu's), the wait has the echo off and leaves the keys
// for the key calls after it. The wait, on a clock held still, lasts until
// the keys are at the terminal (a whole line, so that the program's own
// mode can say it holds them).
struct AWait {
  const char* mode;   // teclas juego: delay; dormir: the sleeping wait
  const char* first;  // the key call before it
};

void PrintTo(const AWait& w, std::ostream* os) { *os << w.mode << " " << w.first; }

class KeysDuringAWait : public ::testing::TestWithParam<AWait> {};

TEST_P(KeysDuringAWait, AreReadOnceAndNotEchoed) {
  const AWait& w = GetParam();
  Options o = clear_key_options();
  const screen::TempFile hold("clock-held");
  hold_clock(o, hold);
  Pty pty({TECLAS_PROGRAM, w.mode, w.first}, o);
  if (std::string(w.first) == "leer") {
    ASSERT_TRUE(pty.wait_reading());
    pty.type("x");
  }
  ASSERT_TRUE(pty.wait_shown("juego"));
  ASSERT_TRUE(library_holds(pty));
  pty.type("w");
  pty.type("\x1b[D");
  pty.type("s\r");
  ASSERT_TRUE(pty.wait_input_queued(6));
  ASSERT_TRUE(let_clock_go(hold));
  EXPECT_EQ(pty.wait_exit(), 0);
  const std::vector<std::string> want = {"juego", line('w'), line(TECLA_IZQUIERDA), line('s'), line(TECLA_ENTER),
                                         "fin"};
  EXPECT_EQ(lines_shown(pty.screen()), want) << "each key once, in order, unechoed:\n" << pty.screen().dump();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysDuringAWait,
                         ::testing::Values(AWait{"juego", "pulsada"}, AWait{"dormir", "pulsada"},
                                           AWait{"juego", "leer"}, AWait{"dormir", "leer"}),
                         [](const auto& info) {
                           return std::string(std::string(info.param.mode) == "juego" ? "delay" : "sleeping") +
                                  "_after_tecla_" + info.param.first;
                         });

// A key typed during a delay after a key call is the library's, taken as
// the program frees the keyboard: the line the program then reads with
// fgets is the one typed for it, and the key comes at the next key call.
TEST(Keys, AKeyTypedDuringADelayIsNotTheNextLinesStart) {
  Options o = key_options();
  const screen::TempFile hold("clock-held");
  hold_clock(o, hold);
  Pty pty({TECLAS_PROGRAM, "linea"}, o);
  ASSERT_TRUE(pty.wait_shown("espera"));
  ASSERT_TRUE(library_holds(pty));
  pty.type("w");
  ASSERT_TRUE(pty.wait_input_queued(1));
  ASSERT_TRUE(let_clock_go(hold));
  ASSERT_TRUE(pty.wait_shown("linea?"));
  ASSERT_TRUE(pty.wait_reading());
  pty.type("hola\r");
  EXPECT_TRUE(pty.wait_shown("linea [hola]")) << pty.screen().dump();
  EXPECT_TRUE(pty.wait_shown(line('w'))) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
}

// The keys typed while a game's loop does its own work between its key
// calls (here, where it waits in sigwait, a call the library never makes):
// each comes once, in order, none echoed, Backspace as a key of its own,
// through both ways of asking; after the loop, the keyboard freed, the
// line read has its echo and its editing.
class OwnWork : public ::testing::TestWithParam<const char*> {};

TEST_P(OwnWork, LosesAndEchoesNoKeyTypedThen) {
  Pty pty({TECLAS_PROGRAM, "obra", GetParam()}, clear_key_options());
  ASSERT_TRUE(pty.wait_shown("obra"));
  ASSERT_TRUE(pty.wait_in_call(SYS_rt_sigtimedwait));
  pty.type("a");
  pty.type("\x7f");
  pty.type("\x1b[A");
  pty.type("b");
  std::vector<std::string> want = {"obra", line('a'), line(TECLA_RETROCESO), line(TECLA_ARRIBA), line('b')};
  // One frame at a time, each let go from its own work.
  const auto frames_until = [&](const std::vector<std::string>& shown) {
    return screen::wait_until([&] {
      if (lines_shown(pty.screen()) == shown) return true;
      if (pty.in_call(SYS_rt_sigtimedwait)) kill(pty.pid(), SIGUSR1);
      pty.pump(std::chrono::milliseconds(1));
      return lines_shown(pty.screen()) == shown;
    });
  };
  EXPECT_TRUE(frames_until(want)) << pty.screen().dump();
  ASSERT_TRUE(pty.wait_in_call(SYS_rt_sigtimedwait));
  pty.type("q");
  want.emplace_back("fin");
  want.emplace_back("linea?");
  EXPECT_TRUE(frames_until(want)) << pty.screen().dump();
  ASSERT_TRUE(pty.wait_reading());
  EXPECT_NE(pty.modes().c_lflag & ECHO, 0u) << "the keyboard freed: the program's own modes";
  pty.type("holx\x7f" "a\r");
  EXPECT_EQ(pty.wait_exit(), 0);
  want.back() = "linea? hola";
  want.emplace_back("linea [hola]");
  EXPECT_EQ(lines_shown(pty.screen()), want) << pty.screen().dump();
}

INSTANTIATE_TEST_SUITE_P(Keys, OwnWork, ::testing::Values("si", "mientras"), [](const auto& info) {
  return std::string(std::string(info.param) == "si" ? "if_a_key_waits" : "while_keys_wait");
});

// A game's loop whose key arrives in pieces, its second piece well inside
// the quiet time after the first, as over a link that splits writes: the
// library has read the first piece with a key before it, the loop's wait
// then passes (on the stand-in clock, which moves only as the program
// reads it or sleeps) while the rest of the key reaches the terminal, and
// the next key call reads the rest before it calls the first piece quiet.
// Through both key calls that may come first after a wait.
struct Pieces {
  const char* name;
  const char* first;  // typed after a key x, read with it
  const char* rest;   // typed during the loop's wait, after the library read the first
  int key;            // what they read as; 0: nothing (a report that gives no key)
};

void PrintTo(const Pieces& p, std::ostream* os) { *os << p.name; }

class KeyInPieces : public ::testing::TestWithParam<std::tuple<Pieces, std::string>> {};

TEST_P(KeyInPieces, ReadsAsTheKeyWhole) {
  const auto& [p, how] = GetParam();
  Options o = clear_key_options();
  screen::use_stand_ins(o);
  Pty pty({TECLAS_PROGRAM, "trozos", how}, o);
  ASSERT_TRUE(pty.wait_shown("trozos"));
  ASSERT_TRUE(pty.wait_in_call(SYS_rt_sigtimedwait));
  // One turn of the loop, let go from its own work: back in it once the
  // terminal has nothing more for it.
  const auto turn = [&] {
    kill(pty.pid(), SIGUSR1);
    return pty.wait_input_taken() && pty.wait_in_call(SYS_rt_sigtimedwait);
  };
  pty.type(std::string("x") + p.first);
  ASSERT_TRUE(pty.wait_input_queued(static_cast<int>(1 + std::strlen(p.first))));
  ASSERT_TRUE(turn());
  ASSERT_TRUE(pty.wait_shown(line('x')));
  pty.type(p.rest);
  ASSERT_TRUE(pty.wait_input_queued(static_cast<int>(std::strlen(p.rest))));
  if (p.key == 0 && how == "leer") {
    // The report gives no key: tecla_leer waits on for one.
    kill(pty.pid(), SIGUSR1);
    ASSERT_TRUE(pty.wait_input_taken());
    ASSERT_TRUE(pty.wait_reading());
    pty.type("q");
  } else {
    ASSERT_TRUE(turn());
    pty.type("q");
    ASSERT_TRUE(pty.wait_input_queued(1));
    kill(pty.pid(), SIGUSR1);
  }
  EXPECT_EQ(pty.wait_exit(), 0);
  std::vector<std::string> want = {"trozos", line('x')};
  if (p.key != 0) want.push_back(line(p.key));
  want.emplace_back("fin");
  EXPECT_EQ(lines_shown(pty.screen()), want) << pty.screen().dump();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyInPieces,
    ::testing::Combine(::testing::Values(Pieces{"Up_split_after_CSI", "\x1b[", "A", TECLA_ARRIBA},
                                         Pieces{"Up_split_after_ESC", "\x1b", "[A", TECLA_ARRIBA},
                                         Pieces{"F5_split_inside_its_number", "\x1b[1", "5~", TECLA_F5},
                                         Pieces{"a_focus_report_split_after_CSI", "\x1b[", "I", 0}),
                       ::testing::Values(std::string("leer"), std::string("pulsada"))),
    [](const auto& info) {
      return std::get<0>(info.param).name + std::string("_read_by_tecla_") + std::get<1>(info.param);
    });

// A game's frame, with the keyboard held and stdout buffered as the C
// library buffers it: every cell where and how the program drew it, its
// own puts (which the C library sends at its line end) and the library's
// moves in the order written, and the moves left out only where the
// cursor stands at the cell already, by the time the key call waits.
TEST(Keys, AGamesFrameLandsWhereItWasDrawn) {
  Pty pty({TECLAS_PROGRAM, "marco"}, clear_key_options());
  ASSERT_TRUE(pty.wait_reading());
  pty.type("x");
  ASSERT_TRUE(pty.wait_shown("fin"));
  ASSERT_TRUE(pty.wait_reading());
  const screen::Screen s = pty.screen();
  const std::vector<std::pair<int, std::string>> rows = {
      {2, "          hola"}, {4, "abc"}, {5, "\xc3\xb1 Y"}, {6, " T"}, {7, "mno"}, {9, "fin"}};
  for (const auto& [row, text] : rows) {
    std::string shown = s.row_text(row);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, text) << "row " << row << "\n" << s.dump();
  }
  EXPECT_EQ(s.cell(10, 2).fg, 11) << "in its colour, bright yellow";
  pty.type("q");
  EXPECT_EQ(pty.wait_exit(), 0);
}

// A game's frame on a terminal that shows a frame whole (synchronized
// output: kitty here) is begun before its first byte and ended before the
// key call waits; no other kind of terminal is sent either.
TEST(Keys, AGamesFrameIsShownWholeWhereTheTerminalCan) {
  for (const char* term : {"xterm-kitty", "xterm-256color", "screen", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    Options o = clear_key_options();
    o.term = term;
    Pty pty({TECLAS_PROGRAM, "marco", "1"}, o);
    ASSERT_TRUE(pty.wait_reading());
    pty.type("x");
    ASSERT_TRUE(pty.wait_shown("fin"));
    ASSERT_TRUE(pty.wait_reading());
    pty.type("q");
    EXPECT_EQ(pty.wait_exit(), 0);
    const std::string& t = pty.transcript();
    const std::string begin = "\x1b[?2026h";
    const std::string end = "\x1b[?2026l";
    if (std::string(term) != "xterm-kitty") {
      EXPECT_EQ(t.find("2026"), std::string::npos) << ::testing::PrintToString(t);
      continue;
    }
    // Each frame: the screen of dots, then the cells after the clear.
    const std::size_t first = t.find(begin);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, t.find("00 ....")) << "begun before its first byte";
    const std::size_t ended = t.find(end, first);
    ASSERT_NE(ended, std::string::npos);
    EXPECT_GT(ended, t.rfind("00 ....")) << "ended after its last";
    const std::size_t second = t.find(begin, ended);
    ASSERT_NE(second, std::string::npos) << "the second frame begun";
    EXPECT_LT(second, t.find("hola"));
    EXPECT_GT(t.find(end, second), t.find("fin")) << "ended before the key call waits";
  }
}

// Whole screens drawn in a game's loop on a terminal left non-blocking and
// stalled (Ctrl+S): the frames wait for it, none lost, and the last is
// whole when it takes output again (Ctrl+Q).
TEST(Keys, GamesFramesOnAStalledNonBlockingTerminalLoseNothing) {
  Options o = clear_key_options();
  o.nonblocking = true;
  Pty pty({TECLAS_PROGRAM, "marco", "40"}, o);
  ASSERT_TRUE(pty.wait_reading());
  pty.type("\x13" "x");  // Ctrl+S: the terminal stops taking output
  ASSERT_TRUE(screen::wait_until([&] { return pty.in_call(SYS_select) || pty.in_call(SYS_pselect6); }))
      << "the frames never waited on the stalled terminal";
  pty.type("\x11");  // Ctrl+Q
  ASSERT_TRUE(pty.wait_shown("fin"));
  ASSERT_TRUE(pty.wait_reading());
  pty.type("q");
  EXPECT_EQ(pty.wait_exit(), 0);
  // Every row of every screen reached the terminal, each after its move.
  const std::string& t = pty.transcript();
  for (int n = 0; n < 40; ++n) {
    char text[8];
    (void)std::snprintf(text, sizeof text, "%02d ....", n);
    int rows = 0;
    for (std::size_t at = t.find(text); at != std::string::npos; at = t.find(text, at + 1)) ++rows;
    EXPECT_EQ(rows, 20) << "screen " << n;
  }
}

// A game that draws a whole frame each time, on a terminal that has
// stopped reading: the keys typed while its write is blocked are neither
// echoed nor edited away.
TEST(Keys, AGameOnATerminalThatReadsSlowlyLosesAndEchoesNoKey) {
  Pty pty({TECLAS_PROGRAM, "lento"}, clear_key_options());
  ASSERT_TRUE(pty.wait_shown("="));
  ASSERT_TRUE(pty.wait_in_call(SYS_write, false)) << "a frame's write never blocked";
  pty.type("a");
  pty.type("\x7f");
  pty.type("\x1b[A");
  pty.type("b");
  const std::string want = "= " + std::to_string('a') + " " + std::to_string(TECLA_RETROCESO) + " " +
                           std::to_string(TECLA_ARRIBA) + " " + std::to_string('b');
  EXPECT_TRUE(screen::wait_until([&] {
    pty.pump(std::chrono::milliseconds(0));
    // Its top row as written (the screen of so long a run is not replayed).
    return pty.transcript().find("\x1b[1;1H" + want + "\x1b[") != std::string::npos;
  })) << "no frame showed " << want;
  pty.type("q");
  EXPECT_EQ(pty.wait_exit(), 0);
  const std::string& t = pty.transcript();
  for (const char* typed_only : {"a", "b", "^["}) {
    EXPECT_EQ(t.find(typed_only), std::string::npos) << typed_only << " echoed";
  }
}

// A pause written with tecla_pulsada and consola_esperar, then the
// keyboard freed: scanf reads its line with its echo and its editing.
TEST(Keys, APauseThenTheKeyboardFreedThenScanfReadsItsLine) {
  Pty pty({TECLAS_PROGRAM, "pausa"}, clear_key_options());
  ASSERT_TRUE(pty.wait_shown("pausa"));
  ASSERT_TRUE(library_holds(pty));
  pty.type("x");
  ASSERT_TRUE(pty.wait_shown("numero?"));
  ASSERT_TRUE(pty.wait_reading());
  pty.type("4x\x7f" "2\r");
  EXPECT_EQ(pty.wait_exit(), 0);
  const std::vector<std::string> want = {"pausa", line('x'), "numero? 42", "numero 42"};
  EXPECT_EQ(lines_shown(pty.screen()), want) << pty.screen().dump();
}

// Before any key call, a splash screen's delay: what is typed meanwhile is
// not echoed, and is the start of the line the program reads next; what is
// typed at the prompt after it is echoed, and edited, as always. The delay,
// on a stand-in clock held still, lasts until the terminal holds the
// letters typed during it (Ctrl+D hands a line begun to the reader as it
// stands, so that the terminal can say it holds them).
TEST(Keys, KeysTypedDuringASplashStartTheLineUnechoedAndTheRestIsEchoed) {
  Options o = clear_key_options();
  const screen::TempFile hold("clock-held");
  hold_clock(o, hold);
  Pty pty({TECLAS_PROGRAM, "cargando"}, o);
  const termios before = pty.start_modes();
  ASSERT_TRUE(pty.wait_shown("cargando"));
  ASSERT_TRUE(library_holds(pty));
  EXPECT_EQ(pty.modes().c_lflag ^ before.c_lflag, static_cast<tcflag_t>(ECHO | ECHONL) & before.c_lflag)
      << "the echo alone off: the line is still the line discipline's";
  pty.type("Anx\x7f" "a\x04");  // edited as the line discipline edits it
  ASSERT_TRUE(pty.wait_input_queued(3));
  ASSERT_TRUE(let_clock_go(hold));
  ASSERT_TRUE(pty.wait_shown("linea?"));
  ASSERT_TRUE(pty.wait_reading());
  EXPECT_TRUE(same_modes(pty.modes(), before)) << "the program's own modes at its line read";
  pty.type("Luisx\x7f" "a\r");
  EXPECT_EQ(pty.wait_exit(), 0);
  const std::vector<std::string> want = {"MI JUEGO - cargando...", "linea? Luisa", "linea [AnaLuisa]"};
  EXPECT_EQ(lines_shown(pty.screen()), want) << pty.screen().dump();
}

// Keys typed while loadbar's bar waits (its first delay, on a stand-in
// clock held still) are not echoed over the bar, as on a Windows console;
// the bar then fills as planned. (Between two delays the echo is the
// program's again, for the moment it draws a cell: a key the terminal
// takes in then is echoed.)
TEST(Keys, KeysTypedDuringLoadbarsBarDoNotWriteOverIt) {
  Options o = key_options();
  const screen::TempFile hold("clock-held");
  hold_clock(o, hold);
  Pty pty(programs::builds().front().argv("loadbar"), o);
  ASSERT_TRUE(library_holds(pty));
  // A whole line, so that the terminal can say it holds it (a line begun
  // counts as nothing there) before the bar goes on.
  pty.type("xyz\r");
  ASSERT_TRUE(pty.wait_input_queued(4));
  ASSERT_TRUE(let_clock_go(hold));
  EXPECT_EQ(pty.wait_exit(), 0);
  const screen::Screen s = pty.screen();
  EXPECT_FALSE(s.contains("xyz")) << s.dump();
  for (int col = 1; col <= 78; ++col) EXPECT_EQ(s.cell(col, 9).ch, U'\u2588') << "bar cell " << col << "\n" << s.dump();
}

// Ctrl+C while loadbar's bar waits (on a stand-in clock held still): the
// program ends by the signal, with the terminal's own modes and colours.
TEST(Keys, CtrlCDuringLoadbarsBarLeavesTheTerminalsOwnColours) {
  Options o = key_options();
  const screen::TempFile hold("clock-held");
  hold_clock(o, hold);
  Pty pty(programs::builds().front().argv("loadbar"), o);
  const termios before = pty.start_modes();
  ASSERT_TRUE(library_holds(pty));
  ASSERT_NE(pty.screen().pen_fg(), screen::kDefault) << "the bar's colours while it waits";
  pty.type("\x03");
  EXPECT_EQ(pty.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(WIFSIGNALED(pty.raw_status()));
  EXPECT_TRUE(same_modes(pty.modes(), before));
  EXPECT_EQ(pty.screen().pen_fg(), screen::kDefault);
  EXPECT_EQ(pty.screen().pen_bg(), screen::kDefault);
}

// Ctrl+C during a program's first wait, before anything has asked what
// the terminal is: the handler that gives the terminal back finds it
// known, and calls nothing that is unsafe there (the first look at the
// locale, newlocale, would be).
TEST(Keys, CtrlCDuringTheFirstWaitRunsNothingUnsafeInTheHandler) {
  Options o = clear_key_options();
  const screen::TempFile hold("clock-held");
  const screen::TempFile calls("handler-calls");
  hold_clock(o, hold);
  o.env.push_back("STAND_IN_HANDLER_LOG=" + calls.path());
  Pty pty({TECLAS_PROGRAM, "cargando"}, o);
  ASSERT_TRUE(library_holds(pty));
  pty.type("\x03");
  EXPECT_EQ(pty.wait_exit(), 128 + SIGINT);
  std::ifstream in(calls.path());
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(logged, "") << "called inside the handler";
}

// A game's loop left with the keyboard still the library's, by a SIGINT
// handler of the program's own that calls exit(0) during a wait, or by a
// return from main: the terminal's modes are the program's again.
class LeftHeld : public ::testing::TestWithParam<const char*> {};

TEST_P(LeftHeld, GivesTheModesBackOnExit) {
  Pty pty({TECLAS_PROGRAM, "salir", GetParam()}, key_options());
  const termios before = pty.start_modes();
  ASSERT_TRUE(pty.wait_shown("juego"));
  ASSERT_TRUE(library_holds(pty));
  pty.type(std::string(GetParam()) == "manejador" ? "\x03" : "k");
  EXPECT_EQ(pty.wait_exit(), 0);
  EXPECT_TRUE(WIFEXITED(pty.raw_status())) << "ended by its own exit";
  EXPECT_TRUE(same_modes(pty.modes(), before));
}

INSTANTIATE_TEST_SUITE_P(Keys, LeftHeld, ::testing::Values("manejador", "volver"), [](const auto& info) {
  return std::string(std::string(info.param) == "manejador" ? "by_its_own_handlers_exit" : "by_a_return_from_main");
});

// The library's signal handlers are in place exactly while something is
// to be given back (the keyboard held, the colours set), only over a
// default disposition, restarting the program's own reads; once nothing
// is, the default comes back only where the library's handler is still
// the one there.
TEST(Keys, SignalHandlersFollowWhatIsToBeGivenBackAndLeaveTheProgramsOwn) {
  Pty pty({TECLAS_PROGRAM, "senales"}, clear_key_options());
  EXPECT_EQ(pty.wait_exit(), 0);
  const std::vector<std::string> want = {
      "antes: por omision", "retenido: de la biblioteca, que reanuda", "liberado: por omision",
      "con colores: de la biblioteca, que reanuda", "restablecido: por omision",
      "el suyo, puesto entretanto: suyo", "el suyo, puesto antes: suyo", "ignorada: ignorada",
      "el suyo, con SA_SIGINFO: suyo"};
  EXPECT_EQ(lines_shown(pty.screen()), want);
}

// The system calls strace counts for `teclas pulsar calls` on the
// terminal, or -1 where strace could not trace it.
long system_calls(const std::string& strace, int calls) {
  const screen::TempFile log("strace");
  Pty pty({strace, "-f", "-c", "-o", log.path(), TECLAS_PROGRAM, "pulsar", std::to_string(calls)},
          clear_key_options());
  if (pty.wait_exit() != 0) return -1;
  std::ifstream in(log.path());
  long total = -1;
  for (std::string text; std::getline(in, text);) {
    // "100.00  0.000123  4  31  2  total": the calls are the fourth field.
    std::istringstream fields(text);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.size() >= 5 && words.back() == "total") total = std::atol(words[3].c_str());
  }
  return total;
}

// A game's loop asks tecla_pulsada sixty times a second: with the keyboard
// already the library's and no key waiting, each asks the terminal at most
// four system calls' worth.
TEST(Keys, AskingWithTheKeyboardHeldTakesAtMostFourSystemCalls) {
  std::string strace = screen::shell_output("command -v strace");
  strace.erase(strace.find_last_not_of('\n') + 1);
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  if (kOwnSegvHandler) {
    GTEST_SKIP() << "built with AddressSanitizer, whose leak check at the exit needs ptrace itself, which strace "
                    "holds; the count is the plain build's";
  }
  const long one = system_calls(strace, 1);
  if (one < 0) GTEST_SKIP() << "strace cannot trace a program here (no ptrace)";
  const long many = system_calls(strace, 201);
  ASSERT_GT(many, one);
  EXPECT_LE(static_cast<double>(many - one) / 200, 4.0) << one << " calls for one, " << many << " for 201";
}

// The terminal hung up under a game's loop run as nohup runs it (SIGHUP
// ignored): tecla_pulsada says the end waits, tecla_leer gives it, and
// the loop ends, rather than asking forever or spinning.
TEST(Keys, AGameOnATerminalThatHangsUpSeesItsEnd) {
  // As Linux tells it (standard input no terminal once hung up), and as a
  // system whose isatty still says it is one (a stand-in).
  for (const bool still_a_terminal : {false, true}) {
    SCOPED_TRACE(still_a_terminal ? "isatty still says a terminal" : "isatty says no terminal");
    Options o = clear_key_options();
    if (still_a_terminal) {
      screen::use_stand_ins(o);
      o.env.emplace_back("STAND_IN_STDIN_A_TERMINAL=1");
    }
    Pty pty({TECLAS_PROGRAM, "colgado"}, o);
    ASSERT_TRUE(pty.wait_shown("colgado"));
    ASSERT_TRUE(library_holds(pty));
    pty.hang_up();
    EXPECT_EQ(pty.wait_exit(), 0);
  }
}

// From a file or a pipe, keys are its bytes, and its end is told at once:
// read one by one, and asked for while a game loops (a key waits at the
// end too, so the read after it tells the end and the loop ends). On
// Windows too, under Wine, where a line ends in CR LF.
class KeysFromAPipe : public ::testing::TestWithParam<programs::Build> {};

TEST_P(KeysFromAPipe, AreItsBytesThenItsEnd) {
  const programs::Build& b = GetParam();
  const std::string keys = line('a') + "\n" + line('b') + "\n" + line(TECLA_ENTER) + "\n";
  for (const char* mode : {"leer", "juego"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> argv = b.is_wine() ? b.argv("teclas") : std::vector<std::string>{TECLAS_PROGRAM};
    argv.emplace_back(mode);
    const std::string want = std::string(mode) == "leer" ? keys + line(TECLA_FIN_DE_ENTRADA) + "\n" : "juego\n" + keys;
    // From a file, the output to a file.
    int status = -1;
    std::string out = screen::run_plain(argv, "ab\n", b.options(80, 25), screen::Sink::file, &status);
    std::erase(out, '\r');
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, want) << "from a file";
    // From a pipe, the output on the terminal.
    screen::Options o = b.options(80, 25);
    if (!b.is_wine()) o.before.clear();  // a clear terminal, as Wine's console starts
    o.input = "ab\n";
    Pty pty(argv, o);
    EXPECT_EQ(pty.wait_exit(), 0) << "from a pipe";
    std::string shown;
    for (const std::string& text : lines_shown(pty.screen())) shown += text + "\n";
    EXPECT_EQ(shown, want) << "from a pipe";
  }
}

// From a pipe that stays open while a game loops, as a program's output
// piped in: whether a key waits is what the pipe and stdin's buffer hold
// now, so the keys come as they are written (each of a write read at once,
// though the C library read them ahead together), and an empty pipe never
// stops the loop.
//
// Under Wine the pipe is one made inside it, between Windows programs, by
// a relay (tests/windows/pipe_relay.cpp): Wine cannot look into one made
// outside it (PeekNamedPipe fails with ERROR_NOT_SUPPORTED).
TEST_P(KeysFromAPipe, HeldOpenGiveEachKeyAsItComesAndNeverBlock) {
  const programs::Build& b = GetParam();
  std::vector<std::string> argv = {TECLAS_PROGRAM, "bucle"};
  if (b.is_wine()) {
    argv = b.argv("pipe_relay");
    argv.insert(argv.end(), {"Z:" + b.dir + "/teclas.exe", "bucle"});
  }
  screen::Options o = b.options(80, 25);
  if (!b.is_wine()) o.before.clear();
  o.input = "";
  o.input_held = true;
  Pty pty(argv, o);
  std::vector<std::string> want = {"bucle", "sin tecla"};
  const auto shows = [&](const char* after) {
    EXPECT_TRUE(screen::wait_until([&] {
      pty.pump(std::chrono::milliseconds(0));
      return lines_shown(pty.screen()) == want;
    })) << after << ":\n" << pty.screen().dump();
  };
  shows("the empty pipe");
  pty.feed("ab\n");
  for (const int key : std::vector<int>{'a', 'b', TECLA_ENTER}) want.push_back(line(key));
  want.push_back("sin tecla");
  shows("three keys in one write");
  pty.feed("c");
  want.push_back(line('c'));
  want.push_back("sin tecla");
  shows("a key written later");
  pty.end_input();
  EXPECT_EQ(pty.wait_exit(), 0);
  want.push_back("fin");
  shows("the end");
}

INSTANTIATE_TEST_SUITE_P(Builds, KeysFromAPipe, ::testing::ValuesIn(programs::builds()), programs::build_name);

// A signal while a key call waits: the program's modes are back, and the
// program ends as the signal says.
struct Way {
  const char* name;
  const char* typed;  // typed at the terminal, or
  int signal;         // sent
};

// A name with no backslash: CTest reads one in a test's listed name as
// joining that line to the next, and the row after it would not run.
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }


class WaysOut : public ::testing::TestWithParam<Way> {};

TEST_P(WaysOut, LeaveTheProgramsModesAndItsExitStatus) {
  const Way& w = GetParam();
  Options o = key_options();
  if (kOwnSegvHandler) {
    if (w.signal == SIGSEGV) screen::add_asan_option(o, "handle_segv=0");
    if (w.signal == SIGBUS) screen::add_asan_option(o, "handle_sigbus=0");
    if (w.signal == SIGFPE) screen::add_asan_option(o, "handle_sigfpe=0");
  }
  Pty pty({TECLAS_PROGRAM, "esperar"}, o);
  const termios before = pty.start_modes();  // read before the program could change them
  ASSERT_TRUE(pty.wait_shown("esperando"));
  ASSERT_TRUE(pty.wait_reading());
  EXPECT_FALSE(same_modes(pty.modes(), before)) << "the library's modes while it waits";
  if (w.typed != nullptr) {
    pty.type(w.typed);
  } else {
    kill(pty.pid(), w.signal);
  }
  EXPECT_EQ(pty.wait_exit(), 128 + w.signal);
  // Ended by the signal itself, not by an exit with the same number: a
  // shell's loop stops on it, and a crash leaves its core.
  const int raw = pty.raw_status();
  EXPECT_TRUE(WIFSIGNALED(raw)) << "exited with " << (WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
  EXPECT_EQ(WIFSIGNALED(raw) ? WTERMSIG(raw) : 0, w.signal);
  EXPECT_TRUE(same_modes(pty.modes(), before));
  // The terminal's own cursor, shown, its own colours, and the title it kept.
  const screen::Screen s = pty.screen();
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.pen_fg(), screen::kDefault);
  EXPECT_EQ(s.pen_bg(), screen::kDefault);
  const std::string& t = pty.transcript();
  const std::size_t title_back = t.rfind("\x1b[23;2t");
  ASSERT_NE(title_back, std::string::npos) << "the title kept, given back";
  EXPECT_GT(title_back, t.rfind("Serpiente"));
}

INSTANTIATE_TEST_SUITE_P(Keys, WaysOut,
                         ::testing::Values(Way{"Ctrl+C", "\x03", SIGINT}, Way{"Ctrl and the backslash key", "\x1c", SIGQUIT},
                                           Way{"SIGTERM", nullptr, SIGTERM}, Way{"SIGHUP", nullptr, SIGHUP},
                                           Way{"SIGSEGV, as a crash gives it", nullptr, SIGSEGV},
                                           Way{"SIGABRT, as abort gives it", nullptr, SIGABRT},
                                           Way{"SIGBUS, as a crash gives it", nullptr, SIGBUS},
                                           Way{"SIGFPE, as a crash gives it", nullptr, SIGFPE},
                                           Way{"SIGILL, as a crash gives it", nullptr, SIGILL}),
                         [](const auto& info) {
                           const int n = info.param.signal;
                           return std::string(info.param.typed != nullptr ? "typed_" : "sent_") +
                                  (n == SIGINT ? "SIGINT" : n == SIGQUIT ? "SIGQUIT" : n == SIGTERM ? "SIGTERM"
                                   : n == SIGHUP ? "SIGHUP" : n == SIGSEGV ? "SIGSEGV" : n == SIGBUS ? "SIGBUS"
                                   : n == SIGFPE ? "SIGFPE" : n == SIGILL ? "SIGILL" : "SIGABRT");
                         });

// Ctrl+Z in a job of its own, twice: stopped, the shell's side has the
// program's modes, and the terminal's own cursor and colours; at fg the
// key call goes on with its own, and the program's screen, and the key
// typed then is read unechoed.
TEST(Keys, CtrlZGivesTheModesBackAndFgGoesOn) {
  Pty pty({TECLAS_PROGRAM, "trabajo"}, key_options());
  ASSERT_TRUE(pty.wait_shown("esperando"));
  ASSERT_TRUE(library_holds(pty));
  pty.type("\x1a");
  ASSERT_TRUE(pty.wait_shown("detenido con los modos del programa")) << pty.screen().dump();
  {
    // Stopped: the shell's side has the terminal's own cursor and colours
    // (the screen as it stood when the supervisor wrote, fg being at once).
    const std::string& t = pty.transcript();
    const screen::Screen s(80, 25, key_options().before + t.substr(0, t.find("detenido")));
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.pen_fg(), screen::kDefault);
    EXPECT_EQ(s.pen_bg(), screen::kDefault);
    // Its own title back from the stack, before the supervisor wrote.
    const std::size_t stopped = t.find("detenido");
    EXPECT_NE(t.rfind("\x1b[23;2t", stopped), std::string::npos) << "the terminal's title given back";
  }
  ASSERT_TRUE(library_holds(pty)) << "fg: the library's modes again";
  {
    // At fg, the program's title again, kept over the terminal's once more.
    const std::string& t = pty.transcript();
    EXPECT_TRUE(screen::wait_until([&] {
      pty.pump(std::chrono::milliseconds(0));
      return t.find("\x1b[22;2t\x1b]2;Serpiente", t.find("detenido")) != std::string::npos;
    })) << ::testing::PrintToString(t.substr(t.find("detenido")));
  }
  // Again: the handler is back for the next Ctrl+Z.
  pty.type("\x1a");
  ASSERT_TRUE(pty.wait_shown("detenido otra vez con los modos del programa")) << pty.screen().dump();
  ASSERT_TRUE(library_holds(pty)) << "fg again: the library's modes again";
  pty.type("k");
  EXPECT_TRUE(pty.wait_shown(line('k')));
  {
    // At fg, the program's own again: its key's line in its colours, its
    // cursor hidden.
    const screen::Screen s = pty.screen();
    EXPECT_FALSE(s.cursor_visible());
    EXPECT_EQ(s.cell(0, s.cursor_row() - 1).fg, 11) << "bright yellow, the console's 14:\n" << s.dump();
  }
  EXPECT_TRUE(pty.wait_shown("terminado con los modos del programa")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
}

// The terminal's own cursor, colours and title, shown, in the screen the
// transcript up to `upto` makes, with the program's title popped back.
void expect_the_terminals_own(const std::string& t, std::size_t upto, const char* when) {
  const screen::Screen s(80, 25, key_options().before + t.substr(0, upto));
  EXPECT_TRUE(s.cursor_visible()) << when;
  EXPECT_EQ(s.pen_fg(), screen::kDefault) << when;
  EXPECT_EQ(s.pen_bg(), screen::kDefault) << when;
  const std::size_t title_back = t.rfind("\x1b[23;2t", upto);
  ASSERT_NE(title_back, std::string::npos) << when << ": the title kept, given back";
  EXPECT_GT(title_back, t.rfind("Serpiente", upto)) << when;
}

// Ctrl+C while scanf waits for its line, after colours, a hidden cursor
// and a title were set: before any key call, and after the keyboard was
// freed. The program ends by the signal, the terminal has its own cursor,
// colours and title back, and its modes are the program's.
class CtrlCAtALineRead : public ::testing::TestWithParam<const char*> {};

TEST_P(CtrlCAtALineRead, GivesTheTerminalsOwnBack) {
  Pty pty({TECLAS_PROGRAM, "numero", GetParam()}, key_options());
  const termios before = pty.start_modes();
  ASSERT_TRUE(pty.wait_shown("numero?"));
  ASSERT_TRUE(pty.wait_reading());
  EXPECT_TRUE(same_modes(pty.modes(), before)) << "scanf reads in the program's own modes";
  pty.type("4\x03");
  EXPECT_EQ(pty.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(WIFSIGNALED(pty.raw_status()));
  EXPECT_TRUE(same_modes(pty.modes(), before));
  const std::string& t = pty.transcript();
  expect_the_terminals_own(t, t.size(), "after Ctrl+C");
}

INSTANTIATE_TEST_SUITE_P(Keys, CtrlCAtALineRead, ::testing::Values("antes", "liberado"), [](const auto& info) {
  return std::string(std::string(info.param) == "antes" ? "before_any_key_call" : "after_teclado_liberar");
});

// Ctrl+Z while scanf waits, in a job of its own: stopped, the shell's side
// has the terminal's own cursor, colours and title; at fg the program's
// again, and scanf goes on with its line.
TEST(Keys, CtrlZAtALineReadGivesTheTerminalsOwnBackAndFgTheProgramsAgain) {
  // The job is the supervisor's child, which the terminal cannot show in
  // its read: the keys typed before it reads wait in the line, echoed as
  // the program's own modes echo them.
  Pty pty({TECLAS_PROGRAM, "trabajo", "numero"}, key_options());
  ASSERT_TRUE(pty.wait_shown("numero?"));
  pty.type("\x1a");
  ASSERT_TRUE(pty.wait_shown("detenido con los modos del programa")) << pty.screen().dump();
  const std::string& t = pty.transcript();
  const std::size_t stopped = t.find("detenido");
  expect_the_terminals_own(t, stopped, "while stopped");
  EXPECT_TRUE(screen::wait_until([&] {
    pty.pump(std::chrono::milliseconds(0));
    return t.find("\x1b[22;2t\x1b]2;Serpiente", stopped) != std::string::npos;
  })) << "at fg, the program's title again: " << ::testing::PrintToString(t.substr(stopped));
  pty.type("42\r");
  EXPECT_TRUE(pty.wait_shown("terminado con los modos del programa")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
  const screen::Screen s = pty.screen();
  EXPECT_FALSE(s.cursor_visible()) << "the program's hidden cursor again";
  int row = 0;
  while (row < s.rows() && s.row_text(row).rfind("numero 42", 0) != 0) ++row;
  ASSERT_LT(row, s.rows()) << "scanf's number read after fg:\n" << s.dump();
  EXPECT_EQ(s.cell(0, row).fg, 11) << "its line in its colours, bright yellow:\n" << s.dump();
}

// A game's loop stopped with Ctrl+Z and sent to the background (bg), then
// ended there, by itself or by SIGTERM (kill %1): it ends as it would, not
// stopped by SIGTTOU for switching the terminal's modes from there.
class InTheBackgroundAfterBg : public ::testing::TestWithParam<const char*> {};

TEST_P(InTheBackgroundAfterBg, AGameEnds) {
  Pty pty({TECLAS_PROGRAM, "segundo_plano", GetParam()}, key_options());
  ASSERT_TRUE(pty.wait_shown("juego"));
  ASSERT_TRUE(library_holds(pty));
  pty.type("\x1a");
  const std::string want = std::string(GetParam()) == "matar" ? "terminado por la senal " + std::to_string(SIGTERM)
                                                              : "terminado con 0";
  EXPECT_TRUE(pty.wait_shown(want)) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, InTheBackgroundAfterBg, ::testing::Values("salir", "matar"), [](const auto& info) {
  return std::string(std::string(info.param) == "salir" ? "by_itself" : "by_SIGTERM");
});

// A program started in the background (./juego &) asks whether a key
// waits: the library leaves the terminal's modes alone there, so the
// program is not stopped for changing them.
TEST(Keys, InTheBackgroundTheModesStayAndNothingStops) {
  Pty pty({TECLAS_PROGRAM, "fondo"}, key_options());
  EXPECT_TRUE(pty.wait_shown("terminado con los modos del programa")) << pty.screen().dump();
  EXPECT_TRUE(pty.screen().contains("pulsada 0")) << pty.screen().dump();
  EXPECT_EQ(pty.wait_exit(), 0);
}

}  // namespace
