#pragma once
// What every command works with: the console of the run, the backdrop the menus share and the
// history that tests are recorded in. The run owns them; a command keeps its own state local.

#include "history/history_of_tests.hpp"
#include "console/console.hpp"
#include "ui/backdrop.hpp"

namespace wordlark {

struct Session {
    Console& console;
    Backdrop& backdrop;
    TestHistory& history;
};

}  // namespace wordlark
