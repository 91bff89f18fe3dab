// The POSIX platform layer itself, in a child process of its own for each
// case (it probes standard output once): what it takes from the heap while
// the programs' requests go out, and how its pause reader takes the bytes
// of standard input.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <consola/console.h>

#include "backend.h"
#include "output_calls.h"
#include "posix/stdio_buffer.h"
#include "plans/plans.h"

namespace {

bool counting = false;   // allocations are counted
int allocations = 0;
bool no_memory = false;  // every allocation fails, as when memory has run out

}  // namespace

// Every allocation from the heap, by new (aligned too) or by the C
// library's own calls, goes through malloc, calloc, realloc or one of the
// aligned allocators (aligned_alloc, posix_memalign, memalign, valloc,
// pvalloc): counted, or refused, as the case asks. AddressSanitizer keeps
// the heap to itself, so there the heap cases are skipped.
#ifndef __SANITIZE_ADDRESS__
#define COUNTS_THE_HEAP 1
// NOLINTBEGIN(cppcoreguidelines-no-malloc, bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) {
  if (counting) ++allocations;
  return no_memory ? nullptr : __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  if (counting) ++allocations;
  return no_memory ? nullptr : __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  if (counting) ++allocations;
  return no_memory ? nullptr : __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  if (counting) ++allocations;
  return no_memory ? nullptr : __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** p, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* q = memalign(alignment, size);
  if (q == nullptr) return ENOMEM;
  *p = q;
  return 0;
}
void* valloc(std::size_t size) {
  if (counting) ++allocations;
  return no_memory ? nullptr : __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
  if (counting) ++allocations;
  return no_memory ? nullptr : __libc_pvalloc(size);
}
void free(void* p) { __libc_free(p); }
}
// NOLINTEND(cppcoreguidelines-no-malloc, bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp)
#endif

namespace {

// Runs `body` in a child whose standard output is a terminal or a pipe and
// whose standard input holds `input`; returns its exit status, with what it
// wrote in *written.
int in_child(bool on_terminal, const char* term, const char* lang, const std::string& input, int (*body)(),
             std::string* written) {
  int master = -1, slave = -1;
  int out[2] = {-1, -1};
  if (on_terminal ? openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 : pipe(out) != 0) return -1;
  int in[2];
  if (pipe(in) != 0) return -1;
  if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return -1;
  close(in[1]);
  (void)std::fflush(stdout);  // nothing of the parent's output is left to be written twice
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(on_terminal ? slave : out[1], 1);
    setenv("TERM", term, 1);  // NOLINT(concurrency-mt-unsafe): the child's one thread
    setenv("LANG", lang, 1);  // NOLINT(concurrency-mt-unsafe)
    _exit(body());
  }
  close(in[0]);
  close(on_terminal ? slave : out[1]);
  int reader = on_terminal ? master : out[0];
  char buffer[4096];
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) written->append(buffer, static_cast<size_t>(n));
  close(reader);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every kind of request both programs make, with their longest texts, and a
// text longer than any buffer on the way: how many allocations they took.
int programs_requests() {
  static const std::string long_caption = std::string(10000, 'x') + "\xdb";
  (void)consola::GetStdHandle(consola::STD_OUTPUT_HANDLE);  // the probe of the output, once at start, may use the heap
  counting = true;
  using namespace plans;
  gotoxy(caretshow::kMiddle.col, caretshow::kMiddle.row);
  consola_puts(caretshow::kMiddle.text);
  consola_printf("%s", caretshow::kNextLine.text);
  SetConsoleTitleA(caretshow::kTitle);
  cursor_cambiar(70);
  gotoxy(caretshow::kLower.col, caretshow::kLower.row);
  consola_printf("%s", caretshow::kHigher.text);  // the longest
  cursor_cambiar(10);
  cursor_ocultar(10);
  cursor_cambiar(0);
  cursor_cambiar(101);
  textcolor(14);
  gotoxy(loadbar::kCaption.col, loadbar::kCaption.row);
  consola_printf("%s", loadbar::kCaption.text);
  textcolor(10);
  for (int byte : {218, 191, 179, 192, 217, 196}) consola_putchar(byte);
  textcolor(12);
  consola_putchar(219);
  textcolor(15);
  consola_puts(long_caption.c_str());
  (void)consola::crt::clock();
  counting = false;
  return allocations > 100 ? 100 : allocations;
}

