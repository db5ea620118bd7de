#pragma once
// What a writer can meet under the name it writes, planted in a test's own directories, and what
// stands under a name afterwards, told without opening it. Devices and FIFOs are always made
// here, never taken from the system: the code under test may replace what it is given.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "support/working_directory.hpp"

namespace wordlark::testing {

enum class Planted {
    regularFile,
    linkInside,    // a symbolic link to a regular file of the same directory
    linkOutside,   // a symbolic link to a regular file of another directory
    danglingLink,  // a symbolic link to nothing, where a file of another directory would be
    directory,
    fifo,
    device,  // a character device with the numbers of /dev/null (1, 3)
    socket,
};

// The kind's name in the names of the tests.
inline std::string plantedName(Planted planted) {
    switch (planted) {
    case Planted::regularFile: return "regular";
    case Planted::linkInside: return "link_inside";
    case Planted::linkOutside: return "link_outside";
    case Planted::danglingLink: return "dangling_link";
    case Planted::directory: return "directory";
    case Planted::fifo: return "fifo";
    case Planted::device: return "device";
    case Planted::socket: return "socket";
    }
    return "unknown";
}

// The file a link of `name` leads to (or would lead to), for the tests that check it afterwards.
inline std::filesystem::path linkTarget(Planted planted, const std::filesystem::path& directory,
                                        const std::filesystem::path& elsewhere,
                                        const std::string& name) {
    return planted == Planted::linkInside ? directory / (name + ".inside")
                                          : elsewhere / (name + ".outside");
}

// Plants `name` in `directory`; a regular file and a link's target hold `bytes`. False when it
// cannot be made here: only root may make a device.
inline bool plant(Planted planted, const std::filesystem::path& directory,
                  const std::filesystem::path& elsewhere, const std::string& name,
                  const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path path = directory / name;
    const fs::path target = linkTarget(planted, directory, elsewhere, name);
    switch (planted) {
    case Planted::regularFile: writeFile(path.string(), bytes); return true;
    case Planted::linkInside:
    case Planted::linkOutside:
        writeFile(target.string(), bytes);
        fs::create_symlink(planted == Planted::linkInside ? target.filename() : target, path);
        return true;
    case Planted::danglingLink: fs::create_symlink(target, path); return true;
    case Planted::directory: return fs::create_directory(path);
    case Planted::fifo: return mkfifo(path.c_str(), 0600) == 0;
    case Planted::device: return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Planted::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.string().size() >= sizeof address.sun_path) {
            return false;
        }
        std::strcpy(address.sun_path, path.c_str());
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            socket >= 0 && bind(socket, reinterpret_cast<const sockaddr*>(&address),
                                sizeof address) == 0;
        if (socket >= 0) {
            close(socket);
        }
        return bound;
    }
    }
    return false;
}

// "file:BYTES", "link:TARGET", "directory", "fifo", "device", "socket" or "none": what stands at
// the path, read only when it is a regular file.
inline std::string entryState(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code missing;
    const fs::file_status status = fs::symlink_status(path, missing);
    switch (status.type()) {
    case fs::file_type::regular: return "file:" + readFile(path.string());
    case fs::file_type::symlink: return "link:" + fs::read_symlink(path).string();
    case fs::file_type::directory: return "directory";
    case fs::file_type::fifo: return "fifo";
    case fs::file_type::character:
    case fs::file_type::block: return "device";
    case fs::file_type::socket: return "socket";
    default: return "none";
    }
}

// What stands under each name of the directory, as entryState tells it.
inline std::map<std::string, std::string> directoryState(const std::filesystem::path& directory) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        state[entry.path().filename().string()] = entryState(entry.path());
    }
    return state;
}

}  // namespace wordlark::testing
