/*
 * Finds the first line at which two transcripts part and reports it with its step and the lines
 * around it. firstDifference cuts both texts into lines, walks them side by side to the first
 * mismatch, then looks backwards through the recorded side for a heading. The lines are views into
 * the caller's texts, which must stay alive during the call; the report is a string of its own.
 */
#include "golden/transcript_comparison.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

namespace wordlark::golden {

namespace {

constexpr std::size_t contextLines = 2;
constexpr std::string_view headingMark = "=== ";

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

void writeAround(std::ostream& out, std::string_view side,
                 const std::vector<std::string_view>& lines, std::size_t at) {
    out << side << ":\n";
    // Guards the unsigned subtraction, which would wrap round for a difference in the first two
    // lines.
    const std::size_t first = at > contextLines ? at - contextLines : 0;
    const std::size_t last = std::min(lines.size(), at + contextLines + 1);
    for (std::size_t i = first; i < last; ++i) {
        out << (i == at ? "> " : "  ") << lines[i] << '\n';
    }
    if (at >= lines.size()) {
        out << "> (the transcript ends here)\n";
    }
}

}  // namespace

std::string firstDifference(std::string_view recorded, std::string_view replayed) {
    if (recorded == replayed) {
        return {};
    }
    const std::vector<std::string_view> expected = linesOf(recorded);
    const std::vector<std::string_view> actual = linesOf(replayed);
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    std::string_view heading = "(before any step)";
    // The search begins at the differing line itself, so a changed heading is its own step, or at
    // the last recorded line when the recording is the shorter side.
    for (std::size_t i = std::min(at + 1, expected.size()); i-- > 0;) {
        if (expected[i].starts_with(headingMark)) {
            heading = expected[i];
            break;
        }
    }
    std::ostringstream out;
    out << "first difference at line " << at + 1 << ", in " << heading << '\n';
    writeAround(out, "recorded", expected, at);
    writeAround(out, "replayed", actual, at);
    return out.str();
}

}  // namespace wordlark::golden
