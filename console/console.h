// Console helpers shared by caretshow and loadbar: cursor placement, cursor
// size and visibility, text colour with a remembered foreground and
// background, and a busy-wait delay.
#pragma once

#include "crt.h"

// Cursor position and shape.
void gotoxy(int x, int y);        // next character lands in column x, row y
void cursor_cambiar(int alto);    // cursor of alto percent of the cell, shown
void cursor_ocultar(int alto);    // cursor of alto percent of the cell, hidden

// Text colour. Colour numbers 0..15: bit 0 blue, 1 green, 2 red, 3 bright.
extern int ForgC;                 // last foreground given to textcolor, starts 15
extern int BackC;                 // last background given to textbackground, starts 0
void textcolor(int c);
void textbackground(int c);
void SetColorAndBackground(int fore, int back);  // leaves ForgC and BackC alone

// Returns once at least n ticks (milliseconds) of the process clock have passed.
void delay(int n);
