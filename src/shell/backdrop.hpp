#pragma once
// The backdrop behind the menus: the green shade pattern with the title row, drawn in full once
// per run and kept on display page 1.

#include <string_view>

namespace wordlark {

// The 80 characters of the title row.
std::string_view titleRow();

// Shows the backdrop on page 0: the first call of a run draws and saves it, later calls
// restore it from page 1 and leave the colours and the cursor as they are.
void showBackground();

// Marks the backdrop as not drawn yet; done once when the program starts.
void forgetBackground();

}  // namespace wordlark
