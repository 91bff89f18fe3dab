// The set-ups CTest makes before a test: the Wine prefixes, the installed
// tree, the programs built against the development zips, the Latin-1
// locale. tests/fixtures.cmake gives each test those its name asks for and
// names them in CONSOLE_SET_UPS; a test says here which it needs, where it
// uses one.
#pragma once

#include <string>

namespace screen {

// Whether CTest made `set_up` for this test. Under CTest, one it did not
// make is a failure of the test (a test renamed out of its set-up is
// caught, not run on leftovers); run by hand, outside CTest, what is there
// is taken as it is.
bool given(const std::string& set_up);

}  // namespace screen
