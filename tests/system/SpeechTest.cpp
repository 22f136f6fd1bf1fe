/*
 * Plays both ends of the speech connection in one thread: Speech as the client and SpeechListener
 * as the service. Texts wait in Speech until pump sends them, and the listener takes them in at
 * poll, so a test has to call the two in turn before it looks at what was heard. The first tests
 * need no socket and check only how the address is found and how a text is encoded. The later ones
 * cover a normal talk, a listener that stops reading, one that was never there and one that goes
 * away.
 */
#include "system/Speech.hpp"
#include "support/SpeechListener.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Lets the two sides trade what each has for them, a few rounds.
void trade(Speech& speech, SpeechListener& listener)
{
    // What the listener answers in one round can be seen by pump only in the next, so a single
    // round would not carry a whole exchange.
    for (int round = 0; round < 4; ++round) {
        speech.pump();
        listener.poll();
    }
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& each : lines)
        if (each == line)
            return true;
    return false;
}

} // namespace

TEST(SpeechSocket, FoundWhereSpeechDispatchersClientsLook)
{
    struct Case {
        std::map<std::string, std::string> environment;
        const char* path;
    };
    // A socket named in SPEECHD_ADDRESS wins over the runtime folder. An address of another kind
    // does not fall back to that folder's socket, though the variable for it is set.
    const Case cases[] = {
        {{{"SPEECHD_ADDRESS", "unix_socket:/run/s.sock"}, {"XDG_RUNTIME_DIR", "/run/user/7"}}, "/run/s.sock"},
        {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, "/run/user/7/speech-dispatcher/speechd.sock"},
        {{{"SPEECHD_ADDRESS", ""}, {"XDG_RUNTIME_DIR", "/run/user/7"}}, "/run/user/7/speech-dispatcher/speechd.sock"},
        // Another kind of address is not a socket of ours to reach.
        {{{"SPEECHD_ADDRESS", "inet_socket:localhost:6560"}, {"XDG_RUNTIME_DIR", "/run/user/7"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with null for an unset variable, so the machine's own environment
        // has no say. The pointer stays good for the call, as it points into the case's own map.
        const auto environment = [&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(Speech::socketPath(environment), c.path);
    }
}

TEST(SpeechProtocol, ATextIsSentSoThatItCanNeitherEndEarlyNorCarryACommand)
{
    // Any of the three line ends, \n, \r\n or a lone \r, goes out as one \r\n, and a line that
    // starts with a dot gets a second one. Other control characters become spaces: the bell and
    // the zero byte before "z" give two. Bytes above ASCII pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Statistics", "Statistics\r\n.\r\n"},
        {"", "\r\n.\r\n"},
        {".", "..\r\n.\r\n"},
        {"GAME OVER!\nScore 7", "GAME OVER!\r\nScore 7\r\n.\r\n"},
        // A line of a lone dot would end the message and let the next line be a command.
        {"Play\r\n.\r\nQUIT", "Play\r\n..\r\nQUIT\r\n.\r\n"},
        {"a\rb\n\nc", "a\r\nb\r\n\r\nc\r\n.\r\n"},
        {".hidden\n..two", "..hidden\r\n...two\r\n.\r\n"},
        {std::string("tab\tbell\a\0z", 11), "tab bell  z\r\n.\r\n"},
        {"Statystyki \xc5\x9b", "Statystyki \xc5\x9b\r\n.\r\n"},
    };
    for (const auto& [text, sent] : cases)
        EXPECT_EQ(Speech::speakData(text), sent) << text;
    // The language is put into a command line of its own, so a name with a space or a line break
    // is refused whole, not trimmed to its good part.
    EXPECT_EQ(Speech::cleanLanguage("pl"), "pl");
    EXPECT_EQ(Speech::cleanLanguage("pt_BR"), "pt_BR");
    EXPECT_EQ(Speech::cleanLanguage("pl\r\nQUIT"), "");
    EXPECT_EQ(Speech::cleanLanguage("p l"), "");
}

TEST(SpeechProtocol, TheListenerHearsTheNameTheLanguageAndEachTextAfterACancel)
{
    SpeechListener listener;
    Speech speech;
    ASSERT_TRUE(speech.openSocket(listener.path(), "pl"));
    // Both texts are said before anything is traded, so they wait together and neither may push
    // the other out.
    speech.say("Statystyki");
    speech.say("Play\n.\nQUIT");
    trade(speech, listener);
    ASSERT_TRUE(listener.connected());
    EXPECT_EQ(listener.spoken(), std::vector<std::string>({"Statystyki", "Play\n.\nQUIT"}));
    EXPECT_EQ(speech.textsDropped(), 0u);
    // The name and the language come once, ahead of the first text. Each SPEAK has its own CANCEL
    // before it, so a new text cuts off the one being read.
    EXPECT_EQ(listener.commands(), std::vector<std::string>({"SET SELF CLIENT_NAME user:drizzlet:menus",
                                       "SET SELF LANGUAGE pl", "CANCEL SELF", "SPEAK", "CANCEL SELF", "SPEAK"}));
    EXPECT_FALSE(has(listener.commands(), "QUIT"));

    // The change has to reach the listener over the connection already open.
    speech.setLanguage("en");
    speech.say("Statistics");
    trade(speech, listener);
    EXPECT_EQ(listener.spoken().back(), "Statistics");
    EXPECT_TRUE(has(listener.commands(), "SET SELF LANGUAGE en"));
}

TEST(SpeechProtocol, AListenerThatStopsReadingNeverHoldsTheCallerUp)
{
    SpeechListener listener;
    Speech speech;
    ASSERT_TRUE(speech.openSocket(listener.path(), "en"));
    // Lets the opening exchange finish before the listener stops reading.
    trade(speech, listener);
    listener.hold();
    // Far more than any socket holds. Each say and pump returns at once, or
    // this loop would never end: the frames of the game are these calls.
    const std::string line(Speech::maxTextBytes - 8, 'x');
    std::uint64_t sentWhenFull = 0;
    int framesAfterFull = 0;
    for (int frame = 0; frame < 5000; ++frame) {
        speech.say(line + std::to_string(frame));
        speech.pump();
        listener.poll();
        // Compares with the total after the previous frame: an equal total means that not one byte
        // went out in this frame.
        if (sentWhenFull == speech.bytesSent())
            ++framesAfterFull;
        sentWhenFull = speech.bytesSent();
        // With at most two texts waiting, older ones have to be given up for newer ones, which is
        // why thousands are counted as dropped below.
        ASSERT_LE(speech.waiting(), 2u) << "the queue grows without end at frame " << frame;
    }
    EXPECT_GT(framesAfterFull, 4000) << "the socket never filled: the listener was not held";
    EXPECT_GT(speech.textsDropped(), 4000u);
    EXPECT_LT(speech.bytesSent(), 5000u * Speech::maxTextBytes / 2);
    EXPECT_TRUE(speech.isOpen());

    // Reading again, the listener gets whole messages, the last one said at the end.
    listener.release();
    // The limit on rounds turns a lost last text into a failed check instead of an endless loop.
    // The test for an empty list comes first, as back() may not be called on one.
    for (int round = 0; round < 2000 && (listener.spoken().empty() || listener.spoken().back() != line + "4999");
         ++round)
        trade(speech, listener);
    ASSERT_FALSE(listener.spoken().empty());
    EXPECT_EQ(listener.spoken().back().substr(line.size()), "4999") << listener.spoken().size() << " texts";
    for (const std::string& text : listener.spoken())
        EXPECT_EQ(text.compare(0, line.size(), line), 0) << "a message was cut or mixed with another";
}

TEST(SpeechProtocol, WithoutAListenerNothingIsSaidAndOneNoteTellsWhy)
{
    Speech speech;
    EXPECT_FALSE(speech.openSocket("/nonexistent/speech-dispatcher/speechd.sock", "en"));
    EXPECT_FALSE(speech.isOpen());
    EXPECT_EQ(speech.problem(), Speech::Problem::NoListener);
    EXPECT_EQ(speech.address(), "/nonexistent/speech-dispatcher/speechd.sock");
    // Saying something without a connection must not queue it either, or the texts would pile up
    // for the whole run.
    speech.say("Statistics");
    speech.pump();
    EXPECT_EQ(speech.bytesSent(), 0u);
    EXPECT_EQ(speech.waiting(), 0u);
}

TEST(SpeechProtocol, AListenerThatGoesAwayLeavesSilenceNotASignal)
{
    Speech speech;
    {
        // The listener lives only in this block: its end closes the other side while speech still
        // holds its own.
        SpeechListener listener;
        ASSERT_TRUE(speech.openSocket(listener.path(), "en"));
        trade(speech, listener);
    }
    // Writing to a socket closed at the other end raises SIGPIPE unless asked not to.
    for (int i = 0; i < 3 && speech.isOpen(); ++i) {
        speech.say("Statistics");
        speech.pump();
    }
    EXPECT_FALSE(speech.isOpen());
    EXPECT_EQ(speech.problem(), Speech::Problem::ListenerGone);
}
