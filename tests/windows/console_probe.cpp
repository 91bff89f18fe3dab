// The Windows programs judged by the console's own state, not by what a
// terminal makes of it:
//
//   console_probe PROGRAM.exe REPORT [VARIANT]
//
// (VARIANT, for teclas: "linea", keys typed during a delay then a line;
// "65001", the key calls with the output code page UTF-8 and the input's
// not; "bucle", a game's loop; "ctrl_c", Ctrl+C during a key call;
// "ctrl_c_linea", Ctrl+C while scanf reads a line; "ctrl_c_dibujo", Ctrl+C
// while a game's loop draws; "propio", Ctrl+C in a game that handles it
// itself and goes on; "ilegible", a game's loop on a console whose input
// can no longer be read.)
//
// starts PROGRAM in this console (caretshow, loadbar, or else a program of
// one's own built against the development zip), finds each of caretshow's pauses by its
// caption's cells, types the numbers as keys, and reads back through the
// console API what the console holds: the cursor's size and visibility and
// its cell, every cell's character and attribute, the title. What it finds
// wrong goes to the file REPORT, one line each, then "pass" or "fail"; the
// exit status is 0 only when nothing was wrong. The text of the buffer's
// rows, as UTF-8 with the blanks at their ends left off, goes to
// REPORT.cells, for a terminal that shows this console to be compared with. It runs as it is on a real
// Windows console, under Wine on a terminal and in Wine's console window.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <consola/console.h>  // the key values

#include "expected_grid.h"
#include "plans/plans.h"

namespace {

FILE* report = nullptr;
int failures = 0;

void fail(const std::string& what) {
  ++failures;
  (void)std::fprintf(report, "%s\n", what.c_str());
  (void)std::fflush(report);
}

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[16];
      (void)std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

std::string cell_name(int col, int row) {
  char name[32];
  (void)std::snprintf(name, sizeof name, "(%d, %d)", col, row);
  return name;
}

HANDLE out = INVALID_HANDLE_VALUE;
HANDLE in = INVALID_HANDLE_VALUE;

// A read of the console's state, tried again for up to 5 s while Wine's
// console refuses it (as it may for a moment while a program ends on a
// busy machine): a read that never succeeds is a failure of its own, not
// a state to compare.
template <class Read>
bool console_read(const char* what, Read read) {
  for (int i = 0; i < 50; ++i) {
    SetLastError(ERROR_SUCCESS);
    if (read()) return true;
    Sleep(100);
  }
  fail(std::string("the console's ") + what + " could not be read: error " + std::to_string(GetLastError()));
  return false;
}

CONSOLE_SCREEN_BUFFER_INFO screen_info() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  console_read("screen buffer", [&] { return GetConsoleScreenBufferInfo(out, &info) != 0; });
  return info;
}

CONSOLE_CURSOR_INFO cursor_info() {
  CONSOLE_CURSOR_INFO cursor{};
  console_read("cursor", [&] { return GetConsoleCursorInfo(out, &cursor) != 0; });
  return cursor;
}

// An empty title reads as 0 with no error.
std::string console_title() {
  char title[256] = {};
  console_read("title", [&] { return GetConsoleTitleA(title, sizeof title) != 0 || GetLastError() == ERROR_SUCCESS; });
  return title;
}

// The console's screen buffer, as it is now.
struct Buffer {
  int cols = 0, rows = 0;
  std::vector<CHAR_INFO> cells;
  const CHAR_INFO& at(int col, int row) const { return cells[static_cast<size_t>(row) * cols + col]; }
  std::wstring text(int col, int row, int count) const {
    std::wstring t;
    for (int i = 0; i < count && col + i < cols; ++i) t += at(col + i, row).Char.UnicodeChar;
    return t;
  }
};

Buffer read_buffer() {
  const CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  Buffer b;
  if (info.dwSize.X <= 0 || info.dwSize.Y <= 0) return b;
  b.cols = info.dwSize.X;
  b.rows = info.dwSize.Y;
  b.cells.resize(static_cast<size_t>(b.cols) * b.rows);
  // In bands of rows: one read of a whole large buffer may be refused.
  for (int top = 0; top < b.rows; top += 8) {
    SHORT bottom = static_cast<SHORT>(top + 7 < b.rows ? top + 7 : b.rows - 1);
    SMALL_RECT region{0, static_cast<SHORT>(top), static_cast<SHORT>(b.cols - 1), bottom};
    COORD size{static_cast<SHORT>(b.cols), static_cast<SHORT>(bottom - top + 1)};
    console_read("cells", [&] {
      SMALL_RECT read = region;  // the call narrows it to what it read
      return ReadConsoleOutputW(out, &b.cells[static_cast<size_t>(top) * b.cols], size, COORD{0, 0}, &read) != 0;
    });
  }
  return b;
}

