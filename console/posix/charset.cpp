#include "charset.h"

#include <array>

namespace consola::vt {

namespace {

// Code page 437, bytes 128..255, as Unicode.
constexpr std::array<char16_t, 128> CP437_HIGH = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

// Code page 850, bytes 128..255, as Unicode: 437's letters, with the
// accented capitals and other Latin-1 signs in place of most double lines.
constexpr std::array<char16_t, 128> CP850_HIGH = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'ø', u'£', u'Ø', u'×', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'®', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'Á', u'Â', u'À', u'©', u'╣', u'║', u'╗', u'╝', u'¢', u'¥', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'ã', u'Ã', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'¤',
    u'ð', u'Ð', u'Ê', u'Ë', u'È', u'ı', u'Í', u'Î', u'Ï', u'┘', u'┌', u'█', u'▄', u'¦', u'Ì', u'▀',
    u'Ó', u'ß', u'Ô', u'Ò', u'õ', u'Õ', u'µ', u'þ', u'Þ', u'Ú', u'Û', u'Ù', u'ý', u'Ý', u'¯', u'´',
    u'\u00AD', u'±', u'‗', u'¾', u'¶', u'§', u'÷', u'¸', u'°', u'¨', u'·', u'¹', u'³', u'²', u'■', u'\u00A0',
};

// ISO-8859-15 is ISO-8859-1 but for eight bytes, which hold the euro sign
// and letters that French and Finnish need.
struct Latin9Byte {
  unsigned char byte;
  char32_t latin1;  // what ISO-8859-1 has at that byte
  char32_t latin9;
};
constexpr Latin9Byte LATIN9_BYTES[] = {
    {0xA4, U'¤', U'€'}, {0xA6, U'¦', U'Š'}, {0xA8, U'¨', U'š'}, {0xB4, U'´', U'Ž'},
    {0xB8, U'¸', U'ž'}, {0xBC, U'¼', U'Œ'}, {0xBD, U'½', U'œ'}, {0xBE, U'¾', U'Ÿ'},
};

}  // namespace

// The byte a Latin character set has for a character beyond ASCII, or 0.
// Neither has one for a C1 control.
unsigned char latin_byte(char32_t c, Glyphs set) {
  if (!is_latin(set)) return 0;
  if (set == Glyphs::latin9) {
    for (const Latin9Byte& b : LATIN9_BYTES) {
      if (c == b.latin9) return b.byte;
      if (c == b.latin1) return 0;
    }
  }
  return c >= 0xA0 && c <= 0xFF ? static_cast<unsigned char>(c) : 0;
}

void append_utf8(Bytes& out, char32_t cp) {
  if (cp < 0x80) {
    out.append(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.append(static_cast<char>(0xC0 | (cp >> 6)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.append(static_cast<char>(0xE0 | (cp >> 12)));
    out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.append(static_cast<char>(0xF0 | (cp >> 18)));
    out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The next character of UTF-8 text, from `at` on, which it passes; ? for
// a byte that starts none or a character cut short.
char32_t next_utf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int more = utf8_continuations(lead);
  if (more < 0) return U'?';
  char32_t c = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i, ++at) {
    if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return U'?';
    c = (c << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
  }
  return c;
}

bool code_page_known(unsigned code_page) {
  return code_page == CP437 || code_page == CP850 || code_page == CP_UTF8;
}

char32_t latin_character(unsigned char byte, Glyphs set) {
  if (set == Glyphs::latin9) {
    for (const Latin9Byte& b : LATIN9_BYTES) {
      if (byte == b.byte) return b.latin9;
    }
  }
  return byte;
}

int code_page_byte(char32_t c, unsigned code_page) {
  if (c < 128) return static_cast<int>(c);
  for (int byte = 128; byte < 256; ++byte) {
    if (character(static_cast<unsigned char>(byte), code_page) == c) return byte;
  }
  return -1;
}

char32_t character(unsigned char byte, unsigned code_page) {
  if (byte < 128) return byte;
  return code_page == CP850 ? CP850_HIGH[byte - 128] : CP437_HIGH[byte - 128];
}

}  // namespace consola::vt
