#include "files/Platform.hpp"

#include <cstddef>

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <malloc.h>
#include <random>

namespace {

// Narrow paths are in the system's ANSI code page, as the C runtime reads them.
std::wstring wide(const std::string& narrow)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, text.data(), size);
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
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
        written = CloseHandle(file) && written;
        if (written)
            return name;
        DeleteFileW(path.c_str());
        return std::string();
    }
    return std::string();
}

bool Platform::replaceFile(const std::string& from, const std::string& to)
{
    // Write-through: the move is on the disk, folder entry included, when this returns.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Platform::flushFolder(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesA(folder.c_str());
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

#else

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            written = false;
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written)
        return name.data();
    unlink(name.data());
    return std::string();
}

bool Platform::replaceFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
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
    // A short write is rare on a local disk; the rest follows at once.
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
#endif
}

void Platform::returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#endif

Platform::~Platform() = default;
