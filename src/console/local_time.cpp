/*
 * Reads the system clock and turns it into local seconds since midnight, so 13:30:15.5 gives
 * 48615.5.
 */
#include "console/local_time.hpp"

#include <ctime>

namespace wordlark {

double localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace wordlark
