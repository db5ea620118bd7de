#include "storage/tst_listing.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "storage/failure.hpp"
#include "storage/text_rules.hpp"
#include "storage/file_failures.hpp"
#include "storage/text_file.hpp"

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

std::vector<ListedName> testFilesHere(const std::source_location& where) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir("."), closedir);
    if (!directory) {
        throw StorageError(failureOfError(errno), ".", where);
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
        throw StorageError(failureOfError(errno), ".", where);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The program lists the directory itself instead of running a command interpreter: nothing of
// the environment can change what is run, and the listing has exactly the form its readers
// expect.
std::vector<std::string> testFileNames(std::source_location where) {
    std::vector<std::string> names;
    for (ListedName& listed : testFilesHere(where)) {
        names.push_back(std::move(listed.name));
    }
    return names;
}

std::vector<std::string> listTestFiles(const NameInListing& inListing,
                                       std::source_location where) {
    std::vector<std::string> names = testFileNames(where);
    TextWriter listing(listingFileName, TextWriter::Start::empty, where);
    for (const std::string& name : names) {
        listing.writeLine(inListing(name), where);
    }
    listing.close(where);
    return names;
}

}  // namespace wordlark
