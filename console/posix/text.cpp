#include "text.h"

#include "sequences.h"

namespace consola::vt {

namespace {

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

}  // namespace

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
