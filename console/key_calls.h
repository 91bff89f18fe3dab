// What the key calls (key_calls.cpp) give the other helpers: the keyboard
// around a wait, and the program's mode given back.
#pragma once

namespace consola {

// Around a wait (delay, consola_esperar): true as it begins, false as it
// ends. Who holds the keyboard then is key_calls.cpp's rule.
void keys_in_wait(bool waiting);
// Gives the program's mode back where the key calls hold the key mode
// (teclado_liberar, consola_restablecer).
void keys_given_back();

}  // namespace consola
