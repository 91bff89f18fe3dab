// The bytes the POSIX console sends, as tables; colours and glyphs are read
// back through libvterm, as a terminal would show them.
#include "vt.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

namespace {

TEST(TakesSequences, OnlyATerminalWithAKnownTerm) {
  struct Case {
    bool tty;
    const char* term;
    bool expected;
  } cases[] = {
      {true, "xterm-256color", true}, {true, "linux", true}, {true, "dumb", false},
      {true, "", false},              {true, nullptr, false}, {false, "xterm", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vt::takes_sequences(c.tty, c.term), c.expected)
        << "tty " << c.tty << " TERM " << (c.term ? c.term : "(unset)");
  }
}

TEST(GlyphsFor, FollowTheCodeset) {
  struct Case {
    const char* codeset;
    bool sequences;
    vt::Glyphs expected;
  } cases[] = {
      {"UTF-8", true, vt::Glyphs::utf8},         {"utf8", false, vt::Glyphs::utf8},
      {"IBM437", true, vt::Glyphs::byte},        {"CP850", true, vt::Glyphs::byte},
      {"ANSI_X3.4-1968", true, vt::Glyphs::dec}, {"ISO-8859-1", true, vt::Glyphs::dec},
      {"ANSI_X3.4-1968", false, vt::Glyphs::byte}, {"", false, vt::Glyphs::byte},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vt::glyphs_for(c.codeset, c.sequences), c.expected) << c.codeset << " " << c.sequences;
  }
}

TEST(Move, AcceptedOnlyOnTheScreen) {
  struct Case {
    int x, y;
    vt::Size size;
    bool fits;
  } cases[] = {
      {0, 0, {80, 25}, true},    {79, 24, {80, 25}, true},  {80, 0, {80, 25}, false},
      {0, 25, {80, 25}, false},  {-1, 0, {80, 25}, false},  {0, -1, {80, 25}, false},
      {10, 30, {80, 30}, false}, {10, 30, {80, 31}, true},  {0, 0, {1, 1}, true},
      {1, 0, {1, 1}, false},     {500, 900, {0, 0}, true},  {-1, 0, {0, 0}, false},
      {500, 3, {0, 25}, true},   {500, 30, {0, 25}, false}, {79, 9000, {80, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vt::cell_fits(c.x, c.y, c.size), c.fits)
        << "(" << c.x << ", " << c.y << ") on " << c.size.cols << "x" << c.size.rows;
  }
}

TEST(Move, IsCupCountedFromOneRowFirst) {
  EXPECT_EQ(vt::move_to(0, 0), "\x1b[1;1H");
  EXPECT_EQ(vt::move_to(10, 30), "\x1b[31;11H");
  EXPECT_EQ(vt::move_to(32766, 79), "\x1b[80;32767H");
}

TEST(CursorInfo, SizeSetsShapeAndVisibilityFollows) {
  struct Case {
    unsigned size;
    bool visible;
    bool fits;
    const char* bytes;
  } cases[] = {
      {0, true, false, nullptr},
      {1, true, true, "\x1b[3 q\x1b[?25h"},
      {10, true, true, "\x1b[3 q\x1b[?25h"},
      {49, true, true, "\x1b[3 q\x1b[?25h"},
      {50, true, true, "\x1b[1 q\x1b[?25h"},
      {70, true, true, "\x1b[1 q\x1b[?25h"},
      {100, true, true, "\x1b[1 q\x1b[?25h"},
      {10, false, true, "\x1b[3 q\x1b[?25l"},
      {101, true, false, nullptr},
      {4294967295u, false, false, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vt::cursor_size_fits(c.size), c.fits) << c.size;
    if (c.fits) {
      EXPECT_EQ(vt::cursor_info(c.size, c.visible), c.bytes) << c.size << " " << c.visible;
    }
  }
}

TEST(Title, NoControlCharacterReachesTheTerminal) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"Cambios en el cursor", "\x1b]2;Cambios en el cursor\x07"},
      {"", "\x1b]2;\x07"},
      {"a\x07" "b", "\x1b]2;ab\x07"},                                      // BEL would end it
      {"x\x1b\\\x1b]0;evil\x07", "\x1b]2;x\\]0;evil\x07"},                 // ST, then a new OSC
      {"tab\there\nnew\x7f", "\x1b]2;tabherenew\x07"},                      // C0 and DEL
      {"c1\xc2\x9c" "end\x9c", "\x1b]2;c1end\x07"},                         // C1, raw or UTF-8
      {"~ !", "\x1b]2;~ !\x07"},
  };
  for (const Case& c : cases) EXPECT_EQ(vt::title(c.text), c.bytes);
}