// Each row's text, UTF-8, without the blanks at its end: what a terminal
// that shows this console must show.
void write_cells(const Buffer& b, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  for (int row = 0; row < b.rows; ++row) {
    std::wstring text = b.text(0, row, b.cols);
    text.erase(text.find_last_not_of(L' ') + 1);
    char bytes[4096] = {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes,
                                      sizeof bytes, nullptr, nullptr);
    (void)std::fprintf(file, "%.*s\n", n, bytes);
  }
  (void)std::fclose(file);
}

COORD cursor_cell() { return screen_info().dwCursorPosition; }

// The buffer as the plan has it: every cell blank in 0x07, as the probe
// left it (or in the attribute of a clear), but those the program writes.
struct BufferCell {
  char32_t ch;
  WORD attribute;
};
struct Want : ExpectedGrid<BufferCell> {
  Want(int cols, int rows, WORD blank = 0x07) : ExpectedGrid(cols, rows, {U' ', blank}) {}
  void put(int col, int row, const std::wstring& text, WORD attribute = 0x07) {
    write(col, row, std::u32string(text.begin(), text.end()), {U' ', attribute});
  }
};

// Every cell of the buffer is as planned: a byte of a VT request printed as
// text, or a cell written twice, fails wherever it is.
void expect_buffer(const Buffer& b, const Want& want, const std::string& which) {
  if (b.cols < want.cols() || b.rows < want.rows()) {
    fail(which + "the buffer is " + std::to_string(b.cols) + " x " + std::to_string(b.rows));
    return;
  }
  const Want::Differences d = want.differences(
      [&](const BufferCell& w, int col, int row) {
        const CHAR_INFO& got = b.at(col, row);
        if (got.Char.UnicodeChar == w.ch && got.Attributes == w.attribute) return std::string();
        char how[200];
        (void)std::snprintf(how, sizeof how, "U+%04X attribute 0x%02X, not U+%04X attribute 0x%02X",
                            static_cast<unsigned>(got.Char.UnicodeChar), static_cast<unsigned>(got.Attributes),
                            static_cast<unsigned>(w.ch), static_cast<unsigned>(w.attribute));
        return std::string(how) + "; the row reads \"" + narrow(b.text(0, row, b.cols)) + "\"";
      },
      12);
  for (std::size_t at = 0, end; (end = d.lines.find('\n', at)) != std::string::npos; at = end + 1) {
    fail(which + "cell" + d.lines.substr(at + 1, end - at - 1));  // "  (col, row): ..." as "cell (col, row): ..."
  }
  if (d.total > 12) fail(which + std::to_string(d.total) + " cells in all are not as planned");
}

// Waits up to 20 s for `ready`.
template <class Ready>
bool wait_for(Ready ready) {
  for (int i = 0; i < 2000; ++i) {
    if (ready()) return true;
    Sleep(10);
  }
  return false;
}

// Waits for the program to end, or fails with `failure`. A whole run of
// any program here ends in seconds (loadbar's bar, the longest, in about
// six); only a hang comes near this bound, or the screen tests' own.
bool ended(HANDLE process, const std::string& failure) {
  if (WaitForSingleObject(process, 100000) == WAIT_OBJECT_0) return true;
  fail(failure);
  return false;
}

void type(const std::wstring& keys) {
  for (wchar_t c : keys) {
    INPUT_RECORD r[2] = {};
    for (int i = 0; i < 2; ++i) {
      r[i].EventType = KEY_EVENT;
      KEY_EVENT_RECORD& k = r[i].Event.KeyEvent;
      k.bKeyDown = i == 0;
      k.wRepeatCount = 1;
      // A letter's key is its capital's code (VK 'W' for w), a digit's its own.
      k.wVirtualKeyCode = c == L'\r' ? VK_RETURN : static_cast<WORD>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
      k.uChar.UnicodeChar = c;
    }
    DWORD written = 0;
    WriteConsoleInputW(in, r, 2, &written);
  }
}

// An ASCII caption as the console's cells hold it.
std::wstring wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

void caretshow(HANDLE process, int cols, int rows) {
  using namespace plans::caretshow;
  Want want(cols, rows);
  want.put(kMiddle.col, kMiddle.row, wide(kMiddle.text));
  want.put(kNextLine.col, kNextLine.row, wide(kNextLine.text));
  for (int i = 0; i < 3; ++i) {
    const Pause& p = kPauses[i];
    const int end = p.caption.end_col();
    const std::wstring text = wide(p.caption.text);
    const std::string which = std::string("pause \"") + p.caption.text + "\": ";
    bool reached = wait_for([&] {
      COORD c = cursor_cell();
      return c.X == end && c.Y == p.caption.row && read_buffer().text(p.caption.col, p.caption.row, end - p.caption.col) == text;
    });
    if (!reached) {
      fail(which + "never reached; the cursor is at " + cell_name(cursor_cell().X, cursor_cell().Y));
      return;
    }
    want.put(p.caption.col, p.caption.row, text);
    const CONSOLE_CURSOR_INFO cursor = cursor_info();
    if (cursor.dwSize != p.size || (cursor.bVisible != 0) != p.visible) {
      fail(which + "the cursor has size " + std::to_string(cursor.dwSize) + (cursor.bVisible ? ", shown" : ", hidden"));
    }
    expect_buffer(read_buffer(), want, which);
    const std::string title = console_title();
    if (title != kTitle) fail(std::string(which).append("the title is \"").append(title).append("\""));
    type(wide(kTyped[i]) + L"\r");
    want.put(end, p.caption.row, wide(kTyped[i]));  // echoed after the caption
  }
  if (!ended(process, "caretshow did not end after its three pauses")) return;
  expect_buffer(read_buffer(), want, "at the end: ");
}

