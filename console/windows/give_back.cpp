// What the program changed in the console, how each change is undone, and
// every way out that undoes it, in one place.
//
// The console's attribute, cursor, title and code pages are read before
// main runs (the program may set its title first, with the console's own
// function), and consola_restablecer gives them back; the input mode the
// key mode changes comes back as the key mode ends, at an exit, and before
// a Ctrl+C, a Ctrl+Break or a closed window ends the program, with all the
// rest.
//
// The control handler is registered once, as the library loads, before
// any of the program's can be: Windows calls the newest first, so a
// handler of the program's own runs before it, and where that one goes
// on, nothing is given back; nor where the program has a signal(SIGINT)
// handler of its own, which msvcrt's handler calls. The
// handler runs on a thread of its own while the program may be drawing:
// the library's requests and writes pass one lock, which the handler
// takes, waiting for the one in flight, and keeps, so that none lands
// over what it gave back. It then passes on: the default handling ends
// the program, with Ctrl+C's status, on the same thread (which may still
// take the lock, in an exit hook of the program's).
#include "give_back.h"

#include <csignal>
#include <cstdlib>

#include "backend.h"
#include "cursor_request.h"

namespace consola::give_back {

namespace {

// What the console had when the program started.
bool attribute_noted = false;
WORD attribute_at_start = 0;
bool cursor_noted = false;
CONSOLE_CURSOR_INFO cursor_at_start{};
bool title_noted = false;
char title_at_start[1024];
UINT output_code_page_at_start = 0;  // 0: no console to ask
UINT input_code_page_at_start = 0;

// The console's input while the key mode holds, and its mode before.
HANDLE held_input = nullptr;
DWORD input_mode_before = 0;

CRITICAL_SECTION way;

void console_given_back() {
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  if (attribute_noted) ::SetConsoleTextAttribute(console, attribute_at_start);
  if (cursor_noted) restore_cursor(console, &cursor_at_start);
  if (title_noted) SetConsoleTitleA(title_at_start);
  // The code pages outlive the program in its console: the next program
  // there would read and write in the ones this one set.
  if (output_code_page_at_start != 0 && GetConsoleOutputCP() != output_code_page_at_start) {
    SetConsoleOutputCP(output_code_page_at_start);
  }
  if (input_code_page_at_start != 0 && GetConsoleCP() != input_code_page_at_start) {
    SetConsoleCP(input_code_page_at_start);
  }
}

void input_given_back() {
  if (held_input == nullptr) return;
  SetConsoleMode(held_input, input_mode_before);
  held_input = nullptr;
}

// Whether the program's C runtime has a disposition of its own for the
// signal that msvcrt makes of a control event: a handler (which goes on,
// or ends the program its own way) or SIG_IGN. msvcrt's control handler
// may be older than the library's (Wine's registers it as msvcrt loads),
// so it may come after this one.
bool programs_own(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return false;
  const int signal = event == CTRL_C_EVENT ? SIGINT : SIGBREAK;
  void (*const own)(int) = std::signal(signal, SIG_DFL);
  (void)std::signal(signal, own);
  return own != SIG_DFL && own != SIG_ERR;
}

BOOL WINAPI on_control(DWORD event) {
  if (programs_own(event)) return FALSE;
  // The request in flight ends first, for a while at most: a console
  // whose output is held (a selection being made in its window) must not
  // keep the program from ending.
  for (int i = 0; i < 500 && TryEnterCriticalSection(&way) == 0; ++i) Sleep(1);
  input_given_back();
  console_given_back();
  return FALSE;  // the program's own handling, or the default, goes on
}

void at_exit() { input_given_back(); }

}  // namespace

namespace {

// As the library loads, before main, before any of the program's handlers
// can be registered.
__attribute__((constructor)) void at_load() {
  InitializeCriticalSection(&way);
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console, &info)) {
    attribute_noted = true;
    attribute_at_start = info.wAttributes;
  }
  cursor_noted = GetConsoleCursorInfo(console, &cursor_at_start) != 0;
  // A title that reads as empty is none to give back: set, it would take
  // from a terminal the title it shows for the program (Wine's console on
  // a terminal reads so, whatever the terminal shows).
  title_noted = GetConsoleTitleA(title_at_start, sizeof title_at_start) != 0;
  output_code_page_at_start = GetConsoleOutputCP();
  input_code_page_at_start = GetConsoleCP();
  SetConsoleCtrlHandler(on_control, TRUE);
}

}  // namespace

void enter() { EnterCriticalSection(&way); }
void leave() { LeaveCriticalSection(&way); }

bool take_input(HANDLE in) {
  DWORD mode = 0;
  if (!GetConsoleMode(in, &mode)) return false;
  static const bool exit_hooked = std::atexit(at_exit) == 0;
  (void)exit_hooked;
  enter();
  input_mode_before = mode;
  held_input = in;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_INPUT) != 0) {
    SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT));
  }
  leave();
  return true;
}

void give_input_back() {
  enter();
  input_given_back();
  leave();
}

HANDLE input_taken() { return held_input; }

void restore() {
  enter();
  console_given_back();
  leave();
}

}  // namespace consola::give_back

void consola::restore_console() { give_back::restore(); }
