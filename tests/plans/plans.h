// What caretshow, loadbar and a program of one's own put on the screen, as plain data, written once
// for every test: the screen tests, the Linux console's, Emacs's, the
// console probe built for Windows, the benchmark and the pictures. Nothing
// here needs a harness. Scripts read it through plan_text (plan_text.cpp).
#pragma once

#include <string>
#include <vector>

namespace plans {

// A caption and the cell it starts in (column, row, from 0 at the top left).
struct Caption {
  int col, row;
  const char* text;
  constexpr int length() const { return static_cast<int>(std::char_traits<char>::length(text)); }
  constexpr int end_col() const { return col + length(); }  // the cell after it
};

namespace caretshow {

constexpr Caption kMiddle{20, 20, "Estoy en el medio"};  // written with its line end
constexpr Caption kNextLine{0, 21, "Siguiente linea"};
constexpr Caption kLower{10, 30, "estoy mas abajo y con un cursor ancho "};
constexpr Caption kHigher{10, 10, "estoy mas arriba y con un cursor angosto "};
constexpr Caption kRight{30, 12, "estoy mas a la derecha y sin cursor "};
constexpr const char* kTitle = "Cambios en el cursor";

// Each pause: its caption, and the cursor the console has while it waits.
struct Pause {
  Caption caption;
  unsigned size;  // percent of the cell
  bool visible;
};
constexpr Pause kPauses[] = {{kLower, 70, true}, {kHigher, 10, true}, {kRight, 10, false}};
// What the tests type at each pause, then Enter.
constexpr const char* kTyped[] = {"5", "42", "7"};

// Everything caretshow writes to a file, given no number at its pauses.
inline std::string in_file() {
  return std::string(kMiddle.text) + "\n" + kNextLine.text + kLower.text + kHigher.text + kRight.text;
}

}  // namespace caretshow

namespace loadbar {

constexpr Caption kCaption{28, 5, "PROGRAMA CARGANDO"};
// Console colour numbers (bit 0 blue, 1 green, 2 red, 3 bright).
constexpr int kCaptionColour = 14;  // yellow
constexpr int kFrameColour = 10;    // light green
constexpr int kBarColour = 12;      // light red
constexpr int kEndColour = 15;      // bright white, the pen left behind
// The frame: rows 8 to 10, columns 0 to 79; the bar inside it.
constexpr int kTopRow = 8, kBarRow = 9, kBottomRow = 10;
constexpr int kLastCol = 79;
constexpr int kBarCells = 78;       // columns 1 to 78
constexpr int kTick = 80;           // milliseconds waited before each bar cell
constexpr int kEndCol = 0, kEndRow = 20;  // where the cursor is left
// Code page 437 bytes.
constexpr unsigned char kDownRight = 218, kDownLeft = 191, kUpRight = 192, kUpLeft = 217, kVertical = 179,
                        kHorizontal = 196, kBlock = 219;

// One thing loadbar draws: a move to (col, row), then these bytes in this
// console colour on black.
struct Stroke {
  int col, row;
  std::string bytes;
  int colour;
};

// All it draws, in the order it draws it: the caption, the frame's corners
// and sides, its top and bottom edges cell by cell, then the bar.
inline std::vector<Stroke> strokes() {
  auto byte = [](unsigned char b) { return std::string(1, static_cast<char>(b)); };
  std::vector<Stroke> s = {
      {kCaption.col, kCaption.row, kCaption.text, kCaptionColour},
      {0, kTopRow, byte(kDownRight), kFrameColour},       {kLastCol, kTopRow, byte(kDownLeft), kFrameColour},
      {0, kBarRow, byte(kVertical), kFrameColour},        {0, kBottomRow, byte(kUpRight), kFrameColour},
      {kLastCol, kBottomRow, byte(kUpLeft), kFrameColour}, {kLastCol, kBarRow, byte(kVertical), kFrameColour},
  };
  for (int i = 1; i <= kBarCells; ++i) {
    s.push_back({i, kTopRow, byte(kHorizontal), kFrameColour});
    s.push_back({i, kBottomRow, byte(kHorizontal), kFrameColour});
  }
  for (int i = 1; i <= kBarCells; ++i) s.push_back({i, kBarRow, byte(kBlock), kBarColour});
  return s;
}

}  // namespace loadbar

// A program of one's own (tests/installed/own_program.c and .cpp): each
// text at its cell, in console colours, the title it sets, and what it
// leaves: the cursor hidden at (0, 9), the pen light green on black.
namespace own_program {

struct Text {
  int col, row;
  const char* text;
  int fore, back;
};
constexpr Text kTexts[] = {
    {0, 0, "A", 14, 0},      // printf, in yellow
    {5, 5, "B", 14, 0},      // printf
    {10, 3, "C", 12, 0},     // std::cout, or fprintf in C, in light red
    {20, 1, "P", 12, 0},     // putchar
    {30, 1, "F", 12, 0},     // fputs
    {40, 1, "W", 12, 0},     // fwrite
    {41, 1, "b", 12, 1},     // on blue
    {42, 1, "gSTZ", 10, 0},  // light green, with the cursor and the title changed between
    {0, 7, "U", 10, 0},      // puts, and its line end
    {0, 8, "D", 10, 0},
};
constexpr const char* kTitle = "Mi programa";
constexpr int kEndCol = 0, kEndRow = 9;
constexpr int kEndColour = 10;

}  // namespace own_program

}  // namespace plans
