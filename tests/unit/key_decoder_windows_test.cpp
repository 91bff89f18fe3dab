// The Windows console's key events, as the key each gives: a table of the
// events a console reports for each kind of key, with <windows.h>'s names
// for their virtual-key codes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include <consola/console.h>

#include "windows/key_decoder.h"

namespace win = consola::win;
using consola::NO_KEY;

namespace {

TEST(KeyEvents, EachPressGivesItsKeyAndNoReleaseGivesAny) {
  struct Event {
    const char* name;
    win::InputEvent event;
    int key;
    bool alt_digits = false;  // keypad digits typed since Alt went down
  } events[] = {
      {"a letter", {true, 0x41, 'a', true}, win::CHARACTER},
      {"its release", {true, 0x41, 'a', false}, NO_KEY},
      {"Enter", {true, 0x0D, '\r', true}, TECLA_ENTER},
      {"Enter let go, as cmd leaves it for the program it starts", {true, 0x0D, '\r', false}, NO_KEY},
      {"Ctrl+Enter", {true, 0x0D, '\n', true}, TECLA_ENTER},
      {"Tab", {true, 0x09, '\t', true}, TECLA_TAB},
      {"Shift+Tab", {true, 0x09, 0, true}, TECLA_TAB},
      {"Backspace", {true, 0x08, '\b', true}, TECLA_RETROCESO},
      {"Esc", {true, 0x1B, 0x1B, true}, TECLA_ESC},
      {"VK_UP", {true, 0x26, 0, true}, TECLA_ARRIBA},
      {"VK_DOWN", {true, 0x28, 0, true}, TECLA_ABAJO},
      {"VK_LEFT", {true, 0x25, 0, true}, TECLA_IZQUIERDA},
      {"VK_RIGHT", {true, 0x27, 0, true}, TECLA_DERECHA},
      {"VK_HOME", {true, 0x24, 0, true}, TECLA_INICIO},
      {"VK_END", {true, 0x23, 0, true}, TECLA_FIN},
      {"VK_PRIOR", {true, 0x21, 0, true}, TECLA_REPAG},
      {"VK_NEXT", {true, 0x22, 0, true}, TECLA_AVPAG},
      {"VK_INSERT", {true, 0x2D, 0, true}, TECLA_INSERTAR},
      {"VK_DELETE", {true, 0x2E, 0, true}, TECLA_SUPRIMIR},
      {"VK_F1", {true, 0x70, 0, true}, TECLA_F1},
      {"VK_F5", {true, 0x74, 0, true}, TECLA_F5},
      {"VK_F12", {true, 0x7B, 0, true}, TECLA_F12},
      {"VK_F13", {true, 0x7C, 0, true}, TECLA_OTRA},
      {"VK_SNAPSHOT (Print)", {true, 0x2C, 0, true}, TECLA_OTRA},
      {"VK_PAUSE", {true, 0x13, 0, true}, TECLA_OTRA},
      {"VK_LWIN", {true, 0x5B, 0, true}, TECLA_OTRA},
      {"VK_APPS (Menu)", {true, 0x5D, 0, true}, TECLA_OTRA},
      {"VK_SHIFT alone", {true, 0x10, 0, true}, NO_KEY},
      {"VK_CONTROL alone", {true, 0x11, 0, true}, NO_KEY},
      {"VK_MENU (Alt) alone", {true, 0x12, 0, true}, NO_KEY},
      {"VK_RMENU (AltGr) alone", {true, 0xA5, 0, true}, NO_KEY},
      {"VK_CAPITAL", {true, 0x14, 0, true}, NO_KEY},
      {"AltGr+2 on a Spanish keyboard: @", {true, 0x32, '@', true}, win::CHARACTER},
      {"Alt+a: the letter", {true, 0x41, 'a', true}, win::CHARACTER},
      {"the dead key for an acute accent (VK_OEM_7)", {true, 0xDE, 0, true}, NO_KEY},
      {"then a: the accented letter", {true, 0x41, 0xE1, true}, win::CHARACTER},
      {"Ctrl+2, which makes no character", {true, 0x32, 0, true}, NO_KEY},
      {"Alt let go after digits on the keypad: their character", {true, 0x12, 0xF1, false}, win::CHARACTER, true},
      {"Alt let go after Alt+a, carrying the a again: nothing", {true, 0x12, 'a', false}, NO_KEY},
      {"Alt let go alone", {true, 0x12, 0, false}, NO_KEY},
      {"a character with no key, as a paste gives it", {true, 0, 0xF1, true}, win::CHARACTER},
      {"no key and no character", {true, 0, 0, true}, NO_KEY},
  };
  for (const Event& e : events) {
    bool alt_digits = e.alt_digits;
    EXPECT_EQ(win::event_key(e.event, &alt_digits), e.key) << e.name;
  }
}

// Events in a row, as a console reports them while keys are typed, and
// the keys they give, in order.
TEST(KeyEvents, AnAltCodeGivesItsCharacterAloneAndOtherEventsNothing) {
  constexpr unsigned ALT = 0x12;
  auto alt_down = win::InputEvent{true, ALT, 0, true, true, false};
  auto press = [](unsigned vk, unsigned character, bool alt, bool enhanced = false) {
    return std::vector<win::InputEvent>{{true, vk, character, true, alt, enhanced},
                                        {true, vk, character, false, alt, enhanced}};
  };
  auto then = [](std::vector<win::InputEvent> a, const std::vector<win::InputEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  auto alt_code = [&](std::initializer_list<unsigned> keypad, unsigned character) {
    std::vector<win::InputEvent> events{alt_down};
    for (unsigned vk : keypad) events = then(events, press(vk, 0, true));
    events.push_back({true, ALT, character, false, false, false});
    return events;
  };
  const struct {
    const char* name;
    std::vector<win::InputEvent> events;
    std::vector<int> keys;
  } cases[] = {
      {"Alt+0241 with Num Lock on: VK_NUMPAD0, 2, 4, 1", alt_code({0x60, 0x62, 0x64, 0x61}, 0xF1), {win::CHARACTER}},
      {"Alt+0241 with Num Lock off: the keypad's Insert, Down, Left, End", alt_code({0x2D, 0x28, 0x25, 0x23}, 0xF1),
       {win::CHARACTER}},
      {"Alt+5 with Num Lock off (VK_CLEAR)", alt_code({0x0C}, 0x05), {win::CHARACTER}},
      {"Alt+Up off the keypad, then Alt let go", then({alt_down}, then(press(0x26, 0, true, true), {{true, ALT, 0, false}})),
       {TECLA_ARRIBA}},
      {"Alt+a, then Alt let go carrying the a again", then({alt_down}, then(press(0x41, 'a', true), {{true, ALT, 'a', false}})),
       {win::CHARACTER}},
      {"the keypad's End without Alt, Num Lock off", press(0x23, 0, false), {TECLA_FIN}},
      {"an Alt code, then Alt+a: the code's character, then a", then(alt_code({0x61}, 0x01), then({alt_down}, then(press(0x41, 'a', true), {{true, ALT, 'a', false}}))),
       {win::CHARACTER, win::CHARACTER}},
      // The mouse's, the focus's, the window's and a menu's events, whose
      // records hold stale key fields where a key event's would be.
      {"other events holding a key's fields", {{false, 0x41, 'a', true}, {false, 0x26, 0, true}, {false, 0x70, 0, true}}, {}},
      {"another event amid an Alt code", then({alt_down, {false, 0x41, 'a', true}}, then(press(0x61, 0, true), {{true, ALT, 0x01, false}})),
       {win::CHARACTER}},
  };
  for (const auto& c : cases) {
    bool alt_digits = false;
    std::vector<int> keys;
    for (const win::InputEvent& e : c.events) {
      const int key = win::event_key(e, &alt_digits);
      if (key != NO_KEY) keys.push_back(key);
    }
    EXPECT_EQ(keys, c.keys) << c.name;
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
    bool alt_digits = false;
    EXPECT_EQ(win::event_key({true, k.virtual_key, 0, true}, &alt_digits), NO_KEY) << k.name << " as a dead key";
    EXPECT_EQ(win::event_key({true, k.virtual_key, 0xE0, true}, &alt_digits), win::CHARACTER)
        << k.name << " with its character";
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
