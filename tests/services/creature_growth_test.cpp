// Owned creatures: creation, activation, names, forms, moods, stages, growth and notices.

#include <gtest/gtest.h>

#include "creature_test_world.h"

namespace velloran {
namespace {

using testing::CreatureWorld;
using testing::Events;
using testing::Names;

// Builds a notice in the form in which it is stored in pending_evolutions. The stage is kept as
// its name, not as its index, and the tests for missing or odd fields write their records by hand
// instead.
Json notice(const char* id, const char* stage, const char* variant) {
    return Json{{"id", id}, {"stage", stage}, {"variant", variant}};
}

// ---- Instances, activation and names ----------------------------------------------------

TEST(CreatureInstances, CreateOwnedMakesABlankOnceAndActivatesOnlyWhenAskedOrNoneIs) {
    CreatureWorld w;
    CreatureManager& c = w.creatures();
    // Text where the map of creatures belongs must not stop a creation: create_owned() has to put
    // a proper object in its place before it can store the first record.
    w.doc()["creatures"] = "broken";
    Json& first = c.create_owned("plain", false);
    EXPECT_EQ(first, c.blank_instance("plain"));
    EXPECT_EQ(first["born_at"], w.game.clock.now);
    EXPECT_EQ(c.active_id(), "plain");  // none was active

    c.create_owned("tall", false);
    EXPECT_EQ(c.active_id(), "plain");
    c.get_instance("plain")->operator[]("feeds") = 5;
    Json& again = c.create_owned("plain", false);
    EXPECT_EQ(again["feeds"], 5);  // unchanged
    c.create_owned("tall", true);
    EXPECT_EQ(c.active_id(), "tall");
    // The pointers are compared, not the contents: both calls must lead to the same record inside
    // the save document, so a change made through one is seen through the other.
    EXPECT_EQ(c.active_instance(), c.get_instance("tall"));
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.state_changes, 0);
}

// Callers get a null pointer in three situations: the id is absent, its value is not an object, or
// the whole creatures value is not one. is_owned() agrees with that, so a stored 4 does not count
// as a creature.
TEST(CreatureInstances, GetInstanceIsEmptyForAbsentOrNonRecordValues) {
    CreatureWorld w;
    w.doc()["creatures"]["odd"] = 4;
    EXPECT_EQ(w.creatures().get_instance("odd"), nullptr);
    EXPECT_EQ(w.creatures().get_instance("nobody"), nullptr);
    w.doc()["creatures"] = Json::array();
    EXPECT_EQ(w.creatures().get_instance("odd"), nullptr);
    EXPECT_FALSE(w.creatures().is_owned("odd"));
}

TEST(CreatureInstances, SetActiveRefusesStrangersAndSavesAtOnce) {
    CreatureWorld w;
    w.adopt("pipbit");
    w.creatures().create_owned("tall", false);
    // Adopting may already have written the save, so the file is forgotten here. After this,
    // file_written() speaks only for the set_active() calls, and no frame runs in between that
    // could save for them.
    w.forget_file();
    const Json before = w.doc();

    const ActionResult refused = w.creatures().set_active("plain");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "That Zeradod hasn't joined you yet.");
    EXPECT_EQ(w.doc(), before);
    EXPECT_FALSE(w.file_written());
    EXPECT_EQ(w.state_changes, 0);

    const ActionResult ok = w.creatures().set_active("tall");
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.message, "Tall is in the habitat.");
    EXPECT_EQ(w.doc()["active_creature_id"], "tall");
    EXPECT_TRUE(w.file_written());
    EXPECT_EQ(w.state_changes, 1);
    EXPECT_TRUE(w.events.empty());
}