// How a byte that the library's own output writes shows in a cell: in the
// console's output code page, as Windows reads every write.
wchar_t glyph(unsigned char byte) {
  wchar_t shown = L'?';
  char c = static_cast<char>(byte);
  MultiByteToWideChar(GetConsoleOutputCP(), 0, &c, 1, &shown, 1);
  return shown;
}

// How a byte that msvcrt's own putchar writes shows: the same on Windows;
// Wine's msvcrt decodes it in the ANSI code page instead (218 shows as
// U+00DA, not U+250C), which no setting changes.
wchar_t c_runtime_glyph(unsigned char byte) {
  static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  if (!wine) return glyph(byte);
  wchar_t shown = L'?';
  char c = static_cast<char>(byte);
  MultiByteToWideChar(GetACP(), 0, &c, 1, &shown, 1);
  return shown;
}

void loadbar(HANDLE process, int cols, int rows) {
  if (!ended(process, "loadbar did not end")) return;
  using namespace plans::loadbar;
  Want want(cols, rows);
  for (const Stroke& stroke : strokes()) {
    std::wstring shown;
    for (char c : stroke.bytes) shown += glyph(static_cast<unsigned char>(c));
    want.put(stroke.col, stroke.row, shown, stroke.colour);  // on black: the attribute is the colour
  }
  expect_buffer(read_buffer(), want, "");
  const CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  if (info.dwCursorPosition.X != kEndCol || info.dwCursorPosition.Y != kEndRow) {
    fail("the cursor is left at " + cell_name(info.dwCursorPosition.X, info.dwCursorPosition.Y));
  }
  if (info.wAttributes != kEndColour) fail("the pen is left at attribute " + std::to_string(info.wAttributes));
  const CONSOLE_CURSOR_INFO cursor = cursor_info();
  if (!cursor.bVisible) fail("the cursor is hidden");
}

// A program of one's own (tests/installed/own_program.c and .cpp): each
// text at its cell in the attribute set before it, the title, the cursor
// hidden at (0, 9), the pen light green on black.
void own_program(HANDLE process, int cols, int rows) {
  if (!ended(process, "the program did not end")) return;
  using namespace plans::own_program;
  Want want(cols, rows);
  for (const Text& t : kTexts) want.put(t.col, t.row, wide(t.text), static_cast<WORD>(t.back << 4 | t.fore));
  expect_buffer(read_buffer(), want, "");
  const std::string title = console_title();
  if (title != kTitle) fail("the title is \"" + title + "\"");
  const CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  if (info.dwCursorPosition.X != kEndCol || info.dwCursorPosition.Y != kEndRow) {
    fail("the cursor is left at " + cell_name(info.dwCursorPosition.X, info.dwCursorPosition.Y));
  }
  if (info.wAttributes != kEndColour) fail("the pen is left at attribute " + std::to_string(info.wAttributes));
  const CONSOLE_CURSOR_INFO cursor = cursor_info();
  if (cursor.bVisible) fail("the cursor is shown");
}

// The guest check (tests/guest/guest.c): its texts in the order written,
// and the console given back by consola_restablecer: the attribute, the
// cursor and the title it had before the program started.
// The console as it was at the start, of what the program changed: its
// code pages, its attribute (white on black), its cursor and its title. A
// title that read as empty at the start is none to give back: the
// program's own, `own_title`, stays.
void expect_console_as_at_start(const CONSOLE_CURSOR_INFO& cursor_before, const char* title_before,
                                UINT output_code_page, UINT input_code_page, const char* own_title) {
  if (GetConsoleOutputCP() != output_code_page) {
    fail("the output code page is left " + std::to_string(GetConsoleOutputCP()) + ", not " +
         std::to_string(output_code_page));
  }
  if (GetConsoleCP() != input_code_page) {
    fail("the input code page is left " + std::to_string(GetConsoleCP()) + ", not " + std::to_string(input_code_page));
  }
  const CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  if (info.wAttributes != 0x07) fail("the pen is left at attribute " + std::to_string(info.wAttributes));
  const CONSOLE_CURSOR_INFO cursor = cursor_info();
  if (cursor.dwSize != cursor_before.dwSize || cursor.bVisible != cursor_before.bVisible) {
    fail("the cursor is left with size " + std::to_string(cursor.dwSize) + (cursor.bVisible ? ", shown" : ", hidden") +
         ", not " + std::to_string(cursor_before.dwSize) + (cursor_before.bVisible ? ", shown" : ", hidden"));
  }
  const char* want_title = title_before[0] != '\0' ? title_before : own_title;
  const std::string title = console_title();
  if (title != want_title) fail("the title is \"" + title + "\", not \"" + want_title + "\"");
}

