// The Windows console services the helpers call: the real ones.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
