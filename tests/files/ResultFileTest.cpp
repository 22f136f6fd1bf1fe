#include "files/ResultFile.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using Values = ResultFile::Values;

TEST(ResultFile, ReadsThreeValuesAnyLayoutWithZerosAfterTheFirstBadOne)
{
    const std::pair<const char*, Values> cases[] = {
        {"12 7 9", {12, 7, 9}},
        {"12\n7\n9\n", {12, 7, 9}},
        {"7", {7, 0, 0}},
        {"", {0, 0, 0}},
        {"5 x 9", {5, 0, 0}},
        {"-4 2 1 ", {-4, 2, 1}},
        {"99999999999 5 5", {2147483647, 0, 0}},
        {"1 2 3 4", {1, 2, 3}},
        {"\x01\xff\x7f", {0, 0, 0}},
    };
    for (const auto& [text, values] : cases)
        EXPECT_EQ(ResultFile::parse(text), values) << text;
}

TEST(ResultFile, FormatsEachValueFollowedByOneBlank)
{
    EXPECT_EQ(ResultFile::format({12, 0, 7}), "12 0 7 ");
    EXPECT_EQ(ResultFile::format({-3, 2147483647, 0}), "-3 2147483647 0 ");
}

TEST(ResultFile, WritesTheExactBytesAndLeavesNoTemporaryFileBehind)
{
    ScratchDir dir(ScratchDir::Media::None);
    dir.write("data/rekord.dat", "1\n2\n3\n");
    EXPECT_TRUE(ResultFile::write("data/rekord.dat", {12, 0, 7}));
    EXPECT_EQ(dir.read("data/rekord.dat"), "12 0 7 ");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path() + "/data"))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ResultFile, AFolderThatCantTakeTheFileLeavesThingsAsTheyWere)
{
    ScratchDir dir(ScratchDir::Media::None);
    std::filesystem::create_directory(dir.path() + "/data/rekord.dat");
    EXPECT_FALSE(ResultFile::write("data/rekord.dat", {1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/data/rekord.dat"));
    EXPECT_EQ(ResultFile::read("data/rekord.dat"), (Values{0, 0, 0}));

    dir.remove("data");
    EXPECT_FALSE(ResultFile::write("data/rekord.dat", {1, 2, 3}));
    EXPECT_FALSE(dir.exists("data"));
}
