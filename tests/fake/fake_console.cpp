/*
 * Answers the console backend's calls from plain global state, which a test sets beforehand and
 * reads afterwards. Requests made on a handle pass through arrives(), which checks the expected
 * order: send stdout, fetch a handle, make one request on it. The key calls answer from key_source
 * and add their letters to its log, so a test can compare the whole sequence. Because the state
 * outlives a test, reset() has to run between tests.
 */
#include "fake_console.h"

#include <cstdint>

namespace fake {

Screen screen;
int requests = 0;
int on_a_stale_handle = 0;
int before_stdout_was_sent = 0;
std::clock_t clock_now = 0;
std::clock_t clock_step = 1;
int clock_readings = 0;
consola::COORD window{80, 25};
long long slept_ms = 0;
int restores = 0;
KeySource key_source;

void PrintTo(const Screen& s, std::ostream* os) {
  *os << "cell (" << s.x << ", " << s.y << "), cursor " << s.cursor_size << (s.cursor_shown ? " shown" : " hidden")
      << ", attribute 0x" << std::hex << s.attribute << std::dec << ", cleared " << s.clears << " times";
}

namespace {

std::uintptr_t handles_given = 0;  // the last handle fetched is this number
bool last_handle_used = false;
bool stdout_sent = false;          // since the last request

// A request arrives: on the handle fetched last, not used before, and
// after stdout was sent.
void arrives(consola::HANDLE h) {
  ++requests;
  // Handles are numbered 1, 2, 3 and so on. After two fetches, a request on handle 1 counts here,
  // and so does a second request on handle 2.
  if (reinterpret_cast<std::uintptr_t>(h) != handles_given || last_handle_used) ++on_a_stale_handle;
  if (!stdout_sent) ++before_stdout_was_sent;
  last_handle_used = true;
  // Cleared so that one flush cannot vouch for two requests.
  stdout_sent = false;
}

}  // namespace

void reset() {
  screen = Screen{};
  requests = on_a_stale_handle = before_stdout_was_sent = 0;
  clock_now = 0;
  clock_step = 1;
  clock_readings = 0;
  window = consola::COORD{80, 25};
  slept_ms = 0;
  restores = 0;
  handles_given = 0;
  last_handle_used = false;
  stdout_sent = false;
  // The stream belongs to this fake once a test has set it, so the test must not close it too. It
  // is closed before the assignment below drops the pointer.
  if (key_source.stream != nullptr) (void)std::fclose(key_source.stream);
  key_source = KeySource{};
}

}  // namespace fake

namespace consola {

HANDLE GetStdHandle(DWORD which) {
  if (which != STD_OUTPUT_HANDLE) return nullptr;
  fake::last_handle_used = false;
  // Incremented first, so a handle given is never null, which is the answer for any other device.
  return reinterpret_cast<HANDLE>(++fake::handles_given);  // NOLINT(performance-no-int-to-ptr): a name, never used as a pointer
}

BOOL SetConsoleCursorPosition(HANDLE console, COORD position) {
  fake::arrives(console);
  fake::screen.x = position.X;
  fake::screen.y = position.Y;
  return TRUE;
}

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  fake::arrives(console);
  fake::screen.cursor_size = info->dwSize;
  fake::screen.cursor_shown = info->bVisible != 0;
  return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute) {
  fake::arrives(console);
  fake::screen.attribute = attribute;
  return TRUE;
}

BOOL clear_screen(HANDLE console) {
  fake::arrives(console);
  ++fake::screen.clears;
  // A clear also homes the cursor, but leaves the attribute and the cursor's look as they were.
  fake::screen.x = fake::screen.y = 0;
  return TRUE;
}

COORD window_size() { return fake::window; }

// Needs stdout sent first, as a request does, but takes no handle, so it counts in restores and
// not in requests.
void restore_console() {
  ++fake::restores;
  if (!fake::stdout_sent) ++fake::before_stdout_was_sent;
  fake::stdout_sent = false;
}

void flush_stdout() { fake::stdout_sent = true; }
void gather_output(bool) {}
void send_all() { fake::stdout_sent = true; }

namespace keyboard {

using fake::key_source;

Source find_source() { return Source{key_source.console, nullptr}; }

bool enter_key_mode(Source) {
  // Logged before the refusal, so a failed attempt shows in the log as well.
  key_source.log += 'E';
  if (!key_source.switchable) return false;
  key_source.key_mode = true;
  return true;
}

void leave_key_mode() {
  key_source.log += 'L';
  key_source.key_mode = false;
}

int next_key(Source) {
  key_source.log += 'N';
  // Once false it stays false until reset(): a key read before the mode is entered still shows
  // after later, correct reads.
  key_source.read_in_key_mode = key_source.read_in_key_mode && key_source.key_mode;
  // A script that has run out reads as the end of input, so a test does not block here.
  if (key_source.keys.empty()) return TECLA_FIN_DE_ENTRADA;
  const int key = key_source.keys.front();
  key_source.keys.pop_front();
  return key;
}

bool key_waiting(Source) {
  key_source.log += 'K';
  key_source.read_in_key_mode = key_source.read_in_key_mode && key_source.key_mode;
  return !key_source.keys.empty();
}

bool stream_byte_waiting() {
  key_source.log += 'S';
  return key_source.stream_waiting;
}

void echo_off() { key_source.log += 'B'; }

void echo_back() { key_source.log += 'W'; }

}  // namespace keyboard

std::FILE* crt::standard_input() { return fake::key_source.stream != nullptr ? fake::key_source.stream : stdin; }

void crt::sleep(int ms) { fake::slept_ms += ms; }

// Sleeps move this clock: with clock_now at 5 and 300 ms slept it gives 305. Unlike clock(),
// reading it neither advances clock_now nor counts as a reading.
long crt::milliseconds() { return static_cast<long>(fake::clock_now + fake::slept_ms); }

// From 0 with a step of 1, successive calls give 0, 1, 2, so a loop that waits for time to pass
// comes to an end. A step of 0 holds the time still.
std::clock_t crt::clock() {
  ++fake::clock_readings;
  std::clock_t now = fake::clock_now;
  fake::clock_now += fake::clock_step;
  return now;
}

}  // namespace consola
