// libFuzzer target: the pause reader over any input, read pause after pause
// as caretshow does (up to 64 times) or to the end. It must stay defined, push back only
// the byte it last read, and store exactly the number it consumed, clamped.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "byte_input.h"
#include "scan.h"

using consola::scan_decimal;

namespace {

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What %d should have stored for the token between from and to, by the C
// library's own reading of it: strtol, which must take the whole token,
// clamped to int.
long long expected_value(const std::uint8_t* from, const std::uint8_t* to) {
  const std::string token(from, to);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(token.c_str(), &end, 10);
  if (end != token.c_str() + token.size()) std::abort();  // the reader took more or less than a number
  return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteInput in{std::string_view(reinterpret_cast<const char*>(data), size)};
  const consola::ByteSource source = in.source();
  for (int pause = 0; pause < 64; ++pause) {
    std::size_t before = in.pos;
    int value = 12345;
    int result = scan_decimal(source, &value);
    if (in.misused) std::abort();  // pushed back a byte other than the one just read
    if (result == 1) {
      if (expected_value(data + before, data + in.pos) != value) std::abort();
      if (in.pos < size && data[in.pos] >= '0' && data[in.pos] <= '9') std::abort();  // digits left behind
    } else {
      if (value != 12345) std::abort();  // stored without a number
      if (result == EOF && in.pos != size) std::abort();
      if (result == 0 && in.pos == before) break;  // a word stays unread: every later pause ends at once
      if (result == EOF) break;
    }
    for (std::size_t i = before; i < in.pos && result != 1; ++i) {
      if (!is_space(data[i]) && data[i] != '+' && data[i] != '-') std::abort();  // ate a byte of a word
    }
  }
  return 0;
}