void guest(HANDLE process, int cols, int rows, const CONSOLE_CURSOR_INFO& cursor_before, const char* title_before,
           UINT output_code_page, UINT input_code_page) {
  if (!ended(process, "the program did not end")) return;
  Want want(cols, rows);
  want.put(0, 0, L"AB");
  want.put(0, 1, L"CDEFG");
  want.put(0, 4, L"bien", 0x1E);  // yellow on blue
  want.put(0, 5, std::wstring(1, c_runtime_glyph(218)));  // plain putchar, after consola_restablecer
  want.put(0, 6, L"fin");         // in the attribute the console had
  expect_buffer(read_buffer(), want, "");
  // The code pages it set before consola_restablecer, given back, and the rest.
  expect_console_as_at_start(cursor_before, title_before, output_code_page, input_code_page, "Invitado");
}

// The screen calls (tests/guest/pantalla.c): over a buffer of old text,
// with the cursor among it, the whole buffer blank in the program's
// yellow on blue and its window's size at (0, 0); after the window is
// made smaller and Enter typed, the size as it is then at (0, 1).
void pantalla(HANDLE process, int cols, int rows) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  auto window = [&] {
    info = screen_info();
    return std::to_wstring(info.srWindow.Right - info.srWindow.Left + 1) + L"x" +
           std::to_wstring(info.srWindow.Bottom - info.srWindow.Top + 1);
  };
  const std::wstring size = window();
  if (!wait_for([&] { return read_buffer().text(0, 0, static_cast<int>(size.size())) == size; })) {
    fail("the size " + narrow(size) + " never shown at (0, 0); the row reads \"" + narrow(read_buffer().text(0, 0, cols)) +
         "\"");
    return;
  }
  Want want(cols, rows, 0x1E);
  want.put(0, 0, size, 0x1E);
  expect_buffer(read_buffer(), want, "cleared: ");
  const COORD cursor = cursor_cell();
  if (cursor.X != static_cast<SHORT>(size.size()) || cursor.Y != 0) {
    fail("the cursor is at " + cell_name(cursor.X, cursor.Y) + " after the size");
  }
  SMALL_RECT smaller{0, 0, static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left - 10),
                     static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top - 5)};
  SetConsoleWindowInfo(out, TRUE, &smaller);  // where the host lets it; the size told is the console's either way
  const std::wstring resized = window();
  type(L"\r");
  if (!ended(process, "the program did not end")) return;
  want.put(0, 1, resized, 0x1E);
  expect_buffer(read_buffer(), want, "after the resize: ");
}

// A key event as a console reports it.
INPUT_RECORD key_event(WORD virtual_key, wchar_t character, bool down, WORD repeat = 1, DWORD control = 0) {
  INPUT_RECORD r = {};
  r.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& k = r.Event.KeyEvent;
  k.bKeyDown = down ? TRUE : FALSE;
  k.wRepeatCount = repeat;
  k.wVirtualKeyCode = virtual_key;
  k.uChar.UnicodeChar = character;
  k.dwControlKeyState = control;
  return r;
}

// The keys a character typed is: its bytes in the console's output code
// page (the one a program's text is in, whatever the input's is), or
// TECLA_OTRA where that code page has no byte for it.
std::vector<int> output_keys(wchar_t c) {
  const UINT code_page = GetConsoleOutputCP();
  char bytes[8];
  BOOL defaulted = FALSE;
  const int n = code_page == CP_UTF8 ? WideCharToMultiByte(CP_UTF8, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr)
                                     : WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes,
                                                           nullptr, &defaulted);
  if (n <= 0 || defaulted) return {TECLA_OTRA};
  return std::vector<int>(reinterpret_cast<unsigned char*>(bytes), reinterpret_cast<unsigned char*>(bytes) + n);
}

// Until the program waits in a key call: the console's VT input is off
// then, so that each key comes as its event, not as a sequence.
void expect_vt_input_off_while_waiting(const char* when) {
  const bool off = wait_for([] {
    DWORD mode = 0;
    return GetConsoleMode(in, &mode) != 0 && (mode & ENABLE_VIRTUAL_TERMINAL_INPUT) == 0;
  });
  if (!off) fail(std::string("VT input still on while the program waits for a key, ") + when);
}

// The rows from the first, each without the blanks at its end, against
// `want`, and the row after them blank.
void expect_rows(const Buffer& b, int cols, const std::vector<std::string>& want) {
  for (std::size_t row = 0; row < want.size() + 1; ++row) {
    std::wstring text = b.text(0, static_cast<int>(row), cols);
    text.erase(text.find_last_not_of(L' ') + 1);
    const std::string got = narrow(text);
    const std::string expected = row < want.size() ? want[row] : "";
    if (got == expected) continue;
    std::string what = "row " + std::to_string(row);
    what.append(" reads \"").append(got).append("\", not \"").append(expected).append("\"");
    fail(what);
  }
}

