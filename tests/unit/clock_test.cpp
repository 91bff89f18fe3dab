// The process clock of the POSIX backend.
#include <gtest/gtest.h>
#include <time.h>

#include "crt.h"

namespace {

// The process clock counts elapsed milliseconds: it moves while the process
// sleeps, which a CPU-time clock would not.
TEST(Clock, CountsElapsedMillisecondsWhileAsleep) {
  std::clock_t before = crt::clock();
  timespec nap{0, 120 * 1000000L};
  while (nanosleep(&nap, &nap) != 0) {
  }
  std::clock_t after = crt::clock();
  EXPECT_GE(before, 0);
  EXPECT_GE(after - before, 120);
}

}  // namespace
