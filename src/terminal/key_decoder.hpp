#pragma once
// Turns the bytes a Unix terminal sends for key presses into the PC key texts the program
// reads. Bytes may come split anywhere; what is incomplete waits for the next feed.

#include <cwchar>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.hpp"

namespace wordlark {

// How the terminal encodes characters beyond ASCII.
enum class InputEncoding {
    utf8,
    locale,  // the multibyte or single-byte encoding of the C library's current locale
};

class KeyDecoder {
public:
    explicit KeyDecoder(InputEncoding encoding) : encoding_(encoding) {}

    // Appends the keys completed by `bytes`.
    void feed(std::string_view bytes, std::deque<Key>& keys);

    // Something incomplete waits: an escape sequence or a multibyte character. A terminal sends
    // a sequence in one burst, so when no byte follows within the Esc timeout the caller calls
    // `flush`: a lone ESC is then the Esc key, and the rest of an unfinished sequence is dropped.
    bool pending() const { return state_ != State::ground; }
    void flush(std::deque<Key>& keys);

private:
    enum class State {
        ground,
        escape,         // after ESC
        csi,            // after ESC [
        ss3,            // after ESC O
        linuxFunction,  // after ESC [ [
        string,         // inside OSC, DCS, SOS, PM or APC, up to BEL or ESC backslash
        stringEscape,   // an ESC inside a string
        mouse,          // the three raw bytes of an X10 mouse report
        character,      // inside a multibyte character
    };

    void take(unsigned char byte, std::deque<Key>& keys);
    void takeGround(unsigned char byte, std::deque<Key>& keys);
    void takeEscape(unsigned char byte, std::deque<Key>& keys);
    void takeSequence(unsigned char byte, std::deque<Key>& keys);
    void takeCharacter(unsigned char byte, std::deque<Key>& keys);
    void takeUtf8(unsigned char byte, std::deque<Key>& keys);
    void takeLocaleByte(unsigned char byte, std::deque<Key>& keys);
    void pushTyped(char32_t character, std::deque<Key>& keys);
    void dropCharacter(std::deque<Key>& keys);
    void enter(State state);

    InputEncoding encoding_;
    State state_ = State::ground;
    char introducer_ = 0;          // the byte after ESC that opened the sequence or string
    bool pastIntroducer_ = false;  // a byte of the sequence or string followed its introducer
    std::string parameters_;       // parameter and intermediate bytes of CSI and SS3
    bool parametersOverflowed_ = false;
    int mouseBytesLeft_ = 0;
    char32_t codePoint_ = 0;  // UTF-8: the bits so far
    int continuationBytesLeft_ = 0;
    unsigned char lowestContinuation_ = 0x80;  // the second byte's range rules out overlong
    unsigned char highestContinuation_ = 0xBF;  // forms, surrogates and values past U+10FFFF
    std::mbstate_t localeState_{};
    bool altCharacter_ = false;  // the character being read came right after ESC
};

// The PC key meant by one complete escape sequence of a Unix terminal (xterm, tmux and screen,
// rxvt, the Linux console).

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
