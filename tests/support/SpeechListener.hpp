#pragma once

#include <string>
#include <vector>

// A speech-dispatcher of the tests' own: a local SSIP socket in a folder of
// its own that takes one client, answers its commands as speech-dispatcher
// does, and tells what it was asked to say. Nothing here waits: each look
// takes what has come so far. Held, it reads nothing more, as a listener
// that hangs.
class SpeechListener
{
public:
    SpeechListener();
    ~SpeechListener();
    SpeechListener(const SpeechListener&) = delete;
    SpeechListener& operator=(const SpeechListener&) = delete;

    const std::string& path() const { return socketPath; }
    // Reads what the client sent so far and answers it (unless held).
    void poll();
    // The texts of every SPEAK so far, their dots undoubled, lines joined by "\n".
    const std::vector<std::string>& spoken() const { return texts; }
    // Every command line outside a SPEAK's text ("SET SELF LANGUAGE pl").
    const std::vector<std::string>& commands() const { return lines; }
    // Stops reading: the client's socket fills up and stays full.
    void hold();
    // Reads again.
    void release() { held = false; }
    bool connected() const { return client >= 0; }

private:
    void take(const std::string& line);

    std::string folder;
    std::string socketPath;
    int server = -1;
    int client = -1;
    bool held = false;
    bool inText = false;
    std::string pending;
    std::string text;
    std::vector<std::string> texts;
    std::vector<std::string> lines;
};
