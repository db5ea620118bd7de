#pragma once
// The one way reading, checking or cleaning text from outside fails (a deck's UTF-8, its rows,
// its fields): an exception naming the place in the input, so that the import command can show
// it next to the file name.

#include <optional>
#include <stdexcept>
#include <string>

namespace wordlark {

struct TextPosition {
    int line = 1;    // from 1
    int column = 1;  // from 1, counted in characters (code points), not bytes
};

class TextError : public std::runtime_error {
public:
    // what() reads "line L, column C: message", "line L: message" or just the message.
    TextError(std::optional<int> line, std::optional<int> column, std::string message);
    TextError(TextPosition position, std::string message);

    std::optional<int> line() const { return line_; }
    std::optional<int> column() const { return column_; }
    const std::string& message() const { return message_; }

private:
    std::optional<int> line_;
    std::optional<int> column_;
    std::string message_;
};

}  // namespace wordlark
