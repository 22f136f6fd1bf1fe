#pragma once

// The display's connection breaking (the X server or the remote session
// gone): Xlib ends the program from its I/O error handler. Ours stores the
// game in progress and every file kept unsaved (LastSave), says so in one
// line on the error stream and in the log, and ends the program with status
// 1 without returning. Nothing on Windows, whose windows don't lose their
// display.
class LostDisplay
{
public:
    // Puts the handler in place, for every connection the program opens.
    static void watch();
    // What the handler does; never returns.
    [[noreturn]] static void end();
    // The line said, in the player's language, without "drizzlet: ".
    static const char* message();

    virtual ~LostDisplay();
};
