#include "vt.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "cursor_shape.h"

namespace consola::vt {

namespace {

// ESC [  control sequence introducer
constexpr std::string_view CSI = "\x1b[";

// ESC \  string terminator (ST): ends a title. Not BEL, which only some
// terminals take: Emacs's terminal loses what follows one.
constexpr std::string_view ST = "\x1b\\";

// ESC ] 2 ; text ST  set the window title (OSC 2)
constexpr std::string_view OSC_TITLE = "\x1b]2;";

// CSI 22 ; 2 t  keep the window title on the terminal's stack;
// CSI 23 ; 2 t  set it back to the one kept there (XTWINOPS)
constexpr std::string_view PUSH_TITLE = "\x1b[22;2t";
constexpr std::string_view POP_TITLE = "\x1b[23;2t";

// ESC k text ST  set GNU screen's own window title
constexpr std::string_view SCREEN_TITLE = "\x1bk";

// ESC ( 0  line drawing set into G0;  ESC ( B  ASCII back into G0
constexpr std::string_view G0_LINES = "\x1b(0";
constexpr std::string_view G0_ASCII = "\x1b(B";

// ESC ) 0  line drawing set into G1;  SO  shift to G1;  SI  back to G0.
// The Linux console reads bytes shifted to G1 through the set even while it
// decodes UTF-8, and its line set has a full block at '0'.
constexpr std::string_view G1_LINES = "\x1b)0";
constexpr char SHIFT_OUT = '\x0e';
constexpr char SHIFT_IN = '\x0f';
constexpr char G1_FULL_BLOCK = '0';

// CSI 7 m  reverse video on;  CSI 27 m  reverse video off;  CSI 0 m  plain
// text in the terminal's own colours
constexpr std::string_view REVERSE_ON = "\x1b[7m";
constexpr std::string_view REVERSE_OFF = "\x1b[27m";
constexpr std::string_view PLAIN = "\x1b[0m";

// CSI ? 25 h  show the cursor;  CSI ? 25 l  hide it  (DECTCEM)
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";

// CSI 0 SP q  the terminal's own cursor shape (DECSCUSR);
// CSI ? 0 c  the Linux console's own cursor size
constexpr std::string_view DEFAULT_SHAPE = "\x1b[0 q";
constexpr std::string_view DEFAULT_CONSOLE_CURSOR = "\x1b[?0c";

// CSI ? n c  the Linux console's cursor size; n and the share of the cell
// it fills, in percent.
struct ConsoleCursor {
  int n;
  int percent;
};
constexpr ConsoleCursor CONSOLE_CURSORS[] = {
    {2, 12},   // underline
    {3, 33},   // lower third
    {4, 50},   // lower half
    {5, 67},   // two thirds
    {6, 100},  // full block
};

// SGR parameters: 1 bold, 30-37 / 40-47 colours, 90-97 / 100-107 bright ones.
constexpr int BOLD = 1;

// The kinds of terminal, a row each, in the order docs/terminals.md has
// them. The first is the default: xterm, tmux, libvterm, rxvt, VTE, and
// any TERM not named below.
using enum CursorSize;
using enum Colours;
using enum LineSet;
constexpr Kind KINDS[] = {
    //  name                TERM starts with       cursor size   hide   title  stack  screen  colours     lines  SGR 27
    {"xterm-compatible", {},                      shape,        true,  true,  true,  false,  sixteen,    g0,    true},
    {"GNU screen",       {"screen"},              shape,        true,  true,  false, true,   sixteen,    g0,    true},
    {"Linux console",    {"linux"},               console_size, true,  false, false, false,  eight,      g1,    true},
    {"Emacs terminal",   {"eterm"},               none,         false, false, false, false,  sixteen,    ascii, true},
    {"VT220",            {"vt220"},               none,         true,  false, false, false,  monochrome, g0,    true},
    // A VT100 knows SGR 0, 1, 4, 5 and 7 only.
    {"VT100",            {"vt100", "vt102"},      none,         false, false, false, false,  monochrome, g0,    false},
};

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

// The byte a Latin character set has for a character beyond ASCII, or 0.
// Neither has one for a C1 control.
unsigned char latin_byte(char32_t c, Glyphs set) {
  if (set == Glyphs::latin9) {
    for (const Latin9Byte& b : LATIN9_BYTES) {
      if (c == b.latin9) return b.byte;
      if (c == b.latin1) return 0;
    }
  }
  return c >= 0xA0 && c <= 0xFF ? static_cast<unsigned char>(c) : 0;
}

bool is_latin(Glyphs glyphs) { return glyphs == Glyphs::latin1 || glyphs == Glyphs::latin9; }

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

void append_attribute(Bytes& out, std::uint16_t attr, const Kind& kind);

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
  if (to.glyphs == Glyphs::utf8 || to.kind == nullptr) {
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
  if ((byte & 0xE0) == 0xC0) {
    state.partial = byte & 0x1F;
    state.awaited = 1;
  } else if ((byte & 0xF0) == 0xE0) {
    state.partial = byte & 0x0F;
    state.awaited = 2;
  } else if ((byte & 0xF8) == 0xF0) {
    state.partial = byte & 0x07;
    state.awaited = 3;
  } else {
    out.append('?');  // a continuation with no lead, or no UTF-8 at all
  }
}

// The most bytes one byte of text can become: a cut UTF-8 sequence's ?,
// then a block in reverse video ended with the widest attribute.
constexpr std::size_t WIDEST_GLYPH_BYTES = 40;

// Console colour bits are blue 1, green 2, red 4; the terminal's are red 1,
// green 2, blue 4.
int sgr_rgb(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

bool is_bright(int colour) { return (colour & 8) != 0; }

bool is_named(std::string_view codeset, std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(codeset.begin(), codeset.end(), name.begin(), name.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

// The next character of UTF-8 text, from `at` on, which it passes; ? for
// a byte that starts none or a character cut short.
char32_t next_utf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const int more = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (more < 0) return U'?';
  char32_t c = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i, ++at) {
    if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return U'?';
    c = (c << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
  }
  return c;
}

// A title as the terminal reads characters, with no control character: a
// control byte could end the sequence early and start another, and C1
// controls do the same where a terminal reads them.
void append_title_text(Bytes& out, std::string_view text, const Output& to, unsigned code_page) {
  const bool reads_utf8 = to.glyphs == Glyphs::utf8 || to.glyphs == Glyphs::line_set_utf8;
  // Two titles of TITLE_MAX characters, each of up to four bytes, would
  // not fit a request's bytes: each stops, at a whole character, short of
  // a share of them that leaves room for the other and the sequences.
  const std::size_t last = out.size + Bytes::capacity / 2 - 16;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < text.size() && kept < TITLE_MAX;) {
    const char32_t c = code_page == CP_UTF8 ? next_utf8(text, at)
                                            : character(static_cast<unsigned char>(text[at++]), code_page);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    Bytes shown;
    if (c < 0x80) {
      shown.append(static_cast<char>(c));
    } else if (reads_utf8) {
      append_utf8(shown, c);
    } else if (is_latin(to.glyphs) && latin_byte(c, to.glyphs) != 0) {
      shown.append(static_cast<char>(latin_byte(c, to.glyphs)));
    } else {
      shown.append('?');
    }
    if (out.size + shown.size > last) break;
    out.append(shown);
    ++kept;
  }
}

// CSI 0 ; fg ; bg m  plain text in exactly these two colours (SGR); where
// the kind has fewer colours, bold stands for a bright foreground.
void append_attribute(Bytes& out, std::uint16_t attr, const Kind& kind) {
  const int fore = attr & 15;
  const int back = (attr >> 4) & 15;
  out.append(CSI);
  out.append('0');
  auto param = [&](int n) {
    out.append(';');
    out.append_number(static_cast<unsigned>(n));
  };
  switch (kind.colours) {
    case Colours::sixteen:
      param((is_bright(fore) ? 90 : 30) + sgr_rgb(fore));
      param((is_bright(back) ? 100 : 40) + sgr_rgb(back));
      break;
    case Colours::eight:
      if (is_bright(fore)) param(BOLD);
      param(30 + sgr_rgb(fore));
      param(40 + sgr_rgb(back));
      break;
    case Colours::monochrome:
      if (is_bright(fore)) param(BOLD);
      break;
  }
  out.append('m');
}

bool is_utf8(std::string_view codeset) { return is_named(codeset, "UTF-8") || is_named(codeset, "UTF8"); }

Glyphs glyphs_for(bool is_terminal, const Kind* kind, std::string_view codeset) {
  if (!is_terminal) return Glyphs::byte;  // a file or a pipe keeps the bytes as written
  // The Linux console's line set reads alike in both its modes; what it
  // lacks goes as UTF-8 where the locale says the console decodes it.
  if (kind != nullptr && kind->line_set == LineSet::g1) return is_utf8(codeset) ? Glyphs::line_set_utf8 : Glyphs::line_set;
  if (is_utf8(codeset)) return Glyphs::utf8;
  if (is_named(codeset, "IBM437") || is_named(codeset, "CP437") || is_named(codeset, "IBM850") ||
      is_named(codeset, "CP850")) {
    return Glyphs::byte;
  }
  if (kind == nullptr) return Glyphs::byte;
  // glibc's names, and the BSDs' and macOS's, of the two Latin sets.
  for (std::string_view name : {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1"}) {
    if (is_named(codeset, name)) return Glyphs::latin1;
  }
  for (std::string_view name : {"ISO-8859-15", "ISO8859-15", "ISO_8859-15", "LATIN-9", "LATIN9"}) {
    if (is_named(codeset, name)) return Glyphs::latin9;
  }
  return Glyphs::line_set;
}

// The first `n` characters of `s`, or all of it: string_view's own substr
// throws, and the library needs no C++ runtime.
std::string_view head(std::string_view s, std::size_t n) { return {s.data(), n < s.size() ? n : s.size()}; }

}  // namespace

const Kind& kind_for(std::string_view term) {
  for (const Kind& k : KINDS) {
    for (std::string_view prefix : k.terms) {
      if (!prefix.empty() && head(term, prefix.size()) == prefix) return k;
    }
  }
  return KINDS[0];
}

Output output_for(bool is_terminal, const char* term, std::string_view codeset) {
  bool sequences = is_terminal && term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
  const Kind* kind = sequences ? &kind_for(term) : nullptr;
  return Output{kind, is_terminal, glyphs_for(is_terminal, kind, codeset)};
}

std::string_view codeset_named(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* name : {lc_all, lc_ctype, lang}) {
    if (name == nullptr || *name == '\0') continue;
    std::string_view n(name);
    const std::size_t dot = n.find('.');
    if (dot == std::string_view::npos) return {};
    n.remove_prefix(dot + 1);
    return head(n, n.find('@'));
  }
  return {};
}

bool cell_fits(int x, int y, Size screen) {
  if (x < 0 || y < 0) return false;
  if (screen.cols > 0 && x >= screen.cols) return false;
  if (screen.rows > 0 && y >= screen.rows) return false;
  return true;
}

void Bytes::append_number(unsigned n) {
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) append(digits[--count]);
}

// CSI row ; col H  move the cursor (CUP), counted from 1
Bytes move_to(int x, int y) {
  Bytes out;
  out.append(CSI);
  out.append_number(static_cast<unsigned>(y) + 1);
  out.append(';');
  out.append_number(static_cast<unsigned>(x) + 1);
  out.append('H');
  return out;
}

Bytes cursor_info(std::uint32_t size, bool visible, const Kind& kind) {
  Bytes out;
  if (size < 1 || size > 100) return out;  // the console refuses it
  switch (kind.cursor_size) {
    case CursorSize::shape:
      out.append(cursor_shape(size));
      break;
    case CursorSize::console_size: {
      const ConsoleCursor* nearest = &CONSOLE_CURSORS[0];
      for (const ConsoleCursor& c : CONSOLE_CURSORS) {
        if (std::abs(c.percent - static_cast<int>(size)) < std::abs(nearest->percent - static_cast<int>(size))) {
          nearest = &c;
        }
      }
      out.append(CSI);
      out.append('?');
      out.append_number(static_cast<unsigned>(nearest->n));
      out.append('c');
      break;
    }
    case CursorSize::none:
      break;
  }
  if (kind.cursor_visibility) out.append(visible ? SHOW_CURSOR : HIDE_CURSOR);
  return out;
}

Bytes title(std::string_view text, const Output& to, unsigned code_page, bool first) {
  Bytes out;
  const Kind& kind = *to.kind;
  if (kind.window_title) {
    if (first && kind.title_stack) out.append(PUSH_TITLE);
    out.append(OSC_TITLE);
    append_title_text(out, text, to, code_page);
    out.append(ST);
  }
  if (kind.screen_title) {
    out.append(SCREEN_TITLE);
    append_title_text(out, text, to, code_page);
    out.append(ST);
  }
  return out;
}

Bytes attribute(std::uint16_t attr, const Kind& kind) {
  Bytes out;
  append_attribute(out, attr, kind);
  return out;
}

Bytes restore(const Kind& kind, bool title_kept) {
  Bytes out;
  out.append(PLAIN);
  switch (kind.cursor_size) {
    case CursorSize::shape:
      out.append(DEFAULT_SHAPE);
      break;
    case CursorSize::console_size:
      out.append(DEFAULT_CONSOLE_CURSOR);
      break;
    case CursorSize::none:
      break;
  }
  if (kind.cursor_visibility) out.append(SHOW_CURSOR);
  if (title_kept && kind.title_stack) out.append(POP_TITLE);
  return out;
}

bool code_page_known(unsigned code_page) {
  return code_page == CP437 || code_page == CP850 || code_page == CP_UTF8;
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
        state.code_page == CP_UTF8 && (to.glyphs == Glyphs::line_set || is_latin(to.glyphs)) && to.kind != nullptr;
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
