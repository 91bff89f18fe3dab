#include "key_decoder.h"

#include <consola/console.h>

namespace consola::win {

namespace {

// Virtual-key codes, with <windows.h>'s names in the comments (the
// header includes it on Windows, where they are macros).

struct Named {
  unsigned virtual_key;
  int key;
};
constexpr Named NAMED[] = {
    {0x08, TECLA_RETROCESO},  // VK_BACK
    {0x09, TECLA_TAB},        // VK_TAB
    {0x0D, TECLA_ENTER},      // VK_RETURN
    {0x1B, TECLA_ESC},        // VK_ESCAPE
    {0x21, TECLA_REPAG},      // VK_PRIOR
    {0x22, TECLA_AVPAG},      // VK_NEXT
    {0x23, TECLA_FIN},        // VK_END
    {0x24, TECLA_INICIO},     // VK_HOME
    {0x25, TECLA_IZQUIERDA},  // VK_LEFT
    {0x26, TECLA_ARRIBA},     // VK_UP
    {0x27, TECLA_DERECHA},    // VK_RIGHT
    {0x28, TECLA_ABAJO},      // VK_DOWN
    {0x2D, TECLA_INSERTAR},   // VK_INSERT
    {0x2E, TECLA_SUPRIMIR},   // VK_DELETE
};

// VK_MENU: Alt.
constexpr unsigned ALT = 0x12;

// VK_F1 to VK_F12.
constexpr unsigned F1 = 0x70;
constexpr unsigned F12 = 0x7B;

// Keys that only change what the others make: Shift, Ctrl, Alt (AltGr is
// Ctrl and Alt), the locks, and the input method's.
bool is_modifier(unsigned vk) {
  return (vk >= 0x10 && vk <= 0x12) || vk == 0x14 ||  // VK_SHIFT, VK_CONTROL, VK_MENU, VK_CAPITAL
         (vk >= 0x15 && vk <= 0x1A) || (vk >= 0x1C && vk <= 0x1F) ||  // the input method's
         vk == 0x90 || vk == 0x91 ||                  // VK_NUMLOCK, VK_SCROLL
         (vk >= 0xA0 && vk <= 0xA5) ||                // VK_LSHIFT to VK_RMENU
         vk == 0xE5;                                  // VK_PROCESSKEY
}

// Keys that make characters: where one makes none, it is a dead key, or a
// combination with Ctrl that makes none, and the character comes next.
bool makes_characters(unsigned vk) {
  return vk == 0x20 ||                             // VK_SPACE
         (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) ||  // digits, letters
         (vk >= 0x60 && vk <= 0x6F) ||             // the keypad's digits and signs
         (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDF) || vk == 0xE2;  // VK_OEM_*
}

}  // namespace

bool is_keypad_digit(unsigned vk, bool enhanced) {
  if (vk >= 0x60 && vk <= 0x69) return true;  // VK_NUMPAD0 to VK_NUMPAD9
  // VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR: 0 to 9
  constexpr unsigned KEYPAD[] = {0x2D, 0x23, 0x28, 0x22, 0x25, 0x0C, 0x27, 0x24, 0x26, 0x21};
  if (enhanced) return false;
  for (unsigned k : KEYPAD) {
    if (k == vk) return true;
  }
  return false;
}

int event_key(const InputEvent& e, bool* alt_digits) {
  if (!e.is_key) return NO_KEY;
  if (e.virtual_key == ALT) {
    const bool spelt = !e.down && *alt_digits && e.character != 0;
    *alt_digits = false;
    return spelt ? CHARACTER : NO_KEY;
  }
  if (e.alt_held && is_keypad_digit(e.virtual_key, e.enhanced)) {
    if (e.down) *alt_digits = true;
    return NO_KEY;
  }
  if (!e.down) return NO_KEY;
  for (const Named& n : NAMED) {
    if (n.virtual_key == e.virtual_key) return n.key;
  }
  if (e.virtual_key >= F1 && e.virtual_key <= F12) return TECLA_F1 + static_cast<int>(e.virtual_key - F1);
  if (is_modifier(e.virtual_key)) return NO_KEY;
  if (e.character != 0) return CHARACTER;
  if (e.virtual_key == 0 || makes_characters(e.virtual_key)) return NO_KEY;
  return TECLA_OTRA;  // F13 and up, Print, Pause, the Windows and Menu keys...
}

}  // namespace consola::win