// The key calls (tests/guest/teclas.c, leer), with the console passing VT
// input as the probe set it, and off while the program waits for a key:
// the events a console reports for each kind of key, releases, keys alone
// and other events among them, each key read once as its value (a
// character as its bytes in the output code page), and the console's
// input mode as it was after.
void teclas(HANDLE process, int cols, DWORD input_mode_before) {
  struct Typed {
    std::vector<INPUT_RECORD> events;
    std::vector<int> keys;
  };
  INPUT_RECORD mouse = {};
  mouse.EventType = MOUSE_EVENT;
  mouse.Event.MouseEvent.dwMousePosition = COORD{3, 3};
  mouse.Event.MouseEvent.dwButtonState = 120u << 16;  // the wheel turned forward one notch
  mouse.Event.MouseEvent.dwEventFlags = MOUSE_WHEELED;
  INPUT_RECORD focus = {};
  focus.EventType = FOCUS_EVENT;
  focus.Event.FocusEvent.bSetFocus = TRUE;
  INPUT_RECORD resized = {};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resized.Event.WindowBufferSizeEvent.dwSize = COORD{80, 40};
  const Typed typed[] = {
      {{key_event(VK_RETURN, L'\r', false)}, {}},  // the Enter that started it, let go
      {{key_event(VK_SHIFT, 0, true), key_event(VK_SHIFT, 0, false)}, {}},
      {{key_event('A', L'a', true), key_event('A', L'a', false)}, {'a'}},
      {{mouse, focus, resized}, {}},
      {{key_event(VK_UP, 0, true), key_event(VK_UP, 0, false)}, {TECLA_ARRIBA}},
      {{key_event(VK_F1, 0, true)}, {TECLA_F1}},
      {{key_event(VK_F12, 0, true)}, {TECLA_F12}},
      {{key_event(VK_DELETE, 0, true)}, {TECLA_SUPRIMIR}},
      {{key_event(VK_RETURN, L'\r', true)}, {TECLA_ENTER}},
      {{key_event('X', L'x', true, 3)}, {'x', 'x', 'x'}},  // held down: the console counts its repeats
      {{key_event(VK_OEM_7, 0, true), key_event(VK_OEM_7, 0, false), key_event('A', L'\u00e1', true)},
       output_keys(L'\u00e1')},  // a dead key, then the letter it accents
      {{key_event(VK_CONTROL, 0, true, 1, LEFT_CTRL_PRESSED),
        key_event(VK_MENU, 0, true, 1, LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED),
        key_event('2', L'@', true, 1, LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED)},
       {'@'}},  // AltGr+2 on a Spanish keyboard
      {{key_event(VK_MENU, 0, true, 1, LEFT_ALT_PRESSED), key_event(VK_NUMPAD1, 0, true, 1, LEFT_ALT_PRESSED),
        key_event(VK_NUMPAD1, 0, false, 1, LEFT_ALT_PRESSED), key_event(VK_MENU, L'\u00f1', false)},
       output_keys(L'\u00f1')},  // Alt with digits on the keypad
      {{key_event(VK_MENU, 0, true, 1, LEFT_ALT_PRESSED), key_event(VK_INSERT, 0, true, 1, LEFT_ALT_PRESSED),
        key_event(VK_INSERT, 0, false, 1, LEFT_ALT_PRESSED), key_event(VK_DOWN, 0, true, 1, LEFT_ALT_PRESSED),
        key_event(VK_DOWN, 0, false, 1, LEFT_ALT_PRESSED), key_event(VK_LEFT, 0, true, 1, LEFT_ALT_PRESSED),
        key_event(VK_LEFT, 0, false, 1, LEFT_ALT_PRESSED), key_event(VK_END, 0, true, 1, LEFT_ALT_PRESSED),
        key_event(VK_END, 0, false, 1, LEFT_ALT_PRESSED), key_event(VK_MENU, L'\u00f1', false)},
       output_keys(L'\u00f1')},  // Alt+0241 with Num Lock off: the keypad's Insert, Down, Left and End
      {{key_event('E', L'\u20ac', true, 1, LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED)},
       output_keys(L'\u20ac')},  // AltGr+E: the euro sign, which 437 and 850 have no byte for
      {{key_event(VK_MENU, 0, true, 1, LEFT_ALT_PRESSED), key_event('A', L'a', true, 1, LEFT_ALT_PRESSED),
        key_event('A', L'a', false, 1, LEFT_ALT_PRESSED), key_event(VK_MENU, L'a', false)},
       {'a'}},  // Alt+a, whose release carries the a again, as Wine's window sends it
      {{key_event(VK_LWIN, 0, true)}, {TECLA_OTRA}},
      {{key_event(VK_ESCAPE, 0x1b, true)}, {TECLA_ESC}},
      {{key_event('Q', L'q', true)}, {'q'}},
  };
  std::vector<std::string> want;
  expect_vt_input_off_while_waiting("before the first key");
  for (const Typed& t : typed) {
    DWORD written = 0;
    WriteConsoleInputW(in, t.events.data(), static_cast<DWORD>(t.events.size()), &written);
    for (int key : t.keys) want.push_back("tecla " + std::to_string(key) + ";");
  }
  if (!ended(process, "the program did not end at q; it shows \"" + narrow(read_buffer().text(0, 0, cols)) + "\"")) {
    return;
  }
  expect_rows(read_buffer(), cols, want);
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  if (mode != input_mode_before) {
    fail("the input mode is left " + std::to_string(mode) + ", not " + std::to_string(input_mode_before));
  }
}

