// Feeds the input to the key decoder as a terminal would send it, in pieces of any size: the
// keys must not depend on where the pieces end, and each must be a key the program can read.

#include <locale.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "console/key.hpp"
#include "terminal/key_decoder.hpp"

namespace {

using namespace wordlark;

constexpr char escape = '\x1b';

[[noreturn]] void fail(const char* mode, const char* what) {
    std::fprintf(stderr, "key decoder (%s): %s\n", mode, what);
    std::abort();
}

// The piece lengths come from the input itself, so that a finding replays the same pieces.
class Pieces {
public:
    explicit Pieces(std::string_view input) {
        for (const char byte : input) {
            state_ = (state_ ^ static_cast<unsigned char>(byte)) * 1099511628211u;
        }
    }
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Mostly short pieces, an empty one now and then, sometimes the rest of a long run.
    std::size_t length() {
        const std::uint64_t draw = next();
        return (draw & 0x30) == 0 ? (draw >> 8) % 64 : (draw >> 8) % 4;
    }

private:
    std::uint64_t state_ = 14695981039346656037u;
};

// Every key comes of at least one byte, and a typed character is one the terminal could send.
void checkCharacters(const char* mode, const std::deque<Key>& keys, std::string_view input) {
    if (keys.size() > input.size()) {
        fail(mode, "more keys than bytes");
    }
    for (const Key& key : keys) {
        if (key.character > 0x10FFFF || (key.character >= 0xD800 && key.character <= 0xDFFF)) {
            fail(mode, "a key holds no Unicode character");
        }
    }
}

void checkKeys(const char* mode, const std::deque<Key>& keys, std::string_view input) {
    checkCharacters(mode, keys, input);
    std::size_t escapeKeys = 0;
    for (const Key& key : keys) {
        if (key.hasCharacter() && key.scanCode != 0) {
            fail(mode, "key is neither one character nor character 0 and a scan code");
        }
        if (key == keyEsc) {
            ++escapeKeys;
        } else if (key.character == escape) {
            // Scan code 0x1B is Alt+], the key right of P, so only the character counts.
            fail(mode, "key other than Esc holds ESC");
        }
    }
    if (escapeKeys > static_cast<std::size_t>(std::count(input.begin(), input.end(), escape))) {
        fail(mode, "more Esc keys than ESC bytes");
    }
}

void checkMode(const char* mode, InputEncoding encoding, std::string_view input) {
    std::deque<Key> whole;
    KeyDecoder once(encoding);
    once.feed(input, whole);
    once.flush(whole);
    if (once.pending()) {
        fail(mode, "something waits after a flush");
    }
    checkKeys(mode, whole, input);

    // Pieces without a pause between them are one burst: the same keys.
    Pieces pieces(input);
    std::deque<Key> split;
    KeyDecoder inPieces(encoding);
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t length = std::min(pieces.length(), input.size() - at);
        inPieces.feed(input.substr(at, length), split);
        at += length;
        if (split.size() > at) {
            fail(mode, "more keys than bytes fed so far");
        }
    }
    inPieces.flush(split);
    if (split != whole) {
        fail(mode, "keys depend on where the pieces end");
    }

    // A pause (the Esc timeout) may come after any piece: the keys change, but stay keys.
    std::deque<Key> paused;
    KeyDecoder withPauses(encoding);
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t length = std::min(pieces.length(), input.size() - at);
        withPauses.feed(input.substr(at, length), paused);
        at += length;
        if ((pieces.next() & 3) == 0) {
            withPauses.flush(paused);
            if (withPauses.pending()) {
                fail(mode, "something waits after a flush");
            }
        }
    }
    withPauses.flush(paused);
    checkKeys(mode, paused, input);
    // After a flush nothing of the earlier bytes is left over to change the next key.
    std::deque<Key> after;
    withPauses.feed("a", after);
    if (after.size() != 1 || after.front() != characterKey('a')) {
        fail(mode, "a flush leaves state behind");
    }
}

locale_t utf8Locale = nullptr;
locale_t plainLocale = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    plainLocale = newlocale(LC_CTYPE_MASK, "C", nullptr);
    if (utf8Locale == nullptr || plainLocale == nullptr) {
        std::perror("key decoder: making the locales");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    checkMode("UTF-8", InputEncoding::utf8, input);
    // The locale mode decodes with the C library, in the thread's locale.
    const locale_t previous = uselocale(utf8Locale);
    checkMode("locale UTF-8", InputEncoding::locale, input);
    uselocale(plainLocale);
    checkMode("locale C", InputEncoding::locale, input);
    uselocale(previous);
    return 0;
}
