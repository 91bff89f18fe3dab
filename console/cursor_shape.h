// The cursor's shape for a terminal that shapes it with DECSCUSR, which
// both backends send: the console's cursor blinks, and one filling half the
// cell or more shows as a block, a shorter one as an underline.
#pragma once

#include <cstdint>
#include <string_view>

namespace consola {

// CSI 1 SP q  blinking block;  CSI 3 SP q  blinking underline;
// CSI 0 SP q  the terminal's own shape  (DECSCUSR)
constexpr std::string_view BLINKING_BLOCK = "\x1b[1 q";
constexpr std::string_view BLINKING_UNDERLINE = "\x1b[3 q";
constexpr std::string_view DEFAULT_SHAPE = "\x1b[0 q";

constexpr std::string_view cursor_shape(std::uint32_t size) {
  return size >= 50 ? BLINKING_BLOCK : BLINKING_UNDERLINE;
}

}  // namespace consola
