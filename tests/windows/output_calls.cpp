// One row of the library's output-call table, on Windows:
//
//   output_calls N
//
// makes row N's call, with standard output wherever it was given (the
// screen tests give a pipe), and exits 0 when the call returned what the
// row says, 1 when it did not, 2 for a row that is not there or is not
// Windows's.
#include <cstdlib>
#include <iterator>

#include "output_calls.h"

int main(int argc, char** argv) {
  const long n = argc == 2 ? std::strtol(argv[1], nullptr, 10) : -1;
  if (n < 0 || n >= static_cast<long>(std::size(output_calls::kRows))) return 2;
  const output_calls::Row& row = output_calls::kRows[n];
  if (row.on_terminal) return 2;
  return row.call() == row.result ? 0 : 1;
}
