// The window's input rules that need no window: fingers as one pointer stream, and a
// frame's bounded share of SDL's event queue with a quit taken first.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/event_pump.h"
#include "app/touch_pointers.h"

namespace velloran {
namespace {

using tk::PointerAction;

struct Step {
    PointerAction action;
    int finger;
};

// What reaches the toolkit for a finger script: each pointer event as action and the
// finger that caused it, by the pointer id it got.
std::string stream(const std::vector<Step>& steps) {
    TouchPointers touches;
    std::string out;
    for (const Step& step : steps) {
        for (const tk::PointerEvent& e : touches.finger(step.action, step.finger, {1.0 * step.finger, 0.0})) {
            const char* name = e.action == PointerAction::down   ? "down"
                               : e.action == PointerAction::up   ? "up"
                               : e.action == PointerAction::move ? "move"
                                                                 : "cancel";
            out += std::string(out.empty() ? "" : " ") + name + ":" + std::to_string(e.pointer_id) + "@" +
                   std::to_string(static_cast<int>(e.position.x));
        }
    }
    return out;
}

TEST(TouchPointers, EveryFingersTapIsOnePressAndRelease) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"one tap", {{PointerAction::down, 7}, {PointerAction::up, 7}}, "down:1@7 up:1@7"},
        // Two thumbs in turn: the second takes over, the first's press ends as a release
        // where it was, and its own lift later adds nothing.
        {"thumbs overlapping",
         {{PointerAction::down, 1}, {PointerAction::down, 2}, {PointerAction::up, 1}, {PointerAction::up, 2}},
         "down:1@1 up:1@1 down:2@2 up:2@2"},
        {"second finger inside the first's press",
         {{PointerAction::down, 1}, {PointerAction::down, 2}, {PointerAction::up, 2}, {PointerAction::up, 1}},
         "down:1@1 up:1@1 down:2@2 up:2@2"},
        {"the earlier finger's moves are dropped",
         {{PointerAction::down, 1},
          {PointerAction::down, 2},
          {PointerAction::move, 1},
          {PointerAction::move, 2},
          {PointerAction::up, 2}},
         "down:1@1 up:1@1 down:2@2 move:2@2 up:2@2"},
        {"a lift with no press", {{PointerAction::up, 4}, {PointerAction::move, 4}}, ""},
        {"the same finger again gets a new press",
         {{PointerAction::down, 3}, {PointerAction::up, 3}, {PointerAction::down, 3}, {PointerAction::up, 3}},
         "down:1@3 up:1@3 down:2@3 up:2@3"},
        {"a cancel ends the press",
         {{PointerAction::down, 5}, {PointerAction::cancel, 5}, {PointerAction::up, 5}},
         "down:1@5 cancel:1@5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stream(c.steps), c.expected) << c.what;
    }
}

class EventQueue : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    static void push(Uint32 type, int times = 1) {
        for (int i = 0; i < times; ++i) {
            SDL_Event event{};
            event.type = type;
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
    }
};

TEST_F(EventQueue, AQuitBehindAFloodIsTakenFirstAndAFrameTakesABoundedShare) {
    push(SDL_MOUSEMOTION, 20000);
    push(SDL_QUIT);
    push(SDL_MOUSEMOTION, 100);
    std::vector<Uint32> taken;
    const int count = take_frame_events([&](const SDL_Event& e) { taken.push_back(e.type); });
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front(), static_cast<Uint32>(SDL_QUIT));
    EXPECT_EQ(count, kEventsPerFrame);
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(kEventsPerFrame));
    // The rest waits for later frames, in order.
    int frames = 1;
    while (take_frame_events([](const SDL_Event&) {}) > 0) ++frames;
    EXPECT_EQ(frames, (20100 + 1 + kEventsPerFrame - 1) / kEventsPerFrame);
}

TEST_F(EventQueue, TheSystemEndingTheAppJumpsTheQueueToo) {
    push(SDL_KEYDOWN, 500);
    push(SDL_APP_TERMINATING);
    std::vector<Uint32> taken;
    take_frame_events([&](const SDL_Event& e) { taken.push_back(e.type); }, 10);
    ASSERT_EQ(taken.size(), 10u);
    EXPECT_EQ(taken.front(), static_cast<Uint32>(SDL_APP_TERMINATING));
    EXPECT_EQ(taken.back(), static_cast<Uint32>(SDL_KEYDOWN));
}

}  // namespace
}  // namespace velloran
