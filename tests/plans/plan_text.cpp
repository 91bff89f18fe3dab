// The plans (plans.h) for what is not C++:
//   plan_text caption NAME   one of caretshow's captions (middle, next-line,
//                            lower, higher, right) or loadbar's (loadbar)
//   plan_text title          caretshow's title
//   plan_text pauses         caretshow's pause captions, one a line
//   plan_text loadbar-bytes  what loadbar writes to a file or a pipe, in any
//                            locale: caption, corners and sides, 78 pairs of
//                            edges, 78 bar cells, as code page 437 bytes
#include <cstdio>
#include <string>
#include <string_view>

#include "plans.h"

namespace {

void put(std::string_view text) { (void)std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
  using namespace plans;
  const std::string what = argc > 1 ? argv[1] : "";
  const std::string name = argc > 2 ? argv[2] : "";
  if (what == "caption") {
    const std::pair<const char*, Caption> named[] = {
        {"middle", caretshow::kMiddle}, {"next-line", caretshow::kNextLine}, {"lower", caretshow::kLower},
        {"higher", caretshow::kHigher}, {"right", caretshow::kRight},        {"loadbar", loadbar::kCaption}};
    for (const auto& [n, caption] : named) {
      if (name == n) {
        put(caption.text);
        return 0;
      }
    }
  } else if (what == "title") {
    put(caretshow::kTitle);
    return 0;
  } else if (what == "pauses") {
    for (const caretshow::Pause& p : caretshow::kPauses) {
      put(p.caption.text);
      put("\n");
    }
    return 0;
  } else if (what == "loadbar-bytes") {
    for (const loadbar::Stroke& stroke : loadbar::strokes()) put(stroke.bytes);
    return 0;
  }
  (void)std::fprintf(stderr, "usage: plan_text caption NAME | title | pauses | loadbar-bytes\n");
  return 2;
}
