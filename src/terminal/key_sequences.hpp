#pragma once
// The PC key meant by one complete escape sequence of a Unix terminal (xterm, tmux and screen,
// rxvt, the Linux console).

#include <optional>
#include <string_view>

#include "console/key.hpp"

namespace wordlark {

// The introducer after ESC that opened the sequence.
enum class SequenceKind { csi, ss3 };

// `parameters` are the bytes between the introducer and `final` (digits, ';', private markers,
// intermediates). None when the sequence names no key the program knows: the caller swallows
// it.
std::optional<Key> keyForSequence(SequenceKind kind, std::string_view parameters,
                                      char final);

// The Linux console's function keys F1-F5: ESC [ [ A to ESC [ [ E.
std::optional<Key> keyForLinuxFunctionKey(char letter);

}  // namespace wordlark
