#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/window_request.hpp"
#include "text/code_page.hpp"

namespace wordlark {

namespace {

constexpr const char* windowProgramName = "wordlark-window";

// Next to the running program, wherever it was installed or built; the PATH could name another
// installation's.
std::filesystem::path windowProgramPath() {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::filesystem::path(windowProgramName)
                   : self.parent_path() / windowProgramName;
}

}  // namespace

int startWindowProgram(const WindowRequest& request) {
    if (!WORDLARK_WINDOW_BUILT) {
        std::fputs("wordlark: this build of Wordlark has no window: it was built without SDL2\n",
                   stderr);
        return 1;
    }
    const std::string program = windowProgramPath().string();
    // The working directory is already the one -C chose, so only the window's options go on.
    std::vector<std::string> arguments = {program, "--window", "--scale",
                                          std::to_string(request.scale), "--codepage",
                                          std::to_string(request.codePage.number)};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    std::fprintf(stderr,
                 "wordlark: cannot start the window's program %s: %s (the window comes in the "
                 "wordlark-window package)\n",
                 program.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace wordlark
