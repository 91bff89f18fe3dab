#include <windows.h>

#include <cstdio>

namespace fake_windows {

Console console;

namespace {

std::size_t index(COORD c) { return static_cast<std::size_t>(c.Y) * kCols + static_cast<std::size_t>(c.X); }

std::string cell(COORD c) { return std::to_string(c.X) + ", " + std::to_string(c.Y); }

void record(const std::string& call) { console.calls.push_back(call); }

// The cells of a region of one row, clipped to the row, as the console
// clips it: each call says which region it then covered.
void clip(SMALL_RECT* region) {
  if (region->Right >= kCols) region->Right = kCols - 1;
}

}  // namespace

}  // namespace fake_windows

using fake_windows::console;

BOOL GetConsoleMode(HANDLE, DWORD* mode) {
  fake_windows::record("GetConsoleMode");
  *mode = console.mode;
  return TRUE;
}

BOOL SetConsoleMode(HANDLE, DWORD mode) {
  char call[48];
  (void)std::snprintf(call, sizeof call, "SetConsoleMode(0x%04X)", static_cast<unsigned>(mode));
  const bool refused = (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 && !console.takes_vt;
  fake_windows::record(std::string(call) + (refused ? " refused" : ""));
  if (refused) return FALSE;
  console.mode = mode;
  return TRUE;
}

BOOL GetConsoleScreenBufferInfo(HANDLE, CONSOLE_SCREEN_BUFFER_INFO* info) {
  fake_windows::record("GetConsoleScreenBufferInfo");
  *info = CONSOLE_SCREEN_BUFFER_INFO{};
  info->dwSize = COORD{fake_windows::kCols, fake_windows::kRows};
  info->dwCursorPosition = console.position;
  info->wAttributes = 0x07;
  return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE, CONSOLE_CURSOR_INFO* info) {
  fake_windows::record("GetConsoleCursorInfo");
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
  for (char c : bytes) shown += c == '\x1b' ? std::string("ESC") : c == '\r' ? std::string("CR") : std::string(1, c);
  fake_windows::record("WriteConsoleA(" + shown + ")");
  const bool as_text = (console.mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 || console.prints_vt;
  if (as_text) {
    for (char c : bytes) {
      if (c == '\r') {
        console.position.X = 0;
        continue;
      }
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

BOOL ReadConsoleOutputW(HANDLE, CHAR_INFO* cells, COORD, COORD, SMALL_RECT* region) {
  const bool refused = console.reads_granted == 0;
  if (console.reads_granted > 0) --console.reads_granted;
  fake_windows::record("ReadConsoleOutputW(" + fake_windows::cell(COORD{region->Left, region->Top}) + " to " +
                       fake_windows::cell(COORD{region->Right, region->Bottom}) + ")" + (refused ? " refused" : ""));
  if (refused) return FALSE;
  fake_windows::clip(region);
  for (SHORT x = region->Left; x <= region->Right; ++x) {
    const std::size_t i = fake_windows::index(COORD{x, region->Top});
    cells[x - region->Left].Char.UnicodeChar = console.chars[i];
    cells[x - region->Left].Attributes = console.attributes[i];
  }
  return TRUE;
}

BOOL WriteConsoleOutputW(HANDLE, const CHAR_INFO* cells, COORD, COORD, SMALL_RECT* region) {
  fake_windows::clip(region);
  fake_windows::record("WriteConsoleOutputW(" + fake_windows::cell(COORD{region->Left, region->Top}) + " to " +
                       fake_windows::cell(COORD{region->Right, region->Bottom}) + ")");
  for (SHORT x = region->Left; x <= region->Right; ++x) {
    const std::size_t i = fake_windows::index(COORD{x, region->Top});
    console.chars[i] = cells[x - region->Left].Char.UnicodeChar;
    console.attributes[i] = cells[x - region->Left].Attributes;
  }
  return TRUE;
}
