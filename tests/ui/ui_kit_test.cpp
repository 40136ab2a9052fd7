/*
 * Checks the shared widget kit in two groups. The style tests build buttons on their own and
 * compare their colours with the accent and fill they were given. The fixture tests put widgets
 * into a live tree and let a driver run frames, taps and drags on it. Layout, scroll position and
 * the removal of popups are read after a frame has run, so a new test should call frame between a
 * change and its check.
 */
#include "ui/ui_kit.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace velloran::ui {
namespace {

using testing::TestGame;

// A game, a widget tree and a driver for the tests that need layout, input or sound. The order of
// the members matters, since they are constructed in the order they are declared: the game takes
// its path from resources, and the driver takes the tree.
struct KitFixture : ::testing::Test {
    KitFixture() : game(TestGame::Options{{}, resources.path(), true}), driver(tree) {
        tree.root().set_theme(UIKit::theme());
        tree.set_viewport_size({720, 1280});
        // Forgets whatever was played while the game started, so that ui_sounds counts only what
        // the test causes.
        game.audio.plays.clear();
    }
    AudioManager& audio() { return game.services().audio; }
    // Counts the recorded plays whose sound is named "ui"; other sounds do not disturb the result.
    int ui_sounds() {
        int count = 0;
        for (const auto& play : game.audio.plays) {
            count += game.audio.sound_name(play.sound) == "ui" ? 1 : 0;
        }
        return count;
    }
    testing::TestResources resources;
    TestGame game;
    tk::WidgetTree tree;
    testing::UiDriver driver;
};

// Without a fill, the normal colour is the accent darkened by 0.45, and hover lightens that result
// by 0.12. With a fill, both start from the fill, and the accent is left for the pressed state.
TEST(UIKitStyle, ButtonFillsDeriveFromAccentOrFill) {
    tk::Button plain;
    UIKit::style_button(plain, UIKit::MINT);
    const auto styles = plain.styles();
    EXPECT_EQ(styles.normal.fill, UIKit::MINT.darkened(0.45));
    EXPECT_EQ(styles.hover->fill, UIKit::MINT.darkened(0.45).lightened(0.12));
    EXPECT_EQ(styles.pressed->fill, UIKit::MINT.darkened(0.2));
    EXPECT_EQ(styles.normal.border_color, UIKit::MINT);
    EXPECT_EQ(styles.normal.border_width, 3.0);
    EXPECT_EQ(styles.normal.corner_radius, 18.0);
    EXPECT_EQ(styles.normal.content_margin.left, 8.0);

    tk::Button filled;
    const tk::Color fill = tk::Color::hex(0x336699);
    UIKit::style_button(filled, UIKit::GOLD, fill);
    EXPECT_EQ(filled.styles().normal.fill, fill);
    EXPECT_EQ(filled.styles().hover->fill, fill.lightened(0.12));
    EXPECT_EQ(filled.styles().pressed->fill, UIKit::GOLD.darkened(0.2)) << "pressed always comes from the accent";
}

TEST(UIKitStyle, TransparentAccentAndFillAreInvisibleAndDisabledLooksTheSameForAll) {
    tk::Button zone;
    // The transparent fill is passed explicitly. The derived hover and pressed colours must keep
    // an alpha of zero as well, or the zone would show up under the pointer.
    UIKit::style_button(zone, UIKit::TRANSPARENT, UIKit::TRANSPARENT);
    for (const tk::StyleBox& box : {zone.styles().normal, *zone.styles().hover, *zone.styles().pressed}) {
        EXPECT_EQ(box.fill.a, 0.0);
        EXPECT_EQ(box.border_color.a, 0.0);
    }
    // The disabled look ignores the accent, so even a button with a transparent accent gets the
    // common fill, border and text colour once it is disabled.
    for (const tk::Color accent : {UIKit::MINT, UIKit::PINK, UIKit::TRANSPARENT}) {
        tk::Button button;
        UIKit::style_button(button, accent);
        button.set_disabled(true);
        EXPECT_EQ(button.current_style().fill, UIKit::DISABLED_FILL);
        EXPECT_EQ(button.current_style().border_color, UIKit::DISABLED_BORDER);
        EXPECT_EQ(button.disabled_text_color(), UIKit::DISABLED_TEXT);
    }
}

TEST(UIKitStyle, RarityColours) {
    EXPECT_EQ(UIKit::rarity_color("common"), tk::Color::hex(0xc5d0e0));
    EXPECT_EQ(UIKit::rarity_color("uncommon"), UIKit::MINT);
    EXPECT_EQ(UIKit::rarity_color("rare"), UIKit::BLUE);
    EXPECT_EQ(UIKit::rarity_color("epic"), tk::Color::hex(0xd59bff));
    EXPECT_EQ(UIKit::rarity_color("legendary"), UIKit::GOLD);
    // An unknown rarity falls back to the plain text colour. Names are matched by exact case, so
    // "Legendary" counts as unknown.
    EXPECT_EQ(UIKit::rarity_color(""), UIKit::TEXT);
    EXPECT_EQ(UIKit::rarity_color("Legendary"), UIKit::TEXT);
}

// Both labels are made by the same call with the same text, and both parents are 200 wide. What
// differs is the kind of parent, and that decides between an ellipsis and wrapping.
TEST_F(KitFixture, LabelInARowBecomesOneLineWhileInAColumnItWraps) {
    const std::string long_text = "A very long caption that cannot possibly fit on one line of a narrow row";
    auto& row = tree.root().add<tk::HBox>();
    row.set_size({200, 100});
    auto& in_row = row.add_child(UIKit::label(long_text));
    auto& column = tree.root().add_child(UIKit::vbox());
    column.set_position({0, 200});
    column.set_size({200, 400});
    auto& in_column = column.add_child(UIKit::label(long_text));
    for (int i = 0; i < 3; ++i) {
        driver.frame();
    }
    EXPECT_EQ(in_row.wrap(), tk::TextWrap::none);
    EXPECT_EQ(in_row.overflow(), tk::TextOverflow::ellipsis);
    EXPECT_TRUE(in_row.is_ellipsized());
    EXPECT_EQ(in_column.wrap(), tk::TextWrap::word);
    EXPECT_GT(in_column.rect().h, 3 * 20.0) << "the column label wraps over several lines";
}

TEST_F(KitFixture, AddingADirectChildJumpsTheScrollAreaToTheTop) {
    auto& area = tree.root().add_child(UIKit::scroll());
    UIKit::fill(area);
    auto& list = area.add_child(UIKit::vbox());
    // A hundred rows make the content tall enough for a scroll position of 300 to be held.
    for (int i = 0; i < 100; ++i) {
        list.add_child(UIKit::label("Row " + std::to_string(i)));
    }
    driver.frame();
    area.set_scroll(300);
    list.add_child(UIKit::label("Deeper"));
    driver.frame();
    EXPECT_EQ(area.scroll(), 300) << "a widget added deeper keeps the position";
    // Only a child added to the area itself resets the position, and the jump is seen after the
    // next frame. Code that appends to a list inside the area does not lose the player's place.
    area.add_child(UIKit::label("Second direct child"));
    driver.frame();
    EXPECT_EQ(area.scroll(), 0);
}

TEST_F(KitFixture, DragOnALabelScrollsButADragOnAButtonDoesNot) {
    auto& area = tree.root().add_child(UIKit::scroll());
    UIKit::fill(area);
    auto& list = area.add_child(UIKit::vbox());
    int presses = 0;
    auto& button = list.add_child(UIKit::button(audio(), "Buy"));
    button.on_action = [&] { ++presses; };
    auto& card = list.add_child(UIKit::panel());
    // The label arrives when its card is already part of the list, so dragging has to work for
    // children added late too.
    card.add_child(UIKit::label("Card text added after the card joined"));
    for (int i = 0; i < 100; ++i) {
        list.add_child(UIKit::label("Row " + std::to_string(i)));
    }
    driver.frame();
    // The content must be able to scroll further than the 200 dragged below. Otherwise a position
    // of 0 would prove nothing about the button.
    ASSERT_GT(area.max_scroll(), 200);

    const tk::Vec2 on_button = driver.center_of(button);
    driver.drag(on_button, {on_button.x, on_button.y - 200});
    EXPECT_EQ(area.scroll(), 0);
    EXPECT_EQ(presses, 0) << "a press that became a drag does not fire";

    tk::Widget* card_label = driver.find_text("Card text added after the card joined");
    ASSERT_NE(card_label, nullptr);
    const tk::Vec2 on_label = driver.center_of(*card_label);
    driver.drag(on_label, {on_label.x, on_label.y - 150});
    // Asks for more than 100 of the 150 dragged and leaves the exact distance open.
    EXPECT_GT(area.scroll(), 100);
}

// The order shows through the sound setting. Switching sounds off is heard because the sound plays
// first, and switching them on is silent because sounds are still off at that moment. With the
// action first, the count would be 0 and then 1.
TEST_F(KitFixture, KitButtonPlaysUiBeforeTheAction) {
    auto& button = tree.root().add_child(UIKit::button(audio(), "Sounds off"));
    button.set_size({200, 60});
    button.on_action = [&] { game.doc()["settings"]["sfx"] = false; };
    driver.frame();
    driver.press("Sounds off");
    EXPECT_EQ(ui_sounds(), 1) << "switching sounds off is still heard once";
    button.on_action = [&] { game.doc()["settings"]["sfx"] = true; };
    driver.press("Sounds off");
    EXPECT_EQ(ui_sounds(), 1) << "switching them on is not";
}

TEST_F(KitFixture, PopupsStackAndCloseOnlyThroughTheirButton) {
    auto& host = tree.root().add<tk::Widget>();
    UIKit::fill(host);
    int first_ok = 0;
    // The second popup passes no callback, so closing it needs none. Both are added to the same
    // host, and the later one lies on top.
    UIKit::popup(audio(), host, "First", "Under", "Close first", [&] { ++first_ok; });
    UIKit::popup(audio(), host, "Second", "On top", "Close second");
    driver.frame();
    ASSERT_EQ(host.child_count(), 2u);

    driver.tap({5, 5});  // the dim layer does nothing
    driver.frame();
    EXPECT_EQ(host.child_count(), 2u);

    // Both cards sit in the same place: a tap on the first one's button reaches the second.
    driver.tap(driver.center_of(*driver.find_text("Close first")));
    driver.frame();
    EXPECT_EQ(host.child_count(), 1u);
    EXPECT_EQ(driver.find_text("Close second"), nullptr);
    EXPECT_EQ(first_ok, 0);

    ASSERT_TRUE(driver.press("Close first"));
    EXPECT_EQ(first_ok, 1);
    // The closed popup is counted as gone after this frame, while its callback has already run
    // during the press.
    driver.frame();
    EXPECT_EQ(host.child_count(), 0u);
}

TEST_F(KitFixture, MeterHoldsItsPartsAndRecolours) {
    Meter meter = UIKit::meter("Hunger", UIKit::GOLD);
    EXPECT_EQ(meter.caption->text(), "Hunger");
    EXPECT_EQ(meter.caption->font_size(), 15.0);
    EXPECT_EQ(meter.bar->max_value(), 100.0);
    EXPECT_GE(meter.bar->min_size().h, 16.0);
    EXPECT_EQ(meter.bar->background_style().fill, tk::Color::hex(0x120b28));
    // Recolouring reaches the bar only. The colour stored in the meter stays the gold it was made
    // with.
    meter.set_fill_color(UIKit::DANGER);
    EXPECT_EQ(meter.bar->fill_color(), UIKit::DANGER);
    EXPECT_EQ(meter.color, UIKit::GOLD);
}

}  // namespace
}  // namespace velloran::ui
