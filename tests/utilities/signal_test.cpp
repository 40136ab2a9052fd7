/*
 * Checks that the life of a Connection decides whether its listener is called, both between emits
 * and in the middle of one. The two emit tests hold the connection in an optional, so a running
 * listener can destroy it with reset().
 */
#include "utilities/signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velloran {
namespace {

TEST(Signal, ConnectionDisconnectsWhenDestroyed) {
    Signal<int> signal;
    std::vector<int> heard;
    {
        auto connection = signal.connect([&](const int& value) { heard.push_back(value); });
        EXPECT_TRUE(signal.has_listeners());
        signal.emit(1);
    }
    EXPECT_FALSE(signal.has_listeners());
    signal.emit(2);
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(Signal, ListenerDisconnectingAnotherDuringEmitIsSafe) {
    Signal<> signal;
    int second_calls = 0;
    // Starts empty so the first listener can capture it by reference before the second connection
    // exists.
    std::optional<Connection> second;
    auto first = signal.connect([&] { second.reset(); });
    second.emplace(signal.connect([&] { ++second_calls; }));
    signal.emit();
    EXPECT_EQ(second_calls, 0);  // disconnected before its turn
    signal.emit();
    EXPECT_EQ(second_calls, 0);
}

TEST(Signal, ListenerDisconnectingItselfDuringEmitIsSafe) {
    Signal<> signal;
    int calls = 0;
    std::optional<Connection> self;
    self.emplace(signal.connect([&] {
        ++calls;
        // Ends this connection while its own callback is still running, so the count stays at 1
        // after the second emit.
        self.reset();
    }));
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace velloran
