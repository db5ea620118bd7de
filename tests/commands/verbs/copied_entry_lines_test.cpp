// The entry lines a writer copies: counted to the end before the first is given, so that a file
// of more than a test file holds is refused before anything is written, and refused still
// should it grow past the limit while it is copied.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "commands/verbs/stored_test_file.hpp"
#include "commands/verbs/verbs.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

// Every other entry line, by place.
bool evenPlace(std::size_t place, std::string_view) { return place % 2 == 0; }

std::string refusalOf(const std::function<void()>& copying) {
    try {
        copying();
    } catch (const VerbFailure& failure) {
        return failure.file() + ": " + failure.what();
    }
    return "none";
}

TEST(CopiedEntryLinesTest, MoreThanATestFileHoldsIsRefusedBeforeTheFirstLine) {
    const testing::TemporaryWorkingDirectory directory;
    struct Case {
        int entries;
        EntryLineChoice chosen;
        std::string refusal;
    };
    const Case cases[] = {
        {4095, {}, "none"},
        {4096, {}, "A.TST: 4096 entries; a test file holds at most 4095"},
        {8190, evenPlace, "none"},
        {8192, evenPlace, "A.TST: 4096 entries; a test file holds at most 4095"},
        {9000, {}, "A.TST: 9000 entries; a test file holds at most 4095"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        testing::writeFile("A.TST",
                           testing::testFileBytes("A", testing::numberedEntries(c.entries)));
        TestFileLines file("A.TST");
        std::vector<std::string> copied;
        const std::string refusal = refusalOf([&] {
            CopiedEntryLines lines(file, c.chosen);
            while (const std::optional<std::string> line = lines.next()) {
                copied.push_back(*line);
            }
        });
        EXPECT_EQ(refusal, c.refusal);
        if (c.refusal != "none") {
            EXPECT_TRUE(copied.empty()) << copied.size() << " lines given";
            continue;
        }
        const int expected = c.chosen ? c.entries / 2 : c.entries;
        ASSERT_EQ(copied.size(), static_cast<std::size_t>(expected));
        const std::string last = std::to_string(c.chosen ? c.entries - 1 : c.entries);
        EXPECT_EQ(copied.front(), testing::entryLine(1, "q1", "a1"));
        EXPECT_EQ(copied.back(), testing::entryLine(std::stoi(last), "q" + last, "a" + last));
    }
}

// A program that writes the file in place (Add new entries appends) between the count and the
// copy.
TEST(CopiedEntryLinesTest, AFileThatGrowsPastTheLimitWhileCopiedIsRefusedAtThatLine) {
    const testing::TemporaryWorkingDirectory directory;
    testing::writeFile("A.TST", testing::testFileBytes("A", testing::numberedEntries(4095)));
    TestFileLines file("A.TST");
    CopiedEntryLines lines(file, {});
    std::ofstream("A.TST", std::ios::binary | std::ios::app)
        << "\r\n" + testing::entryLine(4096, "q", "a") + "\r\n" +
               testing::entryLine(4097, "q", "a");
    int copied = 0;
    const std::string refusal = refusalOf([&] {
        while (lines.next()) {
            ++copied;
        }
    });
    EXPECT_EQ(refusal, "A.TST: 4097 entries; a test file holds at most 4095");
    EXPECT_EQ(copied, 4095);
}

}  // namespace
}  // namespace wordlark
