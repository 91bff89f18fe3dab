// Bytes for the terminal, and the pieces of text they are cut from, built
// without the heap or the C++ runtime: the bottom of the byte builders.
#pragma once

#include <cstddef>
#include <string_view>

namespace consola::vt {

// Bytes for the terminal, built in place without the heap, so that output
// still goes out when memory has run short. A request's bytes always fit;
// text is built into it a piece at a time.
struct Bytes {
  static constexpr std::size_t capacity = 512;
  char data[capacity];
  std::size_t size = 0;

  std::size_t room() const { return capacity - size; }
  void append(char c) {
    if (size < capacity) data[size++] = c;
  }
  void append(std::string_view s) {
    for (char c : s) append(c);
  }
  void append_number(unsigned n) {  // in decimal
    char digits[10];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (count > 0) append(digits[--count]);
  }
  operator std::string_view() const { return {data, size}; }  // NOLINT(google-explicit-constructor)
  // The tests compare bytes with what they expect.
  friend bool operator==(const Bytes& a, std::string_view b) { return std::string_view(a) == b; }
};

// The first `n` characters of `s`, or all of it, and whether `s` begins
// with `start`: string_view's own substr throws, and the library needs no
// C++ runtime.
constexpr std::string_view head(std::string_view s, std::size_t n) { return {s.data(), n < s.size() ? n : s.size()}; }
constexpr bool begins(std::string_view s, std::string_view start) { return head(s, start.size()) == start; }

}  // namespace consola::vt
