// Care actions on the active creature: refusals, effects, the order of events and sounds,
// cooldowns, the care score and bond, dust infusion and the token unlock.

#include <gtest/gtest.h>

#include <functional>

#include "creature_test_world.h"

namespace velloran {
namespace {

using testing::CreatureWorld;
using testing::Events;
using testing::Names;

// The expected event list when an action announces one event with the amount 1.
Events one(const std::string& name) { return {{name, 1}}; }

// ---- Refusals -------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Runs after the world is stocked and before the snapshot, so its own changes aren't taken for
    // changes by the refused action.
    std::function<void(CreatureWorld&, Json&)> setup;
    std::function<ActionResult(CreatureManager&)> act;
    const char* message;
};

// Plain functions give the actions one signature for the test tables. The default arguments of
// play_with and bathe aren't part of a function type, so the calls that rely on them have to be
// written out.
ActionResult feed_kibble(CreatureManager& c) { return c.feed("kibble"); }
ActionResult pet(CreatureManager& c) { return c.pet(); }
ActionResult play(CreatureManager& c) { return c.play_with(); }
ActionResult bath(CreatureManager& c) { return c.bathe(); }
ActionResult soapy_bath(CreatureManager& c) { return c.bathe(true); }
ActionResult sleep(CreatureManager& c) { return c.toggle_sleep(); }
ActionResult medicine(CreatureManager& c) { return c.give_medicine(); }
ActionResult dust(CreatureManager& c) { return c.infuse_dust(); }

void no_active(CreatureWorld& w, Json&) { w.doc()["active_creature_id"] = ""; }
void asleep(CreatureWorld&, Json& pip) { pip["sleeping"] = true; }
// Builds a set-up that leaves half a second on the named cooldown. The end is stored as a clock
// time in the creature's record, so no earlier action is needed to start it.
auto cooling(const char* key) {
    return [key](CreatureWorld& w, Json& pip) { pip[key] = w.game.clock.now + 0.5; };
}
void nothing(CreatureWorld&, Json&) {}

TEST(CareRefusals, EachRefusalHasItsTextAndChangesNothing) {
    const RefusalCase cases[] = {
        {"feed, no active", no_active, feed_kibble, "Choose a Zeradod first."},
        {"feed, asleep", asleep, feed_kibble, "They're dreaming. Wake them first."},
        {"feed, unknown item", nothing, [](CreatureManager& c) { return c.feed("pebble"); }, "That isn't food."},
        {"feed, not a food", nothing, [](CreatureManager& c) { return c.feed("medicine"); }, "That isn't food."},
        {"feed, none left", nothing, [](CreatureManager& c) { return c.feed("feast"); },
         "None left. The shop has more."},
        {"feed, hunger exactly 96", [](CreatureWorld&, Json& pip) { pip["hunger"] = 96.0; }, feed_kibble,
         "Too full for another bite."},
        {"feed, chewing", cooling("cd_feed"), feed_kibble, "Give them a second to chew."},
        {"pet, no active", no_active, pet, "Choose a Zeradod first."},
        {"pet, asleep", asleep, pet, "Shh. They're asleep."},
        {"pet, cooling", cooling("cd_pet"), pet, "They are still enjoying the last pat."},
        {"play, no active", no_active, play, "Choose a Zeradod first."},
        {"play, asleep", asleep, play, "They're asleep. Dreams are their game right now."},
        {"play, tired", [](CreatureWorld&, Json& pip) { pip["energy"] = 11.9; }, play,
         "Too sleepy to play. Tuck them in."},
        {"play, cooling", cooling("cd_play"), play, "They need a breath between games."},
        {"bath, no active", no_active, bath, "Choose a Zeradod first."},
        {"bath, asleep", asleep, soapy_bath, "Let them sleep. Baths can wait."},
        {"bath, dripping (no soap used)", cooling("cd_bath"), soapy_bath, "They're still dripping from the last bath."},
        {"sleep, no active", no_active, sleep, "Choose a Zeradod first."},
        {"medicine, no active", no_active, medicine, "Choose a Zeradod first."},
        {"medicine, health exactly 92", [](CreatureWorld&, Json& pip) { pip["health"] = 92.0; }, medicine,
         "They're already sparkling."},
        {"medicine, none",
         [](CreatureWorld& w, Json& pip) {
             // Health has to be below 92 here, or the medicine would be refused as not needed
             // before the stock is looked at.
             pip["health"] = 50.0;
             // The world starts this case with one medicine; taking five leaves none.
             w.services().economy.add_item("medicine", -5);
         },
         medicine, "Buy a Mini Potion in the shop."},
        {"medicine, working",
         [](CreatureWorld& w, Json& pip) {
             pip["health"] = 50.0;
             // cooling returns a set-up function, which is called at once with this case's world
             // and creature.
             cooling("cd_med")(w, pip);
         },
         medicine, "The last sip is still working."},
        {"dust, no active", no_active, dust, "Set an active Zeradod first."},
        {"dust, 19", [](CreatureWorld& w, Json&) { w.services().economy.add_item("spark_dust", -1); }, dust,
         "Need 20 Spark Dust. Duplicates drop it."},
        {"unlock, owned", nothing, [](CreatureManager& c) { return c.unlock_with_tokens("pipbit"); },
         "Already in your party."},
        {"unlock, unknown", nothing, [](CreatureManager& c) { return c.unlock_with_tokens("nobody"); },
         "Unknown Zeradod."},
        {"unlock, short", [](CreatureWorld& w, Json&) { w.services().economy.grant_tokens("tall", 25); },
         [](CreatureManager& c) { return c.unlock_with_tokens("tall"); }, "Need 26 tokens. You have 25."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatureWorld w;
        Json& pip = w.adopt();
        EconomyManager& economy = w.services().economy;
        // Stock for every case, so that a refusal comes from the case's own set-up: the 20 dust
        // are exactly one infusion, and the case that takes one away is left with 19.
        economy.add_item("kibble", 2);
        economy.add_item("medicine", 1);
        economy.add_item("soap", 1);
        economy.add_item("spark_dust", 20);
        c.setup(w, pip);
        // Saving clears the dirty flag that the stocking and set-up raised, and forgetting the
        // file removes the trace of that save. A dirty flag or a written file after the action can
        // then come only from the action.
        w.services().save.save_now();
        w.forget_file();
        // A full copy taken after the save, so the comparison below covers the whole document:
        // stock, needs, counters and cooldowns.
        const Json before = w.doc();

        const ActionResult result = c.act(w.creatures());

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.evolved);
        EXPECT_EQ(result.react, "");
        EXPECT_EQ(w.doc(), before);
        EXPECT_TRUE(w.sounds().empty());
        EXPECT_TRUE(w.events.empty());
        EXPECT_EQ(w.state_changes, 0);
        EXPECT_FALSE(w.services().save.is_dirty());
        EXPECT_FALSE(w.file_written());
    }
}

// These two refusals differ from those in the table: the cooldown is already running when they are
// given. The needs, sounds and events stay untouched, but the next try has to wait like after a
// real game or bath.
TEST(CareRefusals, AToyNotOwnedOrMissingSoapStillStartsTheCooldown) {
    CreatureWorld w;
    Json& pip = w.adopt();
    const double now = w.game.clock.now;

    const ActionResult toy = w.creatures().play_with("puzzle");
    EXPECT_EQ(toy.message, "You don't own that toy yet.");
    EXPECT_FALSE(toy.ok);
    EXPECT_EQ(toy.react, "");
    EXPECT_DOUBLE_EQ(pip["cd_play"].get<double>(), now + 8.0);
    EXPECT_EQ(pip["happiness"], 84.0);
    // At 7.9 of 8 seconds even a game without a toy is refused, which shows that the failed try
    // started the same cooldown.
    w.game.clock.advance(7.9);
    EXPECT_EQ(w.creatures().play_with().message, "They need a breath between games.");

    const ActionResult soap = w.creatures().bathe(true);
    EXPECT_EQ(soap.message, "No Star Soap left.");
    // The bath has its own cooldown, counted from the moment of this try: 7.9 seconds after the
    // start, plus 6.
    EXPECT_DOUBLE_EQ(pip["cd_bath"].get<double>(), now + 7.9 + 6.0);
    EXPECT_EQ(pip["cleanliness"], 92.0);
    EXPECT_EQ(w.creatures().bathe().message, "They're still dripping from the last bath.");
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_TRUE(w.events.empty());
}

// ---- Cooldowns ------------------------------------------------------------------------

TEST(CareCooldowns, PettingAgainNeedsTheFullEightSeconds) {
    struct Case {
        double wait;
        bool allowed;
    };
    // The end itself counts as over: 7.9 seconds are refused and exactly 8.0 are allowed. Each
    // case gets a new world, so no earlier pat shifts the end.
    for (const Case c : {Case{7.9, false}, Case{8.0, true}, Case{30.0, true}}) {
        SCOPED_TRACE(c.wait);
        CreatureWorld w;
        w.adopt();
        ASSERT_TRUE(w.creatures().pet().ok);
        w.game.clock.advance(c.wait);
        EXPECT_EQ(w.creatures().pet().ok, c.allowed);
    }
}

// The cooldown's end is a clock time kept in the creature's saved record, not a timer in memory.
// After the restart, 7 seconds are still refused, and the eighth ends the wait.
TEST(CareCooldowns, ARunningCooldownSurvivesClosingTheGame) {
    CreatureWorld w;
    w.adopt();
    ASSERT_TRUE(w.creatures().pet().ok);
    w.restart();
    w.game.clock.advance(7.0);
    EXPECT_EQ(w.creatures().pet().message, "They are still enjoying the last pat.");
    w.game.clock.advance(1.0);
    EXPECT_TRUE(w.creatures().pet().ok);
}

// cooldown_left gives the time left divided by the action's whole rest. For the bath, 3 seconds
// after the start, that is 3 / 6 = 0.5. The table ties each key to the rest its action starts, so
// a changed cooldown has to be changed in both places.
TEST(CareCooldowns, TheShareLeftRunsFromOneToNothingOverEachActionsRest) {
    struct Case {
        const char* key;
        std::function<ActionResult(CreatureManager&)> act;
        double seconds;
    };
    const Case cases[] = {{"cd_feed", feed_kibble, 2.0},
                          {"cd_pet", pet, 8.0},
                          {"cd_play", play, 8.0},
                          {"cd_bath", bath, 6.0},
                          {"cd_med", medicine, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CreatureWorld w;
        Json& pip = w.adopt();
        // Medicine is refused at a health of 92 or more unless the creature is sick, so the health
        // is lowered for its row; the other actions don't mind.
        pip["health"] = 50.0;
        w.doc()["inventory"] = Json{{"kibble", 1}, {"medicine", 1}};
        EXPECT_EQ(w.creatures().cooldown_left(c.key), 0.0);
        ASSERT_TRUE(c.act(w.creatures()).ok);
        EXPECT_DOUBLE_EQ(w.creatures().cooldown_left(c.key), 1.0);
        w.game.clock.advance(c.seconds / 2);
        // Compared with a tolerance because the share comes from subtracting clock times, which
        // can leave a small rounding error.
        EXPECT_NEAR(w.creatures().cooldown_left(c.key), 0.5, 1e-9);
        w.game.clock.advance(c.seconds / 2);
        EXPECT_EQ(w.creatures().cooldown_left(c.key), 0.0);
    }
}

TEST(CareCooldowns, TheShareLeftIsHeldInRangeAndIsNothingWithoutAnActiveZeradod) {
    CreatureWorld w;
    Json& pip = w.adopt();
    // A clock set backward: the stored end lies further ahead than a whole rest.
    pip["cd_pet"] = w.game.clock.now + 100.0;
    // 100 seconds left of an 8 second rest would be 12.5; the share is capped at 1.
    EXPECT_EQ(w.creatures().cooldown_left("cd_pet"), 1.0);
    // Sleeping has no rest of its own, so its key gives 0 instead of an error.
    EXPECT_EQ(w.creatures().cooldown_left("cd_sleep"), 0.0);
    w.doc()["active_creature_id"] = "";
    // The stored end is still 100 seconds ahead; the answer is 0 because there is no active
    // creature to read it from.
    EXPECT_EQ(w.creatures().cooldown_left("cd_pet"), 0.0);
}

// ---- Successful actions ---------------------------------------------------------------

TEST(CareActions, FeedTakesOneFoodAddsItsEffectsAndSpeaksItsLine) {
    CreatureWorld w;
    Json& pip = w.adopt();
    w.services().economy.add_item("kibble", 2);
    const double now = w.game.clock.now;

    const ActionResult result = w.creatures().feed("kibble");

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Nom.");
    EXPECT_EQ(result.react, "feed");
    EXPECT_FALSE(result.evolved);
    EXPECT_EQ(w.services().economy.count_item("kibble"), 1);
    EXPECT_DOUBLE_EQ(pip["hunger"].get<double>(), 92.0);
    EXPECT_DOUBLE_EQ(pip["happiness"].get<double>(), 86.0);
    EXPECT_DOUBLE_EQ(pip["energy"].get<double>(), 76.0);
    EXPECT_DOUBLE_EQ(pip["health"].get<double>(), 100.0);
    EXPECT_EQ(pip["feeds"], 1);
    EXPECT_EQ(pip["care_score"], 1);
    EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 4.0 * 1.5 * 2.0);  // food xp x feed_xp x xp
    EXPECT_DOUBLE_EQ(pip["cd_feed"].get<double>(), now + 2.0);
    EXPECT_EQ(w.doc()["player_xp"], 4);
    EXPECT_EQ(w.events, one("feed"));
    // The action's own sound comes first; the two blips are the two notes of the creature's voice.
    EXPECT_EQ(w.sounds(), (Names{"feed", "blip", "blip"}));
    // Through the pump only: dirty, not written at once.
    EXPECT_TRUE(w.services().save.is_dirty());
}

TEST(CareActions, HungerJustBelowTheLimitStillEatsAndFoodClampsAtOneHundred) {
    CreatureWorld w;
    Json& pip = w.adopt();
    // The limit is checked before eating: 95.9 is below 96, so the whole meal is used, and what
    // goes past 100 is lost.
    pip["hunger"] = 95.9;
    pip["health"] = 98.0;
    w.services().economy.add_item("feast", 1);
    ASSERT_TRUE(w.creatures().feed("feast").ok);
    EXPECT_EQ(pip["hunger"], 100.0);
    EXPECT_EQ(pip["health"], 100.0);
    EXPECT_DOUBLE_EQ(pip["energy"].get<double>(), 79.0);
    EXPECT_FALSE(w.services().economy.has_item("feast"));
}

// The 12 experience from the kibble lift 95 to 107 and past the first stage. The rise is handled
// while the experience is added, so its event and sound come before those of feeding, and the
// result reports it through evolved.
TEST(CareActions, ARiseInStageComesBeforeTheActionsOwnEventAndSound) {
    CreatureWorld w;
    Json& pip = w.adopt();
    pip["stage_xp"] = 95.0;
    w.services().economy.add_item("kibble", 1);

    const ActionResult result = w.creatures().feed("kibble");

    EXPECT_TRUE(result.evolved);
    EXPECT_EQ(pip["stage"], 1);
    EXPECT_EQ(w.events, (Events{{"evolve", 1}, {"feed", 1}}));
    EXPECT_EQ(w.sounds(), (Names{"evolve", "feed", "blip", "blip"}));
}

// Three actions on one creature without moving the clock, which works because each has its own
// cooldown. Experience and player experience add up from step to step, while clear() empties the
// recorded events and sounds in between.
TEST(CareActions, PetPlayAndBathFollowTheirRatesAndMessages) {
    CreatureWorld w;
    Json& pip = w.adopt();
    pip["happiness"] = 40.0;

    const ActionResult petted = w.creatures().pet();
    EXPECT_EQ(petted.message, "Purr.");
    EXPECT_EQ(petted.react, "pet");
    // 12 x 2 x 0.85 = 20.4, so happiness ends at 60.4.
    EXPECT_DOUBLE_EQ(pip["happiness"].get<double>(), 40.0 + 12.0 * 2.0 * 0.85);
    EXPECT_EQ(pip["pets"], 1);
    EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 6.0);
    EXPECT_EQ(w.doc()["player_xp"], 2);
    EXPECT_EQ(w.events, one("pet"));
    EXPECT_EQ(w.sounds(), (Names{"pet", "blip", "blip"}));

