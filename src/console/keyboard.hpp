#pragma once
// The keyboard: keys typed ahead wait in a buffer until the program takes them.

#include "console/console_backend.hpp"

namespace wordlark {

// "" when no key waits, else the oldest waiting key, which is taken. Never waits.
KeyText pollKey();

// Waits for the next key to go down, even when keys already wait; takes no key.
void waitKeyPress();

// The blocking form of "call pollKey until a key comes": shows the screen, then takes the oldest
// waiting key, waiting in the kernel for one when none waits.
KeyText waitForKey();

// Drops every key typed ahead.
void discardTypedKeys();

// Shows page 0 as it stands now.
void presentScreen();

void beep();

void resetKeyboard();

}  // namespace wordlark
