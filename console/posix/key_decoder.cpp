#include "key_decoder.h"

#include <span>

#include <consola/console.h>

#include "byte_key.h"

namespace consola::vt {

namespace {

constexpr char ESC = '\x1b';

// CSI n ~  (and rxvt's $, ^ and @ for Shift, Ctrl and both): the key by n.
int tilde_key(int n) {
  switch (n) {
    case 1: case 7: return TECLA_INICIO;
    case 2: return TECLA_INSERTAR;
    case 3: return TECLA_SUPRIMIR;
    case 4: case 8: return TECLA_FIN;
    case 5: return TECLA_REPAG;
    case 6: return TECLA_AVPAG;
    case 11: case 12: case 13: case 14: case 15: return TECLA_F1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return TECLA_F6 + (n - 17);
    case 23: case 24: return TECLA_F11 + (n - 23);
    case 200: case 201: return NO_KEY;  // a bracketed paste begins, ends
    default: return TECLA_OTRA;
  }
}

// The final byte of CSI or SS3 that names a key whatever its parameters
// (modifiers among them).
int final_key(char final) {
  switch (final) {
    case 'A': return TECLA_ARRIBA;
    case 'B': return TECLA_ABAJO;
    case 'C': return TECLA_DERECHA;
    case 'D': return TECLA_IZQUIERDA;
    case 'H': return TECLA_INICIO;
    case 'F': return TECLA_FIN;
    case 'P': case 'Q': case 'R': case 'S': return TECLA_F1 + (final - 'P');
    case 'Z': return TECLA_TAB;    // Shift+Tab
    case 'M': return TECLA_ENTER;  // SS3 M: the keypad's Enter
    case 'I': case 'O': return NO_KEY;  // CSI I, CSI O: focus in, out
    default: return TECLA_OTRA;
  }
}

// A sequence a kind of terminal sends for a key, read before the grammar.
struct KeySequence {
  std::string_view bytes;
  int key;  // a TECLA_ value of <consola/console.h>
};

// The Linux console's F1 to F5, read from every terminal: ESC [ [ means
// nothing else, and a Linux console is often run under another TERM (and
// cygwin's sends them too).
constexpr KeySequence LINUX_KEYS[] = {
    {"\x1b[[A", TECLA_F1}, {"\x1b[[B", TECLA_F2}, {"\x1b[[C", TECLA_F3}, {"\x1b[[D", TECLA_F4}, {"\x1b[[E", TECLA_F5},
};
// rxvt's Shift and Ctrl arrows, only its own: elsewhere CSI a is no key.
constexpr KeySequence RXVT_KEYS[] = {
    {"\x1b[a", TECLA_ARRIBA}, {"\x1b[b", TECLA_ABAJO}, {"\x1b[c", TECLA_DERECHA}, {"\x1b[d", TECLA_IZQUIERDA},
    {"\x1bOa", TECLA_ARRIBA}, {"\x1bOb", TECLA_ABAJO}, {"\x1bOc", TECLA_DERECHA}, {"\x1bOd", TECLA_IZQUIERDA},
};

// The Sun console's: CSI n z, by n.
constexpr KeySequence SUN_KEYS[] = {
    {"\x1b[214z", TECLA_INICIO}, {"\x1b[220z", TECLA_FIN},      {"\x1b[216z", TECLA_REPAG}, {"\x1b[222z", TECLA_AVPAG},
    {"\x1b[247z", TECLA_INSERTAR}, {"\x1b[224z", TECLA_F1},     {"\x1b[225z", TECLA_F2},    {"\x1b[226z", TECLA_F3},
    {"\x1b[227z", TECLA_F4},     {"\x1b[228z", TECLA_F5},       {"\x1b[229z", TECLA_F6},    {"\x1b[230z", TECLA_F7},
    {"\x1b[231z", TECLA_F8},     {"\x1b[232z", TECLA_F9},       {"\x1b[233z", TECLA_F10},   {"\x1b[234z", TECLA_F11},
    {"\x1b[235z", TECLA_F12},
};
// SCO's: CSI and a letter, F1 to F12 from M to X (where others have an
// X10 mouse report, a focus report and no key).
constexpr KeySequence SCO_KEYS[] = {
    {"\x1b[M", TECLA_F1},  {"\x1b[N", TECLA_F2},  {"\x1b[O", TECLA_F3},   {"\x1b[P", TECLA_F4},     {"\x1b[Q", TECLA_F5},
    {"\x1b[R", TECLA_F6},  {"\x1b[S", TECLA_F7},  {"\x1b[T", TECLA_F8},   {"\x1b[U", TECLA_F9},     {"\x1b[V", TECLA_F10},
    {"\x1b[W", TECLA_F11}, {"\x1b[X", TECLA_F12}, {"\x1b[I", TECLA_REPAG}, {"\x1b[G", TECLA_AVPAG}, {"\x1b[L", TECLA_INSERTAR},
};

std::span<const KeySequence> own_keys(OwnKeys keys) {
  switch (keys) {
    case OwnKeys::rxvt_keys: return RXVT_KEYS;
    case OwnKeys::sun_keys: return SUN_KEYS;
    case OwnKeys::sco_keys: return SCO_KEYS;
    case OwnKeys::no_keys: break;
  }
  return {};
}

// Where DEL is the Delete key's, and Backspace sends BS.
bool del_is_delete(OwnKeys keys) { return keys == OwnKeys::sun_keys || keys == OwnKeys::sco_keys; }

bool is_parameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// ESC [ parameters intermediates final, from bytes[0]; used 0 while it is
// not complete.
KeyRead csi(std::string_view bytes) {
  std::size_t at = 2;
  // ESC [ M and three bytes: a mouse report in the X10 form.
  if (bytes.size() > 2 && bytes[2] == 'M') return bytes.size() >= 6 ? KeyRead{NO_KEY, 6} : KeyRead{0, 0};
  int first = -1;  // the first parameter, a number; the rest (modifiers) do not change the key
  bool past_first = false;
  const bool private_marker = bytes.size() > 2 && (bytes[2] == '<' || bytes[2] == '?' || bytes[2] == '>');
  for (; at < bytes.size() && is_parameter(static_cast<unsigned char>(bytes[at])); ++at) {
    const char c = bytes[at];
    if (c < '0' || c > '9') {
      past_first = true;
    } else if (!past_first && first < 10000) {
      first = (first < 0 ? 0 : first * 10) + (c - '0');
    }
  }
  // rxvt's Shift, Ctrl and Shift+Ctrl forms of CSI n ~.
  if (at < bytes.size() && bytes[at] == '$' && first >= 0) return KeyRead{tilde_key(first), at + 1};
  for (; at < bytes.size() && is_intermediate(static_cast<unsigned char>(bytes[at])); ++at) {
  }
  if (at == bytes.size()) return KeyRead{0, 0};
  const auto final = static_cast<unsigned char>(bytes[at]);
  if (!is_final(final)) return KeyRead{TECLA_OTRA, at};  // broken: what came so far is one key
  if (private_marker) return KeyRead{NO_KEY, at + 1};     // an SGR mouse report, or a terminal's answer
  const char f = static_cast<char>(final);
  if (f == '~' || f == '^' || f == '@') return KeyRead{first < 0 ? TECLA_OTRA : tilde_key(first), at + 1};
  if (f == 'M' || f == 'm') return KeyRead{NO_KEY, at + 1};  // a mouse report with parameters
  return KeyRead{final_key(f), at + 1};
}

// A character typed, from its first byte on: in the terminal's encoding,
// given back as its byte in the output code page.
KeyRead character_key(std::string_view bytes, bool quiet, const Output& from, unsigned code_page) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const bool latin = is_latin(from.glyphs);
  if (lead < 0x80 || (code_page == CP_UTF8 && !latin)) {
    return KeyRead{byte_key(lead), 1};  // ASCII, or UTF-8 to UTF-8: each byte in turn
  }
  char32_t c = 0;
  std::size_t used = 1;
  if (from.glyphs == Glyphs::utf8 || from.glyphs == Glyphs::line_set_utf8) {
    const int more = utf8_continuations(lead);
    if (more <= 0) return KeyRead{TECLA_OTRA, 1};  // no UTF-8
    if (bytes.size() < 1 + static_cast<std::size_t>(more)) return quiet ? KeyRead{TECLA_OTRA, bytes.size()} : KeyRead{0, 0};
    std::size_t at = 0;
    c = next_utf8(bytes, at);
    used = at;
    if (c == U'?') return KeyRead{TECLA_OTRA, used};  // a character cut short by another byte
  } else if (latin) {
    c = latin_character(lead, from.glyphs);
  } else {
    return KeyRead{lead, 1};  // a terminal of the code page's own bytes
  }
  if (code_page == CP_UTF8) return KeyRead{TECLA_OTRA, used};  // a Latin character with no single byte there
  const int byte = code_page_byte(c, code_page);
  return KeyRead{byte < 0 ? TECLA_OTRA : byte, used};
}

}  // namespace

