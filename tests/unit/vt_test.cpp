// The terminal table and the bytes of each console request, as tables;
// colours are read back through libvterm, as a terminal would show them.
#include <gtest/gtest.h>

#include <string>

#include "terminal_bytes.h"

namespace {

using namespace terminal_bytes;

// The kind that takes no requests: a file, a pipe, or a terminal that
// says it is dumb or does not say what it is.
constexpr const char* kNone = "no control sequences";

TEST(OutputFor, SequencesOnATerminalGlyphsByWhereTheyGo) {
  using vt::Glyphs;
  struct Case {
    bool tty;
    const char* term;
    const char* codeset;
    const char* kind;
    Glyphs glyphs;
  } cases[] = {
      {true, "xterm-256color", "UTF-8", "xterm-compatible", Glyphs::utf8},
      {true, "xterm", "utf8", "xterm-compatible", Glyphs::utf8},
      // Every name of code pages 437 and 850 that a locale reports: glibc's
      // own are IBM437 and IBM850.
      {true, "xterm", "IBM437", "xterm-compatible", Glyphs::byte},
      {true, "xterm", "CP437", "xterm-compatible", Glyphs::byte},
      {true, "xterm", "IBM850", "xterm-compatible", Glyphs::byte},
      {true, "xterm", "CP850", "xterm-compatible", Glyphs::byte},
      {true, "xterm", "ibm850", "xterm-compatible", Glyphs::byte},
      {true, "xterm", "UTF8", "xterm-compatible", Glyphs::utf8},
      {true, "xterm", "ANSI_X3.4-1968", "xterm-compatible", Glyphs::line_set},
      // The Latin sets, by glibc's names and the BSDs'.
      {true, "xterm", "ISO-8859-1", "xterm-compatible", Glyphs::latin1},
      {true, "xterm", "ISO8859-1", "xterm-compatible", Glyphs::latin1},
      {true, "xterm", "ISO-8859-15", "xterm-compatible", Glyphs::latin9},
      {true, "xterm", "ISO8859-15", "xterm-compatible", Glyphs::latin9},
      {true, "xterm", "ISO-8859-2", "xterm-compatible", Glyphs::line_set},
      {true, "linux", "ISO-8859-1", "Linux console", Glyphs::line_set},
      {true, "linux", "UTF-8", "Linux console", Glyphs::line_set_utf8},
      {true, "linux", "ANSI_X3.4-1968", "Linux console", Glyphs::line_set},
      {true, "linux", "IBM437", "Linux console", Glyphs::line_set},
      {true, "vt100", "ANSI_X3.4-1968", "VT100", Glyphs::line_set},
      {true, "vt220", "UTF-8", "VT220", Glyphs::utf8},
      {true, "eterm-color", "UTF-8", "Emacs terminal", Glyphs::utf8},
      {true, "eterm-color", "ANSI_X3.4-1968", "Emacs terminal", Glyphs::line_set},
      // A dumb terminal still shows text, in the locale's encoding.
      {true, "dumb", "UTF-8", kNone, Glyphs::utf8},
      {true, "dumb", "ANSI_X3.4-1968", kNone, Glyphs::byte},
      {true, "", "UTF-8", kNone, Glyphs::utf8},
      {true, nullptr, "UTF-8", kNone, Glyphs::utf8},
      // A file or a pipe keeps the bytes as written, in any locale.
      {false, "xterm", "UTF-8", kNone, Glyphs::byte},
      {false, "linux", "ANSI_X3.4-1968", kNone, Glyphs::byte},
      {false, nullptr, "", kNone, Glyphs::byte},
  };
  for (const Case& c : cases) {
    vt::Output out = vt::output_for(c.tty, c.term, c.codeset);
    SCOPED_TRACE(::testing::Message() << "tty " << c.tty << " TERM " << (c.term ? c.term : "(unset)") << " "
                                      << c.codeset);
    EXPECT_EQ(out.kind->name, c.kind);
    EXPECT_EQ(out.kind->requests, c.kind != kNone);
    EXPECT_EQ(out.glyphs, c.glyphs);
    EXPECT_EQ(out.crlf_line_ends, c.tty);
    EXPECT_EQ(out.raises_sigpipe, !c.tty);  // a terminal never raises SIGPIPE; a pipe may
  }
}

// Where the locale cannot be loaded, its name in the environment says the
// codeset, read as the C library reads the names.
TEST(CodesetNamed, FirstNameSetThenBetweenTheDotAndAnyAt) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    const char* codeset;
  } cases[] = {
      {nullptr, nullptr, "C.UTF-8", "UTF-8"},
      {nullptr, nullptr, "de_DE.ISO-8859-15@euro", "ISO-8859-15"},
      {nullptr, "es_ES.UTF-8", "C", "UTF-8"},
      {"C", "es_ES.UTF-8", "es_ES.UTF-8", ""},  // LC_ALL wins, and names none
      {"", "", "en_US.utf8", "utf8"},            // empty is as unset
      {nullptr, nullptr, "en_US", ""},
      {nullptr, nullptr, "sr_RS@latin", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vt::codeset_named(c.lc_all, c.lc_ctype, c.lang), c.codeset)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(KindFor, ByHowTermStartsAndXtermOtherwise) {
  const std::pair<const char*, const char*> cases[] = {
      {"xterm-256color", "xterm-compatible"}, {"tmux-256color", "xterm-compatible"},
      {"rxvt-unicode", "xterm-compatible"},   {"nonsense", "xterm-compatible"},
      {"screen", "GNU screen"},               {"screen.xterm-256color", "GNU screen"},
      {"screen-256color", "GNU screen"},      {"linux", "Linux console"},
      {"linux-16color", "Linux console"},     {"vt100", "VT100"},
      {"vt102", "VT100"},                     {"vt220", "VT220"},
      {"eterm-color", "Emacs terminal"},      {"eterm", "Emacs terminal"},
      // The X terminal Eterm takes xterm's requests and titles; only
      // Emacs's is spelt in lower case.
      {"Eterm", "xterm-compatible"},          {"Eterm-color", "xterm-compatible"},
      // Only how TERM starts counts: terminfo names that hold another
      // kind's name further on keep their own kind.
      {"screen.linux", "GNU screen"},         {"screen.konsole", "GNU screen"},
      {"konsole-linux", "xterm-compatible"},  {"putty-vt100", "xterm-compatible"},
      {"xterm-vt220", "xterm-compatible"},    {"rxvt-unicode-256color", "xterm-compatible"},
      {"linux-vt", "Linux console"},          {"vt220-8bit", "VT220"},
      // Terminals that show a frame whole say so by their own names.
      {"xterm-kitty", "kitty"},               {"foot", "foot"},
      {"foot-extra", "foot"},                 {"wezterm", "WezTerm"},
      {"alacritty", "Alacritty"},             {"contour", "contour"},
      {"dumb", kNone},                        {"", kNone},
  };
  for (const auto& [term, kind] : cases) EXPECT_EQ(vt::kind_for(term).name, kind) << term;
}

// Every request each kind of terminal is sent, as bytes.
TEST(KindRequests, EachKindGetsWhatItCanShow) {
  struct Case {
    const char* term;
    const char* wide;         // cursor size 70, shown
    const char* narrow;       // cursor size 10, shown
    const char* hidden;       // cursor size 10, hidden
    const char* title;        // "Cambios"
    const char* bright;       // light red on black
    const char* dim;          // blue on light grey
    const char* bright_back;  // bright white on light blue
    const char* frame;        // the bytes 218 and 219 in the kind's line set, before any colour
    const char* bar;          // the byte 219 after light red on black was applied
  } cases[] = {
      {"xterm", "\x1b[1 q\x1b[?25h", "\x1b[3 q\x1b[?25h", "\x1b[3 q\x1b[?25l", "\x1b]2;Cambios\x1b\\",
       "\x1b[0;91;40m", "\x1b[0;34;47m", "\x1b[0;97;104m", "\x1b(0l\x1b(B\x1b[7m \x1b[27m", "\x1b[7m \x1b[27m"},
      {"Eterm", "\x1b[1 q\x1b[?25h", "\x1b[3 q\x1b[?25h", "\x1b[3 q\x1b[?25l", "\x1b]2;Cambios\x1b\\",
       "\x1b[0;91;40m", "\x1b[0;34;47m", "\x1b[0;97;104m", "\x1b(0l\x1b(B\x1b[7m \x1b[27m", "\x1b[7m \x1b[27m"},
      {"screen", "\x1b[1 q\x1b[?25h", "\x1b[3 q\x1b[?25h", "\x1b[3 q\x1b[?25l",
       "\x1b]2;Cambios\x1b\\\x1bk" "Cambios\x1b\\", "\x1b[0;91;40m", "\x1b[0;34;47m", "\x1b[0;97;104m",
       "\x1b(0l\x1b(B\x1b[7m \x1b[27m", "\x1b[7m \x1b[27m"},
      // Eight colours: a bright background would blink or misdraw.
      {"linux", "\x1b[?5c\x1b[?25h", "\x1b[?2c\x1b[?25h", "\x1b[?2c\x1b[?25l", "", "\x1b[0;1;31;40m",
       "\x1b[0;34;47m", "\x1b[0;1;37;44m", "\x1b)0\x0el\x0f\x1b)0\x0e" "0\x0f", "\x1b)0\x0e" "0\x0f"},
      // No line set: the frame in ASCII; nothing for a cursor or a title it cannot show.
      {"eterm-color", "", "", "", "", "\x1b[0;91;40m", "\x1b[0;34;47m", "\x1b[0;97;104m", "+\x1b[7m \x1b[27m",
       "\x1b[7m \x1b[27m"},
      {"vt220", "\x1b[?25h", "\x1b[?25h", "\x1b[?25l", "", "\x1b[0;1m", "\x1b[0m", "\x1b[0;1m",
       "\x1b(0l\x1b(B\x1b[7m \x1b[27m", "\x1b[7m \x1b[27m"},
      // No SGR 27: the block ends with the whole attribute again.
      {"vt100", "", "", "", "", "\x1b[0;1m", "\x1b[0m", "\x1b[0;1m", "\x1b(0l\x1b(B\x1b[7m \x1b[0m",
       "\x1b[7m \x1b[0;1m"},
      // Text only, its bytes as written.
      {"dumb", "", "", "", "", "", "", "", "\xda\xdb", "\xdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const vt::Kind& kind = vt::kind_for(c.term);
    EXPECT_EQ(vt::cursor_info(70, true, kind), c.wide);
    EXPECT_EQ(vt::cursor_info(10, true, kind), c.narrow);
    EXPECT_EQ(vt::cursor_info(10, false, kind), c.hidden);
    EXPECT_EQ(vt::title("Cambios", terminal(kind, vt::Glyphs::utf8), vt::CP437, false), c.title);
    EXPECT_EQ(vt::attribute(0x0C, kind), c.bright);
    EXPECT_EQ(vt::attribute(0x71, kind), c.dim);
    EXPECT_EQ(vt::attribute(0x9F, kind), c.bright_back);
    const vt::Output lines = vt::output_for(true, c.term, "ANSI_X3.4-1968");
    EXPECT_EQ(text("\xda\xdb", lines), c.frame);
    EXPECT_EQ(text("\xdb", lines, 0x0C), c.bar);
  }
}

// Clearing: the terminals that erase in their own background get blanks
// written in the program's colours, once it has set some; the others, and
// every terminal before any colour is set, the erase alone.
TEST(ClearScreen, BlanksOnlyWhereTheTerminalErasesInItsOwnColours) {
  const struct {
    const char* term;
    bool blanks;
  } cases[] = {{"xterm-256color", false}, {"tmux-256color", false}, {"linux", false}, {"screen", true},
               {"screen.xterm-256color", true}, {"eterm-color", true}, {"vt100", false}, {"dumb", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(vt::clear_writes_blanks(vt::kind_for(c.term), true), c.blanks) << c.term;
    EXPECT_FALSE(vt::clear_writes_blanks(vt::kind_for(c.term), false)) << c.term << ", no colours set";
  }
  EXPECT_EQ(vt::blanks_at(3, 1, 4), "\x1b[2;4H    ");
  EXPECT_EQ(vt::blanks_at(0, 0, 1000), "\x1b[1;1H" + std::string(vt::BLANKS_AT_ONCE, ' ')) << "a run at most";
}

// The whole clear, its pieces in order: the erase, the blanks row by row in
// runs, the cursor home.
TEST(ClearScreen, IsTheEraseThenTheBlanksThenHome) {
  const std::string erase = "\x1b[2J", home = "\x1b[1;1H";
  const std::string run = std::string(vt::BLANKS_AT_ONCE, ' ');
  const struct {
    const char* name;
    const char* term;
    bool colours_set;
    vt::Size size;
    std::string bytes;
  } cases[] = {
      {"erasing in colour", "xterm-256color", true, {3, 2}, erase + home},
      {"erasing in its own, with colours set", "screen", true, {3, 2}, erase + "\x1b[1;1H   \x1b[2;1H   " + home},
      {"erasing in its own, no colours set", "screen", false, {3, 2}, erase + home},
      {"a size not known", "screen", true, {0, 0}, erase + home},
      {"rows longer than a run", "screen", true, {vt::BLANKS_AT_ONCE + 2, 1},
       erase + "\x1b[1;1H" + run + "\x1b[1;" + std::to_string(vt::BLANKS_AT_ONCE + 1) + "H  " + home},
  };
  for (const auto& c : cases) {
    std::string bytes;
    vt::Bytes piece;
    for (int i = 0; vt::clear_piece(vt::kind_for(c.term), c.colours_set, c.size, i, piece); ++i) bytes += piece;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
}

// The restore gives back what the program changed, and only that: each
// kind's own cursor back, shown, its colours, its title where it kept one.
TEST(Restore, GivesBackOnlyWhatWasChanged) {
  const struct {
    const char* name;
    const char* term;
    vt::Changed changed;
    std::string bytes;
  } cases[] = {
      {"nothing changed", "xterm-256color", {false, false, false}, ""},
      {"the colours", "xterm-256color", {true, false, false}, "\x1b[0m"},
      {"the cursor", "xterm-256color", {false, true, false}, "\x1b[0 q\x1b[?25h"},
      {"the title, kept on the stack", "xterm-256color", {false, false, true}, "\x1b[23;2t"},
      {"all three", "xterm-256color", {true, true, true}, "\x1b[0m\x1b[0 q\x1b[?25h\x1b[23;2t"},
      {"the Linux console's cursor", "linux", {false, true, false}, "\x1b[?0c\x1b[?25h"},
      {"GNU screen's title, which it does not stack", "screen", {false, false, true}, ""},
      {"a VT100's cursor, which it cannot size or hide", "vt100", {false, true, false}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vt::restore(vt::kind_for(c.term), c.changed), c.bytes) << c.name;
}

// The Linux console's own cursor sizes, the nearest to each percentage.
TEST(KindRequests, LinuxCursorSizeIsTheNearestOfTheConsoles) {
  const std::pair<unsigned, int> cases[] = {
      {1, 2}, {10, 2}, {22, 2}, {23, 3}, {33, 3}, {41, 3}, {42, 4}, {50, 4},
      {58, 4}, {59, 5}, {70, 5}, {83, 5}, {84, 6}, {100, 6},
  };
  for (const auto& [size, n] : cases) {
    EXPECT_EQ(vt::cursor_info(size, true, vt::kind_for("linux")),
              "\x1b[?" + std::to_string(n) + "c\x1b[?25h")
        << size;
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
    // A size the console refuses gets no bytes, on every kind.
    for (const char* term : {"xterm", "linux", "vt220"}) {
      vt::Bytes bytes = vt::cursor_info(c.size, c.visible, vt::kind_for(term));
      EXPECT_EQ(bytes.size != 0, c.fits) << c.size << " " << term;
    }
    EXPECT_EQ(vt::cursor_info(c.size, c.visible, xterm()), c.fits ? c.bytes : "") << c.size << " " << c.visible;
  }
}

// A title goes out as printable ASCII only, ended with ST, which every
// terminal that reads titles takes (Emacs's terminal loses what follows BEL).
TEST(Title, NoControlCharacterReachesTheTerminal) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Cambios en el cursor", "Cambios en el cursor"},
      {"", ""},
      {"a\x07" "b", "ab"},                            // BEL would end it
      {"x\x1b\\\x1b]0;evil\x07", "x\\]0;evil"},      // ST, then a new OSC
      {"tab\there\nnew\x7f", "tabherenew"},           // C0 and DEL
      {"c1\xc2\x9c" "end\xc2\x85", "c1end"},          // C1, in UTF-8
      {"~ !", "~ !"},
      {std::string(500, 't'), std::string(200, 't')},  // cut to its first 200, not dropped
  };
  const vt::Output utf8 = terminal(xterm(), vt::Glyphs::utf8);
  const vt::Output screen = terminal(vt::kind_for("screen"), vt::Glyphs::utf8);
  for (const Case& c : cases) {
    const std::string osc = "\x1b]2;" + c.shown + "\x1b\\";
    EXPECT_EQ(vt::title(c.text, utf8, vt::CP_UTF8, false), osc);
    // GNU screen's own title is as clean.
    EXPECT_EQ(vt::title(c.text, screen, vt::CP_UTF8, false), osc + "\x1bk" + c.shown + "\x1b\\");
  }
}

// A title's bytes are characters of the output code page, as text's are,
// and go out as the terminal reads characters: "Menú" in each code page,
// to a UTF-8 terminal, a Latin-1 one and an ASCII one.
TEST(Title, ItsAccentsAreTheCodePagesAndGoOutAsTheTerminalReadsThem) {
  struct Case {
    const char* name;
    unsigned code_page;
    std::string text;
    vt::Glyphs terminal;
    std::string shown;
  } cases[] = {
      {"UTF-8 to UTF-8", vt::CP_UTF8, "Men\u00fa", vt::Glyphs::utf8, "Men\u00fa"},
      {"437 to UTF-8", vt::CP437, "Men\xa3", vt::Glyphs::utf8, "Men\u00fa"},
      {"850 to UTF-8", vt::CP850, "\xb5rbol \xa3", vt::Glyphs::utf8, "\u00c1rbol \u00fa"},
      {"437's box to UTF-8", vt::CP437, "\xc9\xcd", vt::Glyphs::utf8, "\u2554\u2550"},
      {"437 to Latin-1", vt::CP437, "Men\xa3", vt::Glyphs::latin1, "Men\xfa"},
      {"UTF-8 to Latin-9, the euro", vt::CP_UTF8, "5 \u20ac", vt::Glyphs::latin9, "5 \xa4"},
      {"UTF-8 to ASCII", vt::CP_UTF8, "Men\u00fa", vt::Glyphs::line_set, "Men?"},
      {"a byte that is no UTF-8, and one cut short", vt::CP_UTF8, "a\xff" "b\xc3", vt::Glyphs::utf8, "a?b?"},
      {"UTF-8 of 4 bytes", vt::CP_UTF8, "\U0001F600!", vt::Glyphs::utf8, "\U0001F600!"},
      // As many whole characters as fit the request's bytes.
      {"long in UTF-8", vt::CP_UTF8, [] {
         std::string t;
         for (int i = 0; i < 200; ++i) t += "\u2500";
         return t;
       }(), vt::Glyphs::utf8, [] {
         std::string t;
         for (int i = 0; i < 80; ++i) t += "\u2500";
         return t;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vt::Output to = terminal(xterm(), c.terminal);
    EXPECT_EQ(vt::title(c.text, to, c.code_page, false), "\x1b]2;" + c.shown + "\x1b\\");
  }
}

// Console colour number to the terminal palette index it must show as.
constexpr int kPalette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(Attribute, EveryColourShowsAsItsPaletteEntry) {
  for (int colour = 0; colour < 16; ++colour) {
    for (int other : {0, 7}) {
      auto as_fg = static_cast<std::uint16_t>(other << 4 | colour);
      auto as_bg = static_cast<std::uint16_t>(colour << 4 | other);
      Term fg(std::string(vt::attribute(as_fg, xterm())) + "X");
      Term bg(std::string(vt::attribute(as_bg, xterm())) + "X");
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
  Term t("\x1b[1;4;7;35;46m" + std::string(vt::attribute(0x0E, xterm())) + "X");
  VTermScreenCell c = t.cell(0);
  EXPECT_EQ(c.fg.indexed.idx, 11);
  EXPECT_EQ(c.bg.indexed.idx, 0);
  EXPECT_FALSE(c.attrs.reverse || c.attrs.underline || c.attrs.bold);
  EXPECT_EQ(vt::attribute(0x0E, xterm()), "\x1b[0;93;40m");
}
}  // namespace
