/*
 * Hands the C library's buffered stdout text on with one flush.
 */
#include "pending.h"

#include <cstdio>

// A failed flush is dropped, so callers carry on regardless.
void send_pending_text() { (void)std::fflush(stdout); }
