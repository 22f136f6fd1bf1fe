#include "files/ResultFile.hpp"

#include "files/TextScanner.hpp"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

ResultFile::~ResultFile() = default;

ResultFile::Values ResultFile::parse(const std::string& text)
{
    Values values{0, 0, 0};
    TextScanner scanner(text);
    for (int& value : values)
        scanner.readInt(value);
    return values;
}

ResultFile::UnsignedValues ResultFile::parseUnsigned(const std::string& text)
{
    UnsignedValues values{0, 0, 0};
    TextScanner scanner(text);
    for (unsigned& value : values)
        scanner.readUnsigned(value);
    return values;
}

std::string ResultFile::format(const Values& values)
{
    std::string text;
    for (int value : values)
        text += std::to_string(value) + ' ';
    return text;
}

ResultFile::Values ResultFile::read(const std::string& path)
{
    return parse(TextScanner::readFile(path));
}

ResultFile::UnsignedValues ResultFile::readUnsigned(const std::string& path)
{
    return parseUnsigned(TextScanner::readFile(path));
}

bool ResultFile::write(const std::string& path, const Values& values)
{
    const std::string text = format(values);
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "/." + name + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');

    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // Same permissions as a file opened for writing in the usual way.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            written = false;
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.data(), path.c_str()) == 0)
        return true;
    unlink(temporary.data());
    return false;
}
