/*
 * Converts a Polish deck between code page 852 and UTF-8 in place and compares the file's bytes
 * before and after. The round trip must restore the original exactly, while a refused or needless
 * conversion must leave the file as it was. The two constants hold the same deck in both encodings
 * and serve as input in one test and as expected output in another.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"
#include "support/test_files.hpp"

namespace wordlark {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::readFile;

using ConvertVerbTest = testing::VerbProcessTest<>;

// The UTF-8 byte order mark; its presence tells such a file from one in a code page.
const std::string mark = "\xEF\xBB\xBF";
// łódź and jabłko in code page 852, as a DOS program wrote them, and in UTF-8.
const std::string polish852 = "VOL Polski\r\n001 \x88\xA2" "d\xAB\x01" "boat\r\n002 jab\x88ko\x01" "apple";
// Byte 88 becomes C5 82, A2 becomes C3 B3 and AB becomes C5 BA. The VOL line, the numbers, the 01
// separators and the line ends are the same in both.
const std::string polishUtf8 =
    mark + "VOL Polski\r\n001 \xC5\x82\xC3\xB3" "d\xC5\xBA\x01" "boat\r\n002 jab\xC5\x82ko\x01" "apple";

TEST_F(ConvertVerbTest, ADosFileGoesToUtf8AndBackToTheSameBytesKeepingItsMode) {
    place("POLSKI.TST", polish852);
    // Mode 0640 is set by hand so that a file written anew with default permissions would be
    // noticed.
    fs::permissions(directory() / "POLSKI.TST", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read);
    ProcessResult result = wordlark({"--codepage", "852", "convert", "POLSKI", "--to", "utf-8"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile((directory() / "POLSKI.TST").string()), polishUtf8);
    EXPECT_EQ(fs::status(directory() / "POLSKI.TST").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The mark tells the file's encoding whatever page is in force.
    result = wordlark({"convert", "POLSKI.TST", "--to", "852"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile((directory() / "POLSKI.TST").string()), polish852);
}

TEST_F(ConvertVerbTest, WhatTheTargetLacksRefusesTheWholeConversion) {
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {"letters_437_lacks", polishUtf8, {"convert", "POLSKI", "--to", "437"},
         "wordlark: POLSKI.TST:2: \"\xC5\x82\" is not in code page 437; it is in code pages 775 "
         "and 852\n"
         "wordlark: POLSKI.TST:2: \"\xC5\xBA\" is not in code page 437; it is in code pages 775 "
         "and 852\n"
         "wordlark: POLSKI.TST:3: \"\xC5\x82\" is not in code page 437; it is in code pages 775 "
         "and 852\n"
         "wordlark: POLSKI.TST: 3 character(s) are not in code page 437: nothing was converted\n"},
        // Byte D5 is unmapped in 857: it has no character that UTF-8 could hold.
        {"a_byte_its_page_leaves_unmapped", "VOL x\r\n001 a\xD5\x01" "b",
         {"--codepage", "857", "convert", "POLSKI", "--to", "utf-8"},
         "wordlark: POLSKI.TST:2: byte D5, which code page 857 leaves without a character, has "
         "none in another encoding\n"
         "wordlark: POLSKI.TST: 1 character(s) are not in UTF-8: nothing was converted\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        place("POLSKI.TST", c.file);
        const ProcessResult result = wordlark(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, c.err);
        // The earlier characters that could be converted must not reach the file either.
        EXPECT_EQ(readFile((directory() / "POLSKI.TST").string()), c.file) << "nothing written";
    }
}

TEST_F(ConvertVerbTest, AFileInTheTargetAlreadyIsLeftAsItIs) {
    place("POLSKI.TST", polishUtf8);
    // 65001 is accepted as another name for UTF-8. Having nothing to do is success, though it is
    // said on standard error.
    const ProcessResult result = wordlark({"convert", "POLSKI", "--to", "65001"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "wordlark: POLSKI.TST: is in UTF-8 already: nothing was changed\n");
    EXPECT_EQ(readFile((directory() / "POLSKI.TST").string()), polishUtf8);
    // An unknown target is wrong usage, status 1, unlike a known one that lacks a character,
    // status 2.
    EXPECT_EQ(wordlark({"convert", "POLSKI", "--to", "1252"}).status, 1) << "no such encoding";
    EXPECT_EQ(wordlark({"convert", "POLSKI"}).status, 1) << "--to is required";
}

}  // namespace
}  // namespace wordlark
