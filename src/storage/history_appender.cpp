/*
 * Appends lines to the history file, which is opened, along with any directories it needs, at the
 * first append and stays open until destruction. The first failure is kept in problem_, and every
 * later append then returns at once without trying again.
 */
#include "storage/history_appender.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/retry_interrupted.hpp"

namespace wordlark {

namespace {

// Makes each missing directory on the way, so that only those made here get mode 0700; the
// user's own directories keep theirs. The reason when one cannot be made.
std::optional<std::string> makeDirectories(const std::filesystem::path& directory) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : directory) {
        // For /a/b the steps are /, /a and /a/b. A plain file at the last step gives EEXIST too,
        // so the loop alone does not prove a directory; the stat below does.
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
    // Assigns and tests in one: a reason ends the opening, no reason leaves problem_ empty.
    if ((problem_ = makeDirectories(file_.parent_path()))) {
        return false;
    }
    descriptor_ = retryInterrupted([&] {
        // O_APPEND puts each write at the current end, even when another process has added lines
        // since.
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
    // A short write sets no errno, so it is reported as ENOSPC; the part already written stays in
    // the file.
    if (written < 0 || static_cast<std::size_t>(written) != line.size()) {
        problem_ = file_.string() + ": " + std::strerror(written < 0 ? errno : ENOSPC);
    }
}

}  // namespace wordlark
