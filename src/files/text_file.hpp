#pragma once
// Sequential text files read and written line by line, byte for byte, as handles owned by
// whoever opened them. Failures throw StorageError with the place of the calling statement.
//
// A name denotes the file of that name in the current directory; trailing blanks are not part
// of it and letter case is not significant: an existing file of the name in any letter case is
// used, a new file gets the name as given. A name that could reach outside the current
// directory is refused with "Bad file name"; a directory with "Path/File access error".

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_writer.hpp"
#include "files/failure.hpp"
#include "files/file_identity.hpp"
#include "files/line_reader.hpp"
#include "files/replacement_file.hpp"
#include "files/scratch_files.hpp"

namespace wordlark {

using Where = std::source_location;

// The memory a reader reads its file into, handed from a reader done with it to the next one.
struct ReadBuffer {
    ReadBytes bytes;
    std::size_t capacity = 0;
};

class TextReader {
public:
    explicit TextReader(std::string_view name, Where where = Where::current());
    // The scratch file in the run's place for it.
    TextReader(ScratchName scratch, const ScratchPlace& place, Where where = Where::current());
    ~TextReader();
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&&) = delete;

    // True when no byte is left or the next byte is 26.
    bool atEnd(Where where = Where::current());
    // The next line: CR LF or a lone CR ends it (LF in a file without any CR), NUL is dropped,
    // byte 26 ends the data for good; "Input past end of file" when no data are left.
    std::string readLine(Where where = Where::current());

    // Goes past up to `most` lines as readLine reads them, without keeping them; counts those
    // that begin with `mark`.
    SkippedLines skipLines(std::uint64_t most, std::string_view mark,
                           Where where = Where::current()) {
        return wordlark::skipLines(reader_, most, mark, where);
    }
    // The reads that follow ask for up to `size` bytes each.
    void readInPiecesOf(std::size_t size) { wordlark::readInPiecesOf(reader_, size); }
    // Where the next line starts, in bytes from the start of the file.
    std::uint64_t nextLineOffset() const { return nextByteOffset(reader_); }
    // What ends this file's lines, once the first LF has been read: LF alone (the file holds no
    // CR) or the PC's rules; none before.
    std::optional<bool> lineFeedEndsLines() const { return reader_.lineFeedEndsLines; }
    // Reading goes on at `offset`, which nextLineOffset gave for this file as it still is, with
    // lineFeedEndsLines as a reading of it gave (none from the start of the file). `wanted`, when
    // known, is how many bytes from there hold what will be read: the first read asks for those.
    void seekTo(std::uint64_t offset, std::optional<bool> lineFeedEndsLines,
                std::optional<std::uint64_t> wanted = std::nullopt,
                Where where = Where::current());

    const std::string& name() const { return name_; }
    // The file as it was when it was opened, to see later whether it is still the same.
    const FileIdentity& identity() const { return identity_; }
    // The file begins with UTF-8's byte order mark, which marks a test file as UTF-8. The mark
    // is no part of the first line: reading from the start begins after it.
    bool byteOrderMark() const { return byteOrderMark_; }
    // A line read so far was longer than maxLineLength and came back cut.
    bool cutLine() const { return reader_.cutLine; }
    // Reads into `buffer` from here on (none: one of its own, made at the next read): a file
    // opened again and again, once a question, then costs no new memory each time.
    void useBuffer(ReadBuffer buffer);
    // Gives the buffer up for another reader; should this one go on, it reads again from the
    // file what was loaded but not read yet.
    ReadBuffer releaseBuffer();
    // `check` runs before each piece of the file is read; what it throws ends the reading.
    void checkBeforeEachPiece(std::function<void()> check) {
        reader_.beforeEachPiece = std::move(check);
    }

private:
    explicit TextReader(OpenedScratchFile opened);
    TextReader(std::string name, const OpenedFile& opened);
    void unloadBuffer();

    std::string name_;
    LineReader reader_;
    FileIdentity identity_;
    bool byteOrderMark_ = false;
};

// Writing lines to a descriptor that someone else owns: the part shared by the files written
// from the start, appended to, and rewritten.
class LineWriter {
public:
    void writeText(std::string_view text, Where where = Where::current());
    void writeLine(std::string_view text = {}, Where where = Where::current());
    // Writes the line end CR LF. After a line that ends in LF, which only files from elsewhere
    // hold, a NUL comes first: read back, a CR right after such an LF would count as text and
    // run the two lines together, while the NUL is dropped on reading and keeps them apart.
    void endLine(Where where = Where::current());
    // Writes `text` as one piece: when it cannot all be written (a full disk), the file is cut
    // back to where it stood, so that it never holds a part of it.
    void writeRecord(std::string_view text, Where where = Where::current());
    // The same for a line end followed by `text`.
    void writeRecordOnNewLine(std::string_view text, Where where = Where::current());

