#include "text.h"

#include <algorithm>
#include <array>

#include "sequences.h"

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

// Box pieces, the block and the shades as the DEC Special Graphics set
// draws them. Where the set has no such glyph, the nearest it has stands
// in (a single line for a double one): `exact` says which are the glyph
// itself.
struct LinePiece {
  char32_t shown;
  char dec;
  bool exact;
};
constexpr LinePiece LINE_PIECES[] = {
    {U'┌', 'l', true},  {U'┐', 'k', true},  {U'└', 'm', true},  {U'┘', 'j', true},  {U'│', 'x', true},
    {U'─', 'q', true},  {U'├', 't', true},  {U'┤', 'u', true},  {U'┬', 'w', true},  {U'┴', 'v', true},
    {U'┼', 'n', true},  {U'▒', 'a', true},  {U'░', 'a', false}, {U'▓', 'a', false}, {U'╔', 'l', false},
    {U'╒', 'l', false}, {U'╓', 'l', false}, {U'╗', 'k', false}, {U'╕', 'k', false}, {U'╖', 'k', false},
    {U'╚', 'm', false}, {U'╘', 'm', false}, {U'╙', 'm', false}, {U'╝', 'j', false}, {U'╛', 'j', false},
    {U'╜', 'j', false}, {U'║', 'x', false}, {U'═', 'q', false}, {U'╠', 't', false}, {U'╞', 't', false},
    {U'╟', 't', false}, {U'╣', 'u', false}, {U'╡', 'u', false}, {U'╢', 'u', false}, {U'╦', 'w', false},
    {U'╤', 'w', false}, {U'╥', 'w', false}, {U'╩', 'v', false}, {U'╧', 'v', false}, {U'╨', 'v', false},
    {U'╬', 'n', false}, {U'╪', 'n', false}, {U'╫', 'n', false},
};

constexpr char32_t FULL_BLOCK = U'█';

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


// The DEC piece for a character, or 0; only the glyph itself when `exact`.
char dec_line_piece(char32_t c, bool exact) {
  for (const LinePiece& p : LINE_PIECES) {
    if (p.shown == c) return exact && !p.exact ? '\0' : p.dec;
  }
  return 0;
}

// A DEC line piece drawn in ASCII, as terminal libraries do where a
// terminal has no line set: + for a corner, - and | for the lines, # for
// a shade.
char ascii_line_piece(char dec) {
  switch (dec) {
    case 'q': return '-';
    case 'x': return '|';
    case 'a': return '#';
    default: return '+';
  }
}

void append_g1(Bytes& out, char piece) {
  out.append(G1_LINES);
  out.append(SHIFT_OUT);
  out.append(piece);
  out.append(SHIFT_IN);
}

// A character where the terminal shows ASCII only: a line piece in the
// kind's line set, the block in reverse video, ? for anything else.
void append_in_lines(Bytes& out, char32_t c, const Kind& kind, int pen) {
  const char dec = dec_line_piece(c, false);
  switch (kind.line_set) {
    case LineSet::ascii:
      if (dec != 0) {
        out.append(ascii_line_piece(dec));
        return;
      }
      break;
    case LineSet::g1: {
      const char piece = c == FULL_BLOCK ? G1_FULL_BLOCK : dec;
      if (piece != 0) {
        append_g1(out, piece);
        return;
      }
      break;
    }
    case LineSet::g0:
      if (dec != 0) {
        out.append(G0_LINES);
        out.append(dec);
        out.append(G0_ASCII);
        return;
      }
      break;
  }
  if (c != FULL_BLOCK) {
    out.append('?');  // nothing in ASCII or the line set looks like it
    return;
  }
  out.append(REVERSE_ON);
  out.append(' ');
  if (kind.reverse_off) {
    out.append(REVERSE_OFF);
  } else if (pen == NO_PEN) {
    out.append(PLAIN);
  } else {
    append_attribute(out, static_cast<std::uint16_t>(pen), kind);
  }
}

