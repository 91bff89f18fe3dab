#include "vt.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "cursor_shape.h"

namespace vt {

namespace {

// ESC [  control sequence introducer
constexpr std::string_view CSI = "\x1b[";

// ESC \  string terminator (ST): ends a title. Not BEL, which only some
// terminals take: Emacs's terminal loses what follows one.
constexpr std::string_view ST = "\x1b\\";

// ESC ] 2 ; text ST  set the window title (OSC 2)
constexpr std::string_view OSC_TITLE = "\x1b]2;";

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

// CSI 7 m  reverse video on;  CSI 27 m  reverse video off;  CSI 0 m  plain text
constexpr std::string_view REVERSE_ON = "\x1b[7m";
constexpr std::string_view REVERSE_OFF = "\x1b[27m";
constexpr std::string_view PLAIN = "\x1b[0m";

// CSI ? 25 h  show the cursor;  CSI ? 25 l  hide it  (DECTCEM)
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";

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

constexpr Kind XTERM{.name = "xterm-compatible",
                     .cursor_size = CursorSize::shape,
                     .cursor_visibility = true,
                     .window_title = true,
                     .screen_title = false,
                     .colours = Colours::sixteen,
                     .line_set = LineSet::g0,
                     .reverse_off = true};
constexpr Kind SCREEN{.name = "GNU screen",
                      .cursor_size = CursorSize::shape,
                      .cursor_visibility = true,
                      .window_title = true,
                      .screen_title = true,
                      .colours = Colours::sixteen,
                      .line_set = LineSet::g0,
                      .reverse_off = true};
constexpr Kind LINUX{.name = "Linux console",
                     .cursor_size = CursorSize::console_size,
                     .cursor_visibility = true,
                     .window_title = false,
                     .screen_title = false,
                     .colours = Colours::eight,
                     .line_set = LineSet::g1,
                     .reverse_off = true};
constexpr Kind VT220{.name = "VT220",
                     .cursor_size = CursorSize::none,
                     .cursor_visibility = true,
                     .window_title = false,
                     .screen_title = false,
                     .colours = Colours::monochrome,
                     .line_set = LineSet::g0,
                     .reverse_off = true};
// A VT100 knows SGR 0, 1, 4, 5 and 7 only.
constexpr Kind VT100{.name = "VT100",
                     .cursor_size = CursorSize::none,
                     .cursor_visibility = false,
                     .window_title = false,
                     .screen_title = false,
                     .colours = Colours::monochrome,
                     .line_set = LineSet::g0,
                     .reverse_off = false};

// Emacs's terminal (M-x term) shows neither a cursor shape nor a hidden
// cursor nor a title, and has no line set.
constexpr Kind ETERM{.name = "Emacs terminal",
                     .cursor_size = CursorSize::none,
                     .cursor_visibility = false,
                     .window_title = false,
                     .screen_title = false,
                     .colours = Colours::sixteen,
                     .line_set = LineSet::ascii,
                     .reverse_off = true};

// TERM values by how they start.
struct TermPrefix {
  std::string_view prefix;
  const Kind* kind;
};
constexpr TermPrefix KINDS[] = {
    {"linux", &LINUX}, {"screen", &SCREEN}, {"vt100", &VT100}, {"vt102", &VT100}, {"vt220", &VT220},
    {"eterm", &ETERM},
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

// Code page 437 single-line pieces in the DEC Special Graphics set.
char dec_line_piece(unsigned char byte) {
  switch (byte) {
    case 218: return 'l';  // ┌
    case 191: return 'k';  // ┐
    case 192: return 'm';  // └
    case 217: return 'j';  // ┘
    case 179: return 'x';  // │
    case 196: return 'q';  // ─
    case 195: return 't';  // ├
    case 180: return 'u';  // ┤
    case 194: return 'w';  // ┬
    case 193: return 'v';  // ┴
    case 197: return 'n';  // ┼
    default: return 0;
  }
}

// A DEC line piece drawn in ASCII, as terminal libraries do where a
// terminal has no line set: + for a corner, - and | for the lines.
char ascii_line_piece(char dec) {
  switch (dec) {
    case 'q': return '-';
    case 'x': return '|';
    default: return '+';
  }
}

constexpr unsigned char FULL_BLOCK = 219;

void append_utf8(Bytes& out, char16_t cp) {
  if (cp < 0x80) {
    out.append(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.append(static_cast<char>(0xC0 | (cp >> 6)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.append(static_cast<char>(0xE0 | (cp >> 12)));
    out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void append_attribute(Bytes& out, std::uint16_t attr, const Kind& kind);

void append_line_piece(Bytes& out, unsigned char byte, const Kind& kind, int pen) {
  const char dec = dec_line_piece(byte);
  switch (kind.line_set) {
    case LineSet::ascii:
      if (dec != 0) {
        out.append(ascii_line_piece(dec));
        return;
      }
      break;
    case LineSet::g1: {
      const char piece = byte == FULL_BLOCK ? G1_FULL_BLOCK : dec;
      if (piece != 0) {
        out.append(G1_LINES);
        out.append(SHIFT_OUT);
        out.append(piece);
        out.append(SHIFT_IN);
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
  if (byte != FULL_BLOCK) {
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

void append_glyph(Bytes& out, unsigned char byte, const Output& to, int pen) {
  switch (to.glyphs) {
    case Glyphs::utf8:
      append_utf8(out, CP437_HIGH[byte - 128]);
      return;
    case Glyphs::lines:
      if (to.kind != nullptr) {
        append_line_piece(out, byte, *to.kind, pen);
        return;
      }
      break;
    case Glyphs::byte:
      break;
  }
  out.append(static_cast<char>(byte));
}

// The most bytes one byte of text can become: a block in reverse video
// ended with the widest attribute.
constexpr std::size_t WIDEST_CHARACTER = 32;

// Console colour bits are blue 1, green 2, red 4; the terminal's are red 1,
// green 2, blue 4.
int sgr_rgb(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

bool is_bright(int colour) { return (colour & 8) != 0; }

bool is_named(std::string_view codeset, std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(codeset.begin(), codeset.end(), name.begin(), name.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

void append_sanitised(Bytes& out, std::string_view text) {
  // Only printable ASCII: a control byte could end the sequence early and
  // start another, and bytes above 127 could be C1 controls or the start of
  // one in the terminal's encoding.
  std::size_t kept = 0;
  for (char c : text) {
    if (c >= 0x20 && c < 0x7F && kept++ < TITLE_MAX) out.append(c);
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

Glyphs glyphs_for(bool is_terminal, const Kind* kind, std::string_view codeset) {
  if (!is_terminal) return Glyphs::byte;  // a file or a pipe keeps the bytes as written
  if (kind != nullptr && kind->line_set == LineSet::g1) return Glyphs::lines;
  if (is_named(codeset, "UTF-8") || is_named(codeset, "UTF8")) return Glyphs::utf8;
  if (is_named(codeset, "IBM437") || is_named(codeset, "CP437") || is_named(codeset, "IBM850") ||
      is_named(codeset, "CP850")) {
    return Glyphs::byte;
  }
  return kind != nullptr ? Glyphs::lines : Glyphs::byte;
}

}  // namespace

const Kind& kind_for(std::string_view term) {
  for (const TermPrefix& k : KINDS) {
    if (term.substr(0, k.prefix.size()) == k.prefix) return *k.kind;
  }
  return XTERM;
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
    return n.substr(0, n.find('@'));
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

Bytes title(std::string_view text, const Kind& kind) {
  Bytes out;
  if (kind.window_title) {
    out.append(OSC_TITLE);
    append_sanitised(out, text);
    out.append(ST);
  }
  if (kind.screen_title) {
    out.append(SCREEN_TITLE);
    append_sanitised(out, text);
    out.append(ST);
  }
  return out;
}

Bytes attribute(std::uint16_t attr, const Kind& kind) {
  Bytes out;
  append_attribute(out, attr, kind);
  return out;
}

std::size_t text(std::string_view bytes, const Output& to, int pen, Bytes& out) {
  std::size_t taken = 0;
  for (; taken < bytes.size() && out.room() >= WIDEST_CHARACTER; ++taken) {
    char c = bytes[taken];
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n' && to.terminal) {
      out.append("\r\n");  // back to column 0 even when the driver does not add the CR
    } else if (byte < 128) {
      out.append(c);
    } else {
      append_glyph(out, byte, to, pen);
    }
  }
  return taken;
}

}  // namespace vt
