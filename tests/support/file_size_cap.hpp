#pragma once
// A file size cap that makes writes fail as on a full disk, in-process.

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace wordlark::testing {

// While capped, no file may grow past the cap: a write beyond it fails with EFBIG instead of
// raising SIGXFSZ, which the program reports as "Disk full". The cap goes with the object, so
// a failing test cannot leave it on for the tests after it.
class FileSizeCap {
public:
    FileSizeCap() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeCap() {
        lift();
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

    void capAt(std::size_t bytes) {
        rlimit capped = saved_;
        capped.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    void lift() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace wordlark::testing
