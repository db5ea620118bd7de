#pragma once
// What every command works with: the console of the run and the backdrop the menus share. The
// main loop owns both; a command keeps its own state local.

#include "console/console.hpp"
#include "ui/backdrop.hpp"

namespace wordlark {

struct Session {
    Console& console;
    Backdrop& backdrop;
};

}  // namespace wordlark
