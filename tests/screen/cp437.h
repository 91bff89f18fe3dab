// The code page 437 characters the programs write, as a reader of the
// screen expects them.
#pragma once

namespace cp437 {

constexpr char32_t to_unicode(unsigned char byte) {
  switch (byte) {
    case 218: return U'┌';
    case 191: return U'┐';
    case 192: return U'└';
    case 217: return U'┘';
    case 179: return U'│';
    case 196: return U'─';
    case 219: return U'█';
    default: return byte < 128 ? byte : U'\uFFFD';
  }
}

}  // namespace cp437