// One character beyond ASCII, as the output shows it.
void append_character(Bytes& out, char32_t c, const Output& to, int pen) {
  if (to.glyphs == Glyphs::utf8) {
    append_utf8(out, c);
    return;
  }
  if (is_latin(to.glyphs)) {
    const unsigned char byte = latin_byte(c, to.glyphs);
    if (byte != 0) {
      out.append(static_cast<char>(byte));
      return;
    }
  }
  if (to.glyphs == Glyphs::line_set_utf8) {
    const char piece = c == FULL_BLOCK ? G1_FULL_BLOCK : dec_line_piece(c, true);
    if (piece != 0) {
      append_g1(out, piece);
    } else {
      append_utf8(out, c);
    }
    return;
  }
  append_in_lines(out, c, *to.kind, pen);
}

// Text in UTF-8 for a terminal that shows ASCII only: each character is
// decoded, across calls, and shown as the line set can; a sequence cut
// short shows as ?.
void append_decoded(Bytes& out, unsigned char byte, const Output& to, TextState& state) {
  if (state.awaited > 0 && (byte & 0xC0) == 0x80) {
    state.partial = (state.partial << 6) | (byte & 0x3F);
    if (--state.awaited == 0) append_character(out, state.partial, to, state.pen);
    return;
  }
  if (state.awaited > 0) out.append('?');
  state.awaited = 0;
  const int more = utf8_continuations(byte);
  if (more > 0) {
    state.partial = byte & (0x3F >> more);
    state.awaited = more;
  } else {
    out.append('?');  // a continuation with no lead, or no UTF-8 at all
  }
}

// The most bytes one byte of text can become: a cut UTF-8 sequence's ?,
// then a block in reverse video ended with the widest attribute.
constexpr std::size_t WIDEST_GLYPH_BYTES = 40;

bool is_named(std::string_view codeset, std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(codeset.begin(), codeset.end(), name.begin(), name.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

bool is_utf8(std::string_view codeset) { return is_named(codeset, "UTF-8") || is_named(codeset, "UTF8"); }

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

Glyphs glyphs_for(bool is_terminal, const Kind& kind, std::string_view codeset) {
  if (!is_terminal) return Glyphs::byte;  // a file or a pipe keeps the bytes as written
  const bool utf8 = is_utf8(codeset);
  switch (kind.glyphs) {
    case GlyphRule::own_line_set:
      return utf8 ? Glyphs::line_set_utf8 : Glyphs::line_set;
    case GlyphRule::utf8_or_bytes:
      return utf8 ? Glyphs::utf8 : Glyphs::byte;
    case GlyphRule::codeset:
      break;
  }
  if (utf8) return Glyphs::utf8;
  if (is_named(codeset, "IBM437") || is_named(codeset, "CP437") || is_named(codeset, "IBM850") ||
      is_named(codeset, "CP850")) {
    return Glyphs::byte;
  }
  // glibc's names, and the BSDs' and macOS's, of the two Latin sets.
  for (std::string_view name : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"}) {
    if (is_named(codeset, name)) return Glyphs::latin1;
  }
  for (std::string_view name : {"ISO-8859-15", "ISO8859-15", "ISO_8859-15", "LATIN-9", "LATIN9"}) {
    if (is_named(codeset, name)) return Glyphs::latin9;
  }
  return Glyphs::line_set;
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

std::size_t build_text(std::string_view bytes, const Output& to, TextState& state, Bytes& out) {
  std::size_t taken = 0;
  for (; taken < bytes.size() && out.room() >= WIDEST_GLYPH_BYTES; ++taken) {
    const char c = bytes[taken];
    const auto byte = static_cast<unsigned char>(c);
    const bool decoding =
        state.code_page == CP_UTF8 && (to.glyphs == Glyphs::line_set || is_latin(to.glyphs));
    if (decoding && (byte >= 128 || state.awaited > 0)) {
      if (byte >= 128) {
        append_decoded(out, byte, to, state);
        continue;
      }
      out.append('?');  // a character cut short by ASCII
      state.awaited = 0;
    }
    if (c == '\n' && to.crlf_line_ends) {
      out.append("\r\n");  // back to column 0 even when the driver does not add the CR
    } else if (byte < 128 || to.glyphs == Glyphs::byte || state.code_page == CP_UTF8) {
      out.append(c);  // ASCII, bytes as written, or UTF-8 to a terminal that reads it
    } else {
      append_character(out, character(byte, state.code_page), to, state.pen);
    }
  }
  return taken;
}

Bytes change_code_page(unsigned code_page, TextState& state) {
  Bytes out;
  if (state.awaited > 0) out.append('?');
  state.awaited = 0;
  state.code_page = code_page;
  return out;
}

}  // namespace consola::vt
