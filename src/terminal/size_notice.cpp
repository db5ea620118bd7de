/*
 * Decides how much of the screen fits the terminal, and words and wraps the notice for when it
 * does not fit. Both functions depend on their arguments alone and draw nothing.
 */
#include "terminal/size_notice.hpp"

#include <algorithm>
#include <sstream>

namespace wordlark {

int shownScreenRows(int columns, int rows) {
    if (columns < smallestTerminalColumns || rows < smallestTerminalRows) {
        return 0;
    }
    return std::min(rows, screenRows);
}

std::vector<std::string> sizeNoticeLines(int columns, int rows) {
    std::ostringstream text;
    text << "Wordlark needs a terminal of at least " << smallestTerminalColumns << " x "
         << smallestTerminalRows << "; this one is " << columns << " x " << rows
         << ". Please enlarge it.";
    // At least 1, since with a width of 0 the cutting loop below would never shorten the line.
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    std::istringstream words(text.str());
    std::string word;
    std::string line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
        // At width 5, "Wordlark" gives "Wordl" and leaves "ark", which the next word may still
        // join if it fits.
        while (line.size() > width) {
            lines.push_back(line.substr(0, width));
            line.erase(0, width);
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace wordlark
