// The writer to the console (writer.cpp). For this folder only.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>

namespace consola {

// Text to the console, as the console reads it in its output code page,
// each line end as CR LF, one at a time with the give-back.
void write_console(HANDLE console, const char* text, std::size_t size);

}  // namespace consola
