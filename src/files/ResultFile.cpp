/*
 * Keeps a short list of numbers as plain text. Reading takes at most maxBytes from the start of
 * the file and runs them through a TextScanner, writing joins the numbers with spaces, and change
 * does both around an edit. The file access itself is left to WholeFile.
 */
#include "files/ResultFile.hpp"

#include "files/TextScanner.hpp"
#include "system/WholeFile.hpp"

namespace {

// The three values in order, each 0 that can't be read, with the scanner's reader of their type.
template <class Values, class Value>
Values parseWith(const std::string& text, TextScanner::Read (TextScanner::*read)(Value&))
{
    Values values{};
    TextScanner scanner(text);
    // The one scanner moves on through the text, so the order of the values is the order in the
    // file. What the reader returns is not looked at, so a failed value doesn't stop the ones
    // after it.
    for (Value& value : values)
        (scanner.*read)(value);
    return values;
}

} // namespace

ResultFile::Values ResultFile::parse(const std::string& text)
{
    return parseWith<Values>(text, &TextScanner::readInt);
}

ResultFile::UnsignedValues ResultFile::parseUnsigned(const std::string& text)
{
    return parseWith<UnsignedValues>(text, &TextScanner::readUnsigned);
}

std::string ResultFile::format(const Values& values)
{
    std::string text;
    // Each number is followed by a space, the last one too: 3, 2, 1 becomes "3 2 1 ".
    for (int value : values)
        text += std::to_string(value) + ' ';
    return text;
}

ResultFile::Values ResultFile::read(const std::string& path)
{
    return parse(WholeFile::readStart(path, maxBytes));
}

ResultFile::UnsignedValues ResultFile::readUnsigned(const std::string& path)
{
    return parseUnsigned(WholeFile::readStart(path, maxBytes));
}

std::string ResultFile::temporaryPrefix(const std::string& path)
{
    return WholeFile::temporaryPrefix(path);
}

bool ResultFile::write(const std::string& path, const Values& values)
{
    return WholeFile::write(path, format(values));
}

bool ResultFile::change(const std::string& path, const Edit& edit)
{
    return WholeFile::change(path, maxBytes, [edit](std::string& text) {
        Values values = parse(text);
        // When the edit declines, the text is left as it was read.
        if (!edit(values))
            return false;
        text = format(values);
        return true;
    });
}

int ResultFile::removeStaleTemporaries()
{
    // The time is passed in, so the other overload can be called with any moment as now.
    return removeStaleTemporaries(std::filesystem::file_time_type::clock::now());
}

int ResultFile::removeStaleTemporaries(std::filesystem::file_time_type now)
{
    return WholeFile::removeStaleTemporaries({recordPath, statisticsPath}, now);
}
