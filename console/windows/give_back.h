// What the program changed in the console, how each change is undone,
// and every way out that undoes it (give_back.cpp): the console's state
// noted and the control handler registered as the library loads, before
// main. For this folder only.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace consola::give_back {

// Around each of the library's console requests and writes: one at a
// time with the give-back, which waits for the one in flight and lets
// none through after it.
void enter();
void leave();

// The input mode the key mode needs in force on the console input `in`,
// in place of the one it had, until give_input_back (or an exit, or a
// control event that ends the program): false where it cannot be read.
bool take_input(HANDLE in);
void give_input_back();
HANDLE input_taken();  // null where none is

// consola_restablecer's: what the console had at the start, of what the
// program changed: its attribute, cursor, title and code pages.
void restore();

}  // namespace consola::give_back
