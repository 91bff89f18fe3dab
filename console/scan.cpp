#include "scan.h"

#include <climits>
#include <cstdio>


namespace consola {

namespace {

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int scan_decimal(ByteSource in, int* value) {
  int c = in.get(in.ctx);
  while (is_space(c)) c = in.get(in.ctx);
  if (c == EOF) return EOF;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = in.get(in.ctx);  // a sign with no digit after it is consumed, as %d does
  }
  if (!is_digit(c)) {
    if (c != EOF) in.unget(c, in.ctx);
    return 0;
  }

  // Accumulate towards the sign's limit so INT_MIN itself fits.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; is_digit(c); c = in.get(in.ctx)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) magnitude = limit;  // clamp, but keep consuming digits
  }
  if (c != EOF) in.unget(c, in.ctx);
  *value = static_cast<int>(negative ? -magnitude : magnitude);
  return 1;
}

}  // namespace consola
