// Clock readings compared as signed numbers, whatever clock_t is: it is
// unsigned on some systems, where a target below zero would otherwise wrap
// and never be met.
#pragma once

namespace consola {

template <class Reading>
constexpr bool reached(Reading now, long long target) {
  return static_cast<long long>(now) >= target;
}

}  // namespace consola
