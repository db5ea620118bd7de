#pragma once
// The text of one chooser row: what the chooser shows for a listed file.

#include <cstddef>
#include <string>
#include <string_view>

namespace wordlark {

inline constexpr std::size_t chooserRowLength = 72;

// The name in columns 1 to 12, " - ", then the title from the header line, cut or padded
// with blanks so that the row is always exactly chooserRowLength characters.
std::string chooserRowText(std::string_view name, std::string_view header);

}  // namespace wordlark
