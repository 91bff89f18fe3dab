// The one service of the library's insides that a program calls: the read
// that caretshow waits with after each cursor change, as the C runtime's
// scanf("%d", value) reads. Each backend provides it (backend.h).
#pragma once

namespace consola::crt {

// One read as scanf("%d", value) consumes input: white space skipped (an
// empty line keeps waiting), an optional sign, the digits; the first byte
// that does not fit stays unread. A number beyond the range of int is
// stored clamped to INT_MIN or INT_MAX. Returns 1 when a number was stored,
// 0 when the input does not start with one, EOF at the end of input.
int scan_int(int* value);

}  // namespace consola::crt
