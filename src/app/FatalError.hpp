#pragma once

#include <string>

// What the program says, as it fails to start, to a player who has no
// console to read.
namespace FatalError {

// Windows: a message box with `message`, when the program has no console or
// redirected error stream to write to (started from Explorer or a shortcut);
// never when someone could read its error stream, so a test or a command
// prompt is not held up. Nothing elsewhere.
void tell(const std::string& message);

} // namespace FatalError
