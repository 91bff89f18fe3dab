// The Windows console's key events, as the key each gives: a table of the
// events a console reports for each kind of key, with <windows.h>'s names
// for their virtual-key codes.
#include <gtest/gtest.h>

#include <consola/console.h>

#include "windows/key_events.h"

namespace win = consola::win;
using consola::NO_KEY;

namespace {

TEST(KeyEvents, EachPressGivesItsKeyAndNoReleaseGivesAny) {
  struct Event {
    const char* name;
    unsigned virtual_key;
    unsigned character;
    bool down;
    int key;
    bool alt_digits = false;  // keypad digits typed since Alt went down
  } events[] = {
      {"a letter", 0x41, 'a', true, win::CHARACTER},
      {"its release", 0x41, 'a', false, NO_KEY},
      {"Enter", 0x0D, '\r', true, TECLA_ENTER},
      {"Enter let go, as cmd leaves it for the program it starts", 0x0D, '\r', false, NO_KEY},
      {"Ctrl+Enter", 0x0D, '\n', true, TECLA_ENTER},
      {"Tab", 0x09, '\t', true, TECLA_TAB},
      {"Shift+Tab", 0x09, 0, true, TECLA_TAB},
      {"Backspace", 0x08, '\b', true, TECLA_RETROCESO},
      {"Esc", 0x1B, 0x1B, true, TECLA_ESC},
      {"VK_UP", 0x26, 0, true, TECLA_ARRIBA},
      {"VK_DOWN", 0x28, 0, true, TECLA_ABAJO},
      {"VK_LEFT", 0x25, 0, true, TECLA_IZQUIERDA},
      {"VK_RIGHT", 0x27, 0, true, TECLA_DERECHA},
      {"VK_HOME", 0x24, 0, true, TECLA_INICIO},
      {"VK_END", 0x23, 0, true, TECLA_FIN},
      {"VK_PRIOR", 0x21, 0, true, TECLA_REPAG},
      {"VK_NEXT", 0x22, 0, true, TECLA_AVPAG},
      {"VK_INSERT", 0x2D, 0, true, TECLA_INSERTAR},
      {"VK_DELETE", 0x2E, 0, true, TECLA_SUPRIMIR},
      {"VK_F1", 0x70, 0, true, TECLA_F1},
      {"VK_F5", 0x74, 0, true, TECLA_F5},
      {"VK_F12", 0x7B, 0, true, TECLA_F12},
      {"VK_F13", 0x7C, 0, true, TECLA_OTRA},
      {"VK_SNAPSHOT (Print)", 0x2C, 0, true, TECLA_OTRA},
      {"VK_PAUSE", 0x13, 0, true, TECLA_OTRA},
      {"VK_LWIN", 0x5B, 0, true, TECLA_OTRA},
      {"VK_APPS (Menu)", 0x5D, 0, true, TECLA_OTRA},
      {"VK_SHIFT alone", 0x10, 0, true, NO_KEY},
      {"VK_CONTROL alone", 0x11, 0, true, NO_KEY},
      {"VK_MENU (Alt) alone", 0x12, 0, true, NO_KEY},
      {"VK_RMENU (AltGr) alone", 0xA5, 0, true, NO_KEY},
      {"VK_CAPITAL", 0x14, 0, true, NO_KEY},
      {"AltGr+2 on a Spanish keyboard: @", 0x32, '@', true, win::CHARACTER},
      {"Alt+a: the letter", 0x41, 'a', true, win::CHARACTER},
      {"the dead key for an acute accent (VK_OEM_7)", 0xDE, 0, true, NO_KEY},
      {"then a: the accented letter", 0x41, 0xE1, true, win::CHARACTER},
      {"Ctrl+2, which makes no character", 0x32, 0, true, NO_KEY},
      {"Alt let go after digits on the keypad: their character", 0x12, 0xF1, false, win::CHARACTER, true},
      {"Alt let go after Alt+a, carrying the a again: nothing", 0x12, 'a', false, NO_KEY},
      {"Alt let go alone", 0x12, 0, false, NO_KEY},
      {"a character with no key, as a paste gives it", 0, 0xF1, true, win::CHARACTER},
      {"no key and no character", 0, 0, true, NO_KEY},
  };
  for (const Event& e : events) {
    EXPECT_EQ(win::event_key(e.virtual_key, e.character, e.down, e.alt_digits), e.key) << e.name;
  }
}

// The keys of signs and accents, which differ by keyboard (VK_OEM_1 to
// VK_OEM_8 and VK_OEM_102): each makes a character or is a dead key, whose
// character comes with the key after it. On a Spanish keyboard VK_OEM_1
// is the dead key for ` and ^, VK_OEM_7 the one for an acute accent, and
// VK_OEM_102 the one for < and >.
TEST(KeyEvents, TheSignsKeysAsDeadKeysGiveNothingYet) {
  struct Oem {
    const char* name;
    unsigned virtual_key;
  } keys[] = {
      {"VK_OEM_1", 0xBA},     {"VK_OEM_PLUS", 0xBB}, {"VK_OEM_COMMA", 0xBC}, {"VK_OEM_MINUS", 0xBD},
      {"VK_OEM_PERIOD", 0xBE}, {"VK_OEM_2", 0xBF},   {"VK_OEM_3", 0xC0},     {"VK_OEM_4", 0xDB},
      {"VK_OEM_5", 0xDC},     {"VK_OEM_6", 0xDD},    {"VK_OEM_7", 0xDE},     {"VK_OEM_8", 0xDF},
      {"VK_OEM_102", 0xE2},
  };
  for (const Oem& k : keys) {
    EXPECT_EQ(win::event_key(k.virtual_key, 0, true, false), NO_KEY) << k.name << " as a dead key";
    EXPECT_EQ(win::event_key(k.virtual_key, 0xE0, true, false), win::CHARACTER) << k.name << " with its character";
  }
}

// The keypad's digits, with Num Lock on or off, and the keys of the same
// names off the keypad, which are no digits.
TEST(KeyEvents, KeypadDigitsAreTheKeypadsOwn) {
  const struct {
    const char* name;
    unsigned virtual_key;
    bool enhanced;
    bool digit;
  } keys[] = {
      {"VK_NUMPAD0", 0x60, false, true}, {"VK_NUMPAD9", 0x69, false, true},
      {"the keypad's End, Num Lock off: 1", 0x23, false, true}, {"the keypad's Up: 8", 0x26, false, true},
      {"the keypad's 5, Num Lock off (VK_CLEAR)", 0x0C, false, true},
      {"End off the keypad", 0x23, true, false}, {"Up off the keypad", 0x26, true, false},
      {"the digit 1 over the letters", 0x31, false, false}, {"VK_MULTIPLY", 0x6A, false, false},
  };
  for (const auto& k : keys) EXPECT_EQ(win::is_keypad_digit(k.virtual_key, k.enhanced), k.digit) << k.name;
}

}  // namespace
