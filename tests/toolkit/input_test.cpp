/*
 * Feeds pointer, wheel, key and text events into a widget tree and checks who receives them and
 * what changes as a result. A press picks its target by hit test and captures it, so later moves
 * and the release go to that widget until it is released, cancelled, taken over or removed. Scroll
 * areas use the takeover to turn a press on their content into a drag. Text and keys go to the
 * focused widget instead, which a press chooses. Layout has to be current before a hit test, so
 * the tests run a frame after building or changing widgets.
 */
#include <gtest/gtest.h>

#include "test_helpers.h"
#include "gfx/font_coverage.h"

namespace velloran::tk {
namespace {

using testing::drag;
using testing::pointer;
using testing::Probe;
using testing::tap;

// One row of the filter table: the filters of a child and its parent, and the outcome of a press
// over both. The widgets that log the press are listed in seen, in order of delivery, child before
// parent. The hit target and the consumed result are kept apart because they differ: a child that
// passes the press on is still the hit widget, yet the press counts as unconsumed if nobody stops
// it.
struct FilterCase {
    const char* name;
    PointerFilter child;
    PointerFilter parent;
    std::vector<std::string> seen;
    bool consumed;
    const char* hit;
};

class PointerFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PointerFilters, DecideWhoSeesThePress) {
    const FilterCase& c = GetParam();
    WidgetTree tree;
    tree.set_viewport_size({100, 100});
    std::vector<std::string> log;
    auto& parent = tree.root().add<Probe>("parent", &log);
    parent.set_anchor(Anchor::full_rect);
    parent.set_pointer_filter(c.parent);
    auto& child = parent.add<Probe>("child", &log);
    // The child covers 10 to 90 on both axes, so the press at (50, 50) lies over both widgets and
    // the filters alone decide.
    child.set_anchor(Anchor::full_rect, Insets::all(10));
    child.set_pointer_filter(c.child);
    tree.process_frame(0);

