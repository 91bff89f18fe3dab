// A program built as caretshow and loadbar are, with no code of its own:
// the least address space a program of this build needs to start. It
// writes a control sequence first, as they do, so the tests see it ran.
#include <unistd.h>

int main() { return write(STDOUT_FILENO, "\x1b[0m", 4) == 4 ? 0 : 1; }
