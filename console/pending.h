// Text that a program of one's own left in the C library's standard output
// (printf, puts, putchar, fputs, fwrite, or std::cout, which writes through
// it) goes to the console before the helper's request, so that it lands at
// the cell, and in the colour, set before it. Nothing pending costs no
// system call.
#pragma once

void send_pending_text();
