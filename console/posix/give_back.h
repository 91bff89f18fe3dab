// What the program changed on the terminal, how each change is undone,
// and every way out that undoes it (give_back.cpp). For this folder only.
#pragma once

#include <termios.h>

#include "vt.h"

namespace consola::give_back {

// The screen's changes, as the console requests make them: the colours
// (kept in text_state), the cursor's size or visibility, and the title,
// each with the bytes that set the program's again at fg.
void colours_changed();
void cursor_changed(const vt::Bytes& again);
void title_changed(const vt::Bytes& again);
// Whether a title has been sent since the start or the last restore: the
// first keeps the terminal's own.
bool title_kept();

// The library's modes in force on the terminal at standard input in
// place of the program's, which it had: false where they stay as they
// are (not the foreground, or the terminal refused them).
bool take_modes(const termios& program, const termios& library);
// The program's modes back, in the foreground.
void give_modes_back();
bool modes_taken();

// consola_restablecer's: the terminal's own colours, cursor and title
// back, of what the program changed, and the changes forgotten.
void restore();

}  // namespace consola::give_back
