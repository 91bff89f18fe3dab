// Every control sequence the POSIX backend sends, each named once, with
// what it does. The parameters of CUP, SGR and the Linux console's cursor
// size are filled in by vt.cpp; the cursor shapes (DECSCUSR) are in
// cursor_shape.h, which the Windows backend sends too.
#pragma once

#include <string_view>

#include "cursor_shape.h"

namespace consola::vt {

// ESC [  control sequence introducer (CSI); with it:
//   CSI row ; col H   move the cursor, counted from 1 (CUP)
//   CSI 0 ; fg ; bg m plain text in these colours (SGR); 1 bold
//   CSI ? n c         the Linux console's cursor size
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

// ESC ( 0  line drawing set into G0;  ESC ( B  ASCII back into G0 (SCS)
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
// text in the terminal's own colours (SGR)
constexpr std::string_view REVERSE_ON = "\x1b[7m";
constexpr std::string_view REVERSE_OFF = "\x1b[27m";
constexpr std::string_view PLAIN = "\x1b[0m";

// CSI ? 25 h  show the cursor;  CSI ? 25 l  hide it  (DECTCEM)
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";

// CSI 2 J  blank every cell of the screen (ED), the lines scrolled above
// it left as they are; a terminal with back colour erase blanks them in
// the current background, others in their own
constexpr std::string_view ERASE_SCREEN = "\x1b[2J";

// CSI ? 2026 h  begin a frame: the terminal shows nothing of it until its
// end;  CSI ? 2026 l  end it, shown whole  (synchronized output)
constexpr std::string_view FRAME_BEGIN = "\x1b[?2026h";
constexpr std::string_view FRAME_END = "\x1b[?2026l";

// CSI ? 0 c  the Linux console's own cursor size
constexpr std::string_view DEFAULT_CONSOLE_CURSOR = "\x1b[?0c";

}  // namespace consola::vt