TEST(CreatureInstances, NicknamesAreCleanedAndAnEmptyOneBringsBackTheSpeciesName) {
    CreatureWorld w;
    w.adopt("pipbit");
    w.forget_file();

    const ActionResult refused = w.creatures().set_nickname("tall", "Bob");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "You haven't found this Zeradod.");
    EXPECT_FALSE(w.file_written());

    // The angle brackets and exclamation marks are removed first, leaving Sir Beep-Boop the 3rd,
    // and that is cut to 12 characters, which ends it at Sir Beep-Boo. Spaces and the hyphen
    // survive inside a name.
    const ActionResult named = w.creatures().set_nickname("pipbit", "Sir <Beep>-Boop the 3rd!!");
    EXPECT_TRUE(named.ok);
    // What was kept differs from what was typed, and the message says which name it is.
    EXPECT_EQ(named.message, "Saved as Sir Beep-Boo.");
    EXPECT_EQ(w.creatures().display_name("pipbit"), "Sir Beep-Boo");
    EXPECT_TRUE(w.file_written());
    EXPECT_EQ(w.state_changes, 1);

    // Letters outside ASCII are kept. Trimming the outer spaces does not count as a changed name,
    // so both spellings get the plain message.
    for (const char* typed : {"Zoë", "  Zoë "}) {
        const ActionResult kept = w.creatures().set_nickname("pipbit", typed);
        EXPECT_EQ(kept.message, "Name saved.") << typed;
        EXPECT_EQ(w.creatures().display_name("pipbit"), "Zoë");
    }

    // Nothing is left of this input after cleaning, so it is accepted as a wish to clear the name
    // and not refused. The display name then falls back to the species name, and for an unknown id
    // to the id itself.
    const ActionResult cleared = w.creatures().set_nickname("pipbit", "<>!!");
    ASSERT_TRUE(cleared.ok);
    EXPECT_EQ(cleared.message, "Name cleared.");
    EXPECT_EQ(w.doc()["creatures"]["pipbit"]["nickname"], "");
    EXPECT_EQ(w.creatures().display_name("pipbit"), "Pipbit");
    EXPECT_EQ(w.creatures().display_name("nobody"), "nobody");
}

TEST(CreatureInstances, LinesArePickedByARandomIntegerModuloTheCount) {
    CreatureWorld w(Json::parse(R"({"creatures": [{"id": "a", "lines": {"pet": ["one", "two", 3]}}]})"));
    // Each line takes the next number from this list, modulo the three entries: 4 gives index 1, 0
    // gives index 0 and 2 gives index 2, where the number 3 is returned as text.
    w.game.random.integers = {4, 0, 2};
    EXPECT_EQ(w.creatures().line("a", "pet"), "two");
    EXPECT_EQ(w.creatures().line("a", "pet"), "one");
    EXPECT_EQ(w.creatures().line("a", "pet"), "3");
}

TEST(CreatureForms, SetVariantNeedsTheCreatureAndAnUnlockedForm) {
    CreatureWorld w;
    Json& pip = w.adopt("pipbit");
    pip["variants_unlocked"] = Json::array({"classic", "sporty"});
    w.forget_file();
    const Json before = w.doc();

    EXPECT_EQ(w.creatures().set_variant("tall", "sporty").message, "That Zeradod isn't with you.");
    EXPECT_EQ(w.creatures().set_variant("pipbit", "cozy").message, "That form isn't unlocked yet.");
    // The field now holds the very name that is asked for, but as text and not as a list, so
    // nothing counts as unlocked. It is put back afterwards so that the comparison with the
    // earlier document shows only what the refused calls did.
    pip["variants_unlocked"] = "sporty";
    EXPECT_EQ(w.creatures().set_variant("pipbit", "sporty").message, "That form isn't unlocked yet.");
    pip["variants_unlocked"] = before["creatures"]["pipbit"]["variants_unlocked"];
    EXPECT_EQ(w.doc(), before);
    EXPECT_FALSE(w.file_written());

    const ActionResult set = w.creatures().set_variant("pipbit", "sporty");
    EXPECT_TRUE(set.ok);
    EXPECT_EQ(set.message, "Form set to Sporty.");
    EXPECT_EQ(pip["variant"], "sporty");
    EXPECT_TRUE(w.file_written());
    EXPECT_EQ(w.state_changes, 1);
}

