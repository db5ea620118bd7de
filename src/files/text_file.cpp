/*
 * Opens files by name or from the scratch place and reads or writes them line by line, turning the
 * Failure values of the layers below into StorageError. Reading goes through a LineReader whose
 * buffer can be lent and taken back between lines. Writing collects bytes in a ByteWriter, while a
 * flag remembers whether the text since the last line end ends in LF, which decides the next line
 * end. TextWriter owns its descriptor as long as open_ is set; Rewrite answers for its staged copy
 * as long as pending_ is set, through commit, or through stage and then commitTogether.
 */
#include "files/text_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "files/entry_kind.hpp"
#include "files/failure.hpp"
#include "files/file_names.hpp"
#include "files/local_file.hpp"
#include "files/retry_interrupted.hpp"
#include "text/utf8_text.hpp"

namespace wordlark {

namespace {

OpenedFile openedOrThrow(std::string_view name, int flags, const Where& where) {
    const OpenedFile opened = openLocalFile(name, flags);
    if (opened.failure) {
        throw StorageError(*opened.failure, std::string(name), where);
    }
    return opened;
}

int openOrThrow(std::string_view name, int flags, const Where& where) {
    return openedOrThrow(name, flags, where).descriptor;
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
    // A file shorter than the tail is read from its start; without the clamp pread would get a
    // negative offset and fail.
    const off_t tailStart = std::max<off_t>(0, size - tailLength);
    std::array<char, tailLength> tail{};
    const ssize_t count = pread(descriptor, tail.data(), static_cast<std::size_t>(size - tailStart),
                                tailStart);
    if (count < 0) {
        return failureOfError(errno);
    }
    const auto tailEnd = tail.begin() + count;
    const auto marker = std::find(tail.begin(), tailEnd, '\x1A');
    // Nothing to cut, and the lseek above has already left the offset at the end of the file:
    // pread does not move it.
    if (marker == tailEnd) {
        return std::nullopt;
    }
    // In a file of 300 bytes the tail starts at 172; a byte 26 at index 100 of the tail gives 272,
    // so bytes 272 to 299 go.
    const off_t dataEnd = tailStart + (marker - tail.begin());
    if (ftruncate(descriptor, dataEnd) != 0 || lseek(descriptor, dataEnd, SEEK_SET) < 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

// Places a descriptor just opened where `start` says writing begins.
int startAt(int descriptor, TextWriter::Start start, const std::string& name, const Where& where) {
    std::optional<Failure> failure;
    if (start == TextWriter::Start::empty) {
        if (ftruncate(descriptor, 0) != 0) {
            failure = failureOfError(errno);
        }
    } else {
        failure = moveToEndOfData(descriptor);
    }
    if (failure) {
        // No writer owns the descriptor yet, so it is closed here. The failure was taken from
        // errno before, so close cannot change what is reported.
        close(descriptor);
        throw StorageError(*failure, name, where);
    }
    return descriptor;
}

int openReplaced(std::string_view name, const Where& where) {
    // This also covers a name that does not resolve, which is why the failure of the second
    // resolveFileName below is not looked at.
    const std::optional<Failure> refusal = newFileRefusal(name);
    OpenedFile opened =
        refusal ? OpenedFile{-1, refusal}
                : openOwnRegularFile(AT_FDCWD, resolveFileName(name).name, O_WRONLY);
    if (opened.failure) {
        throw StorageError(*opened.failure, std::string(name), where);
    }
    // Emptied in place: the replaced test file keeps its permissions, and can be replaced in a
    // directory that may not be written.
    return startAt(opened.descriptor, TextWriter::Start::empty, std::string(name), where);
}

int openForWriting(std::string_view name, TextWriter::Start start, const Where& where) {
    if (start == TextWriter::Start::replaced) {
        return openReplaced(name, where);
    }
    if (start == TextWriter::Start::empty) {
        return openOrThrow(name, O_WRONLY | O_CREAT | O_TRUNC, where);
    }
    // Read access is needed as well, because moveToEndOfData looks for a byte 26 with pread.
    return startAt(openOrThrow(name, O_RDWR | O_CREAT, where), start, std::string(name), where);
}

OpenedScratchFile openScratchOrThrow(ScratchName scratch, const ScratchPlace& place,
                                     ScratchAccess access, const Where& where) {
    OpenedScratchFile opened = place.open(scratch, access);
    if (opened.file.failure) {
        throw StorageError(*opened.file.failure, opened.path, where);
    }
    return opened;
}

Replacement startedOrThrow(ReplacementStart started, std::string_view name, const Where& where) {
    if (started.failure) {
        throw StorageError(*started.failure, std::string(name), where);
    }
    return std::move(started.replacement);
}

}  // namespace

TextReader::TextReader(std::string_view name, Where where)
    : TextReader(std::string(name), openedOrThrow(name, O_RDONLY, where)) {}

// Named by its path, so that a failure names the private directory when it is there.
TextReader::TextReader(ScratchName scratch, const ScratchPlace& place, Where where)
    : TextReader(openScratchOrThrow(scratch, place, ScratchAccess::reading, where)) {}

TextReader::TextReader(OpenedScratchFile opened)
    : TextReader(std::move(opened.path), opened.file) {}

TextReader::TextReader(std::string name, const OpenedFile& opened)
    : name_(std::move(name)), identity_(opened.identity) {
    startReading(reader_, opened.descriptor, name_);
    // One small read of its own, so that a reader that seeks straight to a line knows it too.
    std::array<char, wordlark::byteOrderMark.size()> start{};
    const ssize_t got = retryInterrupted(
        [&] { return pread(opened.descriptor, start.data(), start.size(), 0); });
    // A failed read and a file shorter than the mark both count as having no mark; neither is an
    // error here.
    byteOrderMark_ = got == static_cast<ssize_t>(start.size()) &&
                     std::string_view(start.data(), start.size()) == wordlark::byteOrderMark;
    if (byteOrderMark_) {
        seekReader(reader_, wordlark::byteOrderMark.size(), std::nullopt, std::nullopt, Where::current());
    }
}

TextReader::~TextReader() {
    if (reader_.descriptor >= 0) {
        close(reader_.descriptor);
    }
}

TextReader::TextReader(TextReader&& other) noexcept
    : name_(std::move(other.name_)),
      reader_(std::move(other.reader_)),
      identity_(other.identity_),
      byteOrderMark_(other.byteOrderMark_) {
    // Moving leaves the old number in place, and the other reader's destructor would close the
    // descriptor this one now uses.
    other.reader_.descriptor = -1;
}

bool TextReader::atEnd(Where where) { return atEndOfData(reader_, where); }

std::string TextReader::readLine(Where where) {
    if (atEndOfData(reader_, where)) {
        throw StorageError(Failure::inputPastEndOfFile, name_, where);
    }
    return readNextLine(reader_, where);
}

void TextReader::useBuffer(ReadBuffer buffer) {
    // This must come before the buffer is exchanged: bytes loaded but not read yet go with the old
    // buffer and have to be read from the file again.
    unloadBuffer();
    reader_.buffer = std::move(buffer.bytes);
    reader_.capacity = reader_.buffer ? buffer.capacity : 0;
    // The lent buffer is the one read into, whatever its size: none is made in its place.
    if (reader_.buffer) {
        reader_.bufferSize = buffer.capacity;
    }
}

ReadBuffer TextReader::releaseBuffer() {
    unloadBuffer();
    // The capacity falls to 0 together with the buffer, so that the reader does not count on room
    // it has given away.
    return {std::move(reader_.buffer), std::exchange(reader_.capacity, 0)};
}

// The next read starts at the next byte not read yet, whatever buffer it then goes to.
void TextReader::unloadBuffer() {
    // With bufferOffset 4096 and position 100, both offsets become 4196, and what was loaded
    // beyond that is read again. The position has to be added before it is cleared.
    reader_.bufferOffset += reader_.position;
    reader_.loadedEnd = reader_.bufferOffset;
    reader_.position = 0;
    reader_.filled = 0;
}

void TextReader::seekTo(std::uint64_t offset, std::optional<bool> lineFeedEndsLines,
                        std::optional<std::uint64_t> wanted, Where where) {
    // The start of the data is after the byte order mark.
    const std::uint64_t start = byteOrderMark_ ? wordlark::byteOrderMark.size() : 0;
    // Offsets count from the start of the file, mark included: in a file with the mark, offset 0
    // becomes 3, while 500 stays 500.
    seekReader(reader_, std::max(offset, start), lineFeedEndsLines, wanted, where);
}

LineWriter::LineWriter(std::string name, int descriptor) : name_(std::move(name)) {
    startWriting(writer_, descriptor);
}

void LineWriter::fail(Failure failure, Where where) const {
    throw StorageError(failure, name_, where);
}

void LineWriter::noteText(std::string_view text) {
    // Empty text adds no byte, so what the text before it ended in still holds.
    if (!text.empty()) {
        textEndsInLineFeed_ = text.back() == '\n';
    }
}

std::string_view LineWriter::takeLineEnd() {
    using namespace std::string_view_literals;
    // Taking the line end clears the flag, since the next line has no text yet. The sv literals
    // keep the NUL: after "abc" and an LF come the three bytes NUL, CR, LF, where a plain C string
    // would end before its first byte.
    return std::exchange(textEndsInLineFeed_, false) ? "\0\r\n"sv : "\r\n"sv;
}

void LineWriter::writeText(std::string_view text, Where where) {
    noteText(text);
    if (const auto failure = writeBytes(writer_, text)) {
        fail(*failure, where);
    }
}

void LineWriter::writeLine(std::string_view text, Where where) {
    writeText(text, where);
    endLine(where);
}

void LineWriter::endLine(Where where) {
    if (const auto failure = writeBytes(writer_, takeLineEnd())) {
        fail(*failure, where);
    }
}

void LineWriter::writeRecord(std::string_view text, Where where) {
    noteText(text);
    writeWhole({}, text, where);
}

void LineWriter::writeRecordOnNewLine(std::string_view text, Where where) {
    // The order matters: the line end belongs to the text before, and only then may the flag
    // describe the new text. The other way round, a record ending in LF would get the NUL in front
    // of it and lose it at its own end.
    const std::string_view lineEnd = takeLineEnd();
    noteText(text);
    writeWhole(lineEnd, text, where);
}

// Writes the two parts and hands them to the operating system; on a failure the file is cut
// back to its length before them (which frees room, so it works on a full disk too). Where they
// began is asked of the system only then: a record a question costs one write(2), no lseek(2).
void LineWriter::writeWhole(std::string_view first, std::string_view second, Where where) {
    // Earlier text leaves the buffer first, so that cutting back after a failure takes away bytes
    // of this record only.
    if (const auto failure = flushBytes(writer_)) {
        fail(*failure, where);
    }
    const std::uint64_t handedBefore = writer_.handedOver;
    std::optional<Failure> failure = writeBytes(writer_, first);
    if (!failure) {
        failure = writeBytes(writer_, second);
    }
    if (!failure) {
        failure = flushBytes(writer_);
    }
    if (failure) {
        const off_t reached = lseek(writer_.descriptor, 0, SEEK_CUR);
        // If 50 bytes of the record were handed over and the offset is now 1050, the record began
        // at 1000.
        const auto before = reached - static_cast<off_t>(writer_.handedOver - handedBefore);
        if (reached >= 0 && before >= 0 && ftruncate(writer_.descriptor, before) == 0) {
            // ftruncate does not move the offset; left at 1050, the next write would leave a gap
            // of NUL bytes after 1000. Whether or not the cut succeeds, the first failure is the
            // one thrown.
            lseek(writer_.descriptor, before, SEEK_SET);
        }
        fail(*failure, where);
    }
}

TextWriter::TextWriter(std::string_view name, Start start, Where where)
    : TextWriter(std::string(name), openForWriting(name, start, where)) {}

TextWriter::TextWriter(ScratchName scratch, const ScratchPlace& place, Start start, Where where)
    : TextWriter([&] {
          if (start == Start::empty) {
              return openScratchOrThrow(scratch, place, ScratchAccess::emptyForWriting, where);
          }
          OpenedScratchFile opened =
              openScratchOrThrow(scratch, place, ScratchAccess::keptForWriting, where);
          opened.file.descriptor = startAt(opened.file.descriptor, start, opened.path, where);
          return opened;
      }()) {}

TextWriter::TextWriter(OpenedScratchFile opened)
    : TextWriter(std::move(opened.path), opened.file.descriptor) {}

TextWriter::TextWriter(std::string name, int descriptor)
    : LineWriter(std::move(name), descriptor) {}

TextWriter::~TextWriter() {
    // Not set after close() or a move: closing the same number again could hit a file opened
    // since.
    if (open_) {
        flush();
        ::close(descriptor());
    }
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : LineWriter(std::move(other)), open_(std::exchange(other.open_, false)) {}

void TextWriter::reserveRoom(std::uint64_t bytes) {
    // The offset asked for below counts only bytes already handed to the system, so the buffer has
    // to be empty for it to be the end of the text.
    if (flush()) {
        return;  // the next write meets the failure again and reports it
    }
    const off_t end = lseek(descriptor(), 0, SEEK_CUR);
    if (end >= 0 && bytes > 0) {
        fallocate(descriptor(), FALLOC_FL_KEEP_SIZE, end, static_cast<off_t>(bytes));
    }
}

FileIdentity TextWriter::close(Where where) {
    // Cleared first, so that the destructor does not close the descriptor again when this throws.
    open_ = false;
    std::optional<Failure> failure = flush();
    // None only where fstat(2) fails on an open file: then the file is taken for another's.
    const FileIdentity closedAs = identityOf(descriptor()).value_or(FileIdentity{});
    // The identity is taken after the flush, which may still change the file, and before the
    // descriptor is gone. Closing happens even if the flush failed, and the flush's failure is
    // then the one reported.
    const std::optional<Failure> closing = closeDescriptor(descriptor());
    if (failure || closing) {
        fail(failure ? *failure : *closing, where);
    }
    return closedAs;
}

Rewrite::Rewrite(std::string_view name, Where where)
    : Rewrite(std::string(), startedOrThrow(startReplacement(name), name, where)) {}

Rewrite::Rewrite(NewFileAt file, Where where)
    : Rewrite(std::string(file.path), startedOrThrow(startNewFile(file.path), file.path, where)) {}

// The failures name the file as the user gave it, else by its real name.
Rewrite::Rewrite(std::string name, Replacement replacement)
    : LineWriter(name.empty() ? replacement.targetName : std::move(name),
                 replacement.descriptor),
      replacement_(std::move(replacement)) {}

Rewrite::~Rewrite() {
    // Still set after a successful stage(), so a staged rewrite dropped before commitTogether is
    // discarded too.
    if (pending_) {
        discardReplacement(replacement_);
    }
}

Rewrite::Rewrite(Rewrite&& other) noexcept
    : LineWriter(std::move(other)),
      replacement_(std::move(other.replacement_)),
      pending_(std::exchange(other.pending_, false)) {}

void Rewrite::commit(Where where) { commitExpecting(std::nullopt, where); }

bool Rewrite::commitIfUnchanged(const FileIdentity& opened, Where where) {
    return commitExpecting(opened, where);
}

bool Rewrite::commitExpecting(const std::optional<FileIdentity>& expected, const Where& where) {
    // From here on the destructor leaves the replacement alone, so a failed flush has to discard
    // it here.
    pending_ = false;
    if (const auto failure = flush()) {
        discardReplacement(replacement_);
        fail(*failure, where);
    }
    const CommitOutcome outcome = commitReplacement(replacement_, expected);
    if (outcome.failure) {
        fail(*outcome.failure, where);
    }
    // A changed target is an answer, not a failure. commit() expects no identity and ignores the
    // result.
    return !outcome.targetChanged;
}

void Rewrite::stage(Where where) {
    std::optional<Failure> failure = flush();
    if (failure) {
        discardReplacement(replacement_);
    } else {
        failure = stageReplacement(replacement_);
    }
    if (failure) {
        // Keeps the destructor from discarding a second time what was discarded above.
        pending_ = false;
        fail(*failure, where);
    }
}

// Each rewrite must have been through stage() before, since nothing is flushed here.
void commitTogether(std::vector<Rewrite>& rewrites, Where where) {
    std::vector<Replacement*> replacements;
    replacements.reserve(rewrites.size());
    for (Rewrite& rewrite : rewrites) {
        rewrite.pending_ = false;
        // The pointers stay good because the vector is not resized meanwhile, and they keep its
        // order, so the index of the failed one also finds the rewrite whose name the error
        // carries.
        replacements.push_back(&rewrite.replacement_);
    }
    const GroupCommitOutcome outcome = commitStagedReplacements(replacements);
    if (outcome.failure) {
        rewrites[outcome.failed].fail(*outcome.failure, where);
    }
}

bool holdsOverlongLine(std::string_view name, Where where) {
    TextReader file(name, where);
    while (!file.atEnd(where) && !file.cutLine()) {
        file.readLine(where);
    }
    // Asked again after the loop, because the last line may be the one that was cut.
    return file.cutLine();
}

std::optional<Failure> newFileRefusal(std::string_view name) {
    const ResolvedName resolved = resolveFileName(name);
    if (resolved.failure) {
        return resolved.failure;
    }
    const EntryStatus entry = entryStatus(AT_FDCWD, resolved.name);
    if (entry.failure) {
        return entry.failure;
    }
    return mayBeReplacedByNewFile(entry.kind) ? std::nullopt
                                              : std::optional(Failure::pathFileAccessError);
}

std::optional<Failure> tryDeleteFile(std::string_view name) {
    const ResolvedName resolved = resolveFileName(name);
    if (resolved.failure) {
        return resolved.failure;
    }
    struct stat status {};
    // lstat looks at a link itself, as unlink does: a link to a directory is removed, and its
    // target stays. A missing file already ends here.
    if (lstat(resolved.name.c_str(), &status) != 0) {
        return failureOfError(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure::pathFileAccessError;
    }
    if (unlink(resolved.name.c_str()) != 0) {
        return failureOfError(errno);
    }
    return std::nullopt;
}

}  // namespace wordlark
