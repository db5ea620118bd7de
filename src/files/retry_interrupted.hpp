#pragma once
// A system call that a signal interrupted has not failed: it is simply made again.

#include <cerrno>

namespace wordlark {

template <typename SystemCall>
auto retryInterrupted(SystemCall call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace wordlark