KeyRead decode_key(std::string_view bytes, bool quiet, const Output& from, unsigned code_page) {
  if (bytes[0] == '\x7f' && del_is_delete(from.kind->keys)) return KeyRead{TECLA_SUPRIMIR, 1};
  if (bytes[0] != ESC) return character_key(bytes, quiet, from, code_page);
  // The kind's own sequences come before the grammar: the Linux console's
  // F1 to F5 are ESC [ [ A to E, where CSI would end at the second [.
  for (const std::span<const KeySequence> keys : {std::span<const KeySequence>(LINUX_KEYS), own_keys(from.kind->keys)}) {
    for (const KeySequence& s : keys) {
      if (begins(bytes, s.bytes)) return KeyRead{s.key, s.bytes.size()};
      if (!quiet && begins(s.bytes, bytes)) return KeyRead{0, 0};
    }
  }
  if (bytes.size() == 1) return quiet ? KeyRead{TECLA_ESC, 1} : KeyRead{0, 0};
  KeyRead read{0, 0};
  if (bytes[1] == '[') {
    read = bytes.size() == 2 ? KeyRead{0, 0} : csi(bytes);
  } else if (bytes[1] == 'O') {
    read = bytes.size() == 2 ? KeyRead{0, 0} : KeyRead{final_key(bytes[2]), 3};
  } else if (bytes[1] == ESC) {
    // Alt with a key that sends a sequence (rxvt's Alt+Up, ESC ESC [ A):
    // that key. Otherwise Esc, then whatever the second starts.
    if (bytes.size() >= 3 && (bytes[2] == '[' || bytes[2] == 'O')) {
      const KeyRead key = decode_key(std::string_view(bytes.data() + 1, bytes.size() - 1), quiet, from, code_page);
      read = key.used == 0 ? key : KeyRead{key.key, key.used + 1};
    } else {
      read = bytes.size() == 2 && !quiet ? KeyRead{0, 0} : KeyRead{TECLA_ESC, 1};
    }
  } else {
    // Alt with a key: the key.
    std::string_view after = bytes;
    after.remove_prefix(1);
    const KeyRead key = character_key(after, quiet, from, code_page);
    read = key.used == 0 ? key : KeyRead{key.key, key.used + 1};
  }
  if (read.used == 0 && quiet) {
    if (bytes.size() == 2 && (bytes[1] == '[' || bytes[1] == 'O')) return KeyRead{bytes[1], 2};  // Alt with [ or O
    return KeyRead{TECLA_OTRA, bytes.size()};  // a sequence cut short: taken whole
  }
  return read;
}

}  // namespace consola::vt
