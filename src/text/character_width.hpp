#pragma once
// How many columns of a character screen a character takes, as a terminal counts them.

namespace wordlark {

// wcwidth as a UTF-8 locale gives it, whatever locale the program runs in, so that the screen
// model, the terminal and the window agree: 0 for a combining mark or other zero-width character
// (it goes on the character before it), 2 for a wide one (CJK, Hangul, fullwidth forms, most
// emoji), 1 for every other, East Asian Ambiguous characters included; -1 for what has no width
// (controls, unassigned code points), which the screens show as U+FFFD.
int characterColumns(char32_t character);

}  // namespace wordlark
