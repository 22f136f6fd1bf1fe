#include "system/Platform.hpp"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fstream>

namespace {

// Raised by a signal that ends the session; the frame loops read it.
volatile std::sig_atomic_t endRequested = 0;

// Nothing but the flag: the loops store the game, at their next frame. A
// player or a system that asks twice does not wait for that.
extern "C" void onEndSignal(int signal)
{
    if (endRequested)
        std::_Exit(128 + signal);
    endRequested = 1;
}

} // namespace

#if defined(_WIN32)

#include "system/WindowsApi.hpp"

#include <shlobj.h>

#include <cstdio>
#include <iostream>

#include <algorithm>
#include <malloc.h>
#include <random>

namespace {

// The game keeps its paths in UTF-8; Windows takes them in UTF-16.
std::wstring wide(const std::string& narrow)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, narrow.c_str(), -1, text.data(), size);
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
}

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(size) - 1);
    return narrow;
}

std::wstring backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The folder of the running program, without a trailing backslash.
std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0)
            return std::wstring();
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Writes all of `content`, flushes it to the disk and closes the file; false
// when any of that failed (the file is closed all the same).
bool writeAndClose(HANDLE file, const std::string& content)
{
    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        DWORD n = 0;
        if (WriteFile(file, content.data() + done, chunk, &n, nullptr) && n > 0)
            done += n;
        else
            written = false;
    }
    written = written && FlushFileBuffers(file);
    return CloseHandle(file) && written;
}

// %APPDATA%, or the roaming application data folder when it is not set.
std::wstring roamingFolder()
{
    if (const wchar_t* set = _wgetenv(L"APPDATA"); set && *set)
        return set;
    PWSTR found = nullptr;
    std::wstring folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &found) == S_OK)
        folder = found;
    CoTaskMemFree(found);
    return folder;
}

} // namespace

std::string Platform::writeTemporaryFile(const std::string& prefix, const std::string& content)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
    // A name already taken (another copy of the game saving) means another try.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[letter(pick)];
        const std::wstring path = wide(name);
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return std::string();
        }
        if (writeAndClose(file, content))
            return name;
        DeleteFileW(path.c_str());
        return std::string();
    }
    return std::string();
}

