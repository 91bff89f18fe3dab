// Which set-ups CTest makes before a test: the Wine prefixes (wine,
// wine_window), the installed tree (installed), the programs built against
// the development zips (installed_windows), the Latin-1 locale (latin1).
// Each test declares the ones it needs where it is added: a row of a table,
// by what the row is (a Wine build needs the Wine prefix), or a whole
// suite. A test binary started with --set-ups lists every test's (main.cpp),
// and tests/fixtures.cmake has CTest make them before the test.
#pragma once

#include <string>
#include <vector>

#include "case_name.h"

namespace screen {

using SetUps = std::vector<std::string>;

// Rows named `name` (a parameterized test's last name part) need `needs`;
// returns the name, for a name generator. Two rows of one name that need
// different set-ups would make the name ambiguous: the binary stops at
// once, before any test runs.
std::string declare_row(const std::string& name, const SetUps& needs);
// Every test of `suite` needs `needs`.
bool declare_suite(const char* suite, const SetUps& needs);

// For INSTANTIATE_TEST_SUITE_P: a row named by its `name` field, as
// cases::ByName names it, that needs its `needs` field's set-ups.
struct ByNameAndSetUps {
  template <class Info>
  std::string operator()(const Info& info) const {
    return declare_row(cases::name(info.param.name), info.param.needs);
  }
};

// Every test that declares a set-up, a line each: its full name, a tab,
// and its set-ups separated by commas.
int list_set_ups();

// Whether the running test may use `set_up`: it declared it, and, under
// CTest, CTest made it (CONSOLE_SET_UPS names those it made, separated by
// commas). A failure of
// the test otherwise; run by hand, outside CTest, what is there is taken
// as it is, and outside any test (the benchmark) too.
bool given(const std::string& set_up);

}  // namespace screen
