#pragma once
// The DeckError an action throws, for tests that check where it points.

#include <gtest/gtest.h>

#include <optional>

#include "text/text_error.hpp"

namespace wordlark::testing {

template <typename Action>
std::optional<DeckError> deckErrorOf(Action&& action) {
    try {
        action();
    } catch (const DeckError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace wordlark::testing
