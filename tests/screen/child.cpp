/*
 * Builds a program's environment, starts it and reads how it ended. child_env makes the whole
 * environment from the options, so add_asan_option has to come before it. The result goes to
 * exec_child, which start_detached calls after its fork. Nothing here reaps the child: that is
 * left to the caller, who has the pid.
 */
#include "child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace screen {

using Clock = std::chrono::steady_clock;

void add_asan_option(Options& o, const std::string& option) {
  for (std::string& entry : o.env) {
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      entry += ":" + option;
      return;
    }
  }
  // child_env lets this entry replace the inherited one, so it carries the old value along: a=1
  // inherited and b=2 added give ASAN_OPTIONS=a=1:b=2.
  const char* asan = std::getenv("ASAN_OPTIONS");  // NOLINT(concurrency-mt-unsafe): one thread
  o.env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") + option);
}

std::vector<std::string> child_env(const Options& o) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe): one thread
  if (home != nullptr) env.push_back(std::string("HOME=") + home);
  if (!o.term.empty()) env.push_back("TERM=" + o.term);
  if (!o.lang.empty()) env.push_back("LANG=" + o.lang);
  // Sanitizer settings reach the programs under test too.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
    if (value != nullptr) env.push_back(std::string(name) + "=" + value);
  }
  // The test's own entries replace any of the same name.
  for (const std::string& entry : o.env) {
    // The '=' stays in the name, so TERM=x replaces TERM=y but not TERMINFO=y.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
  }
  return env;
}

[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  (void)signal(SIGPIPE, SIG_DFL);
  // No PATH search: args[0] must be a path. execve returns only on failure, and _exit then skips
  // the exit handlers and stdio buffers copied from the parent.
  execve(args[0], args.data(), envp.data());
  _exit(127);
}

int start_detached(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::vector<Redirect>& redirects) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    for (const Redirect& r : redirects) {
      if (r.from < 0) {
        close(r.to);
      } else {
        dup2(r.from, r.to);
      }
    }
    // Last, as the redirects may copy from descriptors above 2.
    closefrom(3);
    exec_child(argv, env);
  }
  // -1 if the fork failed.
  return pid;
}

// Signal 9 gives 137.
int exit_status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds step) {
  const auto deadline = Clock::now() + kPatience;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace screen
