// Recordings of a program's run in asciicast v2, the format asciinema
// plays: a header line, then one line for each read of output ("o") or
// each key typed ("i"), with its time from the start in seconds.
#pragma once

#include <string>
#include <vector>

namespace recording {

struct Event {
  double time;       // seconds from the start
  char kind;         // 'o' output, 'i' input
  std::string data;  // UTF-8
};

struct Cast {
  int width = 80;
  int height = 25;
  std::string title;
  std::vector<Event> events;
};

std::string write(const Cast& cast);
// Reads what write() writes; false when `text` is not such a recording.
bool read(const std::string& text, Cast* cast);

// Everything the terminal was sent, in order.
std::string output(const Cast& cast);

}  // namespace recording
