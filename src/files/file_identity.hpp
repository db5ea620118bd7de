#pragma once
// What tells an open file from another one, or from itself after a change: the same device,
// inode, size and modification time.

#include <cstdint>
#include <optional>

struct stat;

namespace wordlark {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity identityOfStatus(const struct stat& status);

// The same file, whatever was done to it since: the same device and inode, which also a link or
// another spelling of its name leads to.
inline bool isSameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

// The identity of the file open on `descriptor`; none when the system cannot tell it.
std::optional<FileIdentity> identityOf(int descriptor);

}  // namespace wordlark
