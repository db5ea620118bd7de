#include "history/iso_time.hpp"

#include <array>
#include <string_view>

namespace wordlark {

std::string isoLocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    std::array<char, 32> text{};
    // strftime's %z has no colon ("+0100"); the extended format wants one between hours and
    // minutes, as the date and time have theirs.
    const std::size_t length =
        std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
    const std::string_view plain(text.data(), length);
    const std::string_view offsetMinutes = plain.substr(plain.size() - 2);
    std::string iso(plain.substr(0, plain.size() - 2));
    iso += ':';
    iso += offsetMinutes;
    return iso;
}

}  // namespace wordlark