    Widget* hit = tree.hit_test({50, 50});
    // Stops the test here, since the next line reads the name through the pointer.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.hit);
    EXPECT_EQ(tree.handle_event(pointer(PointerAction::down, 50, 50)), c.consumed);
    EXPECT_EQ(log, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerFilters,
    ::testing::Values(
        FilterCase{"stop_blocks_parent", PointerFilter::stop, PointerFilter::stop, {"child"}, true, "child"},
        FilterCase{"pass_reaches_parent", PointerFilter::pass, PointerFilter::stop, {"child", "parent"}, true, "child"},
        FilterCase{"pass_all_the_way_is_not_consumed",
                   PointerFilter::pass,
                   PointerFilter::pass,
                   {"child", "parent"},
                   false,
                   "child"},
        FilterCase{"ignored_child_is_not_hit", PointerFilter::ignore, PointerFilter::stop, {"parent"}, true, "parent"},
        FilterCase{"ignored_parent_still_lets_child_be_hit",
                   PointerFilter::stop,
                   PointerFilter::ignore,
                   {"child"},
                   true,
                   "child"},
        FilterCase{"ignored_parent_is_skipped_while_bubbling",
                   PointerFilter::pass,
                   PointerFilter::ignore,
                   {"child"},
                   false,
                   "child"}),
    [](const auto& test) { return std::string(test.param.name); });

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { tree.set_viewport_size({200, 200}); }
    // Brings the layout up to date without letting time pass, so positions set by a test count in
    // the hit tests that follow.
    void frame() { tree.process_frame(0.0); }
    WidgetTree tree;
};

TEST_F(InputTest, TopmostChildIsHitFirstAndClippingHidesOverflow) {
    auto& below = tree.root().add<Probe>("below", nullptr, Size{50, 50});
    auto& above = tree.root().add<Probe>("above", nullptr, Size{50, 50});
    above.set_position({25, 0});
    auto& clipper = tree.root().add<Probe>("clipper", nullptr, Size{20, 20});
    // The clipper covers 100 to 120 and its child 100 to 160. The point (110, 110) is inside both,
    // while (140, 140) is inside the child alone and tells clipped from unclipped.
    clipper.set_position({100, 100});
    clipper.set_clip_children(true);
    auto& overflow = clipper.add<Probe>("overflow", nullptr, Size{60, 60});
    frame();
    EXPECT_EQ(tree.hit_test({10, 10}), &below);
    // At x = 30 the two widgets overlap (0 to 50 and 25 to 75), and the one added later wins.
    EXPECT_EQ(tree.hit_test({30, 10}), &above);
    EXPECT_EQ(tree.hit_test({110, 110}), &overflow);
    EXPECT_EQ(tree.hit_test({140, 140}), &tree.root()) << "outside the clip nothing of the clipper is hit";
    clipper.set_clip_children(false);
    // No frame is needed in between: clipping is read at the time of the hit test and does not
    // change the layout.
    EXPECT_EQ(tree.hit_test({140, 140}), &overflow);
}

TEST_F(InputTest, ButtonFiresOnReleaseInsideOnly) {
    auto& button = tree.root().add<Button>("Go");
    button.set_position({10, 10});
    button.set_size({80, 40});
    int fired = 0;
    button.on_pressed = [&] { ++fired; };
    frame();

    tree.handle_event(pointer(PointerAction::down, 20, 20));
    EXPECT_TRUE(button.has_state(State::pressed));
    EXPECT_EQ(fired, 0) << "nothing fires on press";
    tree.handle_event(pointer(PointerAction::up, 20, 20));
    EXPECT_EQ(fired, 1);

    // Press, slide off (the press stays captured), release outside: no fire.
    tree.handle_event(pointer(PointerAction::down, 20, 20));
    tree.handle_event(pointer(PointerAction::move, 150, 150));
    // The capture stays with the button while the pointer is outside, which is how it can notice
    // the pointer coming back. Only the inside flag changes, and that flag decides whether the
    // release fires.
    EXPECT_EQ(tree.pointer_capture(), &button);
    EXPECT_FALSE(button.is_pressed_inside());
    tree.handle_event(pointer(PointerAction::up, 150, 150));
    EXPECT_EQ(fired, 1);

    // Slide off and back on: fires (outside a scroll area travel does not cancel).
    tree.handle_event(pointer(PointerAction::down, 20, 20));
    tree.handle_event(pointer(PointerAction::move, 150, 150));
    tree.handle_event(pointer(PointerAction::move, 30, 30));
    tree.handle_event(pointer(PointerAction::up, 30, 30));
    EXPECT_EQ(fired, 2);

    // Release over the button without having pressed it: no fire.
    tree.handle_event(pointer(PointerAction::down, 150, 150));
    tree.handle_event(pointer(PointerAction::up, 20, 20));
    EXPECT_EQ(fired, 2);

    button.set_disabled(true);
    tap(tree, {20, 20});
    EXPECT_EQ(fired, 2);
}

TEST_F(InputTest, ButtonStyleFallsBackToNormal) {
    ButtonStyles styles;
    styles.normal.fill = Color::hex(0x000001);
    styles.pressed = StyleBox::filled(Color::hex(0x000002));
    struct Case {
        State state;
        std::uint32_t fill;
    };
    // Hover has no style of its own here and falls back to normal. With pressed and hover
    // together, pressed wins. Disabled beats pressed, and as its style is unset too, it falls back
    // to normal and not to the pressed one.
    const Case cases[] = {{State::none, 1},
                          {State::hover, 1},
                          {State::pressed, 2},
                          {State::pressed | State::hover, 2},
                          {State::disabled | State::pressed, 1}};
    for (const Case& c : cases) EXPECT_EQ(Button::style_for(styles, c.state).fill, Color::hex(c.fill));
    // Once the disabled style is set, it is used even when hover is present as well.
    styles.disabled = StyleBox::filled(Color::hex(0x000003));
    EXPECT_EQ(Button::style_for(styles, State::disabled | State::hover).fill, Color::hex(0x000003));
}

TEST_F(InputTest, MouseHoverFollowsPointerAndTouchReleaseClearsIt) {
    auto& button = tree.root().add<Button>("Go");
    button.set_size({50, 50});
    frame();
    tree.handle_event(pointer(PointerAction::move, 10, 10, PointerKind::mouse));
    EXPECT_TRUE(button.has_state(State::hover));
    tree.handle_event(pointer(PointerAction::move, 100, 100, PointerKind::mouse));
    EXPECT_FALSE(button.has_state(State::hover));
    tap(tree, {10, 10});
    EXPECT_FALSE(button.has_state(State::hover));
}

// A scroll area 100 tall over 300 of content: a button on top, then a card that passes input up.
class ScrollTest : public InputTest {
protected:
    // The button takes content y 0 to 40 and the card 40 to 300. With 100 visible this leaves a
    // scroll range of 200, the number that the tests below build on.
    void SetUp() override {
        InputTest::SetUp();
        scroll = &tree.root().add<ScrollArea>();
        scroll->set_position({0, 0});
        scroll->set_size({100, 100});
        auto& content = scroll->add<VBox>();
        button = &content.add<Button>("Tap");
        button->set_min_size({0, 40});
        button->on_pressed = [this] { ++fired; };
        card = &content.add<Panel>();
        card->set_pointer_filter(PointerFilter::pass);
        card->set_min_size({0, 260});
        frame();
    }
    // Plain pointers to widgets that the tree owns. When a test frees one of them, the pointer
    // here is left dangling and must not be used again.
    ScrollArea* scroll = nullptr;
    Button* button = nullptr;
    Panel* card = nullptr;
    int fired = 0;
};

TEST_F(ScrollTest, DragOnPassThroughContentScrolls) {
    // Makes sure that the drag really starts on the card, as the button would not let the scroll
    // area have it.
    ASSERT_EQ(tree.hit_test({50, 60}), card);
    // Dragging up from 90 to 50 moves the content by 40, so the card goes from y 40 to y 0.
    drag(tree, {50, 90}, {50, 50});
    EXPECT_EQ(scroll->scroll(), 40);
    EXPECT_FALSE(scroll->is_dragging());
    EXPECT_EQ(card->global_rect().y, 0) << "content moved up by the scroll";
}

TEST_F(ScrollTest, DragStartingOnButtonCancelsItAndDoesNotScroll) {
    // The button does not pass its press on, so the scroll area never sees this drag. The 25 of
    // travel is enough to cancel the tap.
    drag(tree, {50, 30}, {50, 5});
    EXPECT_EQ(fired, 0) << "travel past the threshold cancels the tap";
    EXPECT_EQ(scroll->scroll(), 0);
    EXPECT_FALSE(button->has_state(State::pressed));
}

TEST_F(ScrollTest, SmallWobbleOnButtonStillTaps) {
    // A movement of 4 across and 6 up stays under the threshold and still counts as a tap.
    drag(tree, {50, 30}, {54, 24});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scroll->scroll(), 0);
}

