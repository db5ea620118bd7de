// How a verb ends when something fails: whatever escapes its work is one line on standard error
// and exit status 2, never an exception out of main.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <source_location>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "commands/verbs/verbs.hpp"
#include "files/failure.hpp"

namespace wordlark {
namespace {

// Each case throws a different type out of the work, and the text expected depends on the type.
// Since filesystem_error, bad_alloc and length_error all derive from std::exception, the first two
// must be told apart before the general case, which prints what() as it is.
TEST(VerbFailuresTest, EachFailureIsAMessageAndStatusTwo) {
    struct Case {
        const char* label;
        std::function<int()> work;
        std::string said;
    };
    const Case cases[] = {
        {"verb failure", [] () -> int { throw VerbFailure("deck.csv", 3, "bad row"); },
         "wordlark: deck.csv:3: bad row\n"},
        {"storage error",
         [] () -> int {
             throw StorageError(Failure::diskFull, "A.TST", std::source_location::current());
         },
         "wordlark: A.TST: Disk full\n"},
        {"file system error",
         [] () -> int {
             // The message is built from the path and the error code alone; the "status" given
             // here must not show up in it.
             throw std::filesystem::filesystem_error(
                 "status", "x/y.tsv", std::make_error_code(std::errc::filename_too_long));
         },
         "wordlark: x/y.tsv: File name too long\n"},
        {"memory", [] () -> int { throw std::bad_alloc(); }, "wordlark: Out of memory\n"},
        {"anything else", [] () -> int { throw std::length_error("basic_string::_M_create"); },
         "wordlark: basic_string::_M_create\n"},
        {"not even an exception", [] () -> int { throw 42; }, "wordlark: unexpected failure\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const VerbContext context{codePage437(), in, out, err};
        // Neither a success nor a status a verb gives, so a call that threw before assigning would
        // fail the next check as well.
        int status = -1;
        EXPECT_NO_THROW(status = runReportingFailures(context, c.work));
        EXPECT_EQ(status, exitFailed);
        EXPECT_EQ(err.str(), c.said);
        // Standard output may be piped onward, so the message must not appear there.
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace
}  // namespace wordlark