TEST(Platform, TheProgramsRequestsTakeNothingFromTheHeap) {
#ifndef COUNTS_THE_HEAP
  GTEST_SKIP() << "AddressSanitizer keeps the heap to itself";
#endif
  struct Case {
    bool on_terminal;
    const char* term;
    const char* lang;
  } cases[] = {
      {true, "xterm-256color", "C.UTF-8"}, {true, "xterm", "C"}, {true, "linux", "C.UTF-8"},
      {true, "screen", "C"},               {true, "vt100", "C"}, {true, "dumb", "C.UTF-8"},
      // VT220 (UTF-8 and DEC lines) and the ASCII line set (Emacs's terminal in C).
      {true, "vt220", "C.UTF-8"},          {true, "vt220", "C"}, {true, "eterm-color", "C"},
      {false, "xterm", "C.UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.on_terminal ? "terminal" : "pipe") << ", TERM " << c.term << ", "
                                      << c.lang);
    std::string written;
    EXPECT_EQ(in_child(c.on_terminal, c.term, c.lang, "", programs_requests, &written), 0) << "allocations";
    EXPECT_NE(written.find(plans::loadbar::kCaption.text), std::string::npos);
    EXPECT_NE(written.find(std::string(10000, 'x')), std::string::npos) << "the long caption lost bytes";
  }
}

// printf with a result longer than its buffer: the whole of it with memory
// to spare; with none, the part that fits in the buffer.
constexpr int kLong = 10000;
// What a printf formats into before it turns to the heap: without memory,
// that much goes out, less the terminating NUL.
constexpr std::size_t kPrintfBuffer = 4096;
bool child_without_memory = false;
int long_printf() {
  (void)consola::GetStdHandle(consola::STD_OUTPUT_HANDLE);
  no_memory = child_without_memory;
  consola_printf("%0*d", kLong, 7);
  no_memory = false;
  return 0;
}

TEST(Platform, APrintfLongerThanItsBufferGoesOutWholeOrAsMuchAsFits) {
#ifndef COUNTS_THE_HEAP
  GTEST_SKIP() << "AddressSanitizer keeps the heap to itself";
#endif
  const std::string whole = std::string(kLong - 1, '0') + "7";
  struct Case {
    bool memory;
    std::string written;
  } cases[] = {{true, whole}, {false, whole.substr(0, kPrintfBuffer - 1)}};
  for (const Case& c : cases) {
    child_without_memory = !c.memory;
    std::string written;
    EXPECT_EQ(in_child(false, "dumb", "C", "", long_printf, &written), 0);
    EXPECT_TRUE(written == c.written) << (c.memory ? "with" : "without") << " memory: " << written.size()
                                      << " bytes written of " << c.written.size();
  }
}

const output_calls::Row* output_call = nullptr;
int make_output_call() { return output_call->call() == output_call->result ? 0 : 1; }

TEST(Platform, TheOwnOutputCallsSendAndReturnAsTheCLibrarysDo) {
  for (const output_calls::Row& c : output_calls::kRows) {
    SCOPED_TRACE(c.name);
    output_call = &c;
    std::string written;
    EXPECT_EQ(in_child(c.on_terminal, "xterm-256color", "C.UTF-8", "", make_output_call, &written), 0) << "its result";
    EXPECT_TRUE(written == c.posix) << ::testing::PrintToString(written.substr(0, 40)) << ", " << written.size()
                                    << " bytes";
  }
}

// What each kind of terminal is sent, call by call, for what stays with the
// console from one call to the next: the title kept on the terminal's stack
// only while a title of the run's stands there, the pen forgotten once the
// terminal has its own colours back, and a UTF-8 character cut short by a
// change of code page.
struct SentRow {
  const char* name;
  const char* term;
  const char* lang;
  void (*calls)();
  const char* sent;
};