    w.clear();
    // Set back to 40 so that each action's gain is read from the same start and stays clear of the
    // cap at 100.
    pip["happiness"] = 40.0;
    const ActionResult played = w.creatures().play_with();
    EXPECT_EQ(played.message, "Wheee!");
    EXPECT_EQ(played.react, "play");
    EXPECT_DOUBLE_EQ(pip["happiness"].get<double>(), 40.0 + 14.0 * 2.0);
    EXPECT_DOUBLE_EQ(pip["energy"].get<double>(), 70.0);
    EXPECT_EQ(pip["plays"], 1);
    // The pat's 6 plus 7 from the game make 13; the bath below adds 8 for a total of 21.
    EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 6.0 + 7.0 * 0.5 * 2.0);
    EXPECT_EQ(w.doc()["player_xp"], 6);
    EXPECT_EQ(w.events, one("play"));
    EXPECT_EQ(w.sounds(), (Names{"play", "blip", "blip"}));

    w.clear();
    pip["happiness"] = 40.0;
    pip["cleanliness"] = 10.0;
    const ActionResult bathed = w.creatures().bathe();
    EXPECT_EQ(bathed.message, "Splash.");
    EXPECT_EQ(bathed.react, "bath");
    EXPECT_EQ(pip["cleanliness"], 100.0);
    // The bath gives a flat 6: the doubled happiness of petting and playing doesn't apply to it.
    EXPECT_DOUBLE_EQ(pip["happiness"].get<double>(), 46.0);
    EXPECT_EQ(pip["baths"], 1);
    EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 13.0 + 4.0 * 2.0);
    EXPECT_EQ(w.doc()["player_xp"], 9);
    EXPECT_EQ(w.events, one("bath"));
    EXPECT_EQ(w.sounds(), (Names{"bath", "blip", "blip"}));
}