// A key typed during a delay, then a line (tests/guest/teclas.c, linea):
// the key is taken as the program frees the keyboard, so the line read
// after it is the one typed for it, echoed by the console, and the key
// comes at the next key call.
void linea(HANDLE process, int cols) {
  if (!wait_for([&] { return narrow(read_buffer().text(0, 0, 6)) == "espera"; })) {
    fail("\"espera\" never shown; row 0 reads \"" + narrow(read_buffer().text(0, 0, cols)) + "\"");
    return;
  }
  type(L"w");
  if (read_buffer().text(0, 1, 6) == L"linea?") fail("the delay ended before the key was typed: nothing to judge");
  if (!wait_for([&] { return read_buffer().text(0, 1, 6) == L"linea?"; })) {
    fail("\"linea?\" never shown; row 1 reads \"" + narrow(read_buffer().text(0, 1, cols)) + "\"");
    return;
  }
  type(L"hola\r");
  if (!ended(process, "the program did not end after its line")) return;
  expect_rows(read_buffer(), cols, {"espera", "linea? hola", "linea [hola]", "tecla 119;"});
}

// A game's loop (tests/guest/teclas.c, bucle) on a console that passes VT
// input: from its first key call on, VT input is off whenever the console
// is looked at, while the program sleeps between its calls too; at q it
// ends, and the input mode is as it was.
void bucle(HANDLE process, int cols, DWORD input_mode_before) {
  if (!wait_for([&] { return read_buffer().text(0, 1, 9) == L"sin tecla"; })) {
    fail("\"sin tecla\" never shown; row 1 reads \"" + narrow(read_buffer().text(0, 1, cols)) + "\"");
    return;
  }
  int on = 0;
  for (int i = 0; i < 100; ++i) {
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode) != 0 && (mode & ENABLE_VIRTUAL_TERMINAL_INPUT) != 0) ++on;
    Sleep(3);
  }
  if (on != 0) fail("VT input on in " + std::to_string(on) + " of 100 looks while the game loops");
  type(L"q");
  if (!ended(process, "the game's loop did not end at q")) return;
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  if (mode != input_mode_before) {
    fail("the input mode is left " + std::to_string(mode) + ", not " + std::to_string(input_mode_before));
  }
}

// Ctrl+C while a key call waits (tests/guest/teclas.c, esperar, which sets
// colours, the cursor, the title and code page 65001 first): the program
// ends as Ctrl+C ends it, and the console is as it was at the start,
// its input mode too. False where Wine delivered no Ctrl+C.
bool ctrl_c(HANDLE process, DWORD input_mode_before, const CONSOLE_CURSOR_INFO& cursor_before,
            const char* title_before, UINT output_code_page, UINT input_code_page, const std::string& shown) {
  if (!shown.empty()) {
    // At a line read ("numero?"), or drawing ("dibujando", its first row
    // drawn): the console is the program's, whatever call is in flight.
    const std::string first_row = shown == "dibujando" ? "0000" : "";
    if (!wait_for([&] {
          return narrow(read_buffer().text(0, 0, static_cast<int>(shown.size()))) == shown &&
                 narrow(read_buffer().text(0, 1, static_cast<int>(first_row.size()))) == first_row;
        })) {
      fail("\"" + shown + "\" never shown");
      return false;
    }
  } else {
    expect_vt_input_off_while_waiting("before Ctrl+C");
  }
  SetConsoleCtrlHandler(nullptr, TRUE);  // the probe itself goes on
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    fail("no Ctrl+C could be sent: error " + std::to_string(GetLastError()));
    return false;
  }
  if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) {
    fail("the program did not end at Ctrl+C");
    return false;
  }
  // Ctrl+C's status, from the default handling on Windows, and under Wine
  // (whose default gives 0) from the program's handler older than the
  // library's: either way, the library's handler went on.
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  if (status != STATUS_CONTROL_C_EXIT) {
    fail("exit status " + std::to_string(status) + ", not Ctrl+C's; row 1 reads \"" +
         narrow(read_buffer().text(0, 1, 40)) + "\"");
  }
  expect_console_as_at_start(cursor_before, title_before, output_code_page, input_code_page, "Serpiente");
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  if (mode != input_mode_before) {
    fail("the input mode is left " + std::to_string(mode) + ", not " + std::to_string(input_mode_before));
  }
  return true;
}

