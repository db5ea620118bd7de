/*
 * Builds a FileIdentity from a stat result, either one the caller already holds or one fetched
 * from an open descriptor.
 */
#include "files/file_identity.hpp"

#include <sys/stat.h>

namespace wordlark {

FileIdentity identityOfStatus(const struct stat& status) {
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino),
                        static_cast<std::int64_t>(status.st_size),
                        static_cast<std::int64_t>(status.st_mtim.tv_sec),
                        static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

// Asks the descriptor, not a name, so a rename meanwhile cannot change which file is described.
std::optional<FileIdentity> identityOf(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return identityOfStatus(status);
}

}  // namespace wordlark