TEST(CareActions, WithoutRatesEveryMultiplierIsOne) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    plain["happiness"] = 40.0;
    w.services().economy.add_item("plainfood", 1);
    ASSERT_TRUE(w.creatures().feed("plainfood").ok);  // a food without effects: 4 xp, no need changes
    EXPECT_DOUBLE_EQ(plain["stage_xp"].get<double>(), 4.0);
    EXPECT_EQ(plain["hunger"], 68.0);
    ASSERT_TRUE(w.creatures().pet().ok);
    EXPECT_DOUBLE_EQ(plain["happiness"].get<double>(), 40.0 + 10.2);
    EXPECT_DOUBLE_EQ(plain["stage_xp"].get<double>(), 7.0);
    ASSERT_TRUE(w.creatures().play_with().ok);
    EXPECT_DOUBLE_EQ(plain["stage_xp"].get<double>(), 14.0);
    // A creature without a line for the action gets dots instead of an empty message.
    EXPECT_EQ(w.creatures().line("plain", "feed"), "...");
}

TEST(CareActions, ToysSetJoyEnergyCostAndXp) {
    struct Case {
        const char* toy;
        double happiness, energy, xp;
    };
    // pipbit: play_happiness 2, play_xp 0.5, xp 2. The puzzle's energy +5 still costs 5.
    const Case cases[] = {{"puzzle", 20.0 + 20.0 * 2.0, 76.0 - 5.0, 9.0 * 0.5 * 2.0},
                          {"marble", 20.0 + 14.0 * 2.0, 76.0 - 6.0, 7.0 * 0.5 * 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toy);
        CreatureWorld w;
        Json& pip = w.adopt();
        pip["happiness"] = 20.0;
        // Ownership is written straight into the document, so the test needs no purchase.
        w.doc()["owned_toys"] = Json::array({c.toy});
        ASSERT_TRUE(w.creatures().play_with(c.toy).ok);
        EXPECT_DOUBLE_EQ(pip["happiness"].get<double>(), c.happiness);
        EXPECT_DOUBLE_EQ(pip["energy"].get<double>(), c.energy);
        EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), c.xp);
        EXPECT_EQ(w.doc()["owned_toys"], Json::array({c.toy}));  // not used up
    }
}

