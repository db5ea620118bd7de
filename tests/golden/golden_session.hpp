#pragma once
// A scripted golden session: fixture files, then keys typed one wait at a time. Replayed twice,
// each time in a fresh directory, to show that the run is deterministic; then either recorded
// as the golden transcript or compared with the recorded one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden/golden_keys.hpp"
#include "golden/transcript.hpp"

namespace wordlark::golden {

class GoldenSessionTest : public ::testing::Test {
public:
    // A file in the directory before the program starts.
    void fixtureFile(std::string name, std::string bytes);

    GoldenSessionTest& type(std::string_view key);
    // Each character at a wait of its own.
    GoldenSessionTest& typeText(std::string_view text);
    // The text, then Enter.
    GoldenSessionTest& typeLine(std::string_view text);
    // Done behind the program's back just before the next key; `what` tells the transcript.
    GoldenSessionTest& beforeNextKey(std::string what, std::function<void()> action);

protected:
    // Runs the session and records or checks the transcript tests/golden/transcripts/NAME.txt.
    void replay(const std::string& name);

private:
    struct Step {
        TypedStep typed;
        std::vector<std::function<void()>> actions;
    };

    std::string runOnce() const;

    std::vector<std::pair<std::string, std::string>> fixtureFiles_;
    std::vector<Step> steps_;
    // What is to be done before the next key typed.
    Step pending_;
};

}  // namespace wordlark::golden
