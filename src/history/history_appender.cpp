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

int openWithoutWaiting(const std::filesystem::path& file, int flags) {
    return retryInterrupted(
        [&] { return ::open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600); });
}

std::string notOwnRegularFile(const std::filesystem::path& file) {
    return file.string() + ": not a regular file of yours";
}

// Whether the last byte is a line end, or there is none; a file that cannot be read there is
// taken to end one.
bool endsWithLineEnd(int descriptor) {
    struct stat status {};
    char last = '\n';
    if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
        retryInterrupted([&] { return pread(descriptor, &last, 1, status.st_size - 1); });
    }
    return last == '\n';
}

}  // namespace

OpenedHistory openHistoryFile(const std::filesystem::path& file, int flags) {
    const bool creates = (flags & O_CREAT) != 0;
    const int access = flags & ~O_CREAT;
    struct stat status {};
    // A device is not even opened: opening one may do something of its own.
    if (stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return {-1, notOwnRegularFile(file)};
    }
    int descriptor = openWithoutWaiting(file, access);
    if (descriptor < 0 && errno == ENOENT && creates) {
        // O_EXCL fails on a link to nothing instead of making the file it points to.
        descriptor = openWithoutWaiting(file, access | O_CREAT | O_EXCL);
        if (descriptor < 0 && errno == EEXIST) {
            descriptor = openWithoutWaiting(file, access);  // made meanwhile by another run?
        }
    }
    if (descriptor < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && lstat(file.c_str(), &link) == 0) {
            return {-1, notOwnRegularFile(file)};  // a link to nothing
        }
        if (error == ENOENT && !creates) {
            return {};
        }
        return {-1, file.string() + ": " + std::strerror(error)};
    }
    // What was opened, which is not always what was looked at before.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        close(descriptor);
        return {-1, notOwnRegularFile(file)};
    }
    // O_NONBLOCK stays set: it changes nothing for a regular file.
    return {descriptor, std::nullopt};
}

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
    // Read as well as written, for its last byte.
    const OpenedHistory opened = openHistoryFile(file_, O_RDWR | O_APPEND | O_CREAT);
    if (opened.descriptor < 0) {
        problem_ = opened.problem;
        return false;
    }
    descriptor_ = opened.descriptor;
    lineEndDue_ = !endsWithLineEnd(descriptor_);
    return true;
}

void HistoryAppender::append(std::string_view line) {
    if (problem_ || (descriptor_ < 0 && !openedFile())) {
        return;
    }
    // The line end goes with the line, in its one write.
    std::string withLineEnd;
    if (lineEndDue_) {
        withLineEnd = "\n" + std::string(line);
    }
    const std::string_view piece = lineEndDue_ ? std::string_view(withLineEnd) : line;
    const ssize_t written =
        retryInterrupted([&] { return write(descriptor_, piece.data(), piece.size()); });
    if (written < 0 || static_cast<std::size_t>(written) != piece.size()) {
        problem_ = file_.string() + ": " + std::strerror(written < 0 ? errno : ENOSPC);
        return;
    }
    lineEndDue_ = false;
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
