#pragma once
// The backdrop behind the menus: the green shade pattern with the title row, drawn in full once
// per run and kept on display page 1.

#include <string_view>

#include "console/screen.hpp"

namespace wordlark {

class Backdrop {
public:
    // The 80 characters of the title row.
    static std::string_view titleRow();

    // Shows the backdrop on page 0: the first call draws and saves it, later calls restore it
    // from page 1 and leave the colours and the cursor as they are.
    void show(Screen& screen);

private:
    bool saved_ = false;
};

}  // namespace wordlark
