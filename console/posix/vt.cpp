#include "vt.h"

#include <strings.h>

#include <array>

namespace vt {

namespace {

// ESC [  control sequence introducer
constexpr std::string_view CSI = "\x1b[";

// ESC ] 2 ; text BEL  set the window title
constexpr std::string_view OSC_TITLE = "\x1b]2;";
constexpr std::string_view BEL = "\x07";

// ESC ( 0  line drawing set into G0;  ESC ( B  ASCII back into G0
constexpr std::string_view DEC_GRAPHICS = "\x1b(0";
constexpr std::string_view ASCII_SET = "\x1b(B";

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

void append_glyph(std::string& out, unsigned char byte, Glyphs glyphs) {
  switch (glyphs) {
    case Glyphs::utf8:
      append_utf8(out, CP437_HIGH[byte - 128]);
      return;
    case Glyphs::byte:
      out += static_cast<char>(byte);
      return;
    case Glyphs::dec:
      if (char piece = dec_line_piece(byte)) {
        out += DEC_GRAPHICS;
        out += piece;
        out += ASCII_SET;
      } else if (byte == FULL_BLOCK) {
        out += REVERSE_ON;
        out += ' ';
        out += REVERSE_OFF;
      } else {
        out += '?';  // nothing in ASCII or the line set looks like it
      }
      return;
  }
}

// Console colour bits are blue 1, green 2, red 4; the terminal's are red 1,
// green 2, blue 4. Bright colours have their own ranges.
int sgr_colour(int colour, int normal_base, int bright_base) {
  int rgb = (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2);
  return ((colour & 8) ? bright_base : normal_base) + rgb;
}

}  // namespace

bool takes_sequences(bool is_terminal, const char* term) {
  return is_terminal && term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

Glyphs glyphs_for(std::string_view codeset, bool takes_sequences) {
  auto is = [&](const char* name) {
    return codeset.size() == std::string_view(name).size() &&
           strncasecmp(codeset.data(), name, codeset.size()) == 0;
  };
  if (is("UTF-8") || is("UTF8")) return Glyphs::utf8;
  if (is("IBM437") || is("CP437") || is("IBM850") || is("CP850")) return Glyphs::byte;
  return takes_sequences ? Glyphs::dec : Glyphs::byte;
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

std::string cursor_info(std::uint32_t size, bool visible) {
  int shape = size >= BLOCK_FROM ? BLINKING_BLOCK : BLINKING_UNDERLINE;
  return std::string(CSI) + std::to_string(shape) + " q" +
         std::string(visible ? SHOW_CURSOR : HIDE_CURSOR);
}

std::string title(std::string_view text) {
  std::string out(OSC_TITLE);
  // Only printable ASCII: a control byte could end the sequence early and
  // start another, and bytes above 127 could be C1 controls or the start of
  // one in the terminal's encoding.
  for (char c : text) {
    if (c >= 0x20 && c < 0x7F) out += c;
  }
  out += BEL;
  return out;
}

// CSI 0 ; fg ; bg m  plain text in exactly these two colours (SGR)
std::string attribute(std::uint16_t attr) {
  return std::string(CSI) + "0;" + std::to_string(sgr_colour(attr & 15, 30, 90)) + ';' +
         std::to_string(sgr_colour((attr >> 4) & 15, 40, 100)) + 'm';
}

std::string text(std::string_view bytes, Glyphs glyphs) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 128) {
      out += c;
    } else {
      append_glyph(out, byte, glyphs);
    }
  }
  return out;
}

}  // namespace vt