// What consola_restablecer sends each kind: nothing where the program
// changed nothing; where it changed the cursor, the kind's own cursor back,
// shown, and its colours where it set them.
const SentRow kSent[] = {
    {"xterm, a restore alone", "xterm-256color", "C.UTF-8", [] { consola_restablecer(); }, ""},
    {"GNU screen, a restore alone", "screen", "C.UTF-8", [] { consola_restablecer(); }, ""},
    {"Linux console, a restore alone", "linux", "C.UTF-8", [] { consola_restablecer(); }, ""},
    {"Emacs terminal, a restore alone", "eterm-color", "C.UTF-8", [] { consola_restablecer(); }, ""},
    {"VT220, a restore alone", "vt220", "C", [] { consola_restablecer(); }, ""},
    {"VT100, a restore alone", "vt100", "C", [] { consola_restablecer(); }, ""},
    {"xterm, a narrow hidden cursor given back", "xterm-256color", "C.UTF-8",
     [] {
       cursor_ocultar(10);
       consola_restablecer();
     },
     "\x1b[3 q\x1b[?25l\x1b[0 q\x1b[?25h"},
    {"Linux console, a narrow hidden cursor given back", "linux", "C.UTF-8",
     [] {
       cursor_ocultar(10);
       consola_restablecer();
     },
     "\x1b[?2c\x1b[?25l\x1b[?0c\x1b[?25h"},
    {"VT220, colours and the cursor given back", "vt220", "C",
     [] {
       textcolor(14);
       cursor_ocultar(10);
       consola_restablecer();
     },
     "\x1b[0;1m\x1b[?25l\x1b[0m\x1b[?25h"},
    // Each title after a restore keeps the terminal's again, and each
    // restore gives back only what a title of the run's covers.
    {"xterm, title, restore, title, restore, restore", "xterm-256color", "C.UTF-8",
     [] {
       SetConsoleTitleA("A");
       consola_restablecer();
       SetConsoleTitleA("B");
       SetConsoleTitleA("C");
       consola_restablecer();
       consola_restablecer();
     },
     "\x1b[22;2t\x1b]2;A\x1b\\"
     "\x1b[23;2t"
     "\x1b[22;2t\x1b]2;B\x1b\\\x1b]2;C\x1b\\"
     "\x1b[23;2t"},
    {"GNU screen, a title and a restore: no stack to give it back from", "screen", "C.UTF-8",
     [] {
       SetConsoleTitleA("A");
       consola_restablecer();
     },
     "\x1b]2;A\x1b\\\x1bkA\x1b\\"},
    // A VT100 ends a block's reverse video with the whole attribute again:
    // after a restore, the terminal's own, not the bold one before it.
    {"VT100, the block after a restore", "vt100", "C",
     [] {
       textcolor(15);
       consola_restablecer();
       consola_putchar(219);
     },
     "\x1b[0;1m\x1b[0m\x1b[7m \x1b[0m"},
    // UTF-8 to a terminal that shows ASCII only: characters of 2, 3 and 4
    // bytes (each known by where it ends: a byte after it that only goes on
    // a character is one ? of its own), one cut short by text and one by a
    // change of code page, each cut one a single ?.
    {"xterm in ASCII, UTF-8 of each length", "xterm", "C",
     [] {
       (void)SetConsoleOutputCP(65001);
       consola_printf("\u00e9\x80|\u2500\x80|\U0001F600\x80\u2500|\xe2\x94" "a");
     },
     "??|\x1b(0q\x1b(B?|??\x1b(0q\x1b(B|?a"},
    {"xterm in ASCII, a character cut by a change of code page", "xterm", "C",
     [] {
       (void)SetConsoleOutputCP(65001);
       consola_printf("\xe2\x94");
       (void)SetConsoleOutputCP(65001);
       consola_printf("\x80|\xe2\x94");
       (void)SetConsoleOutputCP(437);
       consola_putchar(0xc4);
     },
     "??|?\x1b(0q\x1b(B"},
    // A terminal whose locale is Latin-1 or Latin-9, named where it is not
    // installed: the characters its set has as their bytes, in the title
    // too; the rest by the line set.
    {"xterm in Latin-1", "xterm", "xx_XX.ISO-8859-1",
     [] {
       SetConsoleTitleA("Men\xa3");
       consola_printf("A\xa4o \xc4|");
       (void)SetConsoleOutputCP(65001);
       consola_printf("\u00bfQu\u00e9? \u20ac");
     },
     "\x1b[22;2t\x1b]2;Men\xfa\x1b\\A\xf1o \x1b(0q\x1b(B|\xbfQu\xe9? ?"},
    {"xterm in Latin-9", "xterm", "xx_XX.ISO-8859-15@euro",
     [] {
       (void)SetConsoleOutputCP(65001);
       consola_printf("5 \u20ac \u00a4");
     },
     "5 \xa4 ?"},
};

