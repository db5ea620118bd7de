#pragma once
// The TextError an action throws, for tests that check where it points.

#include <gtest/gtest.h>

#include <optional>

#include "text/text_error.hpp"

namespace wordlark::testing {

template <typename Action>
std::optional<TextError> textErrorOf(Action&& action) {
    try {
        action();
    } catch (const TextError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace wordlark::testing