// The lower limit is inclusive: 12 plays and drops to 6, while the 11.9 in the refusal table is
// too tired.
TEST(CareActions, EnergyExactlyTwelveStillPlays) {
    CreatureWorld w;
    Json& pip = w.adopt();
    pip["energy"] = 12.0;
    ASSERT_TRUE(w.creatures().play_with().ok);
    EXPECT_DOUBLE_EQ(pip["energy"].get<double>(), 6.0);
}

// Soap raises the bath's happiness from 6 to 10 and its experience from 4 to 5, doubled here to
// 10. The player's 3 experience are the same as for a bath without soap.
TEST(CareActions, ASoapyBathUsesOneSoapAndGivesMore) {
    CreatureWorld w;
    Json& pip = w.adopt();
    pip["happiness"] = 40.0;
    w.services().economy.add_item("soap", 2);
    ASSERT_TRUE(w.creatures().bathe(true).ok);
    EXPECT_EQ(w.services().economy.count_item("soap"), 1);
    EXPECT_DOUBLE_EQ(pip["happiness"].get<double>(), 50.0);
    EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 10.0);
    EXPECT_EQ(w.doc()["player_xp"], 3);
}

// One method does both directions but treats them differently: falling asleep counts and sends an
// event, waking up only changes the flag and reports a state change. Neither gives experience.
TEST(CareActions, SleepCountsAndNotesWakeOnlyAnnounces) {
    CreatureWorld w;
    Json& pip = w.adopt();
    const Json before = pip;

    const ActionResult slept = w.creatures().toggle_sleep();
    EXPECT_TRUE(slept.ok);
    EXPECT_EQ(slept.message, "Zzz.");
    EXPECT_EQ(slept.react, "sleep");
    EXPECT_FALSE(slept.evolved);
    EXPECT_EQ(pip["sleeping"], true);
    EXPECT_EQ(pip["sleeps"], 1);
    EXPECT_EQ(w.sounds(), Names{"sleep"});
    EXPECT_EQ(w.events, one("sleep"));

    w.clear();
    // Saved while asleep, so the dirty flag checked below is raised by waking up and not left over
    // from the nap.
    w.services().save.save_now();
    w.forget_file();
    const ActionResult woke = w.creatures().toggle_sleep();
    EXPECT_TRUE(woke.ok);
    EXPECT_EQ(woke.message, "Morning!");
    EXPECT_EQ(woke.react, "play");
    EXPECT_FALSE(woke.evolved);
    EXPECT_EQ(w.sounds(), Names{"ui"});
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.state_changes, 1);
    EXPECT_TRUE(w.services().save.is_dirty());
    EXPECT_FALSE(w.file_written());
    // Nothing but the sleep counter and the flag differ from before the nap.
    Json expected = before;
    expected["sleeps"] = 1;
    EXPECT_EQ(pip, expected);
    EXPECT_EQ(w.doc()["player_xp"], 0);
}

