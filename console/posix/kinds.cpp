#include "kinds.h"

#include <algorithm>
#include <iterator>

namespace consola::vt {

namespace {

// The kinds of terminal, a row each, in the order docs/terminals.md has
// them. The first is the default: xterm, tmux, libvterm, rxvt, VTE, and
// any TERM not named below. The last takes no requests: a file, a pipe, a
// terminal that says it is dumb, or one that does not say what it is.
using enum CursorSize;
using enum Colours;
using enum LineSet;
using enum GlyphRule;
using enum OwnKeys;
constexpr bool on = true;
constexpr bool off = false;
constexpr Kind KINDS[] = {
    // ED in colour: xterm, tmux, libvterm and the Linux console erase in
    // the current background; GNU screen (unless told defbce on) and
    // Emacs in their own; the monochrome kinds have no background to keep.
    // Whole frames: the terminals whose own documents list synchronized
    // output (DEC private mode 2026) and whose TERM says which they are;
    // no other is sent it, nor asked (a reply would land on standard input).
    //  name                TERM starts with  requests  cursor size   hide  title stack screen  colours     lines  SGR 27  ED in colour  whole  glyphs      own keys
    {"xterm-compatible",   "",             on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  off, codeset,       rxvt_keys},
    // xterm-compatible, and each shows a frame whole: kitty (0.21 on),
    // foot (1.6 on), WezTerm, Alacritty (0.13 on) and contour.
    {"kitty",              "xterm-kitty",  on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"foot",               "foot",         on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"WezTerm",            "wezterm",      on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"Alacritty",          "alacritty",    on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    {"contour",            "contour",      on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  on,  codeset,       rxvt_keys},
    // The Sun and SCO consoles: what an xterm-compatible one is sent, and
    // keys of their own.
    {"Sun console",        "sun",          on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  off, codeset,       sun_keys},
    {"SCO console",        "scoansi",      on,  shape,        on,  on,  on,  off, sixteen,    g0,    on,  on,  off, codeset,       sco_keys},
    {"GNU screen",         "screen",       on,  shape,        on,  on,  off, on,  sixteen,    g0,    on,  off, off, codeset,       no_keys},
    {"Linux console",      "linux",        on,  console_size, on,  off, off, off, eight,      g1,    on,  on,  off, own_line_set,  no_keys},
    {"Emacs terminal",     "eterm",        on,  none,         off, off, off, off, sixteen,    ascii, on,  off, off, codeset,       no_keys},
    {"VT220",              "vt220",        on,  none,         on,  off, off, off, monochrome, g0,    on,  on,  off, codeset,       no_keys},
    // A VT100 knows SGR 0, 1, 4, 5 and 7 only.
    {"VT100",              "vt100 vt102",  on,  none,         off, off, off, off, monochrome, g0,    off, on,  off, codeset,       no_keys},
    {"no control sequences", "dumb",       off, none,         off, off, off, off, not_sent,   ascii, off, on,  off, utf8_or_bytes, no_keys},
};
constexpr const Kind& NO_SEQUENCES = KINDS[std::size(KINDS) - 1];

bool is_named(std::string_view codeset, std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(codeset.begin(), codeset.end(), name.begin(), name.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

bool is_utf8(std::string_view codeset) { return is_named(codeset, "UTF-8") || is_named(codeset, "UTF8"); }

}  // namespace

const Kind& kind_for(std::string_view term) {
  if (term.empty()) return NO_SEQUENCES;
  for (const Kind& k : KINDS) {
    for (std::string_view prefixes = k.terms; !prefixes.empty();) {
      const std::size_t space = prefixes.find(' ');
      const std::string_view prefix = head(prefixes, space);
      prefixes.remove_prefix(space == std::string_view::npos ? prefixes.size() : space + 1);
      if (!prefix.empty() && head(term, prefix.size()) == prefix) return k;
    }
  }
  return KINDS[0];
}

Output output_for(bool is_terminal, const char* term, std::string_view codeset) {
  const Kind& kind = is_terminal && term != nullptr ? kind_for(term) : NO_SEQUENCES;
  return Output{&kind, is_terminal, !is_terminal, glyphs_for(is_terminal, kind, codeset)};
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

}  // namespace consola::vt