// A lead of three decides: 6 feeds against 3 plays is cozy, but 6 against 4 is not, and plays lead
// to sporty in the same way. Only without such a lead does care count, where 12 gives gleaming and
// 11 stays classic. That is why 9 feeds, 20 plays and 30 care still make sporty.
TEST(CreatureForms, PickVariantFollowsFeedsPlaysAndCare) {
    struct Case {
        int feeds, plays, care;
        const char* form;
    };
    const Case cases[] = {
        {6, 3, 0, "cozy"},     {6, 4, 0, "classic"},     {6, 4, 12, "gleaming"},
        {4, 7, 0, "sporty"},   {0, 6, 0, "sporty"},      {3, 5, 0, "classic"},
        {0, 0, 11, "classic"}, {20, 18, 12, "gleaming"}, {9, 20, 30, "sporty"},
    };
    CreatureWorld w;
    for (const auto& c : cases) {
        const Json instance{{"feeds", c.feeds}, {"plays", c.plays}, {"care_score", c.care}};
        EXPECT_EQ(w.creatures().pick_variant(instance), c.form) << c.feeds << "/" << c.plays << "/" << c.care;
    }
}

// The order is sleep, sick, hungry, dirty, sad, happy, then idle. Health of 33.9 is sick and 34 is
// not; joy needs happiness above 75 and health above 60, both exclusive. A missing value is not
// treated alike everywhere: without hunger, cleanliness or health no complaint is raised, but
// missing happiness reads as 0 and gives sad. Only the wholly empty record is idle from the start.
TEST(CreatureMoods, FirstMatchWins) {
    struct Case {
        const char* instance;
        const char* mood;
    };
    const Case cases[] = {
        {R"({})", "idle"},
        {R"({"sleeping": true, "sick": true, "hunger": 0})", "sleep"},
        {R"({"sick": true, "hunger": 0})", "sick"},
        {R"({"health": 33.9, "hunger": 0})", "sick"},
        {R"({"health": 34, "hunger": 29.9, "cleanliness": 0})", "hungry"},
        {R"({"cleanliness": 29.9, "happiness": 0})", "dirty"},
        {R"({"happiness": 31.9, "energy": 0})", "sad"},
        {R"({"hunger": 10})", "hungry"},
        {R"({"happiness": 50})", "idle"},
        {R"({"happiness": 75.1, "health": 60.1})", "happy"},
        {R"({"happiness": 75, "health": 100})", "idle"},
        {R"({"happiness": 90, "health": 60})", "idle"},
        {R"({"happiness": 90})", "idle"},  // health missing counts as 0 for joy
        {R"({"energy": 0, "happiness": 50})", "idle"},
        {R"({"id": "x"})", "sad"},
    };
    CreatureWorld w;
    for (const auto& c : cases) {
        EXPECT_EQ(w.creatures().mood_of(Json::parse(c.instance)), c.mood) << c.instance;
    }
}

// ---- Stages -----------------------------------------------------------------------------

TEST(CreatureStages, ThresholdsDecideTheStage) {
    struct Case {
        const char* id;
        double xp;
        std::int64_t stage;
        const char* label;
    };
    const Case cases[] = {
        {"plain", 99.9, 0, "Baby"},    {"plain", 100.0, 1, "Juvenile"}, {"plain", 280.0, 2, "Adult"},
        {"plain", 5000.0, 2, "Adult"}, {"tall", 399.0, 2, "Adult"},     {"tall", 400.0, 3, "Grand"},
        {"tall", 650.0, 4, "Elder"},   {"plain", -3.0, 0, "Baby"},
    };
    // Reaching a threshold is enough, so 100.0 is already Juvenile while 99.9 is not. Xp below
    // zero stays at the first stage, and xp far beyond the last threshold stays at the last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.xp));
        CreatureWorld w;
        Json& instance = w.adopt(c.id);
        instance["stage_xp"] = c.xp;
        w.creatures().sync_stage(instance, true);
        EXPECT_EQ(instance["stage"], c.stage);
        EXPECT_EQ(w.creatures().stage_label(instance), c.label);
    }
}