// Adds 40 health up to 100 and then decides sickness from the new value: 50 is still sick, 60 is
// not.
TEST(CareActions, MedicineHealsFortyAndDecidesSickness) {
    struct Case {
        double health;
        bool sick_before;
        bool asleep;
        double health_after;
        bool sick_after;
    };
    const Case cases[] = {
        {10.0, true, false, 50.0, true},
        {20.0, true, true, 60.0, false},  // works on a sleeping Zeradod
        {100.0, true, false, 100.0, false},
        {91.9, false, false, 100.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        CreatureWorld w;
        Json& pip = w.adopt();
        pip["health"] = c.health;
        pip["sick"] = c.sick_before;
        pip["sleeping"] = c.asleep;
        w.services().economy.add_item("medicine", 1);

        const ActionResult result = w.creatures().give_medicine();

        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.message, "Pipbit looks brighter already.");
        EXPECT_EQ(result.react, "pet");
        EXPECT_DOUBLE_EQ(pip["health"].get<double>(), c.health_after);
        EXPECT_EQ(pip["sick"], c.sick_after);
        // pipbit doubles the experience of the other actions, but medicine's 2 are added as they
        // are.
        EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 2.0);  // no rate multiplier
        EXPECT_EQ(pip["care_score"], 1);
        EXPECT_EQ(w.services().economy.count_item("medicine"), 0);
        EXPECT_EQ(w.doc()["player_xp"], 3);
        EXPECT_EQ(w.events, one("medicine"));
        EXPECT_EQ(w.sounds(), Names{"reward"});
    }
}

