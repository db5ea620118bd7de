/*
 * Restores the default action before raising, so that no installed handler runs instead; _Exit
 * ensures no return.
 */
#include "app/signal_end.hpp"

#include <csignal>
#include <cstdlib>

namespace wordlark {

void endBySignal(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

}  // namespace wordlark