    const std::string& name() const { return name_; }

protected:
    LineWriter(std::string name, int descriptor);
    ~LineWriter() = default;
    LineWriter(LineWriter&&) noexcept = default;

    // Hands what waits in the buffer to the system.
    std::optional<Failure> flush() { return flushBytes(writer_); }
    int descriptor() const { return writer_.descriptor; }
    [[noreturn]] void fail(Failure failure, Where where) const;

private:
    void noteText(std::string_view text);
    std::string_view takeLineEnd();
    void writeWhole(std::string_view first, std::string_view second, Where where);

    std::string name_;
    ByteWriter writer_;
    bool textEndsInLineFeed_ = false;  // the text since the last line end ends in LF
};

// A file written from its start (created, or emptied at once) or appended to.
class TextWriter : public LineWriter {
public:
    enum class Start {
        empty,
        // Creates the file if it is missing; writing continues after the data, which end at the
        // first byte 26 among the last 128 bytes of the file, if there is one.
        afterData,
        // A new, empty regular file of the program's user made in the directory: a file or a
        // symbolic link under the name is replaced, never written through; a directory, FIFO,
        // device or socket there is "Path/File access error" (newFileRefusal).
        replaced,
    };

    TextWriter(std::string_view name, Start start, Where where = Where::current());
    // A scratch file in the run's place for it: never written through a link, made anew when
    // something else stands there or when it starts empty.
    TextWriter(ScratchName scratch, const ScratchPlace& place, Start start,
               Where where = Where::current());
    // Unwinding closes without a word: the program is ending, and what cannot be written now is
    // lost. The normal end of a command calls close().
    ~TextWriter();
    TextWriter(TextWriter&& other) noexcept;
    TextWriter& operator=(TextWriter&&) = delete;

    // Sets room aside on the disk for `bytes` more bytes after what was written, where the file
    // system can, without changing the file's length or content: the writes that fill it then
    // take no new blocks. Only a hint: a file system that cannot is written as before.
    void reserveRoom(std::uint64_t bytes);

    // Writes out what is pending and closes. Returns the file's identity as it was closed, to
    // see later whether it is still the file that was written.
    FileIdentity close(Where where = Where::current());

private:
    explicit TextWriter(OpenedScratchFile opened);
    TextWriter(std::string name, int descriptor);

    bool open_ = true;
};

// A path of the user's for a Rewrite that puts a new file in the place of what stands there
// (startNewFile in replacement_file.hpp).
struct NewFileAt {
    std::string_view path;
};

// A whole new content for an existing (or new) file, staged and put in place on commit
// (replacement_file.hpp), keeping the file's owner, group and permissions. Dropped before that,
// or when the replacing fails, the staged copy goes and the old file stays as it was.
class Rewrite : public LineWriter {
public:
    explicit Rewrite(std::string_view name, Where where = Where::current());
    // A new file: a link at the path is replaced, never written through.
    explicit Rewrite(NewFileAt file, Where where = Where::current());
    ~Rewrite();
    Rewrite(Rewrite&& other) noexcept;
    Rewrite& operator=(Rewrite&&) = delete;

    void commit(Where where = Where::current());
    // Commits only if the file is still `opened` (another program may have replaced or changed
    // it meanwhile): false when it is not, and the file is left with the other program's
    // content.
    bool commitIfUnchanged(const FileIdentity& opened, Where where = Where::current());

    // Writes out what is pending and makes the new content durable beside the file, which is
    // not touched: a rewrite of a group that goes in place together through commitTogether.
    void stage(Where where = Where::current());

private:
    friend void commitTogether(std::vector<Rewrite>& rewrites, Where where);

    Rewrite(std::string name, Replacement replacement);
    bool commitExpecting(const std::optional<FileIdentity>& expected, const Where& where);

    Replacement replacement_;
    bool pending_ = true;
};

// Why a new file may not take the place of what stands under the name in the current directory
// (as TextWriter's Start::replaced would put it there): a bad name, or a directory, FIFO, device
// or socket. None when it may.
std::optional<Failure> newFileRefusal(std::string_view name);

// Puts staged rewrites in place all together (commitStagedReplacements): when one cannot be, the
// files put in place before it get their old content back, a file that was not there is removed
// again, and the StorageError names the file that failed. Every rewrite is done with afterwards.
void commitTogether(std::vector<Rewrite>& rewrites, Where where = Where::current());

// Refuses a directory with "Path/File access error"; a missing file is "File not found".
std::optional<Failure> tryDeleteFile(std::string_view name);

// Whether the file holds a line longer than maxLineLength, which reading cuts and a rewrite would
// therefore shorten for good.
bool holdsOverlongLine(std::string_view name, Where where = Where::current());

}  // namespace wordlark