// An average of at least 45 adds one to the care score: (20 + 160) / 4 = 45 does, (19 + 160) / 4 =
// 44.75 doesn't. The bond is the score divided by 6, rounded down and capped at 10, so 13 gives 2,
// 60 gives 10 and 81 stays at 10. Health isn't part of the average.
TEST(CareScore, TheAverageOfFourNeedsDecidesTheBumpAndBondFollowsTheScore) {
    struct Case {
        double hunger;
        std::int64_t score_before;
        std::int64_t score_after;
        std::int64_t bond;
    };
    // Bath: cleanliness 100 and happiness 54 + 6; energy 0, so the average is (hunger + 160) / 4.
    const Case cases[] = {
        {20.0, 0, 1, 0},  // exactly 45
        {19.0, 0, 0, 0},  // 44.75
        {20.0, 5, 6, 1},    {20.0, 59, 60, 10},
        {20.0, 80, 81, 10}, {19.0, 13, 13, 2},  // bond is set again even without a bump
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score_before);
        CreatureWorld w;
        // The creature without rates is used so that the bath adds known amounts to the needs.
        Json& pip = w.adopt("plain");
        pip["hunger"] = c.hunger;
        pip["happiness"] = 54.0;
        pip["energy"] = 0.0;
        pip["care_score"] = c.score_before;
        // Starts out of step with the score, so a bond of 2 for the score 13 proves that it was
        // worked out again.
        pip["bond"] = 0;
        ASSERT_TRUE(w.creatures().bathe().ok);
        EXPECT_EQ(pip["care_score"], c.score_after);
        EXPECT_EQ(pip["bond"], c.bond);
    }
}