TEST_F(ScrollTest, ScrollTakesOverTheCaptureAndCancelsTheOriginalTarget) {
    std::vector<std::string> log;
    auto& probe = card->add<Probe>("probe", &log);
    frame();
    tree.handle_event(pointer(PointerAction::down, 50, 90));
    EXPECT_EQ(tree.pointer_capture(), &probe);
    // The probe sees this move first. The scroll area then takes the capture, and the probe is
    // told with a cancel so that it can drop its pressed state.
    tree.handle_event(pointer(PointerAction::move, 50, 60));
    EXPECT_EQ(tree.pointer_capture(), scroll);
    tree.handle_event(pointer(PointerAction::up, 50, 60));
    // There is no up in the list: after the cancel, the release belongs to the scroll area.
    EXPECT_EQ(probe.seen,
              (std::vector<PointerAction>{PointerAction::down, PointerAction::move, PointerAction::cancel}));
}

TEST_F(ScrollTest, ScrollPositionIsClampedAndWheelScrolls) {
    EXPECT_EQ(scroll->max_scroll(), 200);
    scroll->set_scroll(-20);
    EXPECT_EQ(scroll->scroll(), 0);
    scroll->set_scroll(5000);
    EXPECT_EQ(scroll->scroll(), 200);
    scroll->set_scroll(0);
    scroll->set_wheel_step(30);
    // Two wheel steps of 30 each give an offset of 60.
    EXPECT_TRUE(tree.handle_event(WheelEvent{{50, 50}, 2}));
    EXPECT_EQ(scroll->scroll(), 60);

    // Shrinking the content pulls the offset back into range.
    scroll->set_scroll(200);
    // The content is now 40 + 100 = 140 high, so the range shrinks from 200 to 40. The offset is
    // corrected during the frame, not by this call.
    card->set_min_size({0, 100});
    frame();
    EXPECT_EQ(scroll->max_scroll(), 40);
    EXPECT_EQ(scroll->scroll(), 40);
}

