#include "set_ups.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace screen {

bool given(const std::string& set_up) {
  const char* set_ups = std::getenv("CONSOLE_SET_UPS");  // NOLINT(concurrency-mt-unsafe): read before any thread
  if (set_ups == nullptr) return true;
  const std::string list = std::string(",") + set_ups + ",";
  if (list.find("," + set_up + ",") != std::string::npos) return true;
  ADD_FAILURE() << "CTest made no \"" << set_up << "\" set-up for this test (it has: \"" << set_ups
                << "\"): its name no longer says it needs one, in tests/fixtures.cmake";
  return false;
}

}  // namespace screen
