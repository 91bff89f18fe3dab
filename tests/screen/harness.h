// Runs a built program as a person would: on a pseudo-terminal of a chosen
// size, typed at, with everything it writes kept and replayed into libvterm
// to see the screen it leaves; or without a terminal, through files and
// pipes. Each concern has its own header; this one brings them all.
#pragma once

#include "child.h"
#include "pipes.h"
#include "pseudo_terminal.h"
#include "scratch.h"
#include "set_ups.h"
#include "shell.h"
#include "stand_in_log.h"
#include "terminal.h"
