/*
 * Keeps the set-ups that tests need, declared by suite or by the name of a parameterised row, in
 * two maps. The listing and the check made inside a running test both look them up through
 * declared_for, so they agree on what a test declared. Declarations must be in place before either
 * is called.
 */
#include "set_ups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace screen {

namespace {

// By a row's name, and by suite.
std::map<std::string, SetUps>& rows() {
  // Built on first use, so a declaration made while another file's statics are initialised finds
  // the map ready.
  static std::map<std::string, SetUps> declared;
  return declared;
}
std::map<std::string, SetUps>& suites() {
  static std::map<std::string, SetUps> declared;
  return declared;
}

SetUps declared_for(const std::string& suite, const std::string& test) {
  SetUps needs;
  const auto in_suite = suites().find(suite);
  if (in_suite != suites().end()) needs = in_suite->second;
  // GoogleTest names a parameterised test "Test/row", so what follows the last slash is the row; a
  // plain test has only its suite's needs.
  const std::size_t slash = test.rfind('/');
  if (slash != std::string::npos) {
    const auto in_row = rows().find(test.substr(slash + 1));
    if (in_row != rows().end()) needs.insert(needs.end(), in_row->second.begin(), in_row->second.end());
  }
  return needs;
}

}  // namespace

std::string declare_row(const std::string& name, const SetUps& needs) {
  // Rows are keyed by name alone, across suites: repeating a name is fine only with equal needs in
  // the same order.
  auto [at, added] = rows().emplace(name, needs);
  if (!added && at->second != needs) {
    (void)std::fprintf(stderr, "rows named \"%s\" declare different set-ups\n", name.c_str());
    std::abort();
  }
  return name;
}

bool declare_suite(const char* suite, const SetUps& needs) {
  // A second declaration for a suite replaces the first.
  suites()[suite] = needs;
  return true;
}

int list_set_ups() {
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const SetUps needs = declared_for(suite.name(), suite.GetTestInfo(t)->name());
      if (needs.empty()) continue;
      std::string line = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name() + "\t";
      for (std::size_t i = 0; i < needs.size(); ++i) line += (i == 0 ? "" : ",") + needs[i];
      std::printf("%s\n", line.c_str());
    }
  }
  return 0;
}

bool given(const std::string& set_up) {
  // Outside a test (the benchmark runs the harness from a main of its
  // own) there is nothing declared to check.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return true;
  const SetUps declared = declared_for(test->test_suite_name(), test->name());
  if (std::find(declared.begin(), declared.end(), set_up) == declared.end()) {
    ADD_FAILURE() << "the test uses the \"" << set_up << "\" set-up but does not declare it (tests/screen/set_ups.h)";
    return false;
  }
  const char* made = std::getenv("CONSOLE_SET_UPS");  // NOLINT(concurrency-mt-unsafe): read before any thread
  if (made == nullptr) return true;
  // Commas at both ends make only whole names match: in ",ab,c," the name "c" is found, "b" is
  // not.
  const std::string list = std::string(",") + made + ",";
  if (list.find("," + set_up + ",") != std::string::npos) return true;
  ADD_FAILURE() << "CTest made no \"" << set_up << "\" set-up for this test (it made: \"" << made << "\")";
  return false;
}

}  // namespace screen
