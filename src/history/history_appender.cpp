#include "history/history_appender.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "files/retry_interrupted.hpp"

namespace wordlark {

namespace {

// Makes each missing directory on the way, so that only those made here get mode 0700; the
// user's own directories keep theirs. The reason when one cannot be made.
std::optional<std::string> makeDirectories(const std::filesystem::path& directory) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : directory) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return partial.string() + ": " + std::strerror(errno);
        }
    }
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) {
        return directory.string() + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return directory.string() + ": " + std::strerror(ENOTDIR);
    }
    return std::nullopt;
}

}  // namespace

HistoryAppender::HistoryAppender(std::filesystem::path file) : file_(std::move(file)) {}

HistoryAppender::~HistoryAppender() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool HistoryAppender::openedFile() {
    if (file_.empty()) {
        problem_ = "no state directory: neither XDG_STATE_HOME nor HOME is set";
        return false;
    }
    if ((problem_ = makeDirectories(file_.parent_path()))) {
        return false;
    }
    descriptor_ = retryInterrupted([&] {
        return ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    });
    if (descriptor_ < 0) {
        problem_ = file_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void HistoryAppender::append(std::string_view line) {
    if (problem_ || (descriptor_ < 0 && !openedFile())) {
        return;
    }
    const ssize_t written =
        retryInterrupted([&] { return write(descriptor_, line.data(), line.size()); });
    if (written < 0 || static_cast<std::size_t>(written) != line.size()) {
        problem_ = file_.string() + ": " + std::strerror(written < 0 ? errno : ENOSPC);
    }
}

namespace {

std::optional<std::filesystem::path> stateDirectory(const EnvironmentLookup& environment) {
    const char* state = environment("XDG_STATE_HOME");
    if (state != nullptr && std::filesystem::path(state).is_absolute()) {
        return std::filesystem::path(state);
    }
    const char* home = environment("HOME");
    if (home == nullptr || *home == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(home) / ".local" / "state";
}

}  // namespace

HistoryPlace historyPlace(const EnvironmentLookup& environment) {
    const char* setting = environment("WORDLARK_HISTORY");
    HistoryPlace place;
    place.kept = setting == nullptr || std::string_view(setting) != "off";
    if (const std::optional<std::filesystem::path> directory = stateDirectory(environment)) {
        place.file = *directory / "wordlark" / "history.tsv";
    }
    return place;
}

}  // namespace wordlark
