// The console requests on a POSIX terminal: the cursor's cell, size and
// visibility, the colours, the clear, the window's size, the title, the
// output code page and the restore, each the bytes vt.h builds for the
// kind of terminal at standard output, sent as one write. A guest in the
// program: its locale, signal dispositions and signal mask are as it left
// them after every call.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "backend.h"
#include "give_back.h"
#include "terminal.h"
#include "writer.h"

namespace consola {

namespace {

// The one console there is; its address is the handle.
int the_console;

bool takes_requests() { return output().kind->requests; }

bool is_console(HANDLE h) { return h == &the_console && takes_requests(); }

// The screen's size, asked of the terminal at each call; while output is
// gathered, once a frame (a resize is seen from the next).
vt::Size screen_size() {
  static vt::Size size;
  static unsigned long asked_in = 0;  // the frame it was asked in; 0: none
  if (output_gathered() && asked_in == frame()) return size;
  winsize ws{};
  size = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 ? vt::Size{ws.ws_col, ws.ws_row} : vt::Size{0, 0};
  asked_in = frame();
  return size;
}

}  // namespace

HANDLE GetStdHandle(DWORD which) {
  if (which != STD_OUTPUT_HANDLE || !takes_requests()) return nullptr;
  return &the_console;
}

BOOL SetConsoleCursorPosition(HANDLE console, COORD position) {
  if (!is_console(console) || !vt::cell_fits(position.X, position.Y, screen_size())) return FALSE;
  if (cursor_is_at(position.X, position.Y)) return TRUE;  // in a frame, there already
  send(vt::move_to(position.X, position.Y));
  cursor_moved(position.X, position.Y, true);
  return TRUE;
}

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  if (!is_console(console) || info == nullptr) return FALSE;
  vt::Bytes bytes = vt::cursor_info(info->dwSize, info->bVisible != 0, *output().kind);
  if (bytes.size == 0) return FALSE;  // a size the console refuses, or a terminal that shows neither
  give_back::cursor_changed(bytes);
  send(bytes);
  return TRUE;
}

BOOL clear_screen(HANDLE console) {
  if (!is_console(console)) return FALSE;
  const vt::Size size = screen_size();
  const bool colours_set = text_state().pen != vt::NO_PEN;
  send_built([&](Sink& out) {
    vt::Bytes piece;
    for (int i = 0; vt::clear_piece(*output().kind, colours_set, size, i, piece); ++i) out.put(piece);
  });
  cursor_moved(0, 0, true);
  return TRUE;
}

COORD window_size() {
  const vt::Size size = screen_size();
  return COORD{static_cast<SHORT>(size.cols), static_cast<SHORT>(size.rows)};
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute) {
  if (!is_console(console)) return FALSE;
  if (text_state().pen == attribute) return TRUE;  // in force already
  give_back::colours_changed();
  send(vt::attribute(attribute, *output().kind));
  text_state().pen = attribute;
  return TRUE;
}

}  // namespace consola

using namespace consola;

extern "C" int SetConsoleTitleA(const char* title) {
  flush_stdout();
  if (!takes_requests() || title == nullptr) return FALSE;
  const bool first = !give_back::title_kept();
  give_back::title_changed(vt::title(title, output(), text_state().code_page, true));
  send(vt::title(title, output(), text_state().code_page, first));
  return TRUE;
}

extern "C" int SetConsoleOutputCP(unsigned int code_page) {
  if (!vt::code_page_known(code_page)) return FALSE;
  flush_stdout();
  const vt::Bytes cut = vt::change_code_page(code_page, text_state());
  if (cut.size != 0) send(cut);
  return TRUE;
}

extern "C" unsigned int GetConsoleOutputCP(void) { return text_state().code_page; }

void consola::restore_console() { give_back::restore(); }