Platform::Replace Platform::replace(const std::string& from, const std::string& to)
{
    // Write-through: the move is on the disk, folder entry included, when this returns.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Replace::Done;
    // A target open without delete sharing refuses the move with one of
    // these. Access is also denied to a folder or a read-only file in the
    // way, which no wait changes.
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return Replace::Held;
    if (error != ERROR_ACCESS_DENIED)
        return Replace::Failed;
    const DWORD target = GetFileAttributesW(wide(to).c_str());
    const bool inTheWay =
        target != INVALID_FILE_ATTRIBUTES && (target & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
    return inTheWay ? Replace::Failed : Replace::Held;
}

void Platform::settleFolders(std::initializer_list<const char*> playerFiles)
{
    const std::wstring program = programFolder();
    if (program.empty())
        return;
    SetCurrentDirectoryW(program.c_str());
    if (GetFileAttributesW((program + L"\\portable.txt").c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    const std::wstring roaming = roamingFolder();
    if (roaming.empty())
        return;
    const std::wstring user = roaming + L"\\Drizzlet";
    CreateDirectoryW(user.c_str(), nullptr);
    // Only the start that makes the folder brings the results along, so a
    // player who later empties it is not handed the old ones again.
    const bool first = CreateDirectoryW((user + L"\\data").c_str(), nullptr) != 0;
    setPlayerFolder(utf8(user));
    if (!first)
        return;
    for (const char* file : playerFiles) {
        const std::wstring name = backslashed(wide(file));
        CopyFileW((program + L"\\" + name).c_str(), (user + L"\\" + name).c_str(), TRUE);
    }
}

std::string Platform::shownPath(const std::string& path)
{
    std::string shown = path;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

std::filesystem::path Platform::fileSystemPath(const std::string& path)
{
    return std::filesystem::path(wide(path));
}

bool Platform::flushFolder(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesW(wide(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Platform::appendToFile(const std::string& path, const std::string& content)
{
    // Append-only access: every write lands at the end of the file, whoever
    // else has it open.
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    return writeAndClose(file, content);
}

bool Platform::localTime(std::time_t when, std::tm& local)
{
    std::tm result{};
    if (localtime_s(&result, &when) != 0)
        return false;
    local = result;
    return true;
}

void Platform::keepLargeBlocksOffTheHeap()
{
    // Windows' heap already gives every large block a mapping of its own.
}

void Platform::returnFreedMemory()
{
    _heapmin();
}

Platform::Lock Platform::tryLockFile(const std::string& path, std::intptr_t& handle)
{
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Lock::Failed;
    OVERLAPPED start{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
        handle = reinterpret_cast<std::intptr_t>(file);
        return Lock::Taken;
    }
    const DWORD error = GetLastError();
    CloseHandle(file);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Lock::Busy : Lock::Failed;
}

void Platform::unlockFile(std::intptr_t handle)
{
    const HANDLE file = reinterpret_cast<HANDLE>(handle);
    OVERLAPPED start{};
    UnlockFileEx(file, 0, 1, 0, &start);
    CloseHandle(file);
}

void Platform::useParentConsole()
{
    const auto sentSomewhere = [](DWORD which) {
        const HANDLE stream = GetStdHandle(which);
        return stream != nullptr && stream != INVALID_HANDLE_VALUE && GetFileType(stream) != FILE_TYPE_UNKNOWN;
    };
    const bool outSent = sentSomewhere(STD_OUTPUT_HANDLE);
    const bool errorsSent = sentSomewhere(STD_ERROR_HANDLE);
    if ((outSent && errorsSent) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outSent && std::freopen("CONOUT$", "w", stdout))
        std::cout.clear();
    if (!errorsSent && std::freopen("CONOUT$", "w", stderr))
        std::cerr.clear();
}

void Platform::withErrorOutputMuted(const std::function<void()>& what)
{
    // The game is a window program: what a library prints there reaches no one
    // but a console it was started from, which the player chose to read.
    what();
}

void Platform::catchEndOfSession()
{
    // The C runtime's own: Ctrl+C and Ctrl+Break in a console.
    std::signal(SIGINT, onEndSignal);
    std::signal(SIGBREAK, onEndSignal);
    std::signal(SIGTERM, onEndSignal);
}

#else

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Writes all of `content`, flushes it to the disk and closes the file; false
// when any of that failed (the file is closed all the same). A short write is
// rare on a local disk; the rest follows at once.
bool writeAndClose(int fd, const std::string& content)
{
    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            written = false;
    }
    written = written && fsync(fd) == 0;
    return close(fd) == 0 && written;
}

} // namespace

std::string Platform::writeTemporaryFile(const std::string& prefix, const std::string& content)
{
    const std::string pattern = prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return std::string();
    // Same permissions as a file opened for writing in the usual way.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    if (writeAndClose(fd, content))
        return name.data();
    unlink(name.data());
    return std::string();
}

Platform::Replace Platform::replace(const std::string& from, const std::string& to)
{
    // A file open in another program never stops a rename here.
    return std::rename(from.c_str(), to.c_str()) == 0 ? Replace::Done : Replace::Failed;
}

void Platform::settleFolders(std::initializer_list<const char*>) {}

std::string Platform::shownPath(const std::string& path)
{
    return path;
}

std::filesystem::path Platform::fileSystemPath(const std::string& path)
{
    return std::filesystem::path(path);
}

bool Platform::flushFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

bool Platform::appendToFile(const std::string& path, const std::string& content)
{
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return writeAndClose(fd, content);
}

bool Platform::localTime(std::time_t when, std::tm& local)
{
    std::tm result{};
    if (!localtime_r(&when, &result))
        return false;
    local = result;
    return true;
}

void Platform::keepLargeBlocksOffTheHeap()
{
#if defined(__GLIBC__)
    // Images, the font and the sound are loaded afresh for every game: blocks
    // of 128 KiB and more then go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // What a frame frees at the top of the heap stays there for the next
    // frame, instead of going back to the system and coming back with fresh
    // pages every frame (a menu sheet made the system time triple so); the
    // end of a game still hands it all back (returnFreedMemory).
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

void Platform::returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

Platform::Lock Platform::tryLockFile(const std::string& path, std::intptr_t& handle)
{
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file left read-only still locks.
    if (fd < 0)
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Lock::Failed;
    int locked;
    do
        locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        handle = fd;
        return Lock::Taken;
    }
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Lock::Busy : Lock::Failed;
}

void Platform::unlockFile(std::intptr_t handle)
{
    // Closing the file lets go of its lock.
    close(static_cast<int>(handle));
}

void Platform::catchEndOfSession()
{
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // A write cut by the signal goes on by itself.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(signal, &action, nullptr);
}

#endif

namespace {

std::string& userFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

bool Platform::replaceFile(const std::string& from, const std::string& to)
{
    return replace(from, to) == Replace::Done;
}

std::string Platform::readFile(const std::string& path, std::size_t maxBytes)
{
    std::ifstream file(fileSystemPath(path), std::ios::in | std::ios::binary);
    if (!file)
        return {};
    std::string content(maxBytes, '\0');
    file.read(content.data(), static_cast<std::streamsize>(maxBytes));
    content.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return content;
}

std::string Platform::playerPath(const std::string& path)
{
    if (userFolder().empty() || path.empty() || fileSystemPath(path).is_absolute())
        return path;
    return userFolder() + "/" + path;
}

std::string Platform::errorLogPath()
{
    return playerPath("error_log.txt");
}

const std::string& Platform::playerFolder()
{
    return userFolder();
}

void Platform::setPlayerFolder(const std::string& folder)
{
    userFolder() = folder;
}

bool Platform::endOfSession()
{
    return endRequested != 0;
}

void Platform::requestEndOfSession()
{
    endRequested = 1;
}

void Platform::forgetEndOfSession()
{
    endRequested = 0;
}

#if !defined(_WIN32)
void Platform::useParentConsole() {}

void Platform::withErrorOutputMuted(const std::function<void()>& what)
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
        for (int descriptor : {saved, nowhere})
            if (descriptor >= 0)
                close(descriptor);
        what();
        return;
    }
    close(nowhere);
    what();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}
#endif
