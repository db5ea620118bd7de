/*
 * Builds an exception whose what() text begins with the place in the input, while the place and
 * the bare message stay available separately.
 */
#include "text/text_error.hpp"

#include <utility>

namespace wordlark {
namespace {

std::string placedMessage(std::optional<int> line, std::optional<int> column,
                          const std::string& message) {
    std::string placed;
    if (line) {
        placed = "line " + std::to_string(*line);
        // A column without a line is left out of the text, though column() still returns it.
        if (column) {
            placed += ", column " + std::to_string(*column);
        }
        placed += ": ";
    }
    return placed + message;
}

}  // namespace

// The base class is built first, so placedMessage reads `message` before the move empties it.
TextError::TextError(std::optional<int> line, std::optional<int> column, std::string message)
    : std::runtime_error(placedMessage(line, column, message)),
      line_(line),
      column_(column),
      message_(std::move(message)) {}

TextError::TextError(TextPosition position, std::string message)
    : TextError(position.line, position.column, std::move(message)) {}

}  // namespace wordlark
