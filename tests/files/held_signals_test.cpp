// Signals from outside held back while files go in place.

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>

#include "files/held_signals.hpp"

namespace wordlark {
namespace {

volatile std::sig_atomic_t arrivedSignal = 0;

void noteArrival(int signalNumber) { arrivedSignal = signalNumber; }

bool isBlocked(int signalNumber) {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signalNumber) == 1;
}

TEST(SignalsHeldTest, ASignalMeanwhileTakesEffectOnceTheHoldGoes) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGRTMIN}) {
        SCOPED_TRACE(signalNumber);
        struct sigaction noting {};
        noting.sa_handler = noteArrival;
        sigemptyset(&noting.sa_mask);
        struct sigaction before {};
        ASSERT_EQ(sigaction(signalNumber, &noting, &before), 0);
        arrivedSignal = 0;
        {
            const SignalsHeld held(HeldSignals::fromOutside);
            raise(signalNumber);
            EXPECT_EQ(arrivedSignal, 0) << "held back";
        }
        EXPECT_EQ(arrivedSignal, signalNumber) << "taken once the hold went";
        EXPECT_FALSE(isBlocked(signalNumber)) << "the mask is as it was";
        sigaction(signalNumber, &before, nullptr);
    }
}

}  // namespace
}  // namespace wordlark
