#include "commands/verbs/whole_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "commands/verbs/verb_failure.hpp"

namespace wordlark {

namespace {

[[noreturn]] void failOn(const std::string& path) {
    throw VerbFailure(path, std::nullopt, std::strerror(errno != 0 ? errno : EIO));
}

}  // namespace

std::string readWholeFile(const std::string& path, std::istream& standardInput) {
    errno = 0;
    if (path == "-") {
        std::ostringstream text;
        text << standardInput.rdbuf();
        return text.str();
    }
    if (std::filesystem::is_directory(path)) {
        throw VerbFailure(path, std::nullopt, "is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        failOn(path);
    }
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        failOn(path);
    }
    return bytes;
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".wordlark-new";
    errno = 0;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            const int error = errno;
            std::filesystem::remove(temporary);
            errno = error;
            failOn(path);
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::filesystem::remove(temporary);
        throw VerbFailure(path, std::nullopt, renamed.message());
    }
}

}  // namespace wordlark
