#pragma once
// A fresh console model on an in-memory backend, for tests of single operations.

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "console/memory_console.hpp"
#include "console/screen.hpp"

namespace wordlark::testing {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        setConsoleBackend(&console);
        resetScreen();
        resetKeyboard();
    }
    void TearDown() override { setConsoleBackend(nullptr); }

    static const Page& screen() { return displayPage(0); }
    static std::string row(int r, int first = 1, int last = 80) {
        return rowText(screen(), r, first, last);
    }

    MemoryConsole console;
};

}  // namespace wordlark::testing