TEST_F(ScrollTest, BarShowsOnlyWhenContentIsTaller) {
    EXPECT_TRUE(scroll->is_bar_visible());
    EXPECT_EQ(card->rect().w, 100 - scroll->bar_style().min_width) << "content makes room for the bar";
    RecordingCanvas canvas;
    tree.draw(canvas);
    const std::size_t with_bar = canvas.find(DrawOp::rounded_rect).size();

    card->set_min_size({0, 10});
    frame();
    EXPECT_FALSE(scroll->is_bar_visible());
    EXPECT_EQ(scroll->max_scroll(), 0);
    tree.handle_event(WheelEvent{{50, 50}, 1});
    EXPECT_EQ(scroll->scroll(), 0) << "nothing to scroll";
    // The canvas keeps adding to its records, so the first draw has to be cleared or it would be
    // counted again.
    canvas.clear_records();
    tree.draw(canvas);
    // One rounded rectangle fewer than before, which is the bar itself; the rest of the drawing is
    // the same.
    EXPECT_EQ(canvas.find(DrawOp::rounded_rect).size(), with_bar - 1);
}

TEST_F(ScrollTest, DraggingTheGrabberScrollsProportionally) {
    const Rect grabber = scroll->grabber_rect();
    ASSERT_GT(grabber.h, 0);
    // The grabber can move over the track height less its own height. Half of that way must match
    // half of the scroll range, 200 / 2 = 100, whatever size the grabber has.
    const double travel = 100 - grabber.h;
    const Vec2 start{grabber.center().x, grabber.center().y};
    drag(tree, start, {start.x, start.y + travel / 2});
    EXPECT_NEAR(scroll->scroll(), 100, 0.5);
}

TEST_F(ScrollTest, EnsureVisibleScrollsTheLeastNeeded) {
    auto& target = card->add<Probe>("target", nullptr, Size{10, 20});
    target.set_v_sizing(Sizing::end);  // sits at the bottom of the card: content y 280..300
    frame();
    scroll->ensure_visible(target);
    // The bottom of the target is at 300 and the area is 100 high, so 200 is the smallest offset
    // that shows it.
    EXPECT_EQ(scroll->scroll(), 200);
    // With the margin of 5 the wanted offset would be -5, which is clamped to 0.
    scroll->ensure_visible(*button, 5);
    EXPECT_EQ(scroll->scroll(), 0) << "clamped: the button is at the very top";
    scroll->set_scroll(100);
    // The card is 260 high and cannot fit in 100, so its top edge at content y 40 decides.
    scroll->ensure_visible(*card);
    EXPECT_EQ(scroll->scroll(), 40) << "taller than the area: show its top";
}

// Uses the scroll layout to remove widgets while a press or drag is under way. The tree must then
// forget its capture and hover, and the events still to come must find no dead widget.
class DeletionTest : public ScrollTest {};

TEST_F(DeletionTest, ButtonFreedMidPressIsSafe) {
    auto watch = button->weak();
    tree.handle_event(pointer(PointerAction::down, 50, 20));
    button->queue_free();
    // The frame ends here and destroys the pressed button, so the move and release below arrive
    // with their target gone.
    frame();
    EXPECT_FALSE(watch);
    // The events still count as handled even though the button no longer exists.
    EXPECT_TRUE(tree.handle_event(pointer(PointerAction::move, 50, 22)));
    EXPECT_TRUE(tree.handle_event(pointer(PointerAction::up, 50, 22)));
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(tree.is_pointer_down());
}