// A terminal that has been sent `bytes`.
struct Term {
  VTerm* vt;
  explicit Term(const std::string& bytes, bool utf8 = true) : vt(vterm_new(2, 10)) {
    vterm_set_utf8(vt, utf8);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    vterm_input_write(vt, bytes.data(), bytes.size());
  }
  ~Term() { vterm_free(vt); }
  VTermScreenCell cell(int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(vterm_obtain_screen(vt), VTermPos{0, col}, &c);
    return c;
  }
};

// Console colour number to the terminal palette index it must show as.
constexpr int kPalette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(Attribute, EveryColourShowsAsItsPaletteEntry) {
  for (int colour = 0; colour < 16; ++colour) {
    for (int other : {0, 7}) {
      auto as_fg = static_cast<std::uint16_t>(other << 4 | colour);
      auto as_bg = static_cast<std::uint16_t>(colour << 4 | other);
      Term fg(vt::attribute(as_fg) + "X");
      Term bg(vt::attribute(as_bg) + "X");
      VTermScreenCell f = fg.cell(0), b = bg.cell(0);
      ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&f.fg) && VTERM_COLOR_IS_INDEXED(&b.bg));
      EXPECT_EQ(f.fg.indexed.idx, kPalette[colour]) << "foreground " << colour;
      EXPECT_EQ(f.bg.indexed.idx, kPalette[other]) << "background under foreground " << colour;
      EXPECT_EQ(b.bg.indexed.idx, kPalette[colour]) << "background " << colour;
      EXPECT_EQ(b.fg.indexed.idx, kPalette[other]) << "foreground over background " << colour;
    }
  }
}

TEST(Attribute, ReplacesWhateverTheTerminalHad) {
  Term t("\x1b[1;4;7;35;46m" + vt::attribute(0x0E) + "X");
  VTermScreenCell c = t.cell(0);
  EXPECT_EQ(c.fg.indexed.idx, 11);
  EXPECT_EQ(c.bg.indexed.idx, 0);
  EXPECT_FALSE(c.attrs.reverse || c.attrs.underline || c.attrs.bold);
  EXPECT_EQ(vt::attribute(0x0E), "\x1b[0;93;40m");
}

struct GlyphCase {
  unsigned char byte;
  char32_t shown;
  char dec;  // in the DEC line set; 0 for the block
};

constexpr GlyphCase kGlyphs[] = {
    {218, U'┌', 'l'}, {191, U'┐', 'k'}, {192, U'└', 'm'}, {217, U'┘', 'j'},
    {179, U'│', 'x'}, {196, U'─', 'q'}, {219, U'█', 0},
};

TEST(Text, EachGlyphAsTheTerminalEncodingShowsIt) {
  for (const GlyphCase& g : kGlyphs) {
    std::string byte(1, static_cast<char>(g.byte));
    SCOPED_TRACE(static_cast<int>(g.byte));

    Term utf8(vt::text(byte, vt::Glyphs::utf8));
    EXPECT_EQ(utf8.cell(0).chars[0], static_cast<uint32_t>(g.shown));

    EXPECT_EQ(vt::text(byte, vt::Glyphs::byte), byte);

    std::string dec = vt::text(byte, vt::Glyphs::dec);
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

TEST(Text, AsciiPassesAndOtherHighBytesFollowCodePage437) {
  EXPECT_EQ(vt::text("Hola\n", vt::Glyphs::utf8), "Hola\n");
  EXPECT_EQ(vt::text("Hola\n", vt::Glyphs::dec), "Hola\n");
  EXPECT_EQ(vt::text("\xa4\x82", vt::Glyphs::utf8), "ñé");
  EXPECT_EQ(vt::text("\x80\xff", vt::Glyphs::utf8), "Ç\u00a0");
  EXPECT_EQ(vt::text("\xa4", vt::Glyphs::dec), "?");
}

}  // namespace

