#include "shell/test_file_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "console/failure.hpp"
#include "console/text.hpp"
#include "testfile/byte_writer.hpp"
#include "testfile/file_failures.hpp"
#include "testfile/local_file.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark {

namespace {

constexpr std::string_view testFileExtension = ".tst";

// A listed name with what it is sorted by: the name before its last '.', then the extension,
// letter case not significant; the bytes of the whole name settle ties.
struct ListedName {
    std::string name;
    std::string foldedStem;
    std::string foldedExtension;

    explicit ListedName(std::string whole) : name(std::move(whole)) {
        const std::size_t dot = name.rfind('.');
        foldedStem = lowerAsciiLetters(std::string_view(name).substr(0, dot));
        foldedExtension = lowerAsciiLetters(std::string_view(name).substr(dot + 1));
    }

    bool operator<(const ListedName& other) const {
        return std::tie(foldedStem, foldedExtension, name) <
               std::tie(other.foldedStem, other.foldedExtension, other.name);
    }
};

// A name that holds CR, LF or byte 26 would not come back as one line of the listing.
bool isTestFileName(std::string_view name) {
    return name.size() >= testFileExtension.size() &&
           lowerAsciiLetters(name.substr(name.size() - testFileExtension.size())) ==
               testFileExtension &&
           name.find_first_of("\r\n\x1A") == std::string_view::npos;
}

bool isRegularFile(int directory, const char* name) {
    struct stat status {};
    return fstatat(directory, name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

std::vector<ListedName> testFilesHere() {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir("."), closedir);
    if (!directory) {
        stopOnError(failureOfError(errno));
    }
    std::vector<ListedName> names;
    errno = 0;
    while (const dirent* entry = readdir(directory.get())) {
        if (isTestFileName(entry->d_name) && isRegularFile(dirfd(directory.get()), entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
        errno = 0;
    }
    if (errno != 0) {
        stopOnError(failureOfError(errno));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The program lists the directory itself instead of running a command interpreter: nothing of
// the environment can change what is run, and the listing has exactly the form its readers
// expect. It writes through a descriptor of its own, like a separate program would, and so
// leaves the four file numbers as they are.
void listTestFiles() {
    const std::vector<ListedName> names = testFilesHere();
    const OpenedFile listing = openLocalFile(listingFileName, O_WRONLY | O_CREAT | O_TRUNC);
    stopOnFailure(listing.failure);
    ByteWriter writer;
    startWriting(writer, listing.descriptor);
    std::optional<Failure> failure;
    for (auto name = names.begin(); name != names.end() && !failure; ++name) {
        failure = writeBytes(writer, name->name + "\r\n");
    }
    if (!failure) {
        failure = flushBytes(writer);
    }
    const std::optional<Failure> closing = closeDescriptor(listing.descriptor);
    stopOnFailure(failure ? failure : closing);
}

void openTestFileListing(int fileNumber) {
    closeAllFiles();
    listTestFiles();
    openForReading(listingFileName, fileNumber);
}

}  // namespace wordlark
