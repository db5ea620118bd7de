#include "terminal/key_decoder.hpp"

#include <utility>

#include "console/key.hpp"

namespace wordlark {

namespace {

constexpr unsigned char escape = 0x1B;
constexpr unsigned char bell = 0x07;
constexpr unsigned char deleteCharacter = 0x7F;
constexpr unsigned char ctrlAtScan = 0x03;  // Ctrl+@ (the terminal's NUL) on the PC
constexpr std::size_t parameterLimit = 16;  // longer ones name no key

// A terminal sends Alt with a key as ESC before the key's character: Alt with a printable
// character, Enter, Tab, Backspace (DEL on most terminals, Ctrl+H on some) or Space.
bool isAltKey(unsigned char byte) {
    return (byte >= 0x20 && byte <= deleteCharacter) || byte == '\r' || byte == '\t' ||
           byte == '\b';
}

Key altKeyOf(unsigned char byte) {
    return altKey(byte == deleteCharacter ? '\b' : static_cast<char>(byte));
}

bool isParameterByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::pushTyped(char32_t character, std::deque<Key>& keys) {
    if (std::exchange(altCharacter_, false)) {
        // Alt with a character beyond ASCII is one key, as every Alt combination on the PC.
        keys.push_back(scanKey(scan::altOther));
        return;
    }
    keys.push_back(characterKey(character));
}

void KeyDecoder::dropCharacter(std::deque<Key>& keys) {
    // The ESC before a character that never came whole is the Esc key.
    if (std::exchange(altCharacter_, false)) {
        keys.push_back(keyEsc);
    }
}

void KeyDecoder::feed(std::string_view bytes, std::deque<Key>& keys) {
    for (const char byte : bytes) {
        take(static_cast<unsigned char>(byte), keys);
    }
}

void KeyDecoder::flush(std::deque<Key>& keys) {
    if (state_ == State::escape) {
        keys.push_back(keyEsc);
    } else if ((state_ == State::csi || state_ == State::ss3 || state_ == State::string) &&
               !pastIntroducer_) {
        // Nothing followed the introducer: it was Alt with that key (Alt+[, Alt+Shift+O).
        keys.push_back(altKey(introducer_));
    } else if (state_ == State::character) {
        dropCharacter(keys);
    }
    enter(State::ground);
}

void KeyDecoder::enter(State state) {
    state_ = state;
    pastIntroducer_ = false;
    parameters_.clear();
    parametersOverflowed_ = false;
    continuationBytesLeft_ = 0;
    localeState_ = {};
}

void KeyDecoder::take(unsigned char byte, std::deque<Key>& keys) {
    switch (state_) {
    case State::ground: takeGround(byte, keys); break;
    case State::escape: takeEscape(byte, keys); break;
    case State::csi:
    case State::ss3:
    case State::linuxFunction: takeSequence(byte, keys); break;
    case State::string:
        pastIntroducer_ = true;
        if (byte == bell) {
            enter(State::ground);
        } else if (byte == escape) {
            state_ = State::stringEscape;
        }
        break;
    case State::stringEscape:
        // ESC backslash ends the string; any other ESC ends it and starts a sequence of its own.
        if (byte == '\\') {
            enter(State::ground);
        } else {
            enter(State::escape);
            takeEscape(byte, keys);
        }
        break;
    case State::mouse:
        if (--mouseBytesLeft_ == 0) {
            enter(State::ground);
        }
        break;
    case State::character: takeCharacter(byte, keys); break;
    }
}

void KeyDecoder::takeGround(unsigned char byte, std::deque<Key>& keys) {
    if (byte == escape) {
        enter(State::escape);
    } else if (byte == deleteCharacter || byte == '\b') {
        keys.push_back(keyBackspace);
    } else if (byte == 0) {
        keys.push_back(scanKey(ctrlAtScan));
    } else if (byte < 0x80) {
        // CR is Enter (the terminal is in nonl mode); LF stays Ctrl+J.
        keys.push_back(characterKey(static_cast<char>(byte)));
    } else {
        enter(State::character);
        takeCharacter(byte, keys);
    }
}

void KeyDecoder::takeEscape(unsigned char byte, std::deque<Key>& keys) {
    switch (byte) {
    case '[': enter(State::csi); break;
    case 'O': enter(State::ss3); break;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_': enter(State::string); break;
    case escape:
        keys.push_back(keyEsc);
        return;
    default:
        enter(State::ground);
        if (isAltKey(byte)) {
            keys.push_back(altKeyOf(byte));
        } else if (byte >= 0x80) {
            // Alt with a character beyond ASCII, once the character is whole.
            altCharacter_ = true;
            enter(State::character);
            takeCharacter(byte, keys);
        } else {
            keys.push_back(keyEsc);
            takeGround(byte, keys);
        }
        return;
    }
    introducer_ = static_cast<char>(byte);
}

void KeyDecoder::takeSequence(unsigned char byte, std::deque<Key>& keys) {
    const bool first = !pastIntroducer_;
    pastIntroducer_ = true;
    if (state_ == State::linuxFunction) {
        if (const auto key = keyForLinuxFunctionKey(static_cast<char>(byte))) {
            keys.push_back(*key);
        }
        enter(State::ground);
        return;
    }
    if (state_ == State::csi && first && byte == '[') {
        enter(State::linuxFunction);
        pastIntroducer_ = true;
        return;
    }
    // rxvt ends its shifted keys with '$', elsewhere an intermediate byte: after a lone key
    // number it ends the sequence.
    const bool rxvtShift = byte == '$' && state_ == State::csi && !parameters_.empty() &&
                           parameters_.find_first_not_of("0123456789") == std::string::npos;
    if (isParameterByte(byte) && !rxvtShift) {
        if (parameters_.size() < parameterLimit) {
            parameters_.push_back(static_cast<char>(byte));
        } else {
            parametersOverflowed_ = true;
        }
        return;
    }
    if (isFinalByte(byte) || rxvtShift) {
        const auto kind = state_ == State::csi ? SequenceKind::csi : SequenceKind::ss3;
        if (kind == SequenceKind::csi && byte == 'M' && parameters_.empty()) {
            enter(State::mouse);
            mouseBytesLeft_ = 3;
            return;
        }
        if (!parametersOverflowed_) {
            if (const auto key = keyForSequence(kind, parameters_, static_cast<char>(byte))) {
                keys.push_back(*key);
            }
        }
        enter(State::ground);
        return;
    }
    // A control or a byte beyond ASCII breaks the sequence off and counts on its own.
    enter(State::ground);
    takeGround(byte, keys);
}

void KeyDecoder::takeCharacter(unsigned char byte, std::deque<Key>& keys) {
    if (byte == escape) {
        dropCharacter(keys);
        enter(State::escape);
        return;
    }
    if (encoding_ == InputEncoding::utf8) {
        takeUtf8(byte, keys);
    } else {
        takeLocaleByte(byte, keys);
    }
}

void KeyDecoder::takeUtf8(unsigned char byte, std::deque<Key>& keys) {
    if (continuationBytesLeft_ == 0) {
        lowestContinuation_ = 0x80;
        highestContinuation_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            continuationBytesLeft_ = 1;
            codePoint_ = byte & 0x1Fu;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            continuationBytesLeft_ = 2;
            codePoint_ = byte & 0x0Fu;
            lowestContinuation_ = byte == 0xE0 ? 0xA0 : 0x80;
            highestContinuation_ = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            continuationBytesLeft_ = 3;
            codePoint_ = byte & 0x07u;
            lowestContinuation_ = byte == 0xF0 ? 0x90 : 0x80;
            highestContinuation_ = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            enter(State::ground);  // a stray continuation or an invalid lead byte
            dropCharacter(keys);
        }
        return;
    }
    if (byte < lowestContinuation_ || byte > highestContinuation_) {
        // Malformed: the character is dropped, and the byte is looked at afresh.
        enter(State::ground);
        dropCharacter(keys);
        takeGround(byte, keys);
        return;
    }
    lowestContinuation_ = 0x80;
    highestContinuation_ = 0xBF;
    codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
    if (--continuationBytesLeft_ == 0) {
        enter(State::ground);
        pushTyped(codePoint_, keys);
    }
}

void KeyDecoder::takeLocaleByte(unsigned char byte, std::deque<Key>& keys) {
    const char input = static_cast<char>(byte);
    wchar_t character = 0;
    const std::size_t result = std::mbrtowc(&character, &input, 1, &localeState_);
    if (result == static_cast<std::size_t>(-2)) {
        return;  // more bytes to come
    }
    enter(State::ground);
    // glibc's UTF-8 locales take the encodings of surrogates and of code points past U+10FFFF,
    // which are no characters: those are dropped as a malformed character is.
    const auto typed = static_cast<char32_t>(character);
    const bool unicode = typed <= 0x10FFFF && (typed < 0xD800 || typed > 0xDFFF);
    if (result != static_cast<std::size_t>(-1) && unicode) {
        pushTyped(typed, keys);
        return;
    }
    dropCharacter(keys);
    if (byte < 0x80) {
        // An ASCII byte that cannot continue the character counts on its own.
        takeGround(byte, keys);
    }
}

}  // namespace wordlark
