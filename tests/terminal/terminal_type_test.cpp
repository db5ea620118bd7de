// What the program says of a terminal type it cannot use: a type it does not know, with the one
// to try instead, and a description it could not read for want of file descriptors.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal/terminal_type.hpp"

namespace wordlark {
namespace {

std::string refusalOf(const char* term) {
    try {
        checkTerminalType(term);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(TerminalTypeTest, AnUnknownTypeNamesTheOneToTry) {
    const std::string said = refusalOf("no-such-terminal-here");
    EXPECT_NE(said.find("unknown terminal type \"no-such-terminal-here\""), std::string::npos)
        << said;
    EXPECT_NE(said.find("TERM=xterm-256color"), std::string::npos) << said;
}

// In a child, every descriptor the limit allows taken: a type the machine knows is then not
// "unknown", and the refusal says what is really wrong.
TEST(TerminalTypeTest, NoFileLeftToOpenIsNotAnUnknownType) {
    ASSERT_EQ(refusalOf("xterm"), "") << "the machine knows xterm";
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit few{64, 64};
        setrlimit(RLIMIT_NOFILE, &few);
        std::vector<int> taken;
        for (int descriptor; (descriptor = open("/dev/null", O_RDONLY)) >= 0;) {
            taken.push_back(descriptor);
        }
        std::string said;
        try {
            checkTerminalType("xterm");
        } catch (const std::runtime_error& error) {
            // UBSan's look at the exception's type needs a descriptor of its own.
            for (const int descriptor : taken) {
                close(descriptor);
            }
            said = error.what();
        }
        [[maybe_unused]] const ssize_t written = write(ends[1], said.data(), said.size());
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    std::array<char, 512> piece{};
    for (ssize_t count; (count = read(ends[0], piece.data(), piece.size())) > 0;) {
        said.append(piece.data(), static_cast<std::size_t>(count));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended by " << status;
    EXPECT_EQ(said.find("unknown terminal type"), std::string::npos) << said;
    EXPECT_NE(said.find("no more files can be opened"), std::string::npos) << said;
}

}  // namespace
}  // namespace wordlark
