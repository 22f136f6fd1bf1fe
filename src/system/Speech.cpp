#include "system/Speech.hpp"

#include <cstdlib>
#include <utility>

#if defined(_WIN32)
#include "system/WindowsApi.hpp"

#include <sapi.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0
#endif
#endif

namespace {

// The end of a whole character at or before `at` in UTF-8 text.
std::size_t characterEnd(const std::string& text, std::size_t at)
{
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u)
        --at;
    return at;
}

std::string cut(const std::string& text)
{
    return text.size() <= Speech::maxTextBytes ? text : text.substr(0, characterEnd(text, Speech::maxTextBytes));
}

} // namespace

Speech::Speech() = default;

Speech::~Speech()
{
    close();
}

std::string Speech::socketPath(const Environment& environment)
{
    const char* address = environment("SPEECHD_ADDRESS");
    if (address && *address) {
        const std::string given = address;
        const std::string kind = "unix_socket:";
        // An address of another kind (inet_socket:...) is not ours to reach.
        return given.compare(0, kind.size(), kind) == 0 ? given.substr(kind.size()) : std::string();
    }
    const char* runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return "";
    return std::string(runtime) + "/speech-dispatcher/speechd.sock";
}

std::string Speech::speakData(const std::string& text)
{
    std::string data;
    std::string line;
    auto endLine = [&] {
        // A line of the text that starts with a dot would end the message
        // early, or be read as its end: the protocol doubles the dot.
        if (!line.empty() && line[0] == '.')
            data += '.';
        data += line;
        data += "\r\n";
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF each end one line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endLine();
        } else if (static_cast<unsigned char>(c) < 0x20u || c == '\x7f') {
            line += ' ';
        } else {
            line += c;
        }
    }
    if (!line.empty() || data.empty())
        endLine();
    return data + ".\r\n";
}

std::string Speech::cleanLanguage(const std::string& language)
{
    if (language.empty() || language.size() > 16)
        return "";
    for (const char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return "";
    return language;
}

void Speech::queue(Message message)
{
    if (message.text) {
        // Only the newest text is worth saying: each cuts off the one before.
        for (auto it = m_waiting.begin(); it != m_waiting.end();)
            if (it->text) {
                it = m_waiting.erase(it);
                ++m_dropped;
            } else {
                ++it;
            }
    }
    m_waiting.push_back(std::move(message));
    while (m_waiting.size() > maxWaiting) {
        m_dropped += m_waiting.front().text ? 1 : 0;
        m_waiting.pop_front();
    }
}

#if defined(_WIN32)

namespace {

std::wstring wide(const std::string& text)
{
    if (text.empty())
        return L"";
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

// SAPI's XML takes the text as XML text: no markup of the game's texts gets through.
std::wstring xmlText(const std::wstring& text)
{
    std::wstring out;
    for (const wchar_t c : text) {
        if (c == L'&')
            out += L"&amp;";
        else if (c == L'<')
            out += L"&lt;";
        else if (c == L'>')
            out += L"&gt;";
        else if (c == L'"')
            out += L"&quot;";
        else if (c < 0x20)
            out += L' ';
        else
            out += c;
    }
    return out;
}

// The language's Windows language identifier, as SAPI's voices name theirs.
const wchar_t* languageId(const std::string& language)
{
    if (language == "pl")
        return L"415";
    return L"409";
}

ISpVoice* voiceOf(std::intptr_t handle)
{
    return reinterpret_cast<ISpVoice*>(handle);
}

} // namespace

bool Speech::open(const std::string& language)
{
    close();
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_comStarted = SUCCEEDED(com);
    ISpVoice* voice = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&voice)))
        || !voice) {
        m_problem = Problem::NoVoice;
        if (m_comStarted)
            CoUninitialize();
        m_comStarted = false;
        return false;
    }
    m_handle = reinterpret_cast<std::intptr_t>(voice);
    m_language = cleanLanguage(language);
    m_problem = Problem::None;
    return true;
}

bool Speech::openSocket(const std::string&, const std::string& language)
{
    return open(language);
}

void Speech::close()
{
    if (m_handle != -1 && m_handle != 0) {
        voiceOf(m_handle)->Speak(L"", SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
        voiceOf(m_handle)->Release();
    }
    m_handle = -1;
    if (m_comStarted)
        CoUninitialize();
    m_comStarted = false;
}

bool Speech::isOpen() const
{
    return m_handle != -1 && m_handle != 0;
}

void Speech::say(const std::string& text)
{
    if (!isOpen())
        return;
    // Asynchronous, and purging what is still being said: it never waits.
    const std::wstring xml = L"<voice optional=\"Language=" + std::wstring(languageId(m_language)) + L"\">"
                             + xmlText(wide(cut(text))) + L"</voice>";
    voiceOf(m_handle)->Speak(xml.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_XML, nullptr);
    m_sent += xml.size();
}

void Speech::setLanguage(const std::string& language)
{
    m_language = cleanLanguage(language);
}

void Speech::pump() {}

#else

bool Speech::open(const std::string& language)
{
    return openSocket(socketPath([](const char* name) { return std::getenv(name); }), language);
}

bool Speech::openSocket(const std::string& path, const std::string& language)
{
    close();
    m_address = path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        m_problem = Problem::NoAddress;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_problem = Problem::NoListener;
        return false;
    }
    // A local socket connects at once or not at all; a full backlog is as good as none.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        m_problem = Problem::NoListener;
        ::close(fd);
        return false;
    }
    m_handle = fd;
    m_problem = Problem::None;
    queue({"SET SELF CLIENT_NAME user:drizzlet:menus\r\n", false});
    setLanguage(language);
    pump();
    return true;
}

void Speech::close()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
    m_waiting.clear();
    m_inHand.clear();
    m_handedOn = 0;
}

bool Speech::isOpen() const
{
    return m_handle >= 0;
}

void Speech::say(const std::string& text)
{
    if (!isOpen())
        return;
    // CANCEL stops what is spoken and forgets what this client still had queued.
    queue({"CANCEL SELF\r\nSPEAK\r\n" + speakData(cut(text)), true});
    pump();
}

void Speech::setLanguage(const std::string& language)
{
    m_language = cleanLanguage(language);
    if (isOpen() && !m_language.empty())
        queue({"SET SELF LANGUAGE " + m_language + "\r\n", false});
}

void Speech::pump()
{
    if (!isOpen())
        return;
    const int fd = static_cast<int>(m_handle);
    // The answers (codes and message numbers) are read and let go: nothing
    // here waits on one, and a full socket the other way would stop the listener.
    char answers[512];
    for (;;) {
        const ssize_t got = ::recv(fd, answers, sizeof answers, MSG_DONTWAIT);
        if (got > 0)
            continue;
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // The listener went away: silence from now on.
            m_problem = Problem::ListenerGone;
            close();
            return;
        }
        break;
    }
    for (;;) {
        if (m_handedOn == m_inHand.size()) {
            m_inHand.clear();
            m_handedOn = 0;
            if (m_waiting.empty())
                return;
            m_inHand = std::move(m_waiting.front().bytes);
            m_waiting.pop_front();
        }
        const ssize_t put =
            ::send(fd, m_inHand.data() + m_handedOn, m_inHand.size() - m_handedOn, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put > 0) {
            m_handedOn += static_cast<std::size_t>(put);
            m_sent += static_cast<std::uint64_t>(put);
            continue;
        }
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        m_problem = Problem::ListenerGone;
        close();
        return;
    }
}

#endif
