/*
 * Shows notices of several lengths on the fixture's console and checks where text, frame and
 * colours land. A key is queued before each showNotice call. A snapshot asked for ahead of that
 * key keeps a page to look at later, while screen() is read once the call has returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/console_fixture.hpp"
#include "ui/notice.hpp"

namespace wordlark {
namespace {

using NoticeTest = testing::ConsoleTest;

// The text between the notice's side lines, without the blank after the left one.
std::string noticeText(const Page& page, int row) {
    std::string text = rowText(page, row, 11, 70);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST_F(NoticeTest, AShortNoticeIsOneRowBetweenItsFrameLines) {
    console.snapshot().type(characterKey('x'));
    showNotice(program, "NAME.TST was not deleted: File not found.");
    const Page& page = console.snapshots()[0].page;
    EXPECT_EQ(rowText(page, 11, 9, 9), pcText("\xDA"));
    EXPECT_EQ(noticeText(page, 12), "NAME.TST was not deleted: File not found.");
    EXPECT_EQ(rowText(page, 13, 54, 72), pcText("[ Press any key ]\xC4\xD9"));
    EXPECT_EQ(attributeAt(page, 12, 9), 0x4E);
    EXPECT_EQ(program.currentAttribute(), 0x07);
}

TEST_F(NoticeTest, ALongNoticeWrapsAtBlanksAndShowsEveryWord) {
    const std::string text =
        "The entry numbers up to FFF are all used: no entry can be added.";
    console.snapshot().type(characterKey('x'));
    showNotice(program, text);
    const Page& page = console.snapshots()[0].page;
    // A row holds 60 columns: these words take 57, and " added." would make 64.
    EXPECT_EQ(noticeText(page, 12), "The entry numbers up to FFF are all used: no entry can be");
    EXPECT_EQ(noticeText(page, 13), "added.");
    EXPECT_EQ(rowText(page, 14, 54, 72), pcText("[ Press any key ]\xC4\xD9")) << "the frame grows";
}

TEST_F(NoticeTest, AWordLongerThanARowIsCutIntoRows) {
    console.type(characterKey('x'));
    showNotice(program, "\"" + std::string(70, 'N') + ".TST\" can't be a test file.");
    EXPECT_EQ(noticeText(screen(), 12), "\"" + std::string(59, 'N'));
    EXPECT_EQ(noticeText(screen(), 13), std::string(11, 'N') + ".TST\" can't be a test file.");
}

TEST_F(NoticeTest, RowsOfWideCharactersBreakWithinTheirColumnsAndTheFrameStaysWhole) {
    std::string wide;
    for (int character = 0; character < 40; ++character) {
        wide += "語";
    }
    console.type(characterKey('x'));
    showNotice(program, "\"" + wide + ".TST\" can't be a test file.");
    // 29 of them take 58 columns after the quote; the 30th would pass the 60.
    EXPECT_EQ(noticeText(screen(), 12), "\"" + wide.substr(0, 29 * 3));
    EXPECT_EQ(noticeText(screen(), 13), wide.substr(29 * 3) + ".TST\" can't be a test file.");
    // The first row leaves one column over and the second eleven, so the side line keeps to column
    // 72 only if the padding is counted in columns, not in the three bytes of each character.
    for (const int row : {12, 13}) {
        EXPECT_EQ(rowText(screen(), row, 72, 72), pcText("\xB3")) << "row " << row;
    }
}

}  // namespace
}  // namespace wordlark
