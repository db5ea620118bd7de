#pragma once
// The name a deck gets as a test file: one that the PC could have held, without ".TST".

#include <optional>
#include <string>
#include <string_view>

namespace wordlark {

// From the stem of the imported file's name: accents dropped (and the letters that have no
// accent to drop, such as "ß" or "ł", spelled in ASCII), letters made upper case, any character
// an 8.3 name cannot hold made '_'. At most 8 characters including the part number that a split
// adds ("vocabulary", part 12 gives "VOCABU12"). A name with no letter or digit is "DECK"; one
// that would be a DOS device (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) gets a '_' before its
// part number ("CON_", "COM_1"). Throws std::out_of_range for a part below 1 or of more than 7
// digits. The part number is `partWidth` digits wide at least, zeros in front.
std::string dosName(std::string_view stem, std::optional<int> part = std::nullopt,
                    std::size_t partWidth = 1);

// A split's part number with zeros in front to `width` digits: 3 of 13 parts is "03", so that
// names sorted as text keep the parts' order.
std::string partNumberText(int part, std::size_t width);

}  // namespace wordlark
