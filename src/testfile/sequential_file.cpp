#include "testfile/sequential_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "testfile/byte_writer.hpp"
#include "testfile/file_failures.hpp"
#include "testfile/line_reader.hpp"
#include "testfile/local_file.hpp"
#include "testfile/replacement_file.hpp"

namespace wordlark {

namespace {

enum class Access { closed, reading, writing };

struct FileSlot {
    Access access = Access::closed;
    LineReader reader;
    ByteWriter writer;
    // Set for a rewrite until it is committed or discarded; the writer writes its temporary file.
    std::optional<Replacement> replacement;
    // The text written since the last line end ends in LF (see endLine).
    bool textEndsInLineFeed = false;
};

std::array<FileSlot, fileNumberCount> fileSlots;

FileSlot& slotOf(int fileNumber) {
    if (fileNumber < 1 || fileNumber > fileNumberCount) {
        stopOnError(Failure::illegalFunctionCall);
    }
    return fileSlots[static_cast<std::size_t>(fileNumber - 1)];
}

// Reading a number that is not open for reading, or writing one that is not open for writing,
// is a fault of the program's own steps; it stops like any other illegal call.
FileSlot& slotOpenFor(int fileNumber, Access access) {
    FileSlot& slot = slotOf(fileNumber);
    if (slot.access != access) {
        stopOnError(Failure::illegalFunctionCall);
    }
    return slot;
}

int descriptorOf(const FileSlot& slot) {
    return slot.access == Access::reading ? slot.reader.descriptor : slot.writer.descriptor;
}

// Writes out what is pending and closes the file, committing a rewrite; the slot is free
// afterwards whatever failed.
std::optional<Failure> finish(FileSlot& slot) {
    std::optional<Failure> failure;
    if (slot.access == Access::writing) {
        failure = flushBytes(slot.writer);
    }
    if (slot.replacement) {
        if (failure) {
            discardReplacement(*slot.replacement);
        } else {
            failure = commitReplacement(*slot.replacement);
        }
    } else {
        const std::optional<Failure> closing = closeDescriptor(descriptorOf(slot));
        failure = failure ? failure : closing;
    }
    slot.access = Access::closed;
    slot.replacement.reset();
    return failure;
}

// The number is free for the new file. Opening a number that is already open first closes the
// earlier file as closeFile would: its pending data are written and a rewrite is committed.
FileSlot& freeSlot(int fileNumber) {
    closeFile(fileNumber);
    return slotOf(fileNumber);
}

void attach(FileSlot& slot, Access access, int descriptor) {
    if (access == Access::reading) {
        startReading(slot.reader, descriptor);
    } else {
        startWriting(slot.writer, descriptor);
    }
    slot.access = access;
}

std::optional<Failure> tryOpen(std::string_view name, int fileNumber, Access access, int flags) {
    FileSlot& slot = freeSlot(fileNumber);
    const OpenedFile opened = openLocalFile(name, flags);
    if (!opened.failure) {
        attach(slot, access, opened.descriptor);
    }
    return opened.failure;
}

// Appending continues after the data. A byte 26 among the last 128 bytes ends the data, so
// writing starts at the first such byte: the file is cut there, because nothing after a byte
// 26 is ever read, and keeping those bytes could bring stale data back into view later.
std::optional<Failure> moveToEndOfData(int descriptor) {
    constexpr off_t tailLength = 128;
    const off_t size = lseek(descriptor, 0, SEEK_END);
    if (size < 0) {
        return failureOfError(errno);
    }
    const off_t tailStart = std::max<off_t>(0, size - tailLength);
    std::array<char, tailLength> tail{};
    const ssize_t count = pread(descriptor, tail.data(), static_cast<std::size_t>(size - tailStart),
                                tailStart);
    if (count < 0) {
        return failureOfError(errno);
    }
    const auto tailEnd = tail.begin() + count;
    const auto marker = std::find(tail.begin(), tailEnd, '\x1A');
    if (marker == tailEnd) {
        return std::nullopt;
    }
    const off_t dataEnd = tailStart + (marker - tail.begin());
    if (ftruncate(descriptor, dataEnd) != 0 || lseek(descriptor, dataEnd, SEEK_SET) < 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

void noteText(FileSlot& slot, std::string_view text) {
    if (!text.empty()) {
        slot.textEndsInLineFeed = text.back() == '\n';
    }
}

std::string_view takeLineEnd(FileSlot& slot) {
    using namespace std::string_view_literals;
    const bool afterLineFeed = slot.textEndsInLineFeed;
    slot.textEndsInLineFeed = false;
    return afterLineFeed ? "\0\r\n"sv : "\r\n"sv;
}

// Writes the two parts and hands them to the operating system; on a failure the file is cut
// back to its length before them (which frees room, so it works on a full disk too).
void writeWhole(ByteWriter& writer, std::string_view first, std::string_view second) {
    stopOnFailure(flushBytes(writer));
    const off_t before = lseek(writer.descriptor, 0, SEEK_CUR);
    std::optional<Failure> failure = writeBytes(writer, first);
    if (!failure) {
        failure = writeBytes(writer, second);
    }
    if (!failure) {
        failure = flushBytes(writer);
    }
    if (failure && before >= 0 && ftruncate(writer.descriptor, before) == 0) {
        lseek(writer.descriptor, before, SEEK_SET);
    }
    stopOnFailure(failure);
}

void abandon(FileSlot& slot) {
    if (slot.replacement) {
        discardReplacement(*slot.replacement);
        slot.replacement.reset();
        slot.access = Access::closed;
    } else if (slot.access != Access::closed) {
        // The program is ending already: what cannot be written is lost without a word.
        finish(slot);
    }
}

}  // namespace

void openForReading(std::string_view name, int fileNumber) {
    stopOnFailure(tryOpenForReading(name, fileNumber));
}

void openForWriting(std::string_view name, int fileNumber) {
    stopOnFailure(tryOpenForWriting(name, fileNumber));
}

void openForAppending(std::string_view name, int fileNumber) {
    FileSlot& slot = freeSlot(fileNumber);
    const OpenedFile opened = openLocalFile(name, O_RDWR | O_CREAT);
    stopOnFailure(opened.failure);
    if (const auto failure = moveToEndOfData(opened.descriptor)) {
        close(opened.descriptor);
        stopOnError(*failure);
    }
    attach(slot, Access::writing, opened.descriptor);
}

void openForRewriting(std::string_view name, int fileNumber) {
    FileSlot& slot = freeSlot(fileNumber);
    const ReplacementStart started = startReplacement(name);
    stopOnFailure(started.failure);
    slot.replacement = started.replacement;
    attach(slot, Access::writing, started.replacement.descriptor);
}

std::optional<Failure> tryOpenForReading(std::string_view name, int fileNumber) {
    return tryOpen(name, fileNumber, Access::reading, O_RDONLY);
}

std::optional<Failure> tryOpenForWriting(std::string_view name, int fileNumber) {
    return tryOpen(name, fileNumber, Access::writing, O_WRONLY | O_CREAT | O_TRUNC);
}

std::string readLine(int fileNumber) {
    LineReader& reader = slotOpenFor(fileNumber, Access::reading).reader;
    if (atEndOfData(reader)) {
        stopOnError(Failure::inputPastEndOfFile);
    }
    return readNextLine(reader);
}

bool atEnd(int fileNumber) {
    return atEndOfData(slotOpenFor(fileNumber, Access::reading).reader);
}

void writeText(int fileNumber, std::string_view text) {
    FileSlot& slot = slotOpenFor(fileNumber, Access::writing);
    noteText(slot, text);
    stopOnFailure(writeBytes(slot.writer, text));
}

void writeLine(int fileNumber, std::string_view text) {
    writeText(fileNumber, text);
    endLine(fileNumber);
}

void endLine(int fileNumber) {
    FileSlot& slot = slotOpenFor(fileNumber, Access::writing);
    stopOnFailure(writeBytes(slot.writer, takeLineEnd(slot)));
}

void writeRecord(int fileNumber, std::string_view text) {
    FileSlot& slot = slotOpenFor(fileNumber, Access::writing);
    noteText(slot, text);
    writeWhole(slot.writer, {}, text);
}

void writeRecordOnNewLine(int fileNumber, std::string_view text) {
    FileSlot& slot = slotOpenFor(fileNumber, Access::writing);
    const std::string_view lineEnd = takeLineEnd(slot);
    noteText(slot, text);
    writeWhole(slot.writer, lineEnd, text);
}

void closeFile(int fileNumber) {
    FileSlot& slot = slotOf(fileNumber);
    if (slot.access != Access::closed) {
        stopOnFailure(finish(slot));
    }
}

void closeAllFiles() {
    for (int fileNumber = 1; fileNumber <= fileNumberCount; ++fileNumber) {
        closeFile(fileNumber);
    }
}

void abandonAllFiles() {
    std::for_each(fileSlots.begin(), fileSlots.end(), abandon);
}

}  // namespace wordlark
