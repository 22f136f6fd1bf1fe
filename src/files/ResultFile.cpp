#include "files/ResultFile.hpp"

#include "files/Platform.hpp"
#include "files/TextScanner.hpp"

#include <cstdio>
#include <utility>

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

namespace {

// Folder and file name of a path written with slashes; "." for a bare name.
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

std::string ResultFile::temporaryPrefix(const std::string& path)
{
    const auto [folder, name] = splitPath(path);
    return folder + "/." + name + ".";
}

bool ResultFile::write(const std::string& path, const Values& values)
{
    const std::string temporary = Platform::writeTemporaryFile(temporaryPrefix(path), format(values));
    if (temporary.empty())
        return false;
    if (Platform::replaceFile(temporary, path)) {
        Platform::flushFolder(splitPath(path).first);
        return true;
    }
    std::remove(temporary.c_str());
    return false;
}
