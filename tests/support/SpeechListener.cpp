/*
 * Plays the speech server's side of an SSIP conversation over a Unix socket, without threads. The
 * test drives it: each poll accepts a client if there is none, gathers the bytes that have come,
 * and hands whole lines to take, which answers them and sorts them into commands and spoken texts.
 * The sockets don't block, so a poll with nothing to read returns at once.
 */
#include "support/SpeechListener.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

SpeechListener::SpeechListener()
{
    char name[] = "/tmp/drizzlet-ssip-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("no folder for the listener");
    folder = name;
    socketPath = folder + "/speechd.sock";
    server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is never written, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(server, 4) != 0)
        throw std::runtime_error("the listener's socket would not open");
}

SpeechListener::~SpeechListener()
{
    if (client >= 0)
        ::close(client);
    if (server >= 0)
        ::close(server);
    // The socket's file goes first, since rmdir removes only an empty folder.
    std::remove(socketPath.c_str());
    ::rmdir(folder.c_str());
}

void SpeechListener::hold()
{
    held = true;
    // The smallest buffer the system allows, so the client's side fills soon.
    if (client >= 0) {
        const int size = 1;
        ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
}

void SpeechListener::poll()
{
    if (client < 0) {
        client = ::accept4(server, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // A hold asked for before the client came could not shrink its buffer, so it is applied
        // now.
        if (client >= 0 && held)
            hold();
    }
    if (client < 0 || held)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
    // Only complete lines are taken: from "SPEAK\r\nHel", SPEAK is handled and "Hel" waits for the
    // next poll.
    for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        take(pending.substr(0, end));
        pending.erase(0, end + 2);
    }
}

void SpeechListener::take(const std::string& line)
{
    // MSG_NOSIGNAL keeps a client that has hung up from ending the test process with SIGPIPE.
    auto answer = [this](const char* reply) { ::send(client, reply, std::strlen(reply), MSG_NOSIGNAL); };
    if (inText) {
        if (line == ".") {
            inText = false;
            texts.push_back(text);
            text.clear();
            answer("225-1\r\n225 OK MESSAGE QUEUED\r\n");
            return;
        }
        if (!text.empty())
            text += '\n';
        // A lone dot ends the text, so the client doubles a leading one: "..." arrives for "..".
        text += line.compare(0, 2, "..") == 0 ? line.substr(1) : line;
        return;
    }
    lines.push_back(line);
    if (line == "SPEAK") {
        inText = true;
        answer("230 OK RECEIVING DATA\r\n");
    } else if (line.compare(0, 6, "CANCEL") == 0) {
        answer("213 OK CANCELED\r\n");
    } else {
        answer("200 OK\r\n");
    }
}
