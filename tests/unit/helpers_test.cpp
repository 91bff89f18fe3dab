// The helpers over a console that keeps what it was last asked: what each
// call leaves it with, and how every request reaches it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
// and whose the keyboard is after each call: the program's, or the
// library's (the key mode). A stream's bytes are read as keys, and no mode
// is switched for them; a wait keeps the key mode where it holds, and
// otherwise has the echo alone off over it.
enum class Call { tecla_leer, tecla_pulsada, delay, consola_esperar, teclado_liberar, consola_restablecer };
enum class Whose { program, library };
struct Step {
  Call call;
  int gives;  // what the call returns (a wait: 0)
  Whose after;
};
// What the key source is asked, as the fake console logs it.
enum class Asked : char {
  enter_key_mode = 'E',
  key_waiting = 'K',
  next_key = 'N',
  leave_key_mode = 'L',
  stream_byte_waiting = 'S',
  echo_off = 'B',
  echo_back = 'W',
};
// Every member has an initializer, so that a row names only what it sets
// (GCC's -Wmissing-field-initializers asks it of the vectors too).
// NOLINTBEGIN(readability-redundant-member-init)
struct KeyCase {
  const char* name;
  const char* stream = nullptr;  // standard input a stream holding these bytes, or, where null, the console
  bool stream_waiting = false;   // what the stream says when asked whether a byte waits
  std::vector<int> keys = {};    // typed at the console, in order
  bool switchable = true;        // false: a mode that cannot be switched (a job in the background)
  std::vector<Step> steps = {};
  std::vector<Asked> asked = {}; // of the source, in order
  bool read_in_key_mode = true;
};
// NOLINTEND(readability-redundant-member-init)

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
  source.keys.assign(c.keys.begin(), c.keys.end());
  if (c.stream != nullptr) {
    source.console = false;
    source.stream_waiting = c.stream_waiting;
    source.stream = fmemopen(const_cast<char*>(c.stream), std::strlen(c.stream), "r");
  }
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    const int before = fake::requests;
    int result = 0;
    switch (step.call) {
      case Call::tecla_leer: result = tecla_leer(); break;
      case Call::tecla_pulsada: result = tecla_pulsada(); break;
      case Call::delay: delay(0); break;
      case Call::consola_esperar: consola_esperar(5); break;
      case Call::teclado_liberar: teclado_liberar(); break;
      case Call::consola_restablecer: consola_restablecer(); break;
    }
    EXPECT_EQ(result, step.gives) << "call " << i + 1;
    EXPECT_EQ(fake::requests, before) << "a key call makes no console request";
    EXPECT_EQ(source.key_mode, step.after == Whose::library) << "whose the keyboard is after call " << i + 1;
  }
  std::string asked;
  for (const Asked a : c.asked) asked += static_cast<char>(a);
  EXPECT_EQ(source.log, asked) << "what the source was asked: E enter_key_mode, K key_waiting, N next_key, "
                                  "L leave_key_mode, S stream_byte_waiting, B echo_off, W echo_back";
  EXPECT_EQ(source.read_in_key_mode, c.read_in_key_mode);
}

std::vector<KeyCase> key_cases() {
  using enum Call;
  using enum Asked;
  constexpr Whose program = Whose::program;
  constexpr Whose library = Whose::library;
  return {
      {.name = "a key read at the console",
       .keys = {'a'},
       .steps = {{tecla_leer, 'a', program}},
       .asked = {enter_key_mode, next_key, leave_key_mode}},
      {.name = "a menu read with tecla_leer alone",
       .keys = {'a', 'b'},
       .steps = {{tecla_leer, 'a', program}, {tecla_leer, 'b', program}},
       .asked = {enter_key_mode, next_key, leave_key_mode, enter_key_mode, next_key, leave_key_mode}},
      {.name = "none waiting at the console: the mode holds",
       .steps = {{tecla_pulsada, 0, library}},
       .asked = {enter_key_mode, key_waiting}},
      {.name = "one waiting, then read: the mode holds",
       .keys = {TECLA_ARRIBA},
       .steps = {{tecla_pulsada, 1, library}, {tecla_leer, TECLA_ARRIBA, library}},
       .asked = {enter_key_mode, key_waiting, next_key}},
      {.name = "a game's loop, then the keyboard freed",
       .keys = {'a'},
       .steps = {{tecla_pulsada, 1, library},
                 {tecla_leer, 'a', library},
                 {consola_esperar, 0, library},
                 {tecla_pulsada, 0, library},
                 {consola_esperar, 0, library},
                 {teclado_liberar, 0, program}},
       .asked = {enter_key_mode, key_waiting, next_key, key_waiting, leave_key_mode}},
      {.name = "a pause, then consola_restablecer",
       .keys = {'a'},
       .steps = {{tecla_pulsada, 1, library},
                 {consola_esperar, 0, library},
                 {tecla_leer, 'a', library},
                 {consola_restablecer, 0, program}},
       .asked = {enter_key_mode, key_waiting, next_key, leave_key_mode}},
      {.name = "a wait after a menu's key call leaves it the program's",
       .keys = {'a', 'b'},
       .steps = {{tecla_leer, 'a', program},
                 {delay, 0, program},
                 {consola_esperar, 0, program},
                 {tecla_leer, 'b', program},
                 {teclado_liberar, 0, program}},
       .asked = {enter_key_mode, next_key, leave_key_mode, echo_off, echo_back, echo_off, echo_back, enter_key_mode,
                 next_key, leave_key_mode}},
      {.name = "the keyboard freed with nothing held asks nothing", .steps = {{teclado_liberar, 0, program}}},
      {.name = "the console gone: its end",
       .steps = {{tecla_leer, TECLA_FIN_DE_ENTRADA, program}},
       .asked = {enter_key_mode, next_key, leave_key_mode}},
      {.name = "a mode that cannot be switched (a job in the background)",
       .switchable = false,
       .steps = {{tecla_pulsada, 0, program}, {delay, 0, program}},
       .asked = {enter_key_mode, key_waiting, echo_off, echo_back},
       .read_in_key_mode = false},
      {.name = "a stream's bytes, with no mode switched",
       .stream = "x\n",
       .stream_waiting = true,
       .steps = {{tecla_pulsada, 1, program},
                 {tecla_leer, 'x', program},
                 {tecla_leer, TECLA_ENTER, program},
                 {tecla_leer, TECLA_FIN_DE_ENTRADA, program}},
       .asked = {stream_byte_waiting}},
      {.name = "a stream with nothing waiting",
       .stream = "",
       .steps = {{tecla_pulsada, 0, program}},
       .asked = {stream_byte_waiting}},
      {.name = "waits after a stream's key call switch no mode",
       .stream = "y",
       .stream_waiting = true,
       .steps = {{tecla_leer, 'y', program}, {delay, 0, program}},
       .asked = {echo_off, echo_back}},
  };
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCalls, ::testing::ValuesIn(key_cases()), cases::ByName{});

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
