#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

// The game's voice: short texts read aloud by the system's speech. On POSIX
// systems that is speech-dispatcher, reached through its socket and spoken to
// in its plain text protocol (SSIP), so the game needs no library for it; on
// Windows it is SAPI's voice. Nothing here ever waits: the socket takes what
// it can each frame and the answers are read as they come, a text not yet
// handed on gives way to a newer one, and a listener that stops reading only
// loses what it would have been told.
class Speech
{
public:
    // One variable of the environment: its value, or nullptr when it is unset.
    using Environment = std::function<const char*(const char* name)>;

    Speech();
    virtual ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Why nothing is said: no socket is known, nobody listens there, the
    // listener went away, or the system has no voice.
    enum class Problem { None, NoAddress, NoListener, ListenerGone, NoVoice };

    // Connects to the system's speech, which speaks `language` (an ISO 639
    // code such as "en" or "pl"). False when there is none: nothing is said
    // then, and `problem` tells why.
    bool open(const std::string& language);
    // The same through the SSIP socket at `path` (POSIX only; tests).
    bool openSocket(const std::string& path, const std::string& language);
    void close();
    bool isOpen() const;
    Problem problem() const { return m_problem; }
    // The socket tried last (POSIX).
    const std::string& address() const { return m_address; }

    // Says `text` (UTF-8) as soon as the speech takes it, cutting off what
    // was being said; a text still waiting to be handed on is dropped for it.
    void say(const std::string& text);
    // The language of what is said from now on.
    void setLanguage(const std::string& language);
    // Hands on what the socket takes now and reads what came back. Called
    // every frame; returns at once whatever the listener does.
    void pump();

    // Where speech-dispatcher's clients find it: SPEECHD_ADDRESS when it is
    // "unix_socket:PATH", else $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock;
    // "" when neither says (or the address is of another kind).
    static std::string socketPath(const Environment& environment);
    // What SSIP's SPEAK sends for `text`: its lines, each ended by CR LF, a
    // line that starts with a dot given a second one, and the line of a
    // lone dot that ends the message. Control characters become blanks, so
    // no text can end the message early or slip a command in after it.
    static std::string speakData(const std::string& text);
    // A language code as it may stand in a command: letters, digits, "-"
    // and "_" only; "" for anything else.
    static std::string cleanLanguage(const std::string& language);

    // A text longer than this (in bytes) is cut at a whole character.
    static constexpr std::size_t maxTextBytes = 2000;
    // Commands waiting besides the one text (the language, the name): more
    // than this and the oldest go.
    static constexpr std::size_t maxWaiting = 8;

    // What has been handed to the socket, in bytes, and how many texts were
    // dropped before they could be: for tests and the bench.
    std::uint64_t bytesSent() const { return m_sent; }
    std::uint64_t textsDropped() const { return m_dropped; }
    // Messages waiting to be handed on, the one in hand included.
    std::size_t waiting() const { return m_waiting.size() + (m_inHand.empty() ? 0 : 1); }

private:
    struct Message {
        std::string bytes;
        bool text = false;
    };
    void queue(Message message);

    std::deque<Message> m_waiting;
    // The message being written, and how much of it the socket has taken:
    // once begun it is finished, or the protocol would break.
    std::string m_inHand;
    std::size_t m_handedOn = 0;
    std::uint64_t m_sent = 0;
    std::uint64_t m_dropped = 0;
    Problem m_problem = Problem::None;
    std::string m_address;
    std::string m_language;
    // The socket's descriptor on POSIX, the voice (ISpVoice*) on Windows; -1 / 0 when closed.
    std::intptr_t m_handle = -1;
    bool m_comStarted = false;
};
