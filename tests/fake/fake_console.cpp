#include "fake_console.h"

#include <cstdint>
#include <cstdio>

#include "crt.h"
#include "platform.h"

namespace fake {

std::vector<std::string> requests;
std::clock_t clock_now = 0;
std::clock_t clock_step = 1;
int clock_readings = 0;
namespace {
std::uintptr_t handles_given = 0;

std::string name(HANDLE h) { return "h" + std::to_string(reinterpret_cast<std::uintptr_t>(h)); }
}  // namespace

void reset() {
  requests.clear();
  clock_now = 0;
  clock_step = 1;
  clock_readings = 0;
  handles_given = 0;
}

}  // namespace fake

using fake::requests;

namespace consola {

HANDLE GetStdHandle(DWORD which) {
  HANDLE h = reinterpret_cast<HANDLE>(++fake::handles_given);  // NOLINT(performance-no-int-to-ptr): a name, never used as a pointer
  requests.push_back(std::string("GetStdHandle(") +
                     (which == STD_OUTPUT_HANDLE ? "STD_OUTPUT_HANDLE" : std::to_string(which)) + ") = " +
                     fake::name(h));
  return h;
}

BOOL SetConsoleCursorPosition(HANDLE console, COORD position) {
  requests.push_back("SetConsoleCursorPosition(" + fake::name(console) + ", " + std::to_string(position.X) +
                     ", " + std::to_string(position.Y) + ")");
  return TRUE;
}

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  requests.push_back("set_cursor_info(" + fake::name(console) + ", " + std::to_string(info->dwSize) +
                     ", " + std::to_string(info->bVisible) + ")");
  return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute) {
  char hex[8];
  (void)std::snprintf(hex, sizeof hex, "0x%02X", attribute);
  requests.push_back("SetConsoleTextAttribute(" + fake::name(console) + ", " + hex + ")");
  return TRUE;
}

void before_request() {}

}  // namespace consola

extern "C" int SetConsoleTitleA(const char* title) {
  requests.push_back(std::string("SetConsoleTitleA(") + title + ")");
  return TRUE;
}

std::clock_t crt::clock() {
  ++fake::clock_readings;
  std::clock_t now = fake::clock_now;
  fake::clock_now += fake::clock_step;
  return now;
}
