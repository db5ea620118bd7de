// Runs a program as it runs on a file system that cannot tell the holes of a file from its data:
// lseek(2) refuses SEEK_DATA and SEEK_HOLE there with EINVAL, as lseek(2) documents, and a
// reader falls back to reading every byte. For the tests of that fallback, and of a reading
// that lasts: a sparse file of a tebibyte then takes hours to read, at no cost on disk.
//
// Usage: wordlark_holes_untold PROGRAM [ARGUMENT...]

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace {

#if defined(__x86_64__)
constexpr unsigned int thisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned int thisArchitecture = AUDIT_ARCH_AARCH64;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr unsigned int thisArchitecture = AUDIT_ARCH_RISCV64;
#else
#error "the audit architecture of this machine is not known here"
#endif

// The low half of lseek's third argument, `whence`.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::size_t whenceOffset = offsetof(seccomp_data, args) + 2 * sizeof(__u64);
#else
constexpr std::size_t whenceOffset = offsetof(seccomp_data, args) + 2 * sizeof(__u64) + 4;
#endif

bool refuseSeekingHoles() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_lseek, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, whenceOffset),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SEEK_DATA, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SEEK_HOLE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: wordlark_holes_untold PROGRAM [ARGUMENT...]\n", stderr);
        return 125;
    }
    if (!refuseSeekingHoles()) {
        std::perror("wordlark_holes_untold: seccomp");
        return 125;
    }
    execv(argv[1], argv + 1);
    std::perror("wordlark_holes_untold: exec");
    return 127;
}
