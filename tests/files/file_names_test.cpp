/*
 * Checks how the file classes and functions find a file by name, and which failure they report
 * when they cannot use it. The tests create entries in the current directory, open, write or
 * delete them under variants of their names, and then look at the contents and the directory
 * listing. Constructors are checked through expectFailureStop, while the try functions return the
 * failure, or nothing on success.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_test_fixture.hpp"
#include "files/text_file.hpp"

namespace wordlark {
namespace {

using FileNameTest = testing::FileTest;
using Names = std::vector<std::string>;

// Shows by its content which file a name led to, since the tests give each candidate a different
// first line.
std::string firstLineOf(std::string_view name) {
    TextReader file(name);
    return file.readLine();
}

TEST_F(FileNameTest, NamesMatchInAnyLetterCaseWithoutTrailingBlanks) {
    writeFile("Animals.Tst", "VOL Animals");
    for (const char* name : {"Animals.Tst", "ANIMALS.TST", "animals.tst  ", "aNiMaLs.tSt    "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(firstLineOf(name), "VOL Animals");
    }
    // Start::empty drops the old content but keeps the existing entry and its spelling; the second
    // writer then adds to the same file, giving "VOL Renamed!".
    TextWriter renamed("ANIMALS.TST     ", TextWriter::Start::empty);
    renamed.writeText("VOL Renamed");
    // Closed before the same file is opened again, so that the added text lands after this one.
    renamed.close();
    TextWriter appended("animals.TST", TextWriter::Start::afterData);
    appended.writeText("!");
    appended.close();
    EXPECT_EQ(directoryNames(), Names{"Animals.Tst"}) << "no second file in another case";
    EXPECT_EQ(readFile("Animals.Tst"), "VOL Renamed!");
}

// This needs a file system that tells letter case apart, or the three files would be one. For
// "a.TST " there is no exact entry once the blank is dropped, so all three are candidates, and
// capitals sort before small letters in byte order.
TEST_F(FileNameTest, AnExactMatchWinsElseTheFirstInByteOrder) {
    writeFile("a.tst", "VOL lower");
    writeFile("A.TST", "VOL upper");
    writeFile("A.tst", "VOL mixed");
    EXPECT_EQ(firstLineOf("a.tst"), "VOL lower");
    EXPECT_EQ(firstLineOf("A.tst"), "VOL mixed");
    EXPECT_EQ(firstLineOf("a.TST "), "VOL upper") << "\"A.TST\" is first in byte order";
}

// The entry of exactly the name is the file meant even when it is a link to nothing: another
// file whose name differs in case is not taken instead.
TEST_F(FileNameTest, AnExactEntryThatLeadsNowhereIsNotFound) {
    writeFile("A.TST", "VOL upper");
    // The target comes first and the link second: a.tst points to a file that does not exist.
    std::filesystem::create_symlink("GONE.TST", "a.tst");
    expectFailureStop(Failure::fileNotFound, [&] { TextReader file("a.tst"); });
    EXPECT_EQ(firstLineOf("A.tst"), "VOL upper") << "no exact entry: the case variant";
}

// Either way of starting creates a missing file, even if nothing is written. Trailing blanks are
// dropped, and the letter case is kept.
TEST_F(FileNameTest, ANewFileGetsTheNameAsGiven) {
    TextWriter("New.Tst   ", TextWriter::Start::empty).close();
    TextWriter("Scratch.Tmp ", TextWriter::Start::afterData).close();
    EXPECT_EQ(directoryNames(), (Names{"New.Tst", "Scratch.Tmp"}));
}

TEST_F(FileNameTest, NamesThatCouldLeaveTheDirectoryAreRefused) {
    std::filesystem::create_directory("sub");
    // The name with a NUL is given its length of 8, because a C call would stop at the NUL and see
    // "A.TST". Names of 300 characters exceed the usual limit of 255 bytes.
    const std::string refused[] = {
        "",     "   ",      ".",       "..",          ".. ", "../OUT.TST", "sub/IN.TST",
        "/tmp", "sub/",     "sub/..", std::string("A.TST\0.x", 8), std::string(300, 'n'),
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tryOpenForWriting(name), Failure::badFileName);
        EXPECT_EQ(tryOpenForReading(name), Failure::badFileName);
        EXPECT_EQ(tryDeleteFile(name), Failure::badFileName);
        expectFailureStop(Failure::badFileName, [&] { TextWriter(name, TextWriter::Start::afterData); });
        // The object needs a name: "Rewrite(name);" would declare a new variable called name
        // instead of opening the file.
        expectFailureStop(Failure::badFileName, [&] { Rewrite file(name); });
    }
    // No refused call may leave a file behind, here or in the subdirectory.
    EXPECT_EQ(directoryNames(), Names{"sub"});
    EXPECT_TRUE(std::filesystem::is_empty("sub"));
}

TEST_F(FileNameTest, AMissingFileIsNotFound) {
    expectFailureStop(Failure::fileNotFound, [&] { TextReader file("GONE.TST"); });
    EXPECT_EQ(tryOpenForReading("GONE.TST"), Failure::fileNotFound);
    EXPECT_EQ(tryDeleteFile("GONE.TST"), Failure::fileNotFound);
    EXPECT_TRUE(directoryNames().empty()) << "reading creates nothing";
}

// The directory is found in another letter case and then refused by every call. It is empty, so a
// plain remove() would have deleted it; the last check shows that it is still there.
TEST_F(FileNameTest, ADirectoryIsAnAccessError) {
    std::filesystem::create_directory("Folder.TST");
    const std::string name = "FOLDER.TST";
    EXPECT_EQ(tryOpenForReading(name), Failure::pathFileAccessError);
    EXPECT_EQ(tryOpenForWriting(name), Failure::pathFileAccessError);
    EXPECT_EQ(tryDeleteFile(name), Failure::pathFileAccessError);
    expectFailureStop(Failure::pathFileAccessError, [&] { TextWriter(name, TextWriter::Start::afterData); });
    expectFailureStop(Failure::pathFileAccessError, [&] { Rewrite file(name); });
    EXPECT_TRUE(std::filesystem::is_directory("Folder.TST"));
}

// Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so a
// blocking open would hang the test.
TEST_F(FileNameTest, APipeIsRefusedInsteadOfWaitedOn) {
    ASSERT_EQ(mkfifo("PIPE.TST", 0600), 0);
    EXPECT_EQ(tryOpenForReading("PIPE.TST"), Failure::pathFileAccessError);
}

TEST_F(FileNameTest, AProtectedFileIsPermissionDenied) {
    // Permission bits do not stop root, so the expected failures would not occur.
    if (runningAsRoot()) {
        GTEST_SKIP() << "root may read and write any file";
    }
    writeFile("LOCKED.TST", "VOL locked");
    std::filesystem::permissions("LOCKED.TST", std::filesystem::perms::none);
    EXPECT_EQ(tryOpenForReading("locked.tst"), Failure::permissionDenied);
    EXPECT_EQ(tryOpenForWriting("locked.tst"), Failure::permissionDenied);
    expectFailureStop(Failure::permissionDenied, [&] { Rewrite file("locked.tst"); });
    // Reading is allowed again so that the content can be checked: the refused attempts to write
    // must not have emptied the file.
    std::filesystem::permissions("LOCKED.TST", std::filesystem::perms::owner_read);
    EXPECT_EQ(readFile("LOCKED.TST"), "VOL locked");
}

TEST_F(FileNameTest, DeletingFindsTheFileInAnyLetterCase) {
    writeFile("Old.Tst", "VOL old");
    writeFile("KEEP.TST", "VOL keep");
    EXPECT_EQ(tryDeleteFile("OLD.TST     "), std::nullopt);
    EXPECT_EQ(directoryNames(), Names{"KEEP.TST"});
}

}  // namespace
}  // namespace wordlark
