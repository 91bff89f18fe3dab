// What every entry point that sends to the console does first: text that a
// program of one's own left in the C library's standard output (printf,
// puts, putchar, fputs, fwrite, or std::cout, which writes through it)
// goes to the console before the request, so that it lands at the cell,
// and in the colour, set before it. Nothing pending costs no system call.
// Each backend has its own.
#pragma once

namespace consola {

void before_request();

}  // namespace consola

using consola::before_request;
