/*
 * Passes terminal output through byte by byte, holding back each CSI sequence until its final byte
 * shows whether it is a repeat. The state, the held bytes and the last character outlive a call,
 * so one object must be fed one terminal's output in order.
 */
#include "support/pty_repeat_expansion.hpp"

#include <charconv>

namespace wordlark::testing {

namespace {

constexpr char escape = '\x1b';

bool isFinalByte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

std::string RepeatExpansion::expand(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        switch (state_) {
        case State::ground:
            if (byte == escape) {
                state_ = State::escape;
                continue;
            }
            // A control or non-ASCII byte clears this, and a repeat after it goes out unexpanded.
            lastGraphic_ = byte >= 0x20 && byte <= 0x7E ? byte : 0;
            out += byte;
            break;
        case State::escape:
            if (byte == '[') {
                state_ = State::csi;
                heldSequence_ = "\x1b[";
                continue;
            }
            out += escape;
            out += byte;
            // In ESC ( 0 the "(" leads to escapeIntermediate, so the "0" is not remembered as a
            // printed character.
            state_ = byte >= 0x20 && byte <= 0x2F ? State::escapeIntermediate : State::ground;
            break;
        case State::escapeIntermediate:
            out += byte;
            if (byte >= 0x30) {
                state_ = State::ground;
            }
            break;
        case State::csi:
            heldSequence_ += byte;
            if (!isFinalByte(byte)) {
                continue;
            }
            state_ = State::ground;
            int count = 0;
            // The digits lie between ESC [ and the final byte: "-" then ESC [5b appends five more,
            // six in all.
            const char* first = heldSequence_.data() + 2;
            const char* last = heldSequence_.data() + heldSequence_.size() - 1;
            const bool isRepeat = byte == 'b' && lastGraphic_ != 0 &&
                                  std::from_chars(first, last, count).ptr == last;
            if (isRepeat) {
                out.append(static_cast<std::size_t>(count), lastGraphic_);
            } else {
                out += heldSequence_;
            }
            break;
        }
    }
    return out;
}

}  // namespace wordlark::testing
