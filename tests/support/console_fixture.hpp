#pragma once
// A fresh console on an in-memory backend, for tests of single operations: `console` scripts the
// keys and records what was shown, `program` is the console the operations run on.

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "support/memory_console.hpp"

namespace wordlark::testing {

class ConsoleTest : public ::testing::Test {
protected:
    const Page& screen() const { return program.displayPage(0); }
    std::string row(int r, int first = 1, int last = 80) const {
        return rowText(screen(), r, first, last);
    }

    MemoryConsole console;
    Console program{console};
};

}  // namespace wordlark::testing
