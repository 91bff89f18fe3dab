// The helpers over a console that keeps what it was last asked: what each
// call leaves it with, and how every request reaches it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "case_name.h"
#include <consola/console.h>

#include "fake_console.h"
#include "ticks.h"

using consola::reached;

namespace {

struct HelperCase {
  const char* name;
  std::function<void()> calls;
  fake::Screen left;  // what the console holds after the calls; unless a row says, as at the start
};

void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.name; }

class Helpers : public ::testing::TestWithParam<HelperCase> {
 protected:
  void SetUp() override {
    fake::reset();
    ForgC = 15;
    BackC = 0;
  }
};

TEST_P(Helpers, LeaveTheConsoleAsAsked) {
  GetParam().calls();
  EXPECT_EQ(fake::screen, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, Helpers,
    ::testing::Values(
        HelperCase{"top left", [] { gotoxy(3, 3); gotoxy(0, 0); }, {.x = 0, .y = 0}},
        HelperCase{"column first, then row", [] { gotoxy(10, 30); }, {.x = 10, .y = 30}},
        HelperCase{"only the low 16 bits reach the console", [] { gotoxy(65536 + 5, 70000); }, {.x = 5, .y = 4464}},
        HelperCase{"32768 narrows to a negative column", [] { gotoxy(32768, -1); }, {.x = -32768, .y = -1}},
        HelperCase{"wide and shown", [] { cursor_ocultar(25); cursor_cambiar(70); }, {.cursor_size = 70}},
        HelperCase{"narrow and hidden", [] { cursor_ocultar(10); }, {.cursor_size = 10, .cursor_shown = false}},
        HelperCase{"sizes go through unchecked", [] { cursor_cambiar(0); cursor_ocultar(-1); },
                   {.cursor_size = 4294967295u, .cursor_shown = false}}),
    cases::ByName{});

INSTANTIATE_TEST_SUITE_P(
    Colour, Helpers,
    ::testing::Values(
        HelperCase{"yellow on the remembered black", [] { textcolor(14); }, {.attribute = 0x0E}},
        HelperCase{"then a blue background", [] { textcolor(14); textbackground(1); }, {.attribute = 0x1E}},
        HelperCase{"only the low four bits of a colour count", [] { textcolor(18); }, {.attribute = 0x02}},
        HelperCase{"a bright background keeps its intensity bit", [] { textcolor(14); textbackground(9); },
                   {.attribute = 0x9E}},
        HelperCase{"light green on red", [] { textcolor(10); textbackground(4); }, {.attribute = 0x4A}},
        HelperCase{"the foreground starts bright white", [] { textbackground(4); }, {.attribute = 0x4F}},
        HelperCase{"SetColorAndBackground is not remembered", [] { SetColorAndBackground(14, 1); textcolor(12); },
                   {.attribute = 0x0C}},
        HelperCase{"minus 1 is foreground 15", [] { textcolor(-1); }, {.attribute = 0x0F}},
        HelperCase{"a negative background keeps its low bits", [] { textbackground(-16); }, {.attribute = 0x0F}}),
    cases::ByName{});

INSTANTIATE_TEST_SUITE_P(
    Screen, Helpers,
    ::testing::Values(
        HelperCase{"cleared, the next character lands home", [] { gotoxy(3, 4); pantalla_borrar(); },
                   {.clears = 1}},
        HelperCase{"cleared in the colours set before", [] { textbackground(1); pantalla_borrar(); },
                   {.attribute = 0x1F, .clears = 1}}),
    cases::ByName{});

// The size as the console says it now; where it cannot say (either
// dimension 0), a classic console's window.
TEST(Helpers, TellTheWindowSizeReadAtEachCall) {
  struct Case {
    consola::COORD window;
    int columns, rows;
  } cases[] = {{{120, 40}, 120, 40}, {{80, 25}, 80, 25}, {{0, 0}, 80, 25}, {{100, 0}, 80, 25}, {{0, 30}, 80, 25}};
  fake::reset();
  for (const Case& c : cases) {
    fake::window = c.window;
    EXPECT_EQ(pantalla_columnas(), c.columns) << c.window.X << " x " << c.window.Y;
    EXPECT_EQ(pantalla_filas(), c.rows) << c.window.X << " x " << c.window.Y;
  }
}

// The stopwatch's clock is the sleeping wait's, never the busy wait's
// processor-bound one.
TEST(Helpers, TheMillisecondsAreTheMonotonicClocks) {
  fake::reset();
  fake::clock_now = 5000;
  const long before = consola_milisegundos();
  consola_esperar(250);
  EXPECT_EQ(consola_milisegundos() - before, 250);
  EXPECT_EQ(fake::clock_readings, 0) << "delay's clock left alone";
}

TEST(Helpers, TheSleepingWaitAsksForTheWholeWait) {
  fake::reset();
  consola_esperar(80);
  consola_esperar(0);
  EXPECT_EQ(fake::slept_ms, 80);
  EXPECT_EQ(fake::clock_readings, 0) << "no busy wait";
}

// Every helper fetches the standard-output handle anew for its request,
// and sends what stdout holds first: none keeps a handle from an earlier
// call, and no request overtakes text written before it.
TEST(Helpers, EachRequestOnAFreshHandleAfterStdoutIsSent) {
  fake::reset();
  for (int twice = 0; twice < 2; ++twice) {
    gotoxy(1, 2);
    cursor_cambiar(70);
    cursor_ocultar(10);
    textcolor(14);
    textbackground(1);
    SetColorAndBackground(10, 0);
    pantalla_borrar();
  }
  EXPECT_EQ(fake::requests, 14);
  EXPECT_EQ(fake::on_a_stale_handle, 0);
  EXPECT_EQ(fake::before_stdout_was_sent, 0);
}

// The restore sends what stdout holds first too, and asks the console
// once each time.
TEST(Helpers, TheRestoreComesAfterTheTextBeforeIt) {
  fake::reset();
  consola_restablecer();
  consola_restablecer();
  EXPECT_EQ(fake::restores, 2);
  EXPECT_EQ(fake::before_stdout_was_sent, 0);
}

TEST(ColourMemory, HoldsTheCallersValuesUnmasked) {
  ForgC = 15;
  BackC = 0;
  textcolor(-1);
  textbackground(300);
  EXPECT_EQ(ForgC, -1);
  EXPECT_EQ(BackC, 300);
  SetColorAndBackground(1, 2);
  EXPECT_EQ(ForgC, -1);
  EXPECT_EQ(BackC, 300);
}

// The key calls over the key source: what each asks of it, in which mode,
// and which mode is in force after each call, the program's (.) or the
// key mode (k). A stream's bytes are read as keys, and no mode is switched
// for them; a wait keeps the key mode where it holds, and otherwise has
// the echo alone off over it (B, then W). The calls, a letter each: l tecla_leer, p tecla_pulsada, d delay,
// e consola_esperar, f teclado_liberar, r consola_restablecer.
struct KeyCase {
  const char* name;
  const char* stream;  // standard input a stream holding these bytes, or, where null, the console
  bool stream_waiting;  // what the stream says when asked whether a byte waits
  int keys[2];          // at the console, in order; 0 ends them
  bool switchable;      // false: a mode that cannot be switched (a job in the background)
  const char* calls;
  int results[6];     // each call's (a wait's: 0)
  const char* modes;  // after each call
  const char* asked;  // of the source, in order
  bool read_in_key_mode;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyCalls : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { fake::reset(); }
  void TearDown() override {
    teclado_liberar();  // the key mode a case left held, for the next
    fake::reset();
  }
};

TEST_P(KeyCalls, AskTheSourceInTheKeyModeAndGiveTheProgramsBack) {
  const KeyCase& c = GetParam();
  fake::KeySource& source = fake::key_source;
  source.switchable = c.switchable;
  for (const int key : c.keys) {
    if (key != 0) source.keys.push_back(key);
  }
  if (c.stream != nullptr) {
    source.console = false;
    source.stream_waiting = c.stream_waiting;
    source.stream = fmemopen(const_cast<char*>(c.stream), std::strlen(c.stream), "r");
  }
  std::string modes;
  for (std::size_t i = 0; c.calls[i] != '\0'; ++i) {
    const int before = fake::requests;
    int result = 0;
    switch (c.calls[i]) {
      case 'l': result = tecla_leer(); break;
      case 'p': result = tecla_pulsada(); break;
      case 'd': delay(0); break;
      case 'f': teclado_liberar(); break;
      case 'r': consola_restablecer(); break;
      default: consola_esperar(5); break;
    }
    EXPECT_EQ(result, c.results[i]) << "call " << i + 1;
    EXPECT_EQ(fake::requests, before) << "a key call makes no console request";
    modes += source.key_mode ? 'k' : '.';
  }
  EXPECT_EQ(modes, c.modes) << "the mode in force after each call";
  EXPECT_EQ(source.log, c.asked);
  EXPECT_EQ(source.read_in_key_mode, c.read_in_key_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCalls,
    ::testing::Values(
        KeyCase{"a key read at the console", nullptr, false, {'a'}, true, "l", {'a'}, ".", "ENL", true},
        KeyCase{"a menu read with tecla_leer alone", nullptr, false, {'a', 'b'}, true, "ll", {'a', 'b'}, "..",
                "ENLENL", true},
        KeyCase{"none waiting at the console: the mode holds", nullptr, false, {}, true, "p", {0}, "k", "EK", true},
        KeyCase{"one waiting, then read: the mode holds", nullptr, false, {TECLA_ARRIBA}, true, "pl",
                {1, TECLA_ARRIBA}, "kk", "EKN", true},
        KeyCase{"a game's loop, then the keyboard freed", nullptr, false, {'a'}, true, "plepef",
                {1, 'a', 0, 0, 0, 0}, "kkkkk.", "EKNKL", true},
        KeyCase{"a pause, then consola_restablecer", nullptr, false, {'a'}, true, "pelr", {1, 0, 'a', 0}, "kkk.",
                "EKNL", true},
        KeyCase{"a wait after a menu's key call leaves it the program's", nullptr, false, {'a', 'b'}, true, "ldelf",
                {'a', 0, 0, 'b', 0}, ".....", "ENLBWBWENL", true},
        KeyCase{"the keyboard freed with nothing held asks nothing", nullptr, false, {}, true, "f", {0}, ".", "",
                true},
        KeyCase{"the console gone: its end", nullptr, false, {}, true, "l", {TECLA_FIN_DE_ENTRADA}, ".", "ENL", true},
        KeyCase{"a mode that cannot be switched (a job in the background)", nullptr, false, {}, false, "pd", {0, 0},
                "..", "EKBW", false},
        KeyCase{"a stream's bytes, with no mode switched", "x\n", true, {}, true, "plll",
                {1, 'x', TECLA_ENTER, TECLA_FIN_DE_ENTRADA}, "....", "S", true},
        KeyCase{"a stream with nothing waiting", "", false, {}, true, "p", {0}, ".", "S", true},
        KeyCase{"waits after a stream's key call switch no mode", "y", true, {}, true, "ld", {'y', 0}, "..", "BW",
                true}),
    cases::ByName{});

// Before any key call, the waits only switch the echo off over each, and
// take no keys, so a line typed during one stays the program's: in a
// process of its own, where none has been made.
TEST(KeyCalls, WaitsBeforeAnyKeyCallLeaveTheKeysAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, not a copy of this one
  EXPECT_EXIT(
      {
        fake::reset();
        fake::key_source.keys = {'a'};
        delay(0);
        consola_esperar(5);
        std::_Exit(fake::key_source.log == "BWBW" && fake::key_source.keys.size() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

struct DelayCase {
  const char* name;
  int n;
  std::clock_t start, step;
  int readings;  // the first reading sets the target
};

void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << "delay(" << c.n << ") from " << c.start << " by " << c.step;
}

class Delay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(Delay, PollsUntilAReadingMeetsTheTarget) {
  const DelayCase& c = GetParam();
  fake::reset();
  fake::clock_now = c.start;
  fake::clock_step = c.step;
  delay(c.n);
  EXPECT_EQ(fake::clock_readings, c.readings);
  // The last reading taken was at least start + n.
  EXPECT_GE(fake::clock_now - c.step, c.start + c.n);
}

// Where clock_t is unsigned, a reading still meets a target below zero.
TEST(Delay, ReadingsCompareAsSignedWhateverTheClockType) {
  struct Case {
    unsigned long reading;
    long long target;
    bool reached;
  } cases[] = {{0, -5, true}, {0, 0, true}, {0, 80, false}, {80, 80, true}, {4294967295ul, 4294967296LL, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(reached(c.reading, c.target), c.reached) << c.reading << " against " << c.target;
    EXPECT_EQ(reached(static_cast<long>(c.reading), c.target), c.reached) << c.reading << " against " << c.target;
  }
}

INSTANTIATE_TEST_SUITE_P(Readings, Delay,
                         ::testing::Values(DelayCase{"no wait", 0, 0, 1, 2},  // the second reading meets it
                                           DelayCase{"a negative wait", -5, 100, 1, 2},
                                           DelayCase{"80 ticks read one by one", 80, 0, 1, 81},
                                           DelayCase{"80 ticks in steps of 7", 80, 1000, 7, 13},  // 7 * 12 = 84 >= 80
                                           DelayCase{"one tick", 1, 0, 1, 2}),
                         cases::ByName{});

}  // namespace
