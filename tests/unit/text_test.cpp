// Text as the POSIX backend sends it, as tables: each glyph in each
// terminal encoding, the code pages, and pieces cut anywhere; read back
// through libvterm and the C library's own converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "terminal_bytes.h"

namespace {

using namespace terminal_bytes;


struct GlyphCase {
  unsigned char byte;
  char32_t shown;
  char dec;  // in the DEC line set; 0 for the block
};

constexpr GlyphCase kGlyphs[] = {
    {218, U'┌', 'l'}, {191, U'┐', 'k'}, {192, U'└', 'm'}, {217, U'┘', 'j'},
    {179, U'│', 'x'}, {196, U'─', 'q'}, {219, U'█', 0},
};

const vt::Output kUtf8 = terminal(xterm(), vt::Glyphs::utf8);
const vt::Output kBytes = terminal(xterm(), vt::Glyphs::byte);
const vt::Output kLines = terminal(xterm(), vt::Glyphs::line_set);

TEST(Text, EachGlyphAsTheTerminalEncodingShowsIt) {
  for (const GlyphCase& g : kGlyphs) {
    std::string byte(1, static_cast<char>(g.byte));
    SCOPED_TRACE(static_cast<int>(g.byte));

    Term utf8(text(byte, kUtf8));
    EXPECT_EQ(utf8.cell(0).chars[0], static_cast<uint32_t>(g.shown));

    EXPECT_EQ(text(byte, kBytes), byte);

    std::string dec = text(byte, kLines);
    for (char c : dec) EXPECT_LT(static_cast<unsigned char>(c), 128) << "non-ASCII byte to an ASCII terminal";
    Term ascii(dec + "a", false);
    VTermScreenCell cell = ascii.cell(0);
    if (g.dec) {
      EXPECT_EQ(cell.chars[0], static_cast<uint32_t>(g.shown));
      EXPECT_FALSE(cell.attrs.reverse);
    } else {
      EXPECT_EQ(cell.chars[0], static_cast<uint32_t>(U' '));  // a space, shown in reverse video
      EXPECT_TRUE(cell.attrs.reverse);
    }
    // The text after it is back to plain ASCII.
    EXPECT_EQ(ascii.cell(1).chars[0], static_cast<uint32_t>('a'));
    EXPECT_FALSE(ascii.cell(1).attrs.reverse);
  }
}

// The Linux console's line pieces go through G1 and come back to G0, which
// libvterm reads as the console does for every piece but the block.
// A Latin-1 or Latin-9 terminal gets each character its set has as its
// byte, whichever code page wrote it; what the set lacks (the lines, the
// block) goes by the line set, and anything else is ?.
TEST(Text, ALatinTerminalGetsTheBytesOfItsSet) {
  struct Case {
    const char* name;
    vt::Glyphs set;
    unsigned code_page;
    std::string written;
    std::string sent;
  } cases[] = {
      {"437's letters", vt::Glyphs::latin1, vt::CP437, "A\xa4o \xa8\xad\xa0", "A\xf1o \xbf\xa1\xe1"},
      {"850's capitals", vt::Glyphs::latin1, vt::CP850, "\xb5rbol \xd6", "\xc1rbol \xcd"},
      {"UTF-8", vt::Glyphs::latin1, vt::CP_UTF8, "A\u00f1o \u00bf\u00a1", "A\xf1o \xbf\xa1"},
      {"a line piece and the block", vt::Glyphs::latin1, vt::CP437, "\xc4\xdb",
       "\x1b(0q\x1b(B\x1b[7m \x1b[27m"},
      {"what neither has", vt::Glyphs::latin1, vt::CP_UTF8, "\u20ac\u0152", "??"},
      {"the euro in Latin-9", vt::Glyphs::latin9, vt::CP_UTF8, "\u20ac\u0152\u00f1", "\xa4\xbc\xf1"},
      {"what Latin-9 put the euro in place of", vt::Glyphs::latin9, vt::CP_UTF8, "\u00a4\u00bd", "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(c.written, terminal(xterm(), c.set), vt::NO_PEN, c.code_page), c.sent);
  }
}

TEST(Text, TheG1LineSetShiftsBackAfterEachPiece) {
  const vt::Output linux = terminal(vt::kind_for("linux"), vt::Glyphs::line_set);
  for (const GlyphCase& g : kGlyphs) {
    if (!g.dec) continue;
    SCOPED_TRACE(static_cast<int>(g.byte));
    Term t(text(std::string(1, static_cast<char>(g.byte)), linux) + "q", false);
    EXPECT_EQ(t.cell(0).chars[0], static_cast<uint32_t>(g.shown));
    EXPECT_EQ(t.cell(1).chars[0], static_cast<uint32_t>('q'));
  }
}

TEST(Text, AsciiPassesAndOtherHighBytesFollowCodePage437) {
  EXPECT_EQ(text("Hola", kUtf8), "Hola");
  EXPECT_EQ(text("Hola", kLines), "Hola");
  EXPECT_EQ(text("\xa4\x82", kUtf8), "ñé");
  EXPECT_EQ(text("\x80\xff", kUtf8), "Ç\u00a0");
  EXPECT_EQ(text("\xa4", kLines), "?");
}

// Every byte above 127 of code pages 437 and 850 is the character the C
// library's own converter gives for it, sent as UTF-8.
TEST(Text, EachHighByteIsItsCodePagesCharacter) {
  const struct {
    unsigned code_page;
    const char* name;  // glibc's name for it
  } kPages[] = {{vt::CP437, "IBM437"}, {vt::CP850, "IBM850"}};
  for (const auto& page : kPages) {
    iconv_t to_utf8 = iconv_open("UTF-8", page.name);
    // (iconv_t)-1 is how iconv_open says it has no such conversion.
    if (to_utf8 == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
      GTEST_SKIP() << "this C library's iconv has no " << page.name;
    }
    for (int byte = 128; byte < 256; ++byte) {
      char in[1] = {static_cast<char>(byte)}, out[8] = {};
      char* from = in;
      char* to = out;
      std::size_t in_left = 1, out_left = sizeof out;
      ASSERT_NE(iconv(to_utf8, &from, &in_left, &to, &out_left), static_cast<std::size_t>(-1))
          << page.name << ", byte " << byte;
      EXPECT_EQ(text(std::string(1, in[0]), kUtf8, vt::NO_PEN, page.code_page), std::string(out, to))
          << page.name << ", byte " << byte;
    }
    iconv_close(to_utf8);
  }
}

// Text longer than one piece loses nothing, wherever the pieces are cut.
TEST(Text, LongTextGoesOutWhole) {
  std::string caption, glyphs;
  for (int i = 0; i < 1000; ++i) caption += static_cast<char>('a' + i % 26);
  std::string lines_bar, utf8_bar;
  for (int i = 0; i < 1000; ++i) {
    glyphs += '\xdb';
    lines_bar += "\x1b[7m \x1b[27m";
    utf8_bar += "█";
  }
  EXPECT_EQ(text(caption, kUtf8), caption);
  EXPECT_EQ(text(glyphs, kUtf8), utf8_bar);
  EXPECT_EQ(text(glyphs, kLines), lines_bar);
  EXPECT_EQ(text(std::string(1000, '\n'), kUtf8).size(), 2000u);
}

// However the pieces fall, every byte goes out whole: on every kind, in
// every glyph mode, after any pen, a run of one byte is that byte's own
// bytes over and over, none cut at a piece's end.
TEST(Text, NoByteIsCutAtTheEndOfAPiece) {
  for (const char* term : {"xterm", "screen", "linux", "vt220", "vt100", "eterm-color"}) {
    for (vt::Glyphs glyphs : {vt::Glyphs::utf8, vt::Glyphs::byte, vt::Glyphs::line_set}) {
      const vt::Output to = terminal(vt::kind_for(term), glyphs);
      for (int pen : {vt::NO_PEN, 0x0C, 0x9F}) {
        for (int byte = 0; byte < 256; ++byte) {
          const std::string one(1, static_cast<char>(byte));
          const std::string alone = text(one, to, pen);
          std::string repeated;
          for (int i = 0; i < 300; ++i) repeated += alone;
          ASSERT_TRUE(text(std::string(300, one[0]), to, pen) == repeated)
              << term << ", glyph mode " << static_cast<int>(glyphs) << ", pen " << pen << ", byte " << byte;
        }
      }
    }
  }
}

// A line end returns to column 0 on a terminal whatever its driver's
// settings; a file keeps it as written.
TEST(Text, LineEndsAreCrLfOnATerminalOnly) {
  EXPECT_EQ(text("a\nb\n", kUtf8), "a\r\nb\r\n");
  EXPECT_EQ(text("a\nb\n", vt::output_for(true, "dumb", "UTF-8")), "a\r\nb\r\n");
  EXPECT_EQ(text("a\nb\n\xda", vt::output_for(false, "xterm", "UTF-8")), "a\nb\n\xda");
}

}  // namespace