// Ctrl+C in a game that handles it itself and goes on (teclas propio):
// its console stays as it set it, and it ends on a key after.
void propio(HANDLE process) {
  if (!wait_for([] { return narrow(read_buffer().text(0, 0, 6)) == "propio"; })) {
    fail("\"propio\" never shown");
    return;
  }
  SetConsoleCtrlHandler(nullptr, TRUE);  // the probe itself goes on
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    fail("no Ctrl+C could be sent: error " + std::to_string(GetLastError()));
    return;
  }
  if (!wait_for([] { return narrow(read_buffer().text(0, 1, 5)) == "sigue"; })) {
    fail("the program did not go on after its own handler");
    return;
  }
  const WORD attribute = screen_info().wAttributes;
  if (attribute != 0x1E) fail("the attribute is " + std::to_string(attribute) + ", not the program's 0x1E");
  if (cursor_info().bVisible) fail("the cursor is shown, not the program's hidden one");
  if (GetConsoleOutputCP() != CP_UTF8) fail("the output code page is " + std::to_string(GetConsoleOutputCP()));
  if (console_title() != "Serpiente") fail("the title is \"" + console_title() + "\", not the program's");
  type(L"x");
  (void)ended(process, "the program did not end at its key");
}

// A game's loop on a console whose input can no longer be read
// (tests/guest/teclas.c, ilegible): a key waits, and it is the end.
void ilegible(HANDLE process, int cols) {
  if (!ended(process, "the program did not end; row 0 reads \"" + narrow(read_buffer().text(0, 0, cols)) + "\"")) return;
  expect_rows(read_buffer(), cols, {"pulsada 1", "tecla " + std::to_string(TECLA_FIN_DE_ENTRADA), "fin"});
}

