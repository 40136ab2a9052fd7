// The collection album and the creature details as a player uses them: the summary, what
// each card says, every row of the details, and what each of their buttons changes.
#include "ui/collection_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "figures/creature_visual.h"
#include "gfx/recording_canvas.h"
#include "page_fixture.h"
#include "toolkit/effects.h"
#include "toolkit/text_field.h"
#include "ui/ui_kit.h"

namespace velloran::ui {
namespace {

using testing::PageGame;

// Views the current screen as the album, so the collection page must be showing when this is
// called.
CollectionScreen& album(PageGame& p) { return p.harness.screen_as<CollectionScreen>(); }

// Writes a blank instance straight into the save document, without a pull or an unlock and so
// without their toasts. Tests call it before showing the page, so that the cards are built with
// the creature already owned.
void own(PageGame& p, const std::string& id) { p.doc()["creatures"][id] = p.services().creatures.blank_instance(id); }

// Opens the details from the card of that creature.
void open(PageGame& p, const std::string& id) {
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(p.press("Details", "card:" + id));
    ASSERT_EQ(album(p).details_id(), id);
}

// Returns the visible figure inside a card, the last one if there were several, or null if there
// is none. The card itself must exist, because the result of find is dereferenced.
CreatureVisual* card_figure(PageGame& p, const std::string& id) {
    CreatureVisual* found = nullptr;
    tk::for_each_visible(*p.tree.root().find("card:" + id), [&](tk::Widget& widget, const tk::Rect&) {
        if (auto* figure = dynamic_cast<CreatureVisual*>(&widget)) {
            found = figure;
        }
    });
    return found;
}

TEST(CollectionScreen, EveryCardHoldsTheLargestFigureWholeAboveItsName) {
    // Every figure at any stage, form and moment lies inside the envelope (the figures'
    // own test); each area is tall enough for it at the scale it is given.
    for (const double height : {CollectionScreen::kCardFigureHeight, CollectionScreen::kDetailsFigureHeight}) {
        // The envelope is relative to the anchor with y growing downwards. Scaled and added to
        // anchor_y, its top must not fall below 0 and its bottom must not pass the height of the
        // area.
        const UIKit::FigureArea area = UIKit::fitted_figure_area(height);
        const tk::Rect e = CreatureVisual::envelope();
        EXPECT_GE(area.anchor_y + e.y * area.scale, 0.0) << height;
        EXPECT_LE(area.anchor_y + e.bottom() * area.scale, height) << height;
        EXPECT_GE(area.scale, 0.5) << height << ": still large enough to read";
    }
    PageGame p;
    own(p, "aetheron");
    // One owned creature at a later stage and, in the loop below, one that has not been found, so
    // a live figure and a silhouette are both measured.
    p.doc()["creatures"]["aetheron"]["stage"] = 2;
    p.show("collection");
    for (const char* id : {"aetheron", "pipbit"}) {
        CreatureVisual* figure = card_figure(p, id);
        ASSERT_NE(figure, nullptr) << id;
        const tk::Rect box = figure->parent()->global_rect();
        const tk::Rect e = CreatureVisual::envelope();
        const double s = figure->sprite_scale();
        // The anchor is relative to the figure's parent, so adding the parent's global position
        // puts both sides of the comparisons in the same coordinates. The 1e-9 allows for
        // rounding.
        const tk::Vec2 a = box.position() + figure->anchor_pos();
        EXPECT_GE(a.y + e.y * s, box.y - 1e-9) << id;
        EXPECT_LE(a.y + e.bottom() * s, box.bottom() + 1e-9) << id;
        EXPECT_GE(a.x + e.x * s, box.x - 1e-9) << id;
        EXPECT_LE(a.x + e.right() * s, box.right() + 1e-9) << id;
        // The name comes below the figure's area.
        bool name_below = false;
        tk::for_each_visible(*p.tree.root().find(std::string("card:") + id),
                             [&](tk::Widget& widget, const tk::Rect& r) {
                                 // Any label that starts at or below the bottom edge of the
                                 // figure's area will do; a name laid over the figure would not
                                 // count.
                                 if (widget.kind() == "Label" && r.y >= box.bottom() - 1e-9) name_below = true;
                             });
        EXPECT_TRUE(name_below) << id;
    }
}

TEST(CollectionScreen, TheSummaryAndWhatEachCardSays) {
    PageGame p;  // Luma, active
    own(p, "pipbit");
    own(p, "nibble");
    // Stage 1 goes with more growth than the 100 a baby needs, so the stored stage and the stored
    // points agree.
    p.doc()["creatures"]["nibble"]["stage_xp"] = 150.0;
    p.doc()["creatures"]["nibble"]["stage"] = 1;
    p.doc()["tokens"] = Json{{"volt", 3}};
    p.show("collection");
    // Luma, Pipbit and Nibble are owned: 3 of 10, hence 30%.
    EXPECT_TRUE(p.shows("3 / 10 found  ·  30% complete", "collection_summary"));
    EXPECT_TRUE(p.shows("Active", "card:luma"));
    EXPECT_TRUE(p.shows("Baby", "card:pipbit"));
    EXPECT_TRUE(p.shows("Juvenile", "card:nibble"));
    // Volt has 3 stored tokens, while Aetheron has no entry and reads as 0. The price differs
    // between them, 26 against 36.
    EXPECT_TRUE(p.shows("Not found  ·  3/26 tokens", "card:volt"));
    EXPECT_TRUE(p.shows("Not found  ·  0/36 tokens", "card:aetheron"));
    EXPECT_TRUE(p.shows("Legendary", "card:aetheron"));
    EXPECT_TRUE(card_figure(p, "luma")->use_live());
    EXPECT_FALSE(card_figure(p, "luma")->silhouette());
    // A creature not yet found is drawn as a silhouette, while the owned Luma above is shown live.
    EXPECT_TRUE(card_figure(p, "volt")->silhouette());
}

TEST(CollectionScreen, AnEmptyCatalogShowsNoCards) {
    PageGame p(PageGame::with_file("creatures.json", R"({"creatures": []})"), "");
    p.show("collection");
    // With no creatures the share must read 0% and not come from a division by zero.
    EXPECT_TRUE(p.shows("0 / 0 found  ·  0% complete", "collection_summary"));
    EXPECT_EQ(p.button("Details"), nullptr);
}

TEST(CollectionScreen, TheActiveOnesDetailsHaveNoSetActiveAndOneFormNoFormRow) {
    PageGame p;
    p.show("collection");
    open(p, "luma");
    // The descriptive rows are read from the creature's definition, so rewording the data does not
    // break this test.
    const Json& luma = p.services().creatures.get_def("luma");
    for (const std::string& row :
         {get_text(luma, "personality"), get_text(luma, "bio"), "Growth: " + get_text(luma, "growth_notes"),
          std::string("Baby  ·  Bond 0  ·  Form Classic"), std::string("Growth 0 / 100"),
          std::string("Spark Dust: 0")}) {
        EXPECT_TRUE(p.shows(row, "details")) << row;
    }
    EXPECT_NE(p.button("Save nickname", "details"), nullptr);
    EXPECT_NE(p.button("Infuse 20 dust", "details"), nullptr);
    EXPECT_EQ(p.button("Set active", "details"), nullptr);
    // A single unlocked form leaves nothing to choose, so the whole row is left out.
    EXPECT_FALSE(p.shows("Unlocked forms", "details"));
    ASSERT_TRUE(p.press("Close", "details"));
    EXPECT_EQ(album(p).details_id(), "");
}

TEST(CollectionScreen, FormsAreButtonsAndAChangeRebuildsTheGridUnderTheDetails) {
    PageGame p;
    own(p, "pipbit");
    // A second unlocked form is what makes the row of form buttons appear.
    p.doc()["creatures"]["pipbit"]["variants_unlocked"] = Json::array({"classic", "sporty"});
    p.show("collection");
    open(p, "pipbit");
    EXPECT_TRUE(p.shows("Unlocked forms", "details"));
    ASSERT_TRUE(p.press("Sporty", "details"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Form set to Sporty."}));
    // The choice reaches the document at once, although the open details keep their old text.
    EXPECT_EQ(p.doc()["creatures"]["pipbit"]["variant"], "sporty");
    // The details keep what they showed when opened; reopening shows the change.
    EXPECT_TRUE(p.shows("Baby  ·  Bond 0  ·  Form Classic", "details"));
    ASSERT_TRUE(p.press("Close", "details"));
    open(p, "pipbit");
    EXPECT_TRUE(p.shows("Baby  ·  Bond 0  ·  Form Sporty", "details"));
}

TEST(CollectionScreen, AnInfusionWith19DustIsRefusedButTheZeradodStaysActive) {
    PageGame p;
    own(p, "pipbit");
    // One short of the price of 20.
    p.doc()["inventory"]["spark_dust"] = 19;
    p.show("collection");
    open(p, "pipbit");
    // The button shows that Pipbit is not active yet; Luma is.
    EXPECT_NE(p.button("Set active", "details"), nullptr);
    ASSERT_TRUE(p.press("Infuse 20 dust", "details"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Need 20 Spark Dust. Duplicates drop it."}));
    // Pressing the infusion made Pipbit active even though the dust was refused, and the card
    // below the details already says so.
    EXPECT_EQ(p.services().creatures.active_id(), "pipbit");
    EXPECT_TRUE(p.shows("Active", "card:pipbit"));
    // This refusal is a toast only: no error sound, and the details stay open.
    EXPECT_EQ(p.count_sound("error"), 0);
    EXPECT_EQ(album(p).details_id(), "pipbit");
}

TEST(CollectionScreen, AFullyGrownZeradodsDustButtonSaysSoAndCannotBePressed) {
    PageGame p;
    own(p, "pipbit");
    p.doc()["creatures"]["pipbit"]["stage_xp"] = 1.0e6;
    // Brings the stage into line with the points written above. It must run before the details
    // open, since their button is chosen from the stage.
    p.services().creatures.quiet_sync_all();
    p.doc()["inventory"]["spark_dust"] = 40;
    p.show("collection");
    open(p, "pipbit");
    EXPECT_EQ(p.button("Infuse 20 dust", "details"), nullptr);
    tk::Widget* full = p.button("Fully grown: no dust needed", "details");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->is_disabled());
    // The result of the press is not checked; the unchanged dust and the absence of toasts are the
    // proof that nothing happened.
    p.press("Fully grown: no dust needed", "details");
    EXPECT_EQ(get_int(p.doc()["inventory"], "spark_dust"), 40);
    EXPECT_TRUE(p.toasts().empty());
}

// The sparkles flying in the open details, if any.
std::size_t details_sparks(PageGame& p) {
    // Adds up the spark-shaped particles of every effects layer visible in the details; other
    // shapes do not count. With the details closed the sum is 0.
    std::size_t sparks = 0;
    if (tk::Widget* details = p.harness.screen().find("details")) {
        tk::for_each_visible(*details, [&](tk::Widget& w, const tk::Rect&) {
            if (const auto* fx = dynamic_cast<const tk::EffectsLayer*>(&w)) {
                sparks += fx->particle_count(tk::ParticleShape::spark);
            }
        });
    }
    return sparks;
}

TEST(CollectionScreen, SparkDustThatSinksInSparklesAndARefusalDoesNot) {
    PageGame p;
    own(p, "pipbit");
    // Enough for one infusion and one refusal: 39 - 20 = 19, which is below the price.
    p.doc()["inventory"]["spark_dust"] = 39;
    p.show("collection");
    open(p, "pipbit");
    ASSERT_TRUE(p.press("Infuse 20 dust", "details"));
    EXPECT_GT(details_sparks(p), 0u);
    // Twelve steps of 0.1 seconds let the first sparks die out. Otherwise sparks left from the
    // success could be mistaken for ones from the refusal.
    p.harness.step(0.1, 12);
    EXPECT_EQ(details_sparks(p), 0u);
    ASSERT_TRUE(p.press("Infuse 20 dust", "details"));  // 19 left: refused
    EXPECT_EQ(details_sparks(p), 0u);
}

TEST(CollectionScreen, AnInfusionThatGrowsOpensEveryQueuedNoticeOverTheDetails) {
    PageGame p;
    own(p, "pipbit");
    // A baby needs 100 to grow, so 10 are missing and one infusion carries it over.
    p.doc()["creatures"]["pipbit"]["stage_xp"] = 90.0;
    p.doc()["inventory"]["spark_dust"] = 45;
    // One notice is waiting already, and the plain string after it must be skipped without
    // stopping the rest. Pipbit's own notice joins the queue when it grows.
    p.doc()["pending_evolutions"] = Json::array(
        {Json{{"id", "luma"}, {"stage", "Juvenile"}, {"variant", "cozy"}}, "not a notice"});
    p.show("collection");
    open(p, "pipbit");
    ASSERT_TRUE(p.press("Infuse 20 dust", "details"));
    EXPECT_EQ(p.toasts().back(), "Spark Dust sank in.");
    // Titles run from the bottom popup to the top: the details, then Luma's notice, then Pipbit's.
    // The last one opened lies on top, so Pipbit's is read first and Luma's appears after the
    // first OK.
    EXPECT_EQ(p.harness.popup_titles(), (std::vector<std::string>{"Pipbit", "They grew", "They grew"}));
    PopupLayer* top = UIKit::top_popup(p.harness.screen());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(p.shows("Pipbit is now a Juvenile (Classic)."));
    ASSERT_TRUE(p.press("OK"));
    EXPECT_TRUE(p.shows("Luma is now a Juvenile (Cozy)."));
    ASSERT_TRUE(p.press("OK"));
    EXPECT_EQ(p.harness.popup_titles(), (std::vector<std::string>{"Pipbit"}));
    // Opened with 45 dust; the grid below has moved on, the details have not.
    EXPECT_TRUE(p.shows("Spark Dust: 45", "details"));
    EXPECT_TRUE(p.shows("Active", "card:pipbit"));
    ASSERT_TRUE(p.press("Close", "details"));
    open(p, "pipbit");
    // 45 - 20 = 25, read afresh because the details were opened again.
    EXPECT_TRUE(p.shows("Spark Dust: 25", "details"));
}

TEST(CollectionScreen, ANicknameIsCutTo14CharactersAndSavedFromTheField) {
    PageGame p;
    p.show("collection");
    open(p, "luma");
    auto* field = dynamic_cast<tk::TextField*>(p.tree.root().find("nickname_field"));
    ASSERT_NE(field, nullptr);
    field->grab_focus();
    // 18 characters go in, and the field keeps the first 14 with the space among them.
    field->insert_text("Moonbeam Sprinkles");
    EXPECT_EQ(field->text(), "Moonbeam Sprin");
    ASSERT_TRUE(p.press("Save nickname", "details"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Name saved."}));
    EXPECT_EQ(p.services().creatures.display_name("luma"), "Moonbeam Sprin");
    // The nickname must be in the written save file as well, not only in the running game.
    EXPECT_EQ(p.saved_file()["creatures"]["luma"]["nickname"], "Moonbeam Sprin");
    ASSERT_TRUE(p.press("Close", "details"));
    open(p, "luma");
    // The field is looked up again because the earlier pointer belongs to the details that were
    // closed.
    EXPECT_EQ(dynamic_cast<tk::TextField*>(p.tree.root().find("nickname_field"))->text(), "Moonbeam Sprin");
}

TEST(CollectionScreen, ANicknameKeepsItsLettersAndRefusesWhatItCannotHold) {
    PageGame p;
    p.show("collection");
    open(p, "luma");
    auto* field = dynamic_cast<tk::TextField*>(p.tree.root().find("nickname_field"));
    ASSERT_NE(field, nullptr);
    field->grab_focus();
    // The last letter takes two bytes in UTF-8. It must be accepted as one letter and come through
    // the save unchanged.
    field->insert_text("Zo\xC3\xAB");
    EXPECT_FALSE(p.shows("Names take letters, digits, spaces, - and '.", "details"));
    ASSERT_TRUE(p.press("Save nickname", "details"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Name saved."}));
    EXPECT_EQ(p.saved_file()["creatures"]["luma"]["nickname"], "Zo\xC3\xAB");

    struct Case {
        const char* typed;
        const char* reason;
    };
    // Two different refusals: characters that are not of a permitted kind, and a real letter for
    // which the fonts have no glyph.
    const Case refused[] = {
        {"!", "Names take letters, digits, spaces, - and '."},
        {"\xF0\x9F\x98\x80", "Names take letters, digits, spaces, - and '."},  // an emoji
        {"\xE0\xBD\x80", "The game's fonts can't show that letter."},          // Tibetan
    };
    for (const Case& c : refused) {
        field = dynamic_cast<tk::TextField*>(p.tree.root().find("nickname_field"));
        field->grab_focus();
        field->insert_text(c.typed);
        p.step();
        // The refused character leaves the text as it was, and after one step the reason stands in
        // the details.
        EXPECT_EQ(field->text(), "Zo\xC3\xAB") << c.typed;
        EXPECT_TRUE(p.shows(c.reason, "details")) << c.typed;
        // A character that is kept clears the reason again.
        field->insert_text("n");
        p.step();
        EXPECT_FALSE(p.shows(c.reason, "details")) << c.typed;
        // Removes the added "n", so that the next round starts from the text it compares with.
        field->set_text("Zo\xC3\xAB");
    }
}

TEST(CollectionScreen, SetActiveToastsAndCloses) {
    PageGame p;
    own(p, "nibble");
    p.show("collection");
    open(p, "nibble");
    ASSERT_TRUE(p.press("Set active", "details"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Nibble is in the habitat."}));
    // Setting the creature active closes the details by itself, whereas an infusion leaves them
    // open.
    EXPECT_EQ(album(p).details_id(), "");
    EXPECT_TRUE(p.shows("Active", "card:nibble"));
    // Luma was active before; its card goes back to naming its stage, so only one card says
    // "Active".
    EXPECT_TRUE(p.shows("Baby", "card:luma"));
}

TEST(CollectionScreen, ARareUnlocksWith18TokensNotWith17) {
    PageGame p;
    // One token short of the 18 that this creature costs.
    p.doc()["tokens"] = Json{{"sprocket", 17}};
    p.show("collection");
    open(p, "sprocket");
    for (const std::string row :
         {"This Zeradod is still out in the code.",
          "Token unlock: 17 / 18. Duplicates, dailies, exploration, and challenges grant tokens."}) {
        EXPECT_TRUE(p.shows(row, "details")) << row;
    }
    EXPECT_TRUE(p.shows(get_text(p.services().creatures.get_def("sprocket"), "summary"), "details"));
    ASSERT_NE(p.button("Unlock with tokens", "details"), nullptr);
    EXPECT_TRUE(p.button("Unlock with tokens", "details")->is_disabled());
    // The press reports success even on a disabled button, so the proof is the ownership check
    // that follows.
    ASSERT_TRUE(p.press("Unlock with tokens", "details"));
    EXPECT_FALSE(p.services().creatures.is_owned("sprocket"));
    ASSERT_TRUE(p.press("Close", "details"));

    // The details take the token count when they open, which is why they were closed before this
    // change and are opened again after it.
    p.doc()["tokens"]["sprocket"] = 18;
    open(p, "sprocket");
    EXPECT_FALSE(p.button("Unlock with tokens", "details")->is_disabled());
    ASSERT_TRUE(p.press("Unlock with tokens", "details"));
    EXPECT_EQ(p.toasts(), (std::vector<std::string>{"Sprocket joined your party."}));
    EXPECT_EQ(album(p).details_id(), "");
    EXPECT_TRUE(p.shows("Baby", "card:sprocket"));
    EXPECT_TRUE(card_figure(p, "sprocket")->use_live());
    // The grid has been rebuilt under the closed details: the silhouette has become a live figure
    // without the page being shown again.
    EXPECT_FALSE(card_figure(p, "sprocket")->silhouette());
}

TEST(CollectionScreen, OpenGachaClosesTheDetailsAndShowsTheGacha) {
    PageGame p;
    p.show("collection");
    open(p, "aetheron");
    ASSERT_TRUE(p.press("Open gacha", "details"));
    EXPECT_EQ(p.services().game.screen(), "gacha");
    EXPECT_EQ(p.harness.screen().screen_name(), "gacha");
    // The details must not remain as a popup over the gacha screen.
    EXPECT_TRUE(p.harness.popup_titles().empty());
}

TEST(CollectionScreen, TheBackActionClosesTheDetailsFirst) {
    PageGame p;
    p.show("collection");
    open(p, "volt");
    // Each call handles one level: the first closes the details and stays on the collection, the
    // second leaves for home.
    EXPECT_TRUE(p.harness.back());
    EXPECT_EQ(album(p).details_id(), "");
    EXPECT_EQ(p.services().game.screen(), "collection");
    EXPECT_TRUE(p.harness.back());
    EXPECT_EQ(p.services().game.screen(), "home");
}

// Pictures to look at: the album with some found, and the details of one found and one not.
TEST(CollectionScreen, Pictures) {
    // Sized 720 by 1280, which has the same 9:16 shape as both picture sizes below, so nothing is
    // stretched. The pictures are not compared with anything; the test checks only that they could
    // be rendered and written.
    testing::ScreenHarness h(testing::ScreenHarness::Options{{}, "luma", {720, 1280}});
    const auto out = std::filesystem::path(::testing::TempDir()) / "velloran-pictures";
    std::filesystem::create_directories(out);
    h.doc()["offline_report"] = Json::object();
    for (const char* id : {"pipbit", "volt", "aetheron"}) {
        // Three owned creatures besides Luma, so that the album picture shows live figures next to
        // silhouettes.
        h.doc()["creatures"][id] = h.services().creatures.blank_instance(id);
    }
    h.doc()["creatures"]["aetheron"]["stage_xp"] = 300.0;
    h.doc()["creatures"]["aetheron"]["variants_unlocked"] = Json::array({"classic", "gleaming"});
    h.doc()["tokens"] = Json{{"nibble", 5}};
    h.show("collection");
    // A few frames let layout and the figures settle before the picture is taken.
    h.step(1.0 / 60.0, 3);
    EXPECT_TRUE(h.render_png(out / "collection_540.png", {540, 960}));
    EXPECT_TRUE(h.render_png(out / "collection_1080.png", {1080, 1920}));
    // Keeps the last visible button of the card and taps its centre. The ASSERT inside leaves only
    // this lambda, not the whole test.
    const auto press_details_of = [&h](const std::string& id) {
        tk::Widget* button = nullptr;
        tk::for_each_visible(*h.tree.root().find("card:" + id), [&](tk::Widget& widget, const tk::Rect&) {
            if (widget.describe().kind == "Button") {
                button = &widget;
            }
        });
        ASSERT_NE(button, nullptr);
        h.driver.tap(h.driver.center_of(*button));
        h.step(1.0 / 60.0, 3);
    };
    press_details_of("luma");
    EXPECT_TRUE(h.render_png(out / "details_owned_540.png", {540, 960}));
    EXPECT_TRUE(h.render_png(out / "details_owned_1080.png", {1080, 1920}));
    // The open details would lie over the cards, so they are closed before the next one is tapped.
    ASSERT_TRUE(h.back());
    press_details_of("nibble");
    EXPECT_TRUE(h.render_png(out / "details_missing_540.png", {540, 960}));
}

}  // namespace
}  // namespace velloran::ui

namespace velloran::ui {
namespace {

TEST(AlbumFigures, CardFiguresMoveAtASlowerRateAndRestWhileTheWindowIsAway) {
    PageGame p;
    p.show("collection");
    CreatureVisual* figure = card_figure(p, "pipbit");
    ASSERT_NE(figure, nullptr);
    tk::RecordingCanvas canvas;
    // One frame as the window runs it: process, then paint what changed.
    const auto frame = [&] {
        p.step();
        p.tree.paint_changes(canvas, {720, 4000, 1.0});
    };
    // Several frames let the page settle before its rate is read.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_LT(figure->animating_fps(), CreatureVisual::IDLE_FPS);
    EXPECT_GT(figure->animating_fps(), 0.0);
    // The tree waits exactly as long as the figure's rate allows, for example 0.1 seconds at 10
    // frames a second. Anything else on the page asking for faster frames would break this
    // equality.
    EXPECT_DOUBLE_EQ(p.tree.frame_interval(), 1.0 / figure->animating_fps());

    // Away, the figures stop where they are and ask for no frames.
    p.tree.set_window_focused(false);
    frame();
    // Sampled after one frame without focus, so that the figure has had the chance to stop; the
    // five frames below must then leave the clock and the place untouched.
    const double clock = figure->anim();
    const tk::Rect place = figure->rect();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(figure->is_animating());
    EXPECT_EQ(figure->anim(), clock);
    EXPECT_EQ(figure->rect(), place);
    // An interval above one second shows that no figure is driving the frames any longer.
    EXPECT_GT(p.tree.frame_interval(), 1.0);

    // Back, they go on at once.
    p.tree.set_window_focused(true);
    // Zero means that the next frame is wanted immediately, without waiting out the long interval
    // from before.
    EXPECT_EQ(p.tree.frame_interval(), 0.0);
    frame();
    frame();
    EXPECT_GT(figure->anim(), clock);
    EXPECT_TRUE(figure->is_animating());
}

// The same loss of focus as above, but here the figure must keep its full idle rate. A change that
// rests every figure when the window is away would pass the album test and fail this one.
TEST(AlbumFigures, TheHomeFigureUnlikeTheAlbumsKeepsMovingWhileTheWindowIsAway) {
    PageGame p;
    p.show("home");
    p.tree.set_window_focused(false);
    p.step(3);
    CreatureVisual* figure = nullptr;
    tk::for_each_visible(p.tree.root(), [&](tk::Widget& widget, const tk::Rect&) {
        // The last figure visited is kept, and the check after the walk fails if the page shows
        // none.
        if (auto* f = dynamic_cast<CreatureVisual*>(&widget)) figure = f;
    });
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->animating_fps(), CreatureVisual::IDLE_FPS);
}

}  // namespace
}  // namespace velloran::ui
