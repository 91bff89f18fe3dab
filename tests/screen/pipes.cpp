#include "pipes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "scratch.h"

namespace screen {

using Clock = std::chrono::steady_clock;

std::string run_plain(const std::vector<std::string>& argv, const std::string& input,
                      const Options& options, Sink sink, int* status, std::vector<std::string>* reads,
                      std::chrono::milliseconds patience) {
  TempFile in, out;
  if (write(in.fd(), input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("write input");
  }
  lseek(in.fd(), 0, SEEK_SET);
  int pipe_fds[2] = {-1, -1};
  if (sink == Sink::broken_pipe || sink == Sink::pipe) {
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  }
  if (sink == Sink::broken_pipe) {
    close(pipe_fds[0]);
    pipe_fds[0] = -1;
  }
  const int full = sink == Sink::full ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1;
  int stdout_from = pipe_fds[1];
  if (sink == Sink::file) stdout_from = out.fd();
  if (sink == Sink::full) stdout_from = full;
  if (sink == Sink::closed) stdout_from = -1;
  const pid_t pid = start_detached(argv, child_env(options), {{in.fd(), 0}, {stdout_from, 1}, {out.fd(), 2}});
  if (full >= 0) close(full);
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  // What the pipe brings, read by read; it ends when every writer is gone.
  std::string piped;
  auto read_pipe = [&](int wait_ms) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return false;
    char buf[4096];
    ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    if (n <= 0) return false;
    piped.append(buf, static_cast<size_t>(n));
    if (reads != nullptr) reads->emplace_back(buf, static_cast<size_t>(n));
    return true;
  };
  int raw = 0;
  auto deadline = Clock::now() + patience;
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      break;
    }
    if (pipe_fds[0] < 0 || !read_pipe(2)) usleep(2000);
  }
  *status = exit_status(raw);
  if (pipe_fds[0] < 0) return out.contents();
  while (read_pipe(100)) {
  }
  close(pipe_fds[0]);
  return piped;
}

namespace {

// Bytes as strace -xx prints them, "\\x41\\x0a", and back.
std::string to_hex(const std::string& bytes) {
  std::string printed;
  for (const char c : bytes) {
    char hex[5];
    (void)std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
    printed += hex;
  }
  return printed;
}

std::string from_hex(const std::string& printed) {
  std::string bytes;
  for (std::size_t i = 0; i + 3 < printed.size() + 1 && printed.compare(i, 2, "\\x") == 0; i += 4) {
    bytes += static_cast<char>(std::stoi(printed.substr(i + 2, 2), nullptr, 16));
  }
  return bytes;
}

}  // namespace

std::vector<std::string> writes_to_pipe(const std::vector<std::string>& argv, const Options& options, int* status) {
  const TempDir dir("strace");
  // The shell notes what its standard output is, then becomes strace,
  // which logs each process's writes to a file of its own (-ff), each
  // descriptor with what it refers to (-y), and every byte in hex (-xx),
  // the descriptor's name too; stopping the program only at its writes.
  std::vector<std::string> traced = {
      "/bin/sh", "-c",
      "out=$(readlink /proc/$$/fd/1); echo \"$out\" > \"$0/stdout\"; "
      "exec strace --seccomp-bpf -ff -qq -y -xx -s 1000000 -e trace=write -e signal=none -o \"$0/log\" \"$@\"",
      dir.path()};
  traced.insert(traced.end(), argv.begin(), argv.end());
  // LeakSanitizer stops the program with ptrace to look for leaks, which
  // a program strace already traces cannot: a sanitized build's leaks are
  // looked for in every other run.
  Options under_strace = options;
  add_asan_option(under_strace, "detect_leaks=0");
  (void)run_plain(traced, "", under_strace, Sink::pipe, status);
  std::string stdout_is;
  std::getline(std::ifstream(dir.path() + "/stdout"), stdout_is);
  std::vector<std::string> writes;
  if (stdout_is.empty()) return writes;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("log.", 0) == 0) names.push_back(name);
  }
  // One process writes the program's output; the others write none of it.
  const std::string to_stdout = "<" + to_hex(stdout_is) + ">, \"";
  for (const std::string& name : names) {
    std::ifstream log(dir.path() + "/" + name);
    for (std::string line; std::getline(log, line);) {
      const std::size_t at = line.find(to_stdout);
      if (line.rfind("write(", 0) != 0 || at == std::string::npos) continue;
      const std::size_t from = at + to_stdout.size();
      writes.push_back(from_hex(line.substr(from, line.find('"', from) - from)));
    }
  }
  return writes;
}

Talk talk(const std::vector<std::string>& argv, const Options& options, const std::vector<Turn>& turns) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = start_detached(argv, child_env(options), {{in[0], 0}, {out[1], 1}});
  close(in[0]);
  close(out[1]);
  Talk talk;
  // Reads what the program writes until `shown` is there (with none, to
  // the end), or it closes its output, or patience runs out.
  auto read_until = [&](const std::string* shown) {
    const auto deadline = Clock::now() + kPatience;
    while (shown == nullptr || talk.out.find(*shown) == std::string::npos) {
      pollfd p{out[0], POLLIN, 0};
      if (Clock::now() > deadline || poll(&p, 1, 50) < 0) return false;
      if (p.revents == 0) continue;
      char buf[4096];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) return false;
      talk.out.append(buf, static_cast<size_t>(n));
    }
    return true;
  };
  for (std::size_t t = 0; t < turns.size(); ++t) {
    if (!read_until(&turns[t].shown)) {
      talk.unmet = static_cast<int>(t);
      kill(pid, SIGKILL);
      break;
    }
    const std::string& reply = turns[t].reply;
    if (write(in[1], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) break;
  }
  close(in[1]);
  read_until(nullptr);
  close(out[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  talk.status = exit_status(raw);
  return talk;
}

}  // namespace screen