// The game (examples/serpiente.c): its frame around the window but its
// last row, then Up, which takes the snake's head up its column from the
// middle (never below it) into the frame's top, and the game's end, with
// no points.
void serpiente(HANDLE process) {
  const CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  const int cols = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (!wait_for([&] { return read_buffer().text(0, 0, 9) == L"Puntos: 0"; })) {
    fail("the score never shown; row 0 reads \"" + narrow(read_buffer().text(0, 0, cols)) + "\"");
    return;
  }
  const Buffer b = read_buffer();
  for (const COORD corner : {COORD{0, 1}, COORD{static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 2)}}) {
    if (b.at(corner.X, corner.Y).Char.UnicodeChar != L'#') fail("no frame at " + cell_name(corner.X, corner.Y));
  }
  const INPUT_RECORD up[] = {key_event(VK_UP, 0, true), key_event(VK_UP, 0, false)};
  DWORD written = 0;
  WriteConsoleInputW(in, up, 2, &written);
  // The head's way, seen until the end: rows above the middle, none below.
  const int middle_col = cols / 2, middle_row = rows / 2;
  bool above = false, below = false;
  for (int i = 0; i < 20000 && WaitForSingleObject(process, 5) == WAIT_TIMEOUT; ++i) {  // 100 s at most, as ended()
    const Buffer now = read_buffer();
    for (int row = 2; row < rows - 2 && now.rows >= rows && now.cols > middle_col; ++row) {
      if (row == middle_row || now.at(middle_col, row).Char.UnicodeChar != L'@') continue;
      (row < middle_row ? above : below) = true;
    }
  }
  if (!above || below) fail(std::string("after Up the head was seen ") + (above ? "above" : "never above") +
                            " the middle, and " + (below ? "below it" : "never below it"));
  if (!ended(process, "the game did not end")) return;
  const std::wstring end = L"Fin del juego. Puntos: 0";
  if (read_buffer().text(0, 0, static_cast<int>(end.size())) != end) {
    fail("at the end row 0 reads \"" + narrow(read_buffer().text(0, 0, cols)) + "\"");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    (void)std::fprintf(stderr, "usage: console_probe PROGRAM.exe REPORT [VARIANT]\n");
    return 2;
  }
  const std::string variant = argc == 4 ? argv[3] : "";
  report = std::fopen(argv[2], "wb");
  if (report == nullptr) return 2;
  out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                   OPEN_EXISTING, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE || in == INVALID_HANDLE_VALUE) {
    fail("no console to probe");
    (void)std::fprintf(report, "fail\n");
    return 1;
  }

  // A buffer of at least 80 x 40 cells, so that no Enter scrolls it, blank
  // in white on black, with the cursor home.
  CONSOLE_SCREEN_BUFFER_INFO info = screen_info();
  COORD size{info.dwSize.X < 80 ? SHORT{80} : info.dwSize.X, info.dwSize.Y < 40 ? SHORT{40} : info.dwSize.Y};
  SetConsoleScreenBufferSize(out, size);
  DWORD done = 0;
  const DWORD cells = static_cast<DWORD>(size.X) * static_cast<DWORD>(size.Y);
  FillConsoleOutputCharacterW(out, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(out, 0x07, cells, COORD{0, 0}, &done);
  SetConsoleTextAttribute(out, 0x07);
  SetConsoleCursorPosition(out, COORD{0, 0});
  FlushConsoleInputBuffer(in);
  info = screen_info();  // the size the console took
  size = info.dwSize;

  if (std::string(argv[1]).find("guest") != std::string::npos) {
    // A console whose input code page is not its output's: each is given
    // back as it was.
    SetConsoleCP(GetConsoleOutputCP() == 850 ? 437 : 850);
    if (GetConsoleCP() == GetConsoleOutputCP()) fail("the input code page is the output's: the two are not set apart");
  }
  const CONSOLE_CURSOR_INFO cursor_before = cursor_info();
  const std::string title_before = console_title();
  const UINT output_code_page_before = GetConsoleOutputCP();
  const UINT input_code_page_before = GetConsoleCP();

  const std::string program = argv[1];
  std::string command = "\"";
  command += program;
  command += '"';
  if (program.find("pantalla") != std::string::npos) {
    // Old text over the whole buffer, and the cursor among it, for the
    // clear to leave no trace of.
    FillConsoleOutputCharacterW(out, L'.', cells, COORD{0, 0}, &done);
    SetConsoleCursorPosition(out, COORD{10, 10});
    command += " borrar";
  }
  DWORD input_mode = 0;
  const bool teclas_linea = program.find("teclas") != std::string::npos && variant == "linea";
  const bool teclas_ilegible = program.find("teclas") != std::string::npos && variant == "ilegible";
  if (teclas_linea || teclas_ilegible) {
    command += " " + variant;
  } else if (program.find("teclas") != std::string::npos) {
    // A console that passes VT input, as a program may leave it; with
    // "65001", one whose output code page is UTF-8 and its input's not.
    GetConsoleMode(in, &input_mode);
    SetConsoleMode(in, input_mode | ENABLE_VIRTUAL_TERMINAL_INPUT);
    GetConsoleMode(in, &input_mode);
    if (variant == "65001") {
      SetConsoleOutputCP(CP_UTF8);
      if (GetConsoleCP() == CP_UTF8) fail("the input code page is UTF-8 too: the two are not set apart");
    }
    command += variant == "bucle"          ? " bucle"
               : variant == "ctrl_c"       ? " esperar"
               : variant == "ctrl_c_linea" ? " numero"
               : variant == "ctrl_c_dibujo" ? " dibujo"
               : variant == "propio"       ? " propio"
                                           : " leer";
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
    fail("cannot start " + command);
    (void)std::fprintf(report, "fail\n");
    return 1;
  }
  if (program.find("caretshow") != std::string::npos) {
    caretshow(child.hProcess, size.X, size.Y);
  } else if (program.find("loadbar") != std::string::npos) {
    loadbar(child.hProcess, size.X, size.Y);
  } else if (teclas_linea) {
    linea(child.hProcess, size.X);
  } else if (teclas_ilegible) {
    ilegible(child.hProcess, size.X);
  } else if (program.find("teclas") != std::string::npos && variant == "bucle") {
    bucle(child.hProcess, size.X, input_mode);
  } else if (program.find("teclas") != std::string::npos && variant == "propio") {
    propio(child.hProcess);
  } else if (program.find("teclas") != std::string::npos && variant.rfind("ctrl_c", 0) == 0) {
    const std::string shown = variant == "ctrl_c_linea" ? "numero?" : variant == "ctrl_c_dibujo" ? "dibujando" : "";
    if (ctrl_c(child.hProcess, input_mode, cursor_before, title_before.c_str(), output_code_page_before,
               input_code_page_before, shown)) {
      write_cells(read_buffer(), (std::string(argv[2]) + ".cells").c_str());
      (void)std::fprintf(report, failures == 0 ? "pass\n" : "fail\n");
      (void)std::fclose(report);
      return failures == 0 ? 0 : 1;
    }
  } else if (program.find("teclas") != std::string::npos) {
    teclas(child.hProcess, size.X, input_mode);
  } else if (program.find("serpiente") != std::string::npos) {
    serpiente(child.hProcess);
  } else if (program.find("pantalla") != std::string::npos) {
    pantalla(child.hProcess, size.X, size.Y);
  } else if (program.find("guest") != std::string::npos) {
    guest(child.hProcess, size.X, size.Y, cursor_before, title_before.c_str(), output_code_page_before,
          input_code_page_before);
  } else {
    own_program(child.hProcess, size.X, size.Y);
  }
  DWORD status = 1;
  if (WaitForSingleObject(child.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(child.hProcess, &status);
  if (status != 0) fail("exit status " + std::to_string(status));
  TerminateProcess(child.hProcess, 1);
  write_cells(read_buffer(), (std::string(argv[2]) + ".cells").c_str());
  (void)std::fprintf(report, failures == 0 ? "pass\n" : "fail\n");
  (void)std::fclose(report);
  return failures == 0 ? 0 : 1;
}
