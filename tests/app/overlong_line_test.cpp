// The verbs that read a whole test file and write what they read refuse a file with a line
// longer than the reading keeps, before they write anything: what they wrote would be cut.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/verb_process_fixture.hpp"

namespace wordlark {
namespace {

using testing::DirectoryFiles;
using testing::ProcessResult;

// The third line is 40,000 characters long.
const std::string longDeck = "VOL Long\r\n001 cat\x01kot\r\n002 " + std::string(40000, 'x') +
                             "\x01y\r\n003 dog\x01pies";

struct OverlongCase {
    const char* label;
    std::vector<std::string> arguments;

    friend void PrintTo(const OverlongCase& c, std::ostream* out) { *out << c.label; }
};

class OverlongLine : public testing::VerbProcessTest<>,
                     public ::testing::WithParamInterface<OverlongCase> {};

TEST_P(OverlongLine, IsRefusedNamingTheFileAndLineBeforeAnythingIsWritten) {
    place("LONG.TST", longDeck);
    // An edit of another entry, which would write the long line back cut.
    place("editor.sh", "#!/bin/sh\ntouch ran\nsed -i 's/^001\\tcat/001\\tcow/' \"$1\"\n");
    std::filesystem::permissions(directory() / "editor.sh", std::filesystem::perms::owner_all);
    const DirectoryFiles before = files();
    const ProcessResult result =
        wordlark(GetParam().arguments, {}, {{"VISUAL", "./editor.sh"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.empty()) << result.out.size() << " bytes on standard output";
    EXPECT_EQ(result.err, "wordlark: LONG.TST:3: the line is longer than 32767 characters, which "
                          "would be cut; nothing is written\n");
    const DirectoryFiles after = files();
    EXPECT_TRUE(after == before) << after.size() << " files after, " << before.size() << " before";
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, OverlongLine,
    ::testing::Values(OverlongCase{"export", {"export", "long"}},
                      OverlongCase{"export_to_a_file", {"export", "long", "-o", "long.txt"}},
                      OverlongCase{"reverse", {"reverse", "long", "rev"}},
                      OverlongCase{"edit", {"edit", "long"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace wordlark
