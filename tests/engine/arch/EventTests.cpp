/*
 * Checks that an event calls its subscribers in order, works from the list it had when a dispatch
 * began, and gives out handles that remain usable after the event is gone.
 */
#include "engine/arch/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, DeliversInSubscriptionOrderAndUnsubscribesByHandle)
{
    engine::Event<int, const std::string&> event;
    std::vector<std::string> calls;
    auto first = event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    // The handle is dropped, but the subscription stays: "b" is still called after "a" has left.
    event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Invoke(1, "x");
    EXPECT_TRUE(first.Unsubscribe());
    EXPECT_FALSE(first.Unsubscribe());
    event.Invoke(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
}

TEST(Event, ADispatchCallsTheListItTookAtItsStart)
{
    // Both directions of the rule: one added during a dispatch waits, one removed during it still runs.
    engine::Event<> event;
    std::vector<std::string> calls;
    // Declared before the first subscriber so that its lambda can capture it by reference. It is
    // filled in before Invoke, so the unsubscribe inside the dispatch hits a real subscription.
    engine::EventHandle second;
    event.Subscribe([&] {
        calls.push_back("first");
        second.Unsubscribe();
        event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, HandlesOutliveTheirEvent)
{
    engine::EventHandle handle;
    {
        engine::Event<> event;
        handle = event.Subscribe([] {});
        EXPECT_TRUE(handle.IsValid());
    }
    // The event ended with the inner block, so the handle must detect that instead of reaching
    // into it.
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(handle.Unsubscribe());
    engine::Event<> event;
    int calls = 0;
    {
        // Unlike a plain handle, this unsubscribes when its scope ends, so the second Invoke
        // leaves the count at 1.
        engine::ScopedSubscription scoped = event.Subscribe([&] { ++calls; });
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

} // namespace
