/*
 * Queues typed keys between the console backend and the program. The backend fills one queue,
 * shared by every call here, and pollKey and waitForKey take keys off its front. setConsoleBackend
 * has to come before any call but resetKeyboard, since the others follow the pointer unchecked.
 */
#include "console/keyboard.hpp"

#include <deque>

#include "console/screen.hpp"

namespace wordlark {

namespace {

ConsoleBackend* backend = nullptr;
std::deque<KeyText> typedKeys;

}  // namespace

ConsoleBackend& consoleBackend() { return *backend; }
void setConsoleBackend(ConsoleBackend* newBackend) { backend = newBackend; }

void presentScreen() { backend->present(displayPage(0), cursorView()); }

KeyText pollKey() {
    if (typedKeys.empty()) {
        backend->collectKeys(typedKeys);
    }
    if (typedKeys.empty()) {
        return {};
    }
    KeyText key = std::move(typedKeys.front());
    typedKeys.pop_front();
    return key;
}

KeyText waitForKey() {
    presentScreen();
    while (typedKeys.empty()) {
        backend->collectKeys(typedKeys);
        if (typedKeys.empty()) {
            backend->waitForKeys(typedKeys);
        }
    }
    return pollKey();
}

void waitKeyPress() {
    presentScreen();
    // Keys that already wait do not count: only a press from now on ends the wait.
    backend->collectKeys(typedKeys);
    const auto waiting = typedKeys.size();
    // Only a change in the queue's length ends the loop, so a return without a key waits again.
    while (typedKeys.size() == waiting) {
        backend->waitForKeys(typedKeys);
    }
}

void discardTypedKeys() {
    backend->collectKeys(typedKeys);
    typedKeys.clear();
}

void beep() { backend->beep(); }

void resetKeyboard() { typedKeys.clear(); }

}  // namespace wordlark
