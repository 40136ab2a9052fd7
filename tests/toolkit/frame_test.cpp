/*
 * Pins down what happens within one frame and in which order: process callbacks first, then
 * deferred calls, then the deletion of queued widgets. The tests drive a small tree by calling
 * process_frame with a chosen dt and watch the result through logs, counters and weak references.
 * Widgets may be added, removed or freed from inside callbacks, and stale calls must not run. The
 * last tests cover the hooks for added children and the walk over visible widgets.
 */
#include <gtest/gtest.h>

#include "test_helpers.h"

namespace velloran::tk {
namespace {

using testing::Probe;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { tree.set_viewport_size({100, 100}); }
    WidgetTree tree;
};

TEST_F(FrameTest, DeferredCallsRunAtEndOfFrameInOrder) {
    std::vector<int> order;
    auto& probe = tree.root().add<Probe>("p");
    // Queued on the widget, while the next call is queued on the tree; both share one order, first
    // queued, first run.
    probe.call_deferred([&] { order.push_back(1); });
    tree.call_deferred([&] {
        order.push_back(2);
        // Queued while running: waits for the next frame.
        tree.call_deferred([&] { order.push_back(3); });
    });
    // Set last yet logged first, because processing comes before the deferred calls.
    probe.on_process = [&](double) { order.push_back(0); };
    EXPECT_TRUE(order.empty());
    tree.process_frame(0.016);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    tree.process_frame(0.016);
    // The second frame processes again, which adds 0, and then runs the call held over from the
    // first, which adds 3.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 3}));
}

TEST_F(FrameTest, QueueFreeDeletesAtEndOfFrameAfterDeferredCalls) {
    auto& doomed = tree.root().add<Probe>("doomed");
    doomed.add<Probe>("child");
    auto watch = doomed.weak();
    bool alive_in_deferred = false;
    doomed.queue_free();
    doomed.queue_free();  // twice is harmless
    // Looks at the weak reference from inside the deferred call, which proves that deletion waits
    // until those calls have run.
    tree.call_deferred([&] { alive_in_deferred = static_cast<bool>(watch); });
    EXPECT_TRUE(watch) << "still there until the frame ends";
    tree.process_frame(0.016);
    EXPECT_TRUE(alive_in_deferred);
    EXPECT_FALSE(watch);
    EXPECT_EQ(tree.root().child_count(), 0u);
    EXPECT_EQ(tree.root().find("child"), nullptr);
}

TEST_F(FrameTest, FreeChildrenHidesAtOnceAndFreesAtTheEndOfTheFrame) {
    auto& list = tree.root().add<Widget>();
    auto& first = list.add<Probe>("first");
    auto& second = list.add<Probe>("second");
    const auto first_ref = first.weak();
    const auto second_ref = second.weak();
    list.free_children();
    EXPECT_FALSE(first.is_visible());
    EXPECT_FALSE(second.is_visible());
    EXPECT_EQ(list.child_count(), 2u);  // a callback of theirs may still be running
    // Added after free_children but before the frame ends; it must survive, so the clearing
    // applies to the children present at the time of the call.
    auto& fresh = list.add<Probe>("fresh");
    tree.process_frame(0.016);
    EXPECT_FALSE(first_ref);
    EXPECT_FALSE(second_ref);
    ASSERT_EQ(list.child_count(), 1u);
    EXPECT_EQ(&list.child(0), &fresh);

    // With no tree there is no end of frame to wait for, hence no process_frame before the check.
    Widget loose;  // outside a tree they go at once
    loose.add<Probe>("loose-child");
    loose.free_children();
    EXPECT_EQ(loose.child_count(), 0u);
}

TEST_F(FrameTest, DeferredCallOfAWidgetFreedMeanwhileDoesNotRun) {
    auto& doomed = tree.root().add<Probe>("doomed");
    auto& kept = tree.root().add<Probe>("kept");
    int doomed_calls = 0;
    int kept_calls = 0;
    doomed.call_deferred([&] { ++doomed_calls; });
    kept.call_deferred([&] { ++kept_calls; });
    // remove_child hands back ownership and the result is dropped here, so the widget dies on this
    // line with its call still queued.
    tree.root().remove_child(doomed);  // destroyed before the end of the frame
    tree.process_frame(0.016);
    EXPECT_EQ(doomed_calls, 0);
    EXPECT_EQ(kept_calls, 1);
}

TEST_F(FrameTest, FreeingTheRootLeavesAnEmptyRoot) {
    tree.root().add<Probe>("p");
    // The tree must keep a usable root, so tree.root() can still be called after the frame.
    tree.root().queue_free();
    tree.process_frame(0);
    EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST_F(FrameTest, ProcessCallbacksMayAddAndRemoveWidgets) {
    auto& a = tree.root().add<Probe>("a");
    auto& b = tree.root().add<Probe>("b");
    int b_runs = 0;
    b.on_process = [&](double) { ++b_runs; };
    // a removes b before b's turn and adds a new widget: neither may crash or run stale.
    a.on_process = [&](double) {
        // The lookup by name comes first because the reference b is dead once the widget has been
        // removed.
        if (tree.root().find("b") != nullptr) tree.root().remove_child(b);
        tree.root().add<Probe>("new");
    };
    tree.process_frame(0.016);
    EXPECT_EQ(b_runs, 0);
    EXPECT_NE(tree.root().find("new"), nullptr);
}

TEST_F(FrameTest, AnimationsStepWithDtUntilFinished) {
    auto& probe = tree.root().add<Probe>("p");
    double elapsed = 0.0;
    probe.add_animation([&](double dt) {
        elapsed += dt;
        return elapsed >= 0.05 ? AnimationStep::finished : AnimationStep::running;
    });
    // Five frames are offered but three are used: 0.02, 0.04, then 0.06, which passes 0.05 and
    // finishes. Two more steps would have given 0.10.
    for (int i = 0; i < 5; ++i) tree.process_frame(0.02);
    EXPECT_NEAR(elapsed, 0.06, 1e-9);
    EXPECT_EQ(probe.animation_count(), 0u);
}

TEST_F(FrameTest, ChildAddedHooksSeeLaterChildrenAtAnyDepth) {
    auto& outer = tree.root().add<VBox>();
    auto& inner = outer.add<VBox>();
    std::vector<std::string> direct;
    std::vector<std::string> any;
    // The hooks are set after inner was added, so inner itself appears in neither list.
    outer.on_child_added = [&](Widget& w) { direct.push_back(w.name()); };
    outer.on_descendant_added = [&](Widget& w) { any.push_back(w.name()); };
    outer.add<Probe>("one");
    // A grandchild of outer: it reaches the descendant hook but not the direct one.
    inner.add<Probe>("two");
    EXPECT_EQ(direct, (std::vector<std::string>{"one"}));
    EXPECT_EQ(any, (std::vector<std::string>{"one", "two"}));
}

TEST_F(FrameTest, ForEachVisibleWalksWithGlobalRectsAndSkipsHiddenBranches) {
    auto& panel = tree.root().add<Panel>();
    panel.set_position({10, 20});
    panel.set_size({50, 50});
    auto& box = panel.add<VBox>();
    auto& label = box.add<Label>("Hello");
    auto& hidden = box.add<VBox>();
    hidden.add<Button>("Secret");
    hidden.set_visible(false);
    // A frame of zero length settles the layout without moving time, so the rectangles read below
    // are up to date.
    tree.process_frame(0);

    std::vector<std::string> kinds;
    Rect label_global;
    for_each_visible(tree.root(), [&](Widget& w, const Rect& global) {
        kinds.push_back(w.describe().kind);
        if (&w == &label) label_global = global;
    });
    EXPECT_EQ(kinds, (std::vector<std::string>{"Widget", "Panel", "VBox", "Label"}));
    EXPECT_EQ(label_global, label.global_rect());
    // The label sits at the origin of the box, and the box at that of the panel, so the panel
    // position (10, 20) is carried through unchanged.
    EXPECT_EQ(label_global.x, 10);
    EXPECT_EQ(label_global.y, 20);
    EXPECT_EQ(label.describe().text, "Hello");
}

}  // namespace
}  // namespace velloran::tk
