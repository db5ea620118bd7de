/*
 * Runs the program against a simulated console whose keys and time of day are scripted, and which
 * counts waits and slept seconds. Keys queued with type arrive one to a wait and those given to
 * typeAhead arrive together in one wait, so the checks can tell a key that was waited for from one
 * already in the buffer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "console/console.hpp"
#include "console/key.hpp"
#include "support/console_fixture.hpp"

namespace wordlark {
namespace {

using KeyboardTest = testing::ConsoleTest;

TEST_F(KeyboardTest, PollKeyNeverWaitsAndGivesTheOldestKeyFirst) {
    EXPECT_EQ(program.pollKey(), std::nullopt);
    EXPECT_EQ(console.waits(), 0);
    console.typeAhead({characterKey('a'), keyUp});
    EXPECT_EQ(program.waitForKey(), characterKey('a'));
    EXPECT_EQ(program.pollKey(), keyUp) << "typed ahead, it waited in the buffer";
    EXPECT_EQ(program.pollKey(), std::nullopt);
    EXPECT_EQ(console.waits(), 1);
}

TEST_F(KeyboardTest, WaitKeyPressWaitsForANewPressEvenWhenKeysWaitAndTakesNone) {
    console.type(characterKey('o')).type(characterKey('n'));
    console.typeAhead({characterKey('1'), characterKey('2')});
    EXPECT_EQ(program.waitForKey(), characterKey('o'));
    // This wait is the one that brings in "n". Only waitForKey and pollKey take a key out of the
    // buffer.
    program.waitKeyPress();  // ends at the press of "n", which it leaves waiting
    EXPECT_EQ(console.waits(), 2);
    program.waitKeyPress();  // "n" waits, yet it waits again: for "1" and "2"
    EXPECT_EQ(console.waits(), 3);
    EXPECT_EQ(program.pollKey(), characterKey('n'));
    EXPECT_EQ(program.pollKey(), characterKey('1'));
    EXPECT_EQ(program.pollKey(), characterKey('2'));
}

TEST_F(KeyboardTest, DiscardingDropsEveryKeyTypedAhead) {
    console.typeAhead({characterKey('a'), characterKey('b')});
    // The wait brings both keys into the buffer, so there is something to discard.
    program.waitKeyPress();
    program.discardTypedKeys();
    EXPECT_EQ(program.pollKey(), std::nullopt);
}

using ClockTest = testing::ConsoleTest;

TEST_F(ClockTest, TheReadingMovesOnOncePerTickInHundredths) {
    const double tick = 1.0 / clockTicksPerSecond;
    // A tick boundary just after 36000 seconds, so 0.1 and 0.9 of a tick fall within one tick and
    // 1.1 in the next.
    const double start = (std::floor(36000.0 * clockTicksPerSecond) + 1.0) * tick;
    console.setTimeOfDay(start + 0.1 * tick);
    const float first = program.clockSeconds();
    console.setTimeOfDay(start + 0.9 * tick);
    EXPECT_EQ(program.clockSeconds(), first) << "within one tick";
    console.setTimeOfDay(start + 1.1 * tick);
    const float next = program.clockSeconds();
    EXPECT_NEAR(next - first, tick, 0.011) << "one tick later, to the hundredth";
    EXPECT_NEAR(first, start, 0.011);
}

TEST_F(ClockTest, TheReadingStartsAgainFromZeroAtMidnight) {
    console.setTimeOfDay(86399.99);
    EXPECT_GT(program.clockSeconds(), 86399.0f);
    EXPECT_LE(program.clockSeconds(), 86400.0f);
    console.setTimeOfDay(0.01);
    EXPECT_EQ(program.clockSeconds(), 0.0f);
}

TEST_F(ClockTest, APauseLastsAboutFiveTicksAndSleepsBetweenReadings) {
    program.pauseTicks(5);
    // A pause that begins partway through a tick can end after little more than four.
    EXPECT_GT(console.sleptSeconds(), 4.0 / clockTicksPerSecond);
    EXPECT_LT(console.sleptSeconds(), 5.2 / clockTicksPerSecond);
}

}  // namespace
}  // namespace wordlark
