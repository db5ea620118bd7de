/*
 * Turns a finished session into plain text that can be compared line by line. transcriptText walks
 * the screens, pairs each one after the first with the step typed before it, and writes a heading,
 * the rows, the colours, the cursor and the beeps; how the run ended and the files it left come
 * last. The helpers all feed one stream, and failure addresses are masked over the whole text at
 * the end. Keys, file names, file contents and the failure line go through quotedBytes, while
 * screen rows are written as they are.
 */
#include "golden/transcript.hpp"

#include <cstdio>
#include <string_view>
#include <sstream>

#include "golden/golden_keys.hpp"

namespace wordlark::golden {

namespace {

// The parameter is unsigned because a negative char would widen to a negative int, and 0x82 would
// print as FFFFFF82 instead of 82.
std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string twoDigits(int number) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

std::string stepHeading(std::size_t index, const TypedStep* step) {
    std::string heading = "=== step " + std::to_string(index);
    if (step == nullptr) {
        return heading + ": before the first key";
    }
    heading += ": key ";
    // A key without a name is shown by its quoted bytes alone; a named one shows both.
    if (const std::string_view name = keyName(step->key); !name.empty()) {
        heading += std::string(name) + " ";
    }
    heading += quotedBytes(step->key);
    if (!step->doneBehind.empty()) {
        heading += " (before it, behind the program's back: " + step->doneBehind + ")";
    }
    return heading;
}

void writeScreen(std::ostream& out, const PresentedScreen& screen) {
    // Rows are numbered from 1, and the bars on both sides make trailing spaces visible.
    for (std::size_t row = 0; row < screen.rows.size(); ++row) {
        out << "row " << twoDigits(static_cast<int>(row + 1)) << " |" << screen.rows[row]
            << "|\n";
    }
    for (std::size_t row = 0; row < screen.colours.size(); ++row) {
        out << "colours " << twoDigits(static_cast<int>(row + 1)) << ' '
            << colourRuns(screen.colours[row]) << '\n';
    }
    out << "cursor row " << screen.cursorRow << " column " << screen.cursorColumn << ' '
        << screen.cursorShape << '\n';
    out << "beeps " << screen.beeps << '\n';
}

// One quoted piece per line of the file, so that a changed line shows as one changed line.
void writeFile(std::ostream& out, const LeftFile& file) {
    if (file.isDirectory) {
        out << "directory " << quotedBytes(file.name) << '\n';
        return;
    }
    out << "file " << quotedBytes(file.name) << ' ' << file.bytes.size() << " bytes\n";
    std::size_t start = 0;
    // The body runs once even for an empty file, which therefore shows one empty quoted piece. A
    // file ending in a line feed gets no extra piece, since start has then reached the size.
    do {
        const std::size_t lineFeed = file.bytes.find('\n', start);
        // The line feed stays in its piece, so a last line without one looks different from a last
        // line that has it.
        const std::size_t end = lineFeed == std::string::npos ? file.bytes.size() : lineFeed + 1;
        out << "  " << quotedBytes(std::string_view(file.bytes).substr(start, end - start))
            << '\n';
        start = end;
    } while (start < file.bytes.size());
}

}  // namespace

std::string quotedBytes(std::string_view bytes) {
    std::string quoted = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\\' || c == '"') {
            // Escaping these two keeps a quote in the data apart from the closing one, and a
            // backslash in the data apart from an escape.
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // The escape always has two digits, so byte 1 followed by the letter a reads \x01a
            // without doubt.
            quoted += "\\x" + hexByte(byte);
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

std::string colourRuns(const std::vector<int>& colours) {
    std::string runs;
    // The inner loop always passes at least the cell at start, so each turn moves on. For 1F 1F
    // 07, end stops at 2 and gives 1F*2, then at 3 and gives 07*1.
    for (std::size_t start = 0; start < colours.size();) {
        std::size_t end = start;
        while (end < colours.size() && colours[end] == colours[start]) {
            ++end;
        }
        if (!runs.empty()) {
            runs += ' ';
        }
        // Two hex digits hold an attribute from 0 to 0xFF; the cast keeps only the low eight bits.
        runs += hexByte(static_cast<unsigned char>(colours[start])) + '*' +
                std::to_string(end - start);
        start = end;
    }
    return runs;
}

namespace {

// The address a failure stop shows is made from the place of the failing statement in the
// source, which moves whenever the code does; the transcripts keep what the user can rely on.
std::string withoutFailureAddresses(std::string text) {
    constexpr std::string_view marker = " at address ";
    constexpr std::string_view masked = "####:####";
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + 1)) {
        const std::size_t address = at + marker.size();
        // The length is checked first, so that the colon is looked up inside the text. The mask is
        // as long as what it replaces: " at address 1A2B:0042" becomes " at address ####:####" and
        // everything after it keeps its place.
        if (text.size() >= address + masked.size() && text[address + 4] == ':') {
            text.replace(address, masked.size(), masked);
        }
    }
    return text;
}

}  // namespace

std::string transcriptText(const std::vector<TypedStep>& steps, const SessionResult& result,
                           const std::vector<LeftFile>& files) {
    std::ostringstream out;
    for (std::size_t index = 0; index < result.screens.size(); ++index) {
        // Screen 0 was shown before any key, so screen n belongs to step n - 1. More screens than
        // steps plus one make at() throw; steps beyond the last screen are not written.
        const TypedStep* step = index == 0 ? nullptr : &steps.at(index - 1);
        out << stepHeading(index, step) << '\n';
        writeScreen(out, result.screens[index]);
    }
    // It begins like a step heading, so firstDifference can name it for a difference in the ending
    // or the files.
    out << "=== end\n";
    out << "ended by itself " << (result.end.endedByItself ? "yes" : "no") << '\n';
    out << "keys left over " << result.end.keysLeftOver << '\n';
    out << "exit status " << result.end.exitStatus << '\n';
    out << "failure line " << quotedBytes(result.end.failureLine) << '\n';
    for (const LeftFile& file : files) {
        writeFile(out, file);
    }
    return withoutFailureAddresses(out.str());
}

}  // namespace wordlark::golden
