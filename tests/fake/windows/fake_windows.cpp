#include <windows.h>

#include <cstdio>

namespace fake_windows {

Console console;

namespace {

std::size_t index(COORD c) { return static_cast<std::size_t>(c.Y) * kCols + static_cast<std::size_t>(c.X); }

std::string cell(COORD c) { return std::to_string(c.X) + ", " + std::to_string(c.Y); }

void record(const std::string& call) { console.calls.push_back(call); }

// Copies `length` cells from `from` on, across the ends of rows, as the
// console's own calls do.
template <class T>
DWORD copy_out(const std::vector<T>& cells, T* to, DWORD length, COORD from) {
  DWORD n = 0;
  for (std::size_t i = index(from); n < length && i < cells.size(); ++i) to[n++] = cells[i];
  return n;
}

template <class T>
DWORD copy_in(std::vector<T>& cells, const T* from, DWORD length, COORD at) {
  DWORD n = 0;
  for (std::size_t i = index(at); n < length && i < cells.size(); ++i) cells[i] = from[n++];
  return n;
}

}  // namespace

}  // namespace fake_windows

using fake_windows::console;

BOOL GetConsoleMode(HANDLE, DWORD* mode) {
  *mode = console.mode;
  return TRUE;
}

BOOL SetConsoleMode(HANDLE, DWORD mode) {
  char call[48];
  std::snprintf(call, sizeof call, "SetConsoleMode(0x%04X)", static_cast<unsigned>(mode));
  const bool refused = (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 && !console.takes_vt;
  fake_windows::record(std::string(call) + (refused ? " refused" : ""));
  if (refused) return FALSE;
  console.mode = mode;
  return TRUE;
}

BOOL GetConsoleScreenBufferInfo(HANDLE, CONSOLE_SCREEN_BUFFER_INFO* info) {
  *info = CONSOLE_SCREEN_BUFFER_INFO{};
  info->dwSize = COORD{fake_windows::kCols, fake_windows::kRows};
  info->dwCursorPosition = console.position;
  info->wAttributes = 0x07;
  return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE, CONSOLE_CURSOR_INFO* info) {
  *info = console.cursor;
  return TRUE;
}

BOOL SetConsoleCursorInfo(HANDLE, const CONSOLE_CURSOR_INFO* info) {
  const bool accepted = info->dwSize >= 1 && info->dwSize <= 100;
  fake_windows::record("SetConsoleCursorInfo(" + std::to_string(info->dwSize) + (info->bVisible ? ", shown)" : ", hidden)") +
                       (accepted ? "" : " refused"));
  if (!accepted) return FALSE;
  console.cursor = *info;
  return TRUE;
}

BOOL SetConsoleCursorPosition(HANDLE, COORD position) {
  fake_windows::record("SetConsoleCursorPosition(" + fake_windows::cell(position) + ")");
  console.position = position;
  return TRUE;
}

BOOL WriteConsoleA(HANDLE, const void* text, DWORD length, DWORD* written, void*) {
  const std::string bytes(static_cast<const char*>(text), length);
  std::string shown;
  for (char c : bytes) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  fake_windows::record("WriteConsoleA(" + shown + ")");
  const bool as_text = (console.mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 || console.prints_vt;
  if (as_text) {
    for (char c : bytes) {
      console.chars[fake_windows::index(console.position)] = static_cast<unsigned char>(c);
      if (++console.position.X == fake_windows::kCols) {
        console.position.X = 0;
        ++console.position.Y;
      }
    }
  }
  *written = length;
  return TRUE;
}

BOOL ReadConsoleOutputCharacterW(HANDLE, WCHAR* chars, DWORD length, COORD from, DWORD* read) {
  *read = fake_windows::copy_out(console.chars, chars, length, from);
  return TRUE;
}

BOOL ReadConsoleOutputAttribute(HANDLE, WORD* attributes, DWORD length, COORD from, DWORD* read) {
  *read = fake_windows::copy_out(console.attributes, attributes, length, from);
  return TRUE;
}

BOOL WriteConsoleOutputCharacterW(HANDLE, const WCHAR* chars, DWORD length, COORD at, DWORD* written) {
  fake_windows::record("WriteConsoleOutputCharacterW(" + std::to_string(length) + " at " + fake_windows::cell(at) + ")");
  *written = fake_windows::copy_in(console.chars, chars, length, at);
  return TRUE;
}

BOOL WriteConsoleOutputAttribute(HANDLE, const WORD* attributes, DWORD length, COORD at, DWORD* written) {
  fake_windows::record("WriteConsoleOutputAttribute(" + std::to_string(length) + " at " + fake_windows::cell(at) + ")");
  *written = fake_windows::copy_in(console.attributes, attributes, length, at);
  return TRUE;
}
