/*
 * Converts bytes between character sets through an iconv descriptor that one IconvConverter owns,
 * and supplies the locales such conversions run under. The descriptor carries shift state from
 * call to call, so convert resets it first and a converter can be used again, but not by two
 * threads at once. nativeUtf32 gives a character's bytes in memory order and nativeUtf32Name names
 * that order, so the two belong together.
 */
#include "text/iconv_converter.hpp"

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

namespace wordlark {

namespace {

// iconv_open reports failure with this value, not null. It also marks a converter that was moved
// from, which the destructor must not close.
const iconv_t noDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t iconvFailed = static_cast<std::size_t>(-1);

}  // namespace

const char* nativeUtf32Name() {
    return std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
}

std::string nativeUtf32(char32_t character) {
    std::string bytes(sizeof character, '\0');
    std::memcpy(bytes.data(), &character, sizeof character);
    return bytes;
}

std::optional<IconvConverter> IconvConverter::open(const std::string& toCode,
                                                   const std::string& fromCode) {
    const iconv_t descriptor = iconv_open(toCode.c_str(), fromCode.c_str());
    if (descriptor == noDescriptor) {
        return std::nullopt;
    }
    return IconvConverter(descriptor);
}

IconvConverter::IconvConverter(IconvConverter&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, noDescriptor)) {}

IconvConverter& IconvConverter::operator=(IconvConverter&& other) noexcept {
    // The old descriptor goes to `other`, whose destructor closes it; assigning a converter to
    // itself changes nothing.
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

IconvConverter::~IconvConverter() {
    if (descriptor_ != noDescriptor) {
        iconv_close(descriptor_);
    }
}

std::optional<std::string> IconvConverter::convert(std::string_view input) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    std::string output;
    char* in = const_cast<char*>(input.data());  // iconv's prototype lacks the const
    std::size_t inLeft = input.size();
    char buffer[256];
    // Converts while input is left, then once with no input, which writes what closes the shift
    // state.
    for (bool closed = false; !closed;) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool closing = inLeft == 0;
        const std::size_t result = closing ? iconv(descriptor_, nullptr, nullptr, &out, &outLeft)
                                           : iconv(descriptor_, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        // E2BIG only means the buffer is full, and `in` and `inLeft` already stand past what was
        // converted. 300 bytes of output come as 256, then 44.
        if (result == iconvFailed && errno != E2BIG) {
            return std::nullopt;
        }
        // A closing call that ran out of room has more to write, so it is made again.
        closed = closing && result != iconvFailed;
    }
    return output;
}

// Opened once and never freed: the handles are read-only and live as long as the program.
locale_t plainCLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

locale_t unicodeCLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    return locale;
}

}  // namespace wordlark