// Unlike feeding, an infusion writes the save file before it returns, and it gives experience
// without sending an event or touching the care score.
TEST(DustInfusion, TwentyDustSinkInAndSaveAtOnce) {
    CreatureWorld w;
    Json& pip = w.adopt();
    w.services().economy.add_item("spark_dust", 20);
    w.forget_file();

    const ActionResult result = w.creatures().infuse_dust();

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Spark Dust sank in.");
    EXPECT_EQ(result.react, "play");
    EXPECT_FALSE(result.evolved);
    // An item used up to the last one loses its entry in the inventory; it isn't kept with a count
    // of 0.
    EXPECT_FALSE(w.doc()["inventory"].contains("spark_dust"));
    EXPECT_DOUBLE_EQ(pip["stage_xp"].get<double>(), 60.0);  // 30 x xp rate 2
    EXPECT_EQ(w.doc()["player_xp"], 6);
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.sounds(), Names{"reward"});
    EXPECT_EQ(w.state_changes, 1);
    EXPECT_TRUE(w.file_written());
    EXPECT_EQ(pip["care_score"], 0);
}

// 50 + 30 x 2 = 110 passes the first stage. 20 of the 25 dust are used, and the sound of the rise
// comes before the reward.
TEST(DustInfusion, ARiseInStageIsReported) {
    CreatureWorld w;
    Json& pip = w.adopt();
    pip["stage_xp"] = 50.0;
    w.services().economy.add_item("spark_dust", 25);
    const ActionResult result = w.creatures().infuse_dust();
    EXPECT_TRUE(result.evolved);
    EXPECT_EQ(w.services().economy.dust(), 5);
    EXPECT_EQ(w.events, one("evolve"));
    EXPECT_EQ(w.sounds(), (Names{"evolve", "reward"}));
}

