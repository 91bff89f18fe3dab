// The Windows API's types and constants that the helpers and the cursor
// request use, in the library's namespace: the POSIX backend's, and the
// recording console the tests build the Windows cursor request against.
#pragma once

#include <cstdint>

namespace consola {

using BOOL = int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using HANDLE = void*;

struct COORD {
  SHORT X;
  SHORT Y;
};

struct CONSOLE_CURSOR_INFO {
  DWORD dwSize;   // percent of the cell the cursor fills, 1..100
  BOOL bVisible;
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

}  // namespace consola
