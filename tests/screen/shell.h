// The shell, for what a test asks of the machine.
#pragma once

#include <string>

namespace screen {

// What a shell command printed, without its last line end.
std::string shell_output(const std::string& command);
// Whether a program of that name is on the PATH.
bool installed(const std::string& program);

}  // namespace screen
