// The screen tests' main: gtest's, and --set-ups, which lists the set-ups
// each test declares (set_ups.h) for CTest.
#include <gtest/gtest.h>

#include <cstring>

#include "set_ups.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--set-ups") == 0) return screen::list_set_ups();
  return RUN_ALL_TESTS();
}