// The thresholds are 0, 100, 280, 900 and 600. With 700 xp the 900 at index 3 is not reached but
// the 600 at index 4 is, so the search must go on past a threshold it cannot meet.
TEST(CreatureStages, TheLastThresholdReachedWinsWhenExtraStagesAreOutOfOrder) {
    CreatureWorld w(Json::parse(R"({"creatures": [{"id": "odd", "extra_stages": [{"xp": 900}, {"xp": 600}]}]})"));
    Json& odd = w.adopt("odd");
    odd["stage_xp"] = 700.0;
    w.creatures().sync_stage(odd, true);
    EXPECT_EQ(odd["stage"], 4);
}

TEST(CreatureStages, StageLabelClampsAndKnowsNoEmptyRecord) {
    CreatureWorld w;
    EXPECT_EQ(w.creatures().stage_label(Json::object()), "Unknown");
    EXPECT_EQ(w.creatures().stage_label(Json{{"id", "plain"}, {"stage", 7}}), "Adult");
    EXPECT_EQ(w.creatures().stage_label(Json{{"id", "plain"}, {"stage", -2}}), "Baby");
    EXPECT_EQ(w.creatures().stage_label(Json{{"id", "tall"}, {"stage", 4}}), "Elder");
}

// Progress is counted from the start of the stored stage: 150 xp at stage 1 is 50 of the 180
// between 100 and 280. Fractions are cut off, so 99.99 shows 99 and never looks complete too
// early. At the last stage the full xp stands against the last threshold, and done follows from
// the stage, not the xp, as the row with 10 xp and stage 9 shows.
TEST(CreatureStages, GrowthProgressWithinAndAtTheLastStage) {
    struct Case {
        const char* id;
        double xp;
        std::int64_t stage;
        GrowthProgress expected;
    };
    const Case cases[] = {
        {"plain", 150.0, 1, {50, 180, false}}, {"plain", 0.0, 0, {0, 100, false}},
        {"plain", 99.99, 0, {99, 100, false}}, {"plain", 321.7, 2, {321, 280, true}},
        {"tall", 450.0, 3, {50, 200, false}},  {"tall", 700.0, 4, {700, 600, true}},
        {"plain", 50.0, 1, {0, 180, false}},  // a stored stage ahead of its xp
        {"plain", 10.0, 9, {10, 280, true}},  // clamped to the last stage
    };
    CreatureWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.xp));
        const GrowthProgress p = w.creatures().growth_progress(
            Json{{"id", c.id}, {"stage_xp", c.xp}, {"stage", c.stage}});
        EXPECT_EQ(p.current, c.expected.current);
        EXPECT_EQ(p.need, c.expected.need);
        EXPECT_EQ(p.done, c.expected.done);
    }
}

