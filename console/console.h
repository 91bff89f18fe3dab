// What caretshow and loadbar include: the helpers' public face, and the
// runtime services under their C runtime names.
#pragma once

#include <consola/console.h>

#include "crt.h"
