#include "tst/tst_listing.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "files/failure.hpp"
#include "files/file_names.hpp"
#include "files/line_reader.hpp"
#include "files/local_file.hpp"
#include "text/text_encoding.hpp"
#include "text/utf8_text.hpp"
#include "tst/tst_format.hpp"
#include "files/retry_interrupted.hpp"
#include "files/text_file.hpp"
#include "text/text_rules.hpp"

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

std::vector<std::string> listTestFiles(const NameInListing& inListing, const ScratchPlace& scratch,
                                       std::source_location where) {
    std::vector<std::string> names = testFileNames(where);
    TextWriter listing(listingFileName, scratch, TextWriter::Start::empty, where);
    for (const std::string& name : names) {
        listing.writeLine(inListing(name), where);
    }
    listing.close(where);
    return names;
}

namespace {

// Far more than any listing shows of a title, and a single read: a huge file (a sparse one of
// gigabytes costs nothing on disk) lists as fast as a small one.
constexpr std::size_t headerBytesRead = 4096;

}  // namespace

std::string headerLineOf(std::string_view fileName) {
    const OpenedFile opened = openLocalFile(fileName, O_RDONLY);
    if (opened.failure) {
        return {};
    }
    std::vector<char> start(headerBytesRead);
    const ssize_t count = retryInterrupted(
        [&] { return read(opened.descriptor, start.data(), start.size()); });
    close(opened.descriptor);
    if (count <= 0) {
        return {};
    }
    LineReader reader;
    startReadingBytes(reader, std::string_view(start.data(), static_cast<std::size_t>(count)),
                      std::string(fileName));
    return atEndOfData(reader, std::source_location::current())
               ? std::string()
               : readNextLine(reader, std::source_location::current());
}

std::string listedTitleOf(std::string_view fileName, const CodePage& inForce) {
    const std::string line = headerLineOf(fileName);
    if (line.starts_with(byteOrderMark)) {
        return TextEncoding::utf8().decoded(titleOf(line.substr(byteOrderMark.size())));
    }
    return TextEncoding::of(inForce).decoded(titleOf(line));
}

std::filesystem::path testFilePath(std::string_view name) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    return directory / resolveFileName(name).name;
}

}  // namespace wordlark