// A single addition may pass several thresholds, yet it reports only the stage it ends in: plain
// going from 90 to 300 gets a notice for Adult and none for Juvenile. The row for tall from 300 to
// 450 starts beyond 280, already an Adult, and so raises evolve without adult.
TEST(CreatureGrowth, OneLeapOverSeveralThresholdsGivesOneNoticeOneEvolveAndOneAdult) {
    struct Case {
        const char* id;
        double from, amount;
        const char* stage_name;
        Events events;
    };
    const Case cases[] = {
        {"plain", 90.0, 210.0, "Adult", {{"evolve", 1}, {"adult", 1}}},
        {"plain", 150.0, 150.0, "Adult", {{"evolve", 1}, {"adult", 1}}},
        {"plain", 90.0, 20.0, "Juvenile", {{"evolve", 1}}},
        {"tall", 300.0, 150.0, "Grand", {{"evolve", 1}}},
        {"tall", 10.0, 700.0, "Elder", {{"evolve", 1}, {"adult", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.from));
        CreatureWorld w;
        Json& instance = w.adopt(c.id);
        instance["stage_xp"] = c.from;
        // The stage is first brought in line with the starting xp, or the rise would be measured
        // from stage 0. Feeds are set after this, and the clearing removes whatever the set-up
        // raised, so the checks see add_xp() alone.
        w.creatures().sync_stage(instance, true);
        instance["feeds"] = 7;  // a cozy form at the rise
        w.clear();

        EXPECT_TRUE(w.creatures().add_xp(instance, c.amount));

        EXPECT_EQ(w.doc()["pending_evolutions"], Json::array({notice(c.id, c.stage_name, "cozy")}));
        EXPECT_EQ(w.events, c.events);
        EXPECT_EQ(w.sounds(), Names{"evolve"});
        EXPECT_EQ(instance["variant"], "cozy");
        EXPECT_EQ(instance["variants_unlocked"], Json::array({"classic", "cozy"}));
        EXPECT_DOUBLE_EQ(instance["stage_xp"].get<double>(), c.from + c.amount);
    }
}

// Broken values are repaired on the way: the unlocked list is rebuilt with classic in front, and
// the 5 in pending_evolutions gives way to a list. With no feeds or plays, 12 care makes the form
// gleaming, which overrides the sporty one the player had set.
TEST(CreatureGrowth, ARiseReplacesTheChosenFormAndRepairsTheUnlockedList) {
    CreatureWorld w;
    Json& pip = w.adopt("pipbit");
    pip["variant"] = "sporty";
    pip["variants_unlocked"] = "nonsense";
    pip["care_score"] = 12;
    w.doc()["pending_evolutions"] = 5;
    ASSERT_TRUE(w.creatures().add_xp(pip, 100.0));
    EXPECT_EQ(pip["variant"], "gleaming");
    EXPECT_EQ(pip["variants_unlocked"], Json::array({"classic", "gleaming"}));
    EXPECT_EQ(w.doc()["pending_evolutions"], Json::array({notice("pipbit", "Juvenile", "gleaming")}));
    // A form already unlocked is not listed twice.
    ASSERT_TRUE(w.creatures().add_xp(pip, 200.0));
    EXPECT_EQ(pip["variants_unlocked"], Json::array({"classic", "gleaming"}));
}

TEST(CreatureGrowth, AddXpIgnoresNothingToAddAndEmptyRecords) {
    CreatureWorld w;
    Json& pip = w.adopt("pipbit");
    const Json before = pip;
    EXPECT_FALSE(w.creatures().add_xp(pip, 0.0));
    EXPECT_FALSE(w.creatures().add_xp(pip, -5.0));
    EXPECT_EQ(pip, before);
    Json empty = Json::object();
    EXPECT_FALSE(w.creatures().add_xp(empty, 200.0));
    EXPECT_TRUE(empty.empty());
    // The amount is added as given. The species rate, 2 for pipbit, has to be applied by the
    // caller; if it were applied here, 50 would become 100 and reach Juvenile.
    EXPECT_FALSE(w.creatures().add_xp(pip, 50.0));  // no threshold crossed
    EXPECT_TRUE(w.events.empty());
}

// Loading corrects a stage in both directions from the stored xp: 50 takes pipbit from 2 down to
// 0, and 450 takes tall up to 3. Nine feeds would make a live rise choose cozy, so the form
// staying classic shows that no evolution was played out.
TEST(CreatureGrowth, AtStartStagesFollowTheirXpQuietlyUpOrDown) {
    CreatureWorld w;
    Json& pip = w.adopt("pipbit");
    pip["stage"] = 2;
    pip["stage_xp"] = 50.0;
    w.creatures().create_owned("tall", false);
    w.doc()["creatures"]["tall"]["stage_xp"] = 450.0;
    w.doc()["creatures"]["tall"]["feeds"] = 9;
    w.restart();

    EXPECT_EQ(w.doc()["creatures"]["pipbit"]["stage"], 0);
    EXPECT_EQ(w.doc()["creatures"]["tall"]["stage"], 3);
    EXPECT_EQ(w.doc()["creatures"]["tall"]["variant"], "classic");
    EXPECT_EQ(w.doc()["pending_evolutions"], Json::array());
}

TEST(CreatureGrowth, ALoudSyncThatFindsALowerStageTakesItSilently) {
    CreatureWorld w;
    Json& pip = w.adopt("pipbit");
    pip["stage"] = 2;
    pip["stage_xp"] = 120.0;
    // Without the second argument a rise would be announced, but 120 xp belongs to stage 1, below
    // the stored 2. The stage is lowered and the result is false, since nothing grew.
    EXPECT_FALSE(w.creatures().sync_stage(pip));
    EXPECT_EQ(pip["stage"], 1);
    EXPECT_TRUE(w.events.empty());
    EXPECT_TRUE(w.sounds().empty());
}

TEST(EvolutionNotices, AreHandedOutOnceAndTheSecondCallDoesNotDirtyTheSave) {
    CreatureWorld w;
    Json& pip = w.adopt("pipbit");
    ASSERT_TRUE(w.creatures().add_xp(pip, 100.0));
    ASSERT_TRUE(w.creatures().add_xp(pip, 200.0));
    // Saving clears the dirty mark left by the growth, so the one seen after the first
    // consume_evolutions() comes from emptying the list. The same is done before the second call,
    // which finds nothing and must leave the save as it is.
    w.services().save.save_now();

    const Json first = w.services().game.consume_evolutions();
    EXPECT_EQ(first, Json::array({notice("pipbit", "Juvenile", "classic"), notice("pipbit", "Adult", "classic")}));
    EXPECT_TRUE(w.services().save.is_dirty());
    EXPECT_EQ(w.doc()["pending_evolutions"], Json::array());

    w.services().save.save_now();
    EXPECT_EQ(w.services().game.consume_evolutions(), Json::array());
    EXPECT_FALSE(w.services().save.is_dirty());

    w.doc()["pending_evolutions"] = "junk";
    EXPECT_EQ(w.services().game.consume_evolutions(), Json::array());
    EXPECT_EQ(w.doc()["pending_evolutions"], Json::array());
}

TEST(EvolutionNotices, AreReadForTheScreensWithAFormOnlyWhereOneWasGiven) {
    CreatureWorld w;
    w.doc()["pending_evolutions"] = Json::array(
        {notice("pipbit", "Juvenile", "cozy"), "junk", Json{{"id", "luma"}, {"stage", "Adult"}},
         Json{{"id", "volt"}, {"stage", "Adult"}, {"variant", nullptr}}, Json{{"id", "nibble"}, {"variant", 7}}});
    // Five entries go in and four come out in their old order, as the text entry is dropped. A
    // null form counts as not given, the same as a missing one, while the number 7 counts as given
    // and is read as text. A missing stage becomes an empty string.
    const std::vector<EvolutionNotice> notices = w.services().game.take_evolutions();
    ASSERT_EQ(notices.size(), 4u) << "what is not a record is skipped";
    EXPECT_EQ(notices[0].id, "pipbit");
    EXPECT_EQ(notices[0].stage, "Juvenile");
    EXPECT_EQ(notices[0].variant, "cozy");
    EXPECT_TRUE(notices[0].variant_given);
    EXPECT_FALSE(notices[1].variant_given) << "missing";
    EXPECT_FALSE(notices[2].variant_given) << "null";
    EXPECT_TRUE(notices[3].variant_given);
    EXPECT_EQ(notices[3].variant, "7");
    EXPECT_EQ(notices[3].stage, "");
    EXPECT_TRUE(w.services().game.take_evolutions().empty()) << "each is handed out once";
}

}  // namespace
}  // namespace velloran