TEST_F(DeletionTest, ScrollAreaFreedMidDragIsSafe) {
    tree.handle_event(pointer(PointerAction::down, 50, 90));
    tree.handle_event(pointer(PointerAction::move, 50, 60));
    // Confirms that the scroll area holds the drag before it is freed; otherwise the test would
    // cover a plain press only.
    ASSERT_TRUE(scroll->is_dragging());
    scroll->queue_free();
    frame();
    EXPECT_EQ(tree.root().child_count(), 0u);
    tree.handle_event(pointer(PointerAction::move, 50, 40));
    tree.handle_event(pointer(PointerAction::up, 50, 40));
    EXPECT_EQ(tree.pointer_capture(), nullptr);
}

TEST_F(DeletionTest, CallbackThatDestroysItsOwnButtonIsSafe) {
    // The parent is fetched beforehand and captured by value, so the callback does not have to go
    // through the button that it is about to destroy.
    Widget* content = button->parent();
    button->on_pressed = [content] { content->clear_children(); };
    tap(tree, {50, 20});
    EXPECT_EQ(content->child_count(), 0u);
    // Removing a widget detached in the middle of a press must not leave stale pointers.
    tap(tree, {50, 20});
    // The second tap lands where the button used to be, and the tree must not go on reporting a
    // hovered widget from there.
    EXPECT_EQ(tree.hovered(), nullptr);
}

TEST_F(DeletionTest, RemovingAPressedSubtreeDropsTheCapture) {
    tree.handle_event(pointer(PointerAction::down, 50, 20));
    // The button is detached but lives on in kept, so its state can still be read. Removal by
    // itself has to release the capture and clear the pressed state, with no frame in between.
    std::unique_ptr<Widget> kept = button->parent()->remove_child(*button);
    EXPECT_EQ(tree.pointer_capture(), nullptr);
    EXPECT_FALSE(kept->has_state(State::pressed));
    tree.handle_event(pointer(PointerAction::up, 50, 20));
    EXPECT_EQ(fired, 0);
}

// Adds a single-line field and records each text that it reports as changed. The field starts
// without focus, so a test has to tap it before typing or pressing keys has any effect.
class TextFieldTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        field = &tree.root().add<TextField>();
        field->set_size({150, 40});
        field->on_text_changed = [this](const std::string& t) { changes.push_back(t); };
        frame();
    }
    // Sends the whole string as one event. An insertion therefore reports one change, however many
    // characters it holds.
    void type(const std::string& s) { tree.handle_event(TextInputEvent{s}); }
    void key(Key k) { tree.handle_event(KeyEvent{k}); }
    TextField* field = nullptr;
    std::vector<std::string> changes;
};

TEST_F(TextFieldTest, FocusesOnPressAndAsksForTextInput) {
    EXPECT_FALSE(tree.wants_text_input());
    type("lost");
    EXPECT_EQ(field->text(), "") << "no focus, no typing";
    tap(tree, {20, 20});
    EXPECT_TRUE(field->has_focus());
    EXPECT_TRUE(tree.wants_text_input());
    // This point lies outside the 150 x 40 field.
    tap(tree, {180, 180});
    EXPECT_FALSE(tree.wants_text_input()) << "pressing elsewhere drops focus";
}

TEST_F(TextFieldTest, MaxLengthCountsCodePoints) {
    field->set_max_length(5);
    tap(tree, {20, 20});
    // The limit cuts the insertion short instead of refusing it whole. The first five code points
    // take six bytes, as the accented letter needs two, so a limit counted in bytes would have
    // stopped one letter earlier.
    type("h\xC3\xA9llo w\xC3\xB6rld");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    type("!");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    key(Key::backspace);
    key(Key::backspace);
    key(Key::backspace);
    key(Key::backspace);
    EXPECT_EQ(field->text(), "h");
    // One letter is left, so four more characters fill the limit of five exactly, though the text
    // is then 13 bytes long.
    type("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7");  // four CJK characters
    EXPECT_EQ(field->text(), "h\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7");
    // One change for the first insertion, four for the backspaces and one for the last insertion
    // make six.
    EXPECT_EQ(changes.size(), 6u) << "the rejected '!' changed nothing";
}

