#include "vt.h"

#include <strings.h>

#include <array>
#include <cstdlib>

namespace vt {

namespace {

// ESC [  control sequence introducer
constexpr std::string_view CSI = "\x1b[";

// ESC ] 2 ; text BEL  set the window title (OSC 2)
constexpr std::string_view OSC_TITLE = "\x1b]2;";
constexpr std::string_view BEL = "\x07";

// ESC k text ESC \  set GNU screen's own window title
constexpr std::string_view SCREEN_TITLE = "\x1bk";
constexpr std::string_view ST = "\x1b\\";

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

// CSI 7 m  reverse video on;  CSI 27 m  reverse video off
constexpr std::string_view REVERSE_ON = "\x1b[7m";
constexpr std::string_view REVERSE_OFF = "\x1b[27m";

// CSI ? 25 h  show the cursor;  CSI ? 25 l  hide it  (DECTCEM)
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";

// CSI n SP q  cursor shape (DECSCUSR): 1 blinking block, 3 blinking underline.
// The console's cursor blinks; a cursor filling half the cell or more shows
// as a block, a shorter one as an underline.
constexpr int BLINKING_BLOCK = 1;
constexpr int BLINKING_UNDERLINE = 3;
constexpr std::uint32_t BLOCK_FROM = 50;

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

constexpr Kind XTERM{"xterm-compatible", CursorSize::shape, true, true, false, Colours::sixteen, LineSet::g0};
constexpr Kind SCREEN{"GNU screen", CursorSize::shape, true, true, true, Colours::sixteen, LineSet::g0};
constexpr Kind LINUX{"Linux console", CursorSize::console_size, true, false, false, Colours::eight, LineSet::g1};
constexpr Kind VT220{"VT220", CursorSize::none, true, false, false, Colours::monochrome, LineSet::g0};
constexpr Kind VT100{"VT100", CursorSize::none, false, false, false, Colours::monochrome, LineSet::g0};

// TERM values by how they start.
struct TermPrefix {
  std::string_view prefix;
  const Kind* kind;
};
constexpr TermPrefix KINDS[] = {
    {"linux", &LINUX}, {"screen", &SCREEN}, {"vt100", &VT100}, {"vt102", &VT100}, {"vt220", &VT220},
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

constexpr unsigned char FULL_BLOCK = 219;

void append_utf8(std::string& out, char16_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void append_line_piece(std::string& out, unsigned char byte, const Kind& kind) {
  char piece = dec_line_piece(byte);
  if (kind.line_set == LineSet::g1 && byte == FULL_BLOCK) piece = G1_FULL_BLOCK;
  if (piece != 0 && kind.line_set == LineSet::g1) {
    out += G1_LINES;
    out += SHIFT_OUT;
    out += piece;
    out += SHIFT_IN;
  } else if (piece != 0) {
    out += G0_LINES;
    out += piece;
    out += G0_ASCII;
  } else if (byte == FULL_BLOCK) {
    out += REVERSE_ON;
    out += ' ';
    out += REVERSE_OFF;
  } else {
    out += '?';  // nothing in ASCII or the line set looks like it
  }
}

void append_glyph(std::string& out, unsigned char byte, const Output& to) {
  switch (to.glyphs) {
    case Glyphs::utf8:
      append_utf8(out, CP437_HIGH[byte - 128]);
      return;
    case Glyphs::lines:
      if (to.kind != nullptr) {
        append_line_piece(out, byte, *to.kind);
        return;
      }
      break;
    case Glyphs::byte:
      break;
  }
  out += static_cast<char>(byte);
}

// Console colour bits are blue 1, green 2, red 4; the terminal's are red 1,
// green 2, blue 4.
int sgr_rgb(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

bool is_bright(int colour) { return (colour & 8) != 0; }

bool is_named(std::string_view codeset, std::string_view name) {
  return codeset.size() == name.size() && strncasecmp(codeset.data(), name.data(), name.size()) == 0;
}

std::string sanitised(std::string_view text) {
  // Only printable ASCII: a control byte could end the sequence early and
  // start another, and bytes above 127 could be C1 controls or the start of
  // one in the terminal's encoding.
  std::string out;
  for (char c : text) {
    if (c >= 0x20 && c < 0x7F) out += c;
  }
  return out;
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

bool cell_fits(int x, int y, Size screen) {
  if (x < 0 || y < 0) return false;
  if (screen.cols > 0 && x >= screen.cols) return false;
  if (screen.rows > 0 && y >= screen.rows) return false;
  return true;
}

// CSI row ; col H  move the cursor (CUP), counted from 1
std::string move_to(int x, int y) {
  return std::string(CSI) + std::to_string(y + 1) + ';' + std::to_string(x + 1) + 'H';
}

bool cursor_size_fits(std::uint32_t size) { return size >= 1 && size <= 100; }

std::string cursor_info(std::uint32_t size, bool visible, const Kind& kind) {
  std::string out;
  switch (kind.cursor_size) {
    case CursorSize::shape:
      out = std::string(CSI) + std::to_string(size >= BLOCK_FROM ? BLINKING_BLOCK : BLINKING_UNDERLINE) + " q";
      break;
    case CursorSize::console_size: {
      const ConsoleCursor* nearest = &CONSOLE_CURSORS[0];
      for (const ConsoleCursor& c : CONSOLE_CURSORS) {
        if (std::abs(c.percent - static_cast<int>(size)) < std::abs(nearest->percent - static_cast<int>(size))) {
          nearest = &c;
        }
      }
      out = std::string(CSI) + '?' + std::to_string(nearest->n) + 'c';
      break;
    }
    case CursorSize::none:
      break;
  }
  if (kind.cursor_visibility) out += visible ? SHOW_CURSOR : HIDE_CURSOR;
  return out;
}

std::string title(std::string_view text, const Kind& kind) {
  std::string shown = sanitised(text);
  std::string out;
  if (kind.window_title) out += std::string(OSC_TITLE) + shown + std::string(BEL);
  if (kind.screen_title) out += std::string(SCREEN_TITLE) + shown + std::string(ST);
  return out;
}

// CSI 0 ; fg ; bg m  plain text in exactly these two colours (SGR); where
// the kind has fewer colours, bold stands for a bright foreground.
std::string attribute(std::uint16_t attr, const Kind& kind) {
  const int fore = attr & 15;
  const int back = (attr >> 4) & 15;
  std::string out = std::string(CSI) + '0';
  auto param = [&](int n) { out += ';' + std::to_string(n); };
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
  return out + 'm';
}

std::string text(std::string_view bytes, const Output& to) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n' && to.terminal) {
      out += "\r\n";  // back to column 0 even when the driver does not add the CR
    } else if (byte < 128) {
      out += c;
    } else {
      append_glyph(out, byte, to);
    }
  }
  return out;
}

}  // namespace vt
