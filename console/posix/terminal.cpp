// Standard output as probed once, waiting on a descriptor, and the
// monotonic clock. Only interfaces that POSIX headers declare without
// extensions, as macOS and the BSDs have them: newlocale and
// nl_langinfo_l for the codeset, select to wait on the terminal.
#include "terminal.h"

#include <langinfo.h>
#if defined(__APPLE__)
#include <xlocale.h>  // newlocale and nl_langinfo_l
#endif
#include <locale.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace consola {

namespace {

const char* environment(const char* name) { return std::getenv(name); }  // NOLINT(concurrency-mt-unsafe): one thread

// The codeset of the environment's locale, which says what the terminal
// reads, as the C library reads it: in a locale object of the library's
// own, so the program's locale stays as it is. Where the locale cannot be
// loaded (not installed, or no memory left for it), its name says. This
// and a printf longer than its buffer are the only uses of the heap, and
// each does without when there is none.
vt::Output probe_output() {
  const bool is_terminal = isatty(STDOUT_FILENO) == 1;
  const char* term = environment("TERM");
  locale_t environment_locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (environment_locale == static_cast<locale_t>(nullptr)) {
    return vt::output_for(is_terminal, term,
                          vt::codeset_named(environment("LC_ALL"), environment("LC_CTYPE"), environment("LANG")));
  }
  const vt::Output out = vt::output_for(is_terminal, term, nl_langinfo_l(CODESET, environment_locale));
  freelocale(environment_locale);
  return out;
}

}  // namespace

const vt::Output& output() {
  static const vt::Output out = probe_output();
  return out;
}

// select, because some systems' poll does not take terminals.
bool wait_ready(int fd, bool for_writing, int timeout_ms) {
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval timeout{};
    timeout.tv_sec = timeout_ms / 1000;
    timeout.tv_usec = static_cast<suseconds_t>(timeout_ms % 1000) * 1000;
    const int n = select(fd + 1, for_writing ? nullptr : &set, for_writing ? &set : nullptr, nullptr,
                         timeout_ms < 0 ? nullptr : &timeout);
    if (n >= 0 || errno != EINTR) return n > 0;
  }
}

long long monotonic_ns() {
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace consola
