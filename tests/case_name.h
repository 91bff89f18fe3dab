// A test case named by its table row: the row's own words, with every run
// of characters that a test name cannot hold made one underscore, so that
// adding a row renames no other and a filter can say what it wants.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace cases {

inline std::string name(std::string_view words) {
  std::string out;
  for (unsigned char c : words) {
    if (std::isalnum(c) != 0) {
      out += static_cast<char>(c);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

inline std::string name(std::string_view first, std::string_view second) {
  return name(std::string(first) + " " + std::string(second));
}

// For INSTANTIATE_TEST_SUITE_P: a row whose `name` field says what it is.
struct ByName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return name(info.param.name);
  }
};

}  // namespace cases
