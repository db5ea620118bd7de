#include "tst/tst_listing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_test_fixture.hpp"
#include "support/sparse_files.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using TestFileListingTest = testing::FileTest;
namespace fs = std::filesystem;

std::string asOnDisk(std::string_view name) { return std::string(name); }

TEST_F(TestFileListingTest, ListsTestFilesByNameThenExtensionIgnoringCase) {
    for (const char* name : {"c.TsT", "b.TST", "AB.C.TST", "ab.tst", "A-B.TST", "a.tst", "A.TST",
                             "notes.txt", "x.tst.bak", "tst", "LST_FILE.TMP"}) {
        writeFile(name, "VOL x");
    }
    fs::create_directory("DIR.TST");
    fs::create_symlink("b.TST", "LINK.TST");
    fs::create_symlink("missing", "DEAD.TST");
    for (const char* unlistable : {"CR\r.TST", "LF\n.TST", "EOF\x1A.TST"}) {
        writeFile(unlistable, "VOL x");
    }

    listTestFiles(asOnDisk, scratch);

    // Whole names in byte order would put A-B.TST first and AB.C.TST before ab.tst.
    EXPECT_EQ(readFile("LST_FILE.TMP"),
              "A.TST\r\na.tst\r\nA-B.TST\r\nab.tst\r\nAB.C.TST\r\nb.TST\r\nc.TsT\r\nLINK.TST\r\n");
}

TEST_F(TestFileListingTest, TheListingHoldsTheListedFormAndTheNamesOnDiskComeBack) {
    writeFile("le\xC3\xA7on.TST", "VOL x");
    writeFile("A.TST", "VOL a");
    const auto bracketed = [](std::string_view name) { return "<" + std::string(name) + ">"; };
    EXPECT_EQ(listTestFiles(bracketed, scratch), (std::vector<std::string>{"A.TST", "le\xC3\xA7on.TST"}));
    EXPECT_EQ(readFile("LST_FILE.TMP"), "<A.TST>\r\n<le\xC3\xA7on.TST>\r\n");
}

TEST_F(TestFileListingTest, AnEmptyDirectoryGivesAnEmptyListing) {
    writeFile("LST_FILE.TMP", "OLD.TST\r\n");
    listTestFiles(asOnDisk, scratch);
    EXPECT_EQ(readFile("LST_FILE.TMP"), "");
}

TEST_F(TestFileListingTest, FilesOpenMeanwhileAreLeftAsTheyAre) {
    writeFile("A.TST", "VOL a");
    TextWriter staging("NAUKA.TMP", TextWriter::Start::empty);
    staging.writeText("before ");
    listTestFiles(asOnDisk, scratch);
    staging.writeText("after");
    staging.close();
    EXPECT_EQ(readFile("NAUKA.TMP"), "before after");
    EXPECT_EQ(readFile("LST_FILE.TMP"), "A.TST\r\n");
}

TEST_F(TestFileListingTest, AListingThatCannotBeWrittenStops) {
    fs::create_directory("LST_FILE.TMP");
    expectFailureStop(Failure::pathFileAccessError, [this] { listTestFiles(asOnDisk, scratch); });
}

// Only the start of a file is read for its first line, holes or not: a sparse file shows what its
// bytes written out show, and a tebibyte of holes costs no more than a small file.
TEST_F(TestFileListingTest, ASparseFileShowsTheFirstLineOfItsBytesWrittenOut) {
    std::vector<testing::SparseCase> cases = testing::sparseCases();
    for (testing::SparseCase& c : testing::tebibyteCases()) {
        cases.push_back(std::move(c));
    }
    for (const testing::SparseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The start is all that is read of either: a tebibyte's start is enough.
        const std::string start = c.shape.denseBytes(64 * 1024);
        writeFile("DENSE.TST", start);
        if (!c.shape.writeSparse("SPARSE.TST")) {
            GTEST_SKIP() << "the file system of the temporary directory tells no holes";
        }
        EXPECT_EQ(headerLineOf("SPARSE.TST"), headerLineOf("DENSE.TST"));
    }
}

TEST_F(TestFileListingTest, ATitleIsDecodedByItsFilesOwnEncoding) {
    const struct {
        const char* bytes;
        int pageInForce;
        const char* title;
    } cases[] = {
        {"\xEF\xBB\xBFVOL \xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x97\xA5\r\n", 437, "Łódź 日"},
        {"\xEF\xBB\xBFVOL \xC5\x81\r\n", 852, "Ł"},   // the mark holds whatever the page
        {"VOL \x9C\r\n", 437, "£"},
        {"VOL \x9D\r\n", 852, "\u0141"},
        {"\xEF\xBB\xBFVOL a\xFF" "b\r\n", 437, "a\uFFFD" "b"},  // not UTF-8 after all
    };
    for (const auto& c : cases) {
        writeFile("T.TST", c.bytes);
        EXPECT_EQ(listedTitleOf("T.TST", *findCodePage(c.pageInForce)), c.title) << c.bytes;
    }
}

}  // namespace
}  // namespace wordlark