TEST(DustInfusion, AFullyGrownZeradodKeepsTheDustAndTheActiveOneStays) {
    CreatureWorld w;
    w.adopt();
    // The false keeps pipbit active, so there is one active and one resting creature to infuse.
    w.creatures().create_owned("nibble", false);
    for (const char* id : {"pipbit", "nibble"}) {
        w.doc()["creatures"][id]["stage_xp"] = 1.0e6;
    }
    // The experience was written straight into the records, so the stages have to be brought in
    // line with it before the creatures count as fully grown.
    w.creatures().quiet_sync_all();
    w.services().economy.add_item("spark_dust", 40);
    // Clears what the preparation recorded, so the checks below see only the two infusions.
    w.clear();
    w.forget_file();

    const ActionResult active = w.creatures().infuse_dust();
    // Naming another creature mustn't make it active, and the refusal has to come before any dust
    // is taken.
    const ActionResult other = w.creatures().infuse_dust_into("nibble");

    for (const ActionResult& result : {active, other}) {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, CreatureManager::kFullyGrownForDust);
        EXPECT_FALSE(result.evolved);
    }
    EXPECT_EQ(w.services().economy.dust(), 40);
    EXPECT_EQ(w.creatures().active_id(), "pipbit");
    EXPECT_DOUBLE_EQ(w.doc()["creatures"]["pipbit"]["stage_xp"].get<double>(), 1.0e6);
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_FALSE(w.file_written());
}

// Tall costs 26 tokens. With 30, the 4 left over go to plain and are named in the message; with
// 26, the message ends after the first sentence. The new creature is saved at once, and pipbit
// stays active.
TEST(TokenUnlock, TheCostOfTheRarityBringsTheZeradodWithoutActivatingIt) {
    struct Case {
        std::int64_t tokens;
        const char* message;
        std::int64_t to_plain;
    };
    // Leftover tokens could never unlock Tall again: they go to the one still missing.
    const Case cases[] = {{26, "Tall joined your party.", 0},
                          {30, "Tall joined your party. Leftover tokens: +4 plain tokens.", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        CreatureWorld w;
        w.adopt();
        w.services().economy.grant_tokens("tall", c.tokens);
        // Removes any file written while the world was prepared, so the one found at the end comes
        // from the unlock.
        w.forget_file();

        const ActionResult result = w.creatures().unlock_with_tokens("tall");

        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(w.creatures().is_owned("tall"));
        EXPECT_EQ(w.creatures().active_id(), "pipbit");
        EXPECT_EQ(w.services().economy.token_count("tall"), 0);
        EXPECT_EQ(w.services().economy.token_count("plain"), c.to_plain);
        EXPECT_EQ(w.events, one("collect"));
        EXPECT_EQ(w.sounds(), Names{"gacha"});
        EXPECT_TRUE(w.file_written());
    }
}

// The world starts without a creature. 8 tokens are exactly the price of a common one, and since
// nobody is active yet, the newcomer takes the place, unlike in the test above.
TEST(TokenUnlock, NeedsNoActiveZeradodAndBecomesActiveWhenNoneIs) {
    CreatureWorld w;
    w.doc()["onboarded"] = true;
    w.services().economy.grant_tokens("plain", 8);  // common
    ASSERT_TRUE(w.creatures().unlock_with_tokens("plain").ok);
    EXPECT_EQ(w.creatures().active_id(), "plain");
}

}  // namespace
}  // namespace velloran