const SentRow* sent_row = nullptr;
int make_sent_calls() {
  sent_row->calls();
  return 0;
}

TEST(Platform, EachKindIsSentWhatTheConsoleKeepsBetweenCalls) {
  for (const SentRow& c : kSent) {
    SCOPED_TRACE(c.name);
    sent_row = &c;
    std::string written;
    EXPECT_EQ(in_child(true, c.term, c.lang, "", make_sent_calls, &written), 0);
    EXPECT_EQ(written, c.sent);
  }
}

// Three pauses over standard input: each result as the digit stored, '0'
// where no number was found, 'E' at the end of input.
int three_pauses() {
  char seen[3] = {};
  for (char& c : seen) {
    int w = 0;
    int r = consola::crt::scan_int(&w);
    c = r == EOF ? 'E' : r == 1 ? static_cast<char>('0' + w % 10) : '0';
  }
  return write(STDOUT_FILENO, seen, 3) == 3 ? 0 : 1;
}

TEST(Platform, ThePauseReaderTakesEveryByteAsUnsigned) {
  const std::pair<std::string, std::string> cases[] = {
      {"7a\n", "700"},             // 'a' stays unread for the pauses after
      {"+\n5\n", "05E"},           // a lone sign is dropped: the next pause takes the 5
      {"x\n5\n", "000"},           // a word is not
      {"\xff" "5\n", "000"},       // byte 255 is not the end of input
      {"1\r\n2\r\n3\r\n", "123"},  // CR LF line ends
      {"4", "4EE"},
      {"", "EEE"},
  };
  for (const auto& [input, seen] : cases) {
    std::string written;
    EXPECT_EQ(in_child(false, "dumb", "C", input, three_pauses, &written), 0);
    EXPECT_EQ(written, seen) << ::testing::PrintToString(input);
  }
}

}  // namespace

// What a stream's buffer holds that its descriptor no longer does, in
// each state the C library leaves it: read ahead, put back by ungetc (the
// byte read, or another, which glibc keeps in a backup area of its own),
// all taken; and how far an output stream's buffer is written.
TEST(StdioBuffer, SeesWhatTheBufferHolds) {
  char text[] = "ab\n";
  struct Case {
    const char* name;
    int reads;     // bytes taken with getc first
    int put_back;  // then put back with ungetc (0: none), and taken again
    bool holds;
  } cases[] = {
      {"read ahead", 1, 0, true},
      {"the byte read put back and taken again", 1, 'a', true},
      {"another byte put back and taken again", 1, 'z', true},
      {"all taken", 3, 0, false},
  };
  for (const Case& c : cases) {
    std::FILE* f = fmemopen(text, 3, "r");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < c.reads; ++i) (void)std::getc(f);
    if (c.put_back != 0) {
      (void)std::ungetc(c.put_back, f);
      (void)std::getc(f);
    }
    if (consola::stream_buffer_holds_bytes(f) != c.holds) ADD_FAILURE() << c.name;
    (void)std::fclose(f);
  }
  std::FILE* w = std::tmpfile();
  ASSERT_NE(w, nullptr);
  (void)std::fputs("abc", w);
  const consola::OutputMark mark = consola::stream_output_mark(w);
#if defined(__GLIBC__)
  ASSERT_NE(mark.base, nullptr) << "glibc's buffer is shown";
#endif
  if (mark.base != nullptr) {
    EXPECT_EQ(mark.end - mark.base, 3) << "three bytes written, none sent";
  }
  (void)std::fclose(w);
  std::FILE* unbuffered = std::tmpfile();
  ASSERT_NE(unbuffered, nullptr);
  (void)std::setvbuf(unbuffered, nullptr, _IONBF, 0);
  (void)std::fputs("abc", unbuffered);
  EXPECT_EQ(consola::stream_output_mark(unbuffered).base, nullptr) << "no buffer to follow";
  (void)std::fclose(unbuffered);
}
