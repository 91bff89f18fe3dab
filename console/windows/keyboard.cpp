// Keys on a Windows console, one at a time, from its input buffer: the
// key presses, never their releases, and none of the mouse's, the focus's
// or the window's events (key_decoder.cpp). A key held down comes as many
// times as the console counts it. Who holds the keyboard, and when, is
// the key calls' rule (key_calls.cpp); here is what each mode is on a
// console. The console echoes nothing that no line read takes, so no mode
// is needed for that; as the key mode ends, what was typed is taken into
// the library's keys, so that the program's next scanf does not get it.
//
// A character comes as its byte in the output code page, the one that
// consola_printf shows as that character, converted from the key's
// Unicode: the console's own byte reads (ReadConsoleA, scanf) use its
// input code page instead, which may differ.
//
// A console that passes VT input gives a key's escape sequence as
// characters; while the key mode holds, that is switched off, so that
// every host gives the keys themselves, and put back as it was after it.
// A Ctrl+C, a Ctrl+Break or a closed window gives the console back its
// input mode too (give_back.cpp).
//
// From a file or a pipe, keys are the bytes of the C runtime's stdin
// (key_calls.cpp): whether one waits is asked of its buffer, then of the
// pipe.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

#include <consola/console.h>

#include "backend.h"
#include "byte_key.h"
#include "give_back.h"
#include "key_decoder.h"

namespace consola {

namespace {

// Keys taken from the console and not yet given, in order: values, and
// the bytes of a character that takes several (UTF-8).
struct Queue {
  int keys[512];
  unsigned first = 0;
  unsigned count = 0;
  wchar_t high_surrogate = 0;  // the first half of a character beyond the BMP

  unsigned room() const { return sizeof keys / sizeof keys[0] - count; }
  void push(int key) {
    if (room() > 0) keys[(first + count++) % (sizeof keys / sizeof keys[0])] = key;
  }
  int pop() {
    const int key = keys[first];
    first = (first + 1) % (sizeof keys / sizeof keys[0]);
    --count;
    return key;
  }
};
Queue queue;

// The input handle where standard input is a console, or null.
HANDLE console_input() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return GetConsoleMode(in, &mode) ? in : nullptr;
}

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A character as its bytes in the output code page, each a key; one it
// has no byte for is TECLA_OTRA.
void push_character(wchar_t c) {
  wchar_t units[2] = {c, 0};
  int length = 1;
  if (is_high_surrogate(c)) {
    queue.high_surrogate = c;
    return;
  }
  if (is_low_surrogate(c)) {
    if (queue.high_surrogate == 0) {
      queue.push(TECLA_OTRA);
      return;
    }
    units[0] = queue.high_surrogate;
    units[1] = c;
    length = 2;
  }
  queue.high_surrogate = 0;
  const UINT code_page = GetConsoleOutputCP();
  char bytes[8];
  BOOL defaulted = FALSE;
  const int n = code_page == CP_UTF8
                    ? WideCharToMultiByte(CP_UTF8, 0, units, length, bytes, sizeof bytes, nullptr, nullptr)
                    : WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, units, length, bytes, sizeof bytes,
                                          nullptr, &defaulted);
  if (n <= 0 || defaulted) {
    queue.push(TECLA_OTRA);
    return;
  }
  for (int i = 0; i < n; ++i) queue.push(byte_key(static_cast<unsigned char>(bytes[i])));
}

// Whether keypad digits have been typed since Alt went down.
bool alt_digits = false;

void take_event(const INPUT_RECORD& record) {
  const KEY_EVENT_RECORD& k = record.Event.KeyEvent;  // what another kind's record holds there, read as a key's
  const win::InputEvent event{record.EventType == KEY_EVENT,
                              k.wVirtualKeyCode,
                              k.uChar.UnicodeChar,
                              k.bKeyDown != 0,
                              (k.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0,
                              (k.dwControlKeyState & ENHANCED_KEY) != 0};
  const int key = win::event_key(event, &alt_digits);
  if (key == NO_KEY) return;
  const unsigned repeats = event.down && k.wRepeatCount > 1 ? k.wRepeatCount : 1;
  for (unsigned i = 0; i < repeats && queue.room() > 0; ++i) {
    if (key == win::CHARACTER) {
      push_character(k.uChar.UnicodeChar);
    } else {
      queue.push(key);
    }
  }
}

// Takes the events the console holds into the queue; with `wait`, waits
// for one first. False where the console could not be read.
bool take_events(HANDLE in, bool wait) {
  INPUT_RECORD records[32];
  for (;;) {
    DWORD waiting = 0;
    if (!wait && !GetNumberOfConsoleInputEvents(in, &waiting)) return false;
    if (!wait && waiting == 0) return true;
    if (queue.room() < 64) return true;  // the rest stay in the console for later
    DWORD got = 0;
    if (!ReadConsoleInputW(in, records, wait ? 1 : (waiting < 32 ? waiting : 32), &got)) return false;
    for (DWORD i = 0; i < got; ++i) take_event(records[i]);
    wait = false;
  }
}

// The console's input mode while the key mode holds: give_back.cpp's,
// which gives it back at an exit and before a control event ends the
// program too.
void release_input() {
  HANDLE held = give_back::input_taken();
  if (held == nullptr) return;
  take_events(held, false);  // typed meanwhile: the library's keys, not the next line
  give_back::give_input_back();
}

// Whether a byte, or the end, waits in a file or a pipe at standard input.
bool stream_waiting() {
  if (crt::standard_input()->_cnt > 0) return true;  // in stdin's buffer already
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (GetFileType(h) != FILE_TYPE_PIPE) return true;  // a file, or NUL: a byte or the end at once
  DWORD available = 0;
  // Where the pipe cannot be looked into, its writer has gone (the end);
  // or it is one that Wine was given from outside, which it cannot peek
  // into (ERROR_NOT_SUPPORTED): the read after it waits for a byte.
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) return true;
  return available > 0;
}

}  // namespace

namespace keyboard {

Source find_source() {
  HANDLE in = console_input();
  return Source{in != nullptr, in};
}

bool enter_key_mode(Source console) { return give_back::take_input(console.input); }

void leave_key_mode() { release_input(); }

int next_key(Source console) {
  bool readable = true;
  while (readable && queue.count == 0) readable = take_events(console.input, true);
  return queue.count != 0 ? queue.pop() : TECLA_FIN_DE_ENTRADA;
}

// A console that can no longer be read is the end of input, which waits
// for the next key call, as a stream's end does.
bool key_waiting(Source console) {
  if (queue.count == 0 && !take_events(console.input, false)) return true;
  return queue.count != 0;
}

bool stream_byte_waiting() { return stream_waiting(); }

// The console echoes nothing that no line read takes: a wait while the
// keyboard is the program's leaves what is typed to it as it is.
void echo_off() {}
void echo_back() {}

}  // namespace keyboard

}  // namespace consola
