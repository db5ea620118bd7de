/*
 * Turns a check of the current directory into a notice and a result: on true, the calling command
 * returns before asking for anything.
 */
#include "commands/read_only_directory_notice.hpp"

#include "files/scratch_files.hpp"
#include "ui/notice.hpp"

namespace wordlark {

bool showedReadOnlyDirectoryNotice(Console& console) {
    if (currentDirectoryIsWritable()) {
        return false;
    }
    showNotice(console, "This directory is read-only: test files can't be created, changed or "
                        "deleted here. Run Test still works.");
    return true;
}

}  // namespace wordlark
