// What the program changed on the terminal, how each change is undone,
// and every way out that undoes it, in one place.
//
// The changes: the colours, the cursor and the title (the console
// requests tell them here), and the terminal's modes (the keyboard's).
// From the first of them until nothing is left to give back
// (consola_restablecer, or the keyboard given back with the screen as the
// terminal had it), a signal whose default action ends or stops the
// program, and whose disposition is still that default, gets a handler:
// it gives the terminal its own cursor, colours and title and the
// program's modes, then lets the signal take its default action, so that
// the shell sees the status it would have. After a stop, at fg, it takes
// the program's screen and the library's modes again. A handler of the
// program's own stays its own, even one installed while the library's was
// in place: the default comes back only where the library's is still the
// one there. An exit gives the modes back.
//
// The modes are switched only in the foreground: from the background, a
// switch would stop the program (SIGTTOU), at its exit or in the handler.
// Everything the handler touches is made before it is installed (the
// terminal's kind probed, the bytes of the program's cursor and title
// built); it takes no memory and no lock, and the other handled signals
// wait while it runs.
#include "give_back.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "terminal.h"
#include "writer.h"

namespace consola::give_back {

namespace {

// The signals whose default action ends or stops the program.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// What the program changed since the start or the last restore, besides
// the colours (text_state's pen), and the bytes that set its cursor and
// title again at fg.
volatile sig_atomic_t cursor_is_changed = 0;
volatile sig_atomic_t title_is_kept = 0;
vt::Bytes cursor_again;
vt::Bytes title_again;

// The program's modes and the library's, while the library's are in force.
termios program_modes;
termios library_modes;
volatile sig_atomic_t modes_are_taken = 0;

// Whether the handlers are in place, and over which signals.
bool armed = false;
bool handled[std::size(kSignals)];

bool screen_changed() { return text_state().pen != vt::NO_PEN || cursor_is_changed != 0 || title_is_kept != 0; }

bool in_foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

sigset_t handled_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

void set_disposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // The program's own reads and waits, interrupted by a stop and fg, go on.
  action.sa_flags = SA_RESTART;
  action.sa_mask = handled_signals();
  (void)sigaction(signal, &action, nullptr);
}

// The signal's handler now; SIG_ERR for one of the program's taking
// siginfo, or where it cannot be told.
void (*disposition(int signal))(int) {
  struct sigaction was {};
  return sigaction(signal, nullptr, &was) == 0 && (was.sa_flags & SA_SIGINFO) == 0 ? was.sa_handler : SIG_ERR;
}

void set_modes(const termios& modes) {
  if (in_foreground()) (void)tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void screen_given_back() {
  if (!output().kind->requests) return;
  const vt::Bytes back =
      vt::restore(*output().kind, {text_state().pen != vt::NO_PEN, cursor_is_changed != 0, title_is_kept != 0});
  if (back.size != 0) send(back);
}

void screen_taken_again() {
  if (!output().kind->requests) return;
  send_built([](Sink& out) {
    if (text_state().pen != vt::NO_PEN) out.put(vt::attribute(text_state().pen, *output().kind));
    if (cursor_is_changed != 0) out.put(cursor_again);
    if (title_is_kept != 0) out.put(title_again);
  });
}

void on_signal(int signal) {
  const int saved_errno = errno;
  write_directly(true);
  if (modes_are_taken != 0) set_modes(program_modes);
  screen_given_back();
  set_disposition(signal, SIG_DFL);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signal);
  (void)pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
  (void)raise(signal);  // the default action: the program ends, or stops until fg
  // Going on after a stop and fg: this handler for the next stop, and the
  // library's modes and the program's screen again.
  set_disposition(signal, on_signal);
  if (modes_are_taken != 0) set_modes(library_modes);
  screen_taken_again();
  write_directly(false);
  errno = saved_errno;
}

void at_exit() {
  if (modes_are_taken != 0) set_modes(program_modes);
  modes_are_taken = 0;
}

// The handlers over the signals whose disposition is the default, and the
// exit hook, once something is to be given back.
void arm() {
  if (armed) return;
  (void)output();  // probed here, never in the handler
  static const bool exit_hooked = std::atexit(at_exit) == 0;
  (void)exit_hooked;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    handled[i] = disposition(kSignals[i]) == SIG_DFL;
    if (handled[i]) set_disposition(kSignals[i], on_signal);
  }
  armed = true;
}

// The defaults back where the library's handlers are still there, once
// nothing is left to give back.
void disarm_if_done() {
  if (!armed || modes_are_taken != 0 || screen_changed()) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (handled[i] && disposition(kSignals[i]) == on_signal) set_disposition(kSignals[i], SIG_DFL);
  }
  armed = false;
}

// Switches the terminal's modes with the handled signals held off, so
// that no handler sees a switch made and not recorded, or the other way.
bool switch_modes(const termios& modes, bool taken) {
  const sigset_t held = handled_signals();
  sigset_t was;
  (void)pthread_sigmask(SIG_BLOCK, &held, &was);
  const bool done = in_foreground() && tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
  if (done || !taken) modes_are_taken = taken ? 1 : 0;
  (void)pthread_sigmask(SIG_SETMASK, &was, nullptr);
  return done;
}

}  // namespace

void colours_changed() { arm(); }

void cursor_changed(const vt::Bytes& again) {
  arm();
  cursor_again = again;
  cursor_is_changed = 1;
}

void title_changed(const vt::Bytes& again) {
  arm();
  title_again = again;
  title_is_kept = 1;
}

bool title_kept() { return title_is_kept != 0; }

bool take_modes(const termios& program, const termios& library) {
  if (modes_are_taken != 0) return true;
  if (!in_foreground()) return false;
  arm();
  program_modes = program;
  library_modes = library;
  const bool taken = switch_modes(library_modes, true);
  disarm_if_done();
  return taken;
}

void give_modes_back() {
  if (modes_are_taken == 0) return;
  (void)switch_modes(program_modes, false);
  disarm_if_done();
}

bool modes_taken() { return modes_are_taken != 0; }

void restore() {
  screen_given_back();
  text_state().pen = vt::NO_PEN;
  cursor_is_changed = 0;
  title_is_kept = 0;
  disarm_if_done();
}

}  // namespace consola::give_back
