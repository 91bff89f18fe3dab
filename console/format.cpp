/*
 * Formats into a stack buffer first, and only when that falls short measures the text and formats
 * it again on the heap.
 */
#include "format.h"

#include <cstdlib>

namespace consola {

int format_and_send(const Formatter& formatter, void (*send)(const char* text, std::size_t size), const char* format,
                    va_list args) {
  char fixed[4096];
  // Each pass uses up its va_list, so both copies are taken before the first.
  va_list count_args;
  va_list again;
  va_copy(count_args, args);
  va_copy(again, args);
  int length = formatter.format(fixed, sizeof fixed, format, args);
  // 4095 bytes still fit; 4096 would leave no room for the terminator.
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof fixed) {
    send(fixed, static_cast<std::size_t>(length));
  } else {
    length = formatter.length(format, count_args);
    const std::size_t size = length < 0 ? 0 : static_cast<std::size_t>(length);
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): may fail, unlike new
    char* whole = length < 0 ? nullptr : static_cast<char*>(std::malloc(size + 1));
    if (whole != nullptr) {
      (void)formatter.format(whole, size + 1, format, again);
      send(whole, size);
      std::free(whole);  // NOLINT(cppcoreguidelines-no-malloc)
    } else if (length >= 0) {
      // The first pass left these 4095 bytes; the whole length is still returned.
      send(fixed, sizeof fixed - 1);
    }
  }
  va_end(again);
  va_end(count_args);
  return length;
}

}  // namespace consola
