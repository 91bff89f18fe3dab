// What one consola_puts costs, beside the C library's puts with an fflush
// after it (what it takes to have each line out at once, as consola_puts
// does): CALLS of each, to standard output as the command line leaves it
// (a pipe, a file, a terminal). The figures go to standard error.
//
//   bench_puts [CALLS] | cat >/dev/null
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <consola/console.h>

namespace {

double now_ns() {
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <class Call>
double ns_a_call(long calls, Call call) {
  const double start = now_ns();
  for (long i = 0; i < calls; ++i) call();
  return (now_ns() - start) / static_cast<double>(calls);
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
  if (calls <= 0) {
    (void)std::fprintf(stderr, "usage: bench_puts [CALLS]\n");
    return 2;
  }
  const double ours = ns_a_call(calls, [] { (void)consola_puts("Estoy en el medio"); });
  const double c_library = ns_a_call(calls, [] {
    (void)std::puts("Estoy en el medio");
    (void)std::fflush(stdout);
  });
  (void)std::fprintf(stderr, "| %ld calls | ns a call |\n|---|---|\n| consola_puts | %.0f |\n| puts, then fflush | %.0f |\n",
                     calls, ours, c_library);
  return 0;
}