TEST_F(TextFieldTest, EditingKeysMoveByCodePoint) {
    tap(tree, {20, 20});
    type("a\xC3\xA9z");
    key(Key::left);
    key(Key::left);
    // The text is four bytes long. Two steps left by code point pass z and the accented letter and
    // end at 1; stepping by byte would end at 2, in the middle of that letter.
    EXPECT_EQ(field->caret(), 1u);
    // Removes both bytes of the accented letter at once, leaving valid UTF-8.
    key(Key::delete_forward);
    EXPECT_EQ(field->text(), "az");
    key(Key::home);
    type(">");
    key(Key::end);
    type("<\n");
    EXPECT_EQ(field->text(), ">az<") << "newlines are dropped from a single line";
    // The caret is already at the end, so moving right must leave it there.
    key(Key::right);
    EXPECT_EQ(field->caret(), field->text().size());
}

TEST_F(TextFieldTest, EnterSubmitsAndEscapeReleasesFocus) {
    std::string submitted;
    field->on_submitted = [&](const std::string& t) { submitted = t; };
    tap(tree, {20, 20});
    type("pip");
    EXPECT_TRUE(tree.handle_event(KeyEvent{Key::enter}));
    EXPECT_EQ(submitted, "pip");
    EXPECT_TRUE(tree.handle_event(KeyEvent{Key::escape})) << "the field uses back to close the keyboard";
    EXPECT_FALSE(tree.wants_text_input());
    // The false result is what lets the caller know that the field did not use the key this time.
    EXPECT_FALSE(tree.handle_event(KeyEvent{Key::escape})) << "then back goes to the app";
}

TEST_F(TextFieldTest, RefusedCharactersStayOutAndTheFirstReasonIsTold) {
    field->set_max_length(4);
    // Asked about one character at a time; it gives a reason for the two marks and lets the others
    // through.
    field->refuse_character = [](std::string_view c) { return c == "!" ? "no shouting" : c == "?" ? "no asking" : ""; };
    std::vector<std::string> reasons;
    field->on_refused = [&](const std::string& reason) { reasons.push_back(reason); };
    tap(tree, {20, 20});
    // Refusal comes before the length limit: without ? and ! the four remaining characters just
    // fit. Two are refused in this one insertion, but only the reason for the first is reported.
    type("Zo?\xC3\xAB!s");
    EXPECT_EQ(field->text(), "Zo\xC3\xABs") << "the refused ones leave no gap in the four";
    EXPECT_EQ(reasons, std::vector<std::string>{"no asking"});
    ASSERT_EQ(changes.size(), 1u);
    // The field is already full, yet the reason is still given, and since nothing was inserted no
    // change is reported.
    type("!");
    EXPECT_EQ(reasons.size(), 2u) << "a wholly refused insertion still says why";
    EXPECT_EQ(changes.size(), 1u);
    // The refusal rule guards typed input only, so a program that sets text must do its own checks
    // if it needs them.
    field->set_text("a!b");
    EXPECT_EQ(field->text(), "a!b") << "text set by the program is not typed";
}

TEST(FontCoverage, TheGamesFontsShowLatinAndGeorgianButNotEveryScript) {
    FontCoverage fonts;
    EXPECT_TRUE(fonts.can_show(U'Z'));
    EXPECT_TRUE(fonts.can_show(U'\u00EB'));   // e with diaeresis
    EXPECT_TRUE(fonts.can_show(U'\u10D0'));   // Georgian, from the second family
    EXPECT_FALSE(fonts.can_show(U'\u0F40'));  // Tibetan
    // Limited to the one named family, the Georgian letter is no longer found, so the default
    // check above must look beyond that family.
    FontCoverage only_first("Comfortaa");
    EXPECT_FALSE(only_first.can_show(U'\u10D0'));
}

TEST_F(TextFieldTest, ButtonsNeverTakeFocus) {
    auto& button = tree.root().add<Button>("ok");
    button.set_position({0, 100});
    button.set_size({50, 40});
    frame();
    tap(tree, {20, 20});
    // Focus has to be on the field first, or the null focus checked below would prove nothing.
    ASSERT_EQ(tree.focus(), field);
    tap(tree, {10, 120});
    // Pressing the button takes focus away from the field without gaining it, so nothing is
    // focused afterwards.
    EXPECT_EQ(tree.focus(), nullptr);
    EXPECT_FALSE(button.has_state(State::focused));
}

}  // namespace
}  // namespace velloran::tk
