// The process clock of the POSIX backend.
#include <gtest/gtest.h>
#include <time.h>

#include "backend.h"

namespace {

long long monotonic_us() {
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The process clock counts elapsed milliseconds: across a nap, which a
// CPU-time clock would not count, it moves as far as the monotonic clock
// read just outside its two readings and just inside them, in whole
// milliseconds (each reading rounded down, so one either way). A clock in
// other units, or one that stood still while asleep, falls outside.
TEST(Clock, CountsElapsedMillisecondsWhileAsleep) {
  const long long outer_start = monotonic_us();
  const std::clock_t first = consola::crt::clock();
  const long long inner_start = monotonic_us();
  timespec nap{0, 120 * 1000000L};
  while (nanosleep(&nap, &nap) != 0) {
  }
  const long long inner_end = monotonic_us();
  const std::clock_t second = consola::crt::clock();
  const long long outer_end = monotonic_us();
  const long long counted = static_cast<long long>(second) - static_cast<long long>(first);
  EXPECT_GE(counted, (inner_end - inner_start) / 1000 - 1);
  EXPECT_LE(counted, (outer_end - outer_start + 999) / 1000 + 1);
}

}  // namespace
