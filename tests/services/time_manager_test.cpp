// The live tick (whole seconds, three per frame) and the catch-up on the time away.

#include <gtest/gtest.h>

#include "creature_test_world.h"

namespace velloran {
namespace {

using testing::CreatureWorld;
using testing::Events;
using testing::Names;
using testing::TestGame;

// Runs game worlds through passing time and checks what it leaves in the save document. Live tests
// feed frame lengths to w.game.frame(), where seconds gather in an accumulator and are spent as
// one-second steps. Catch-up tests put last_timestamp behind the game's clock and let
// apply_offline() simulate the gap at a gentler rate, leaving an offline_report. The closing tests
// fetch that report and the clock warning, which are reset as they are read. Tests that look at
// is_dirty() for a change usually call save_now() first, so that the flag reflects the step being
// tested.
constexpr double kHungerPerLiveStep = 1.5 / 60.0;

// Live one-second steps taken by the "plain" creature so far, read back from its hunger.
int live_steps(const Json& instance) {
    // Hunger starts at 68 and drops 0.025 a step, so 67.925 reads as 3 steps. Rounding absorbs the
    // floating-point drift of repeated subtraction. The count holds only while the creature is
    // awake, because sleep slows hunger, and until hunger reaches 0 after 2720 steps.
    return static_cast<int>(std::lround((68.0 - instance["hunger"].get<double>()) / kHungerPerLiveStep));
}

// ---- The live tick ----------------------------------------------------------------------

TEST(LiveTick, FractionsOfASecondCarryOverFromFrameToFrame) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    w.services().save.save_now();
    w.forget_file();

    // 0.4 s is short of a step, so nothing changes and the save stays clean. Adding 0.7 makes 1.1:
    // one step is taken and 0.1 is kept for later frames.
    w.game.frame(0.4);
    EXPECT_EQ(live_steps(plain), 0);
    EXPECT_FALSE(w.services().save.is_dirty());
    w.game.frame(0.7);
    EXPECT_EQ(live_steps(plain), 1);
    EXPECT_NEAR(w.services().time.accumulator(), 0.1, 1e-9);
    EXPECT_TRUE(w.services().save.is_dirty());
    EXPECT_FALSE(w.file_written());  // the autosave writes it later
}

TEST(LiveTick, ALongFrameIsSimulatedThreeStepsAFrame) {
    CreatureWorld w;
    w.creatures().create_owned("tall", false);
    Json& plain = w.adopt("plain");  // after "tall": adding a creature may move the others
    w.game.frame(10.0);
    EXPECT_EQ(live_steps(plain), 3);
    // The first frame takes 3 of the 10 seconds and leaves 7. Frames of zero length then work off
    // the backlog: 3, 3, the last 1, and finally none. A long frame is therefore spread out, not
    // cut short.
    const int expected[] = {6, 9, 10, 10};
    for (const int steps : expected) {
        w.game.frame(0.0);
        EXPECT_EQ(live_steps(plain), steps);
    }
    // Every owned creature is stepped, not only the active one.
    EXPECT_EQ(live_steps(*w.creatures().get_instance("tall")), 10);
}

TEST(LiveTick, NothingIsGatheredBeforeOnboarding) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    w.doc()["onboarded"] = false;
    // Had these five seconds been gathered, the half-second frame below would find 5.5 waiting and
    // take three steps.
    w.game.frame(5.0);
    EXPECT_EQ(w.services().time.accumulator(), 0.0);
    EXPECT_EQ(live_steps(plain), 0);
    w.doc()["onboarded"] = true;
    w.game.frame(0.5);
    EXPECT_EQ(live_steps(plain), 0);  // the earlier five seconds were never gathered
}

TEST(LiveTick, TestModeSimulatesNothing) {
    TestGame game(TestGame::Options{{"--test"}, {}, true});
    game.doc()["onboarded"] = true;
    Json& pip = game.services().creatures.create_owned("pipbit", true);
    game.frame(3.0);
    EXPECT_EQ(pip["hunger"], 68.0);
    EXPECT_EQ(game.services().time.accumulator(), 0.0);
}

TEST(LiveTick, StepsAreDroppedWhenCreaturesIsNotARecord) {
    CreatureWorld w;
    w.adopt("plain");
    // Setting a number where the creature record belongs, then saving, gives a clean start. The
    // two whole seconds of the 2.5 s frame are still taken off the accumulator, so they cannot
    // pile up, but with nothing to step the document is not marked dirty.
    w.doc()["creatures"] = 5;
    w.services().save.save_now();
    w.game.frame(2.5);
    EXPECT_EQ(w.doc()["creatures"], 5);
    EXPECT_NEAR(w.services().time.accumulator(), 0.5, 1e-9);
    EXPECT_FALSE(w.services().save.is_dirty());
}

TEST(LiveTick, AThresholdCrossedWhileRunningIsLoud) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    plain["sleeping"] = true;
    // One second asleep adds 0.0016, giving 100.0006, which carries it into stage 1. Sleep is
    // needed here, since a waking creature gains no stage_xp from time passing.
    plain["stage_xp"] = 99.999;
    w.game.frame(1.0);
    EXPECT_EQ(plain["stage"], 1);
    EXPECT_EQ(w.sounds(), Names{"evolve"});
    EXPECT_EQ(w.events, (Events{{"evolve", 1}}));
}

// ---- The catch-up -----------------------------------------------------------------------

struct Away {
    CreatureWorld w;
    explicit Away(double seconds) {
        w.adopt("plain");
        w.services().save.save_now();
        w.doc()["last_timestamp"] = w.game.clock.now - seconds;
    }
    // Looked up afresh: adding a creature may move the others.
    Json& plain() { return *w.creatures().get_instance("plain"); }
    void catch_up() {
        w.clear();
        w.services().time.apply_offline();
    }
};

TEST(CatchUp, ShortAbsencesAndSmallClockSlipsDoNothing) {
    // Both limits are approached from the quiet side: 45 s is the shortest absence that counts,
    // and exactly 120 s backwards is still tolerated. Comparing whole documents shows that even
    // last_timestamp is left alone.
    for (const double seconds : {44.0, 0.0, -100.0, -120.0}) {
        SCOPED_TRACE(seconds);
        Away a(seconds);
        const Json before = a.w.doc();
        a.catch_up();
        EXPECT_EQ(a.w.doc(), before);
        EXPECT_FALSE(a.w.services().save.is_dirty());
    }
}

TEST(CatchUp, AClockSetBackMoreThanTwoMinutesWarnsAndSimulatesNothing) {
    Away a(-121.0);
    const Json creatures = a.w.doc()["creatures"];
    a.catch_up();
    EXPECT_EQ(a.w.doc()["clock_warning"], true);
    // Moving the timestamp to the present means that later absences are measured from the
    // corrected clock and the same slip is not met again.
    EXPECT_EQ(a.w.doc()["last_timestamp"], a.w.game.clock.now);
    EXPECT_EQ(a.w.doc()["offline_report"], Json::object());
    EXPECT_EQ(a.w.doc()["creatures"], creatures);
    EXPECT_TRUE(a.w.services().save.is_dirty());
}

TEST(CatchUp, ReportsTheTimeAwayAndTheCap) {
    struct Case {
        double away;
        double simulated;
        bool capped;
    };
    // Simulation stops at 43200 s (12 hours), while away_seconds keeps the real figure. The capped
    // flag has some slack: half a second over the limit is not reported as capped, one and a half
    // seconds over is.
    const Case cases[] = {{45.0, 45.0, false},
                          {125.0, 125.0, false},
                          {43200.5, 43200.0, false},
                          {43201.5, 43200.0, true},
                          {90000.0, 43200.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        Away a(c.away);
        a.catch_up();
        const Json& report = a.w.doc()["offline_report"];
        EXPECT_DOUBLE_EQ(report["away_seconds"].get<double>(), c.away);
        EXPECT_DOUBLE_EQ(report["simulated_seconds"].get<double>(), c.simulated);
        EXPECT_EQ(report["capped"], c.capped);
        EXPECT_EQ(a.w.doc()["last_timestamp"], a.w.game.clock.now);
        EXPECT_TRUE(a.w.services().save.is_dirty());
        EXPECT_FALSE(a.w.services().time.applying_offline());
    }
}

TEST(CatchUp, FortyFiveSecondsAreOneGentleStep) {
    Away a(45.0);
    a.catch_up();
    // Away from the game, needs fall at 0.4 of the live rate: hunger loses 0.45 and ends at 67.55,
    // happiness loses 0.21 and ends at 83.79.
    EXPECT_DOUBLE_EQ(a.plain()["hunger"].get<double>(), 68.0 - 1.5 / 60.0 * 0.4 * 45.0);
    EXPECT_DOUBLE_EQ(a.plain()["happiness"].get<double>(), 84.0 - 0.7 / 60.0 * 0.4 * 45.0);
}

TEST(CatchUp, AnHourAwayOrMoreCheersEveryCreatureUp) {
    struct Case {
        double away;
        double bonus;
    };
    // The bonus of 8 starts at exactly 3600 s. An hour costs 16.8 happiness, so "plain" goes 84 to
    // 67.2 to 75.2, and "tall" goes 97 to 80.2 to 88.2. One second less and neither gets the
    // bonus.
    for (const Case c : {Case{3600.0, 8.0}, Case{3599.0, 0.0}}) {
        SCOPED_TRACE(c.away);
        Away a(c.away);
        a.w.creatures().create_owned("tall", false)["happiness"] = 97.0;
        // An entry that is not a record must be passed over by both the simulation and the bonus,
        // and be left as it is.
        a.w.doc()["creatures"]["odd"] = "not a record";
        a.catch_up();
        EXPECT_NEAR(a.plain()["happiness"].get<double>(), 84.0 - 0.7 / 60.0 * 0.4 * c.away + c.bonus, 1e-9);
        EXPECT_NEAR(a.w.doc()["creatures"]["tall"]["happiness"].get<double>(),
                    std::min(100.0, 97.0 - 0.7 / 60.0 * 0.4 * c.away + c.bonus), 1e-9);
        EXPECT_EQ(a.w.doc()["creatures"]["odd"], "not a record");
    }
}

TEST(CatchUp, GrowthInSleepIsEvolvedWithANoticeAndEventsButNoSound) {
    Away a(600.0);
    Json& plain = a.plain();
    plain["sleeping"] = true;
    // The gain is 600 times 0.0016, without the 0.4 that slows needs, and the total of 280.46 is
    // enough for stage 2. Starting at stage 1 keeps this to a single evolution.
    plain["stage_xp"] = 279.5;  // 600 s asleep add 0.96
    plain["stage"] = 1;
    bool offline_during_evolve = false;
    // Reads the flag from inside the notification, because by the time catch_up() returns it has
    // been lowered again. This shows that listeners can tell an evolution during the catch-up from
    // a live one.
    const Connection watch = a.w.services().game.note_applied.connect([&](const std::string& name, std::int64_t) {
        if (name == "evolve") {
            offline_during_evolve = a.w.services().time.applying_offline();
        }
    });
    a.catch_up();
    EXPECT_EQ(plain["stage"], 2);
    EXPECT_EQ(a.w.doc()["pending_evolutions"],
              Json::array({Json{{"id", "plain"}, {"stage", "Adult"}, {"variant", "classic"}}}));
    EXPECT_EQ(a.w.events, (Events{{"evolve", 1}, {"adult", 1}}));
    EXPECT_TRUE(offline_during_evolve);
    EXPECT_TRUE(a.w.sounds().empty());
    EXPECT_FALSE(a.w.services().time.applying_offline());
}

TEST(CatchUp, NotOnboardedOrNoCreatureRecordStillBehaves) {
    Away idle(5000.0);
    idle.w.doc()["onboarded"] = false;
    // The copy is taken after onboarded is switched off, so the comparison covers the old
    // timestamp too: before onboarding, the 5000 s are neither simulated nor marked as settled.
    const Json before = idle.w.doc();
    idle.catch_up();
    EXPECT_EQ(idle.w.doc(), before);

    Away broken(5000.0);
    broken.w.doc()["creatures"] = Json::array();
    broken.catch_up();
    EXPECT_EQ(broken.w.doc()["creatures"], Json::array());
    // With no creatures to step, the absence is still reported.
    EXPECT_EQ(broken.w.doc()["offline_report"]["away_seconds"], 5000.0);
}

TEST(CatchUp, RunsAtStartupAfterTheGameWasClosed) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    plain["sleeping"] = true;
    w.services().save.save_now();
    // The clock moves after the save, so the stored timestamp is an hour old when start() runs.
    w.game.clock.advance(3600.0);
    w.game.start();
    // Read through the document again, not through the earlier reference, which would dangle if
    // starting replaced the document. Asleep and away, hunger loses 16.2 and happiness 5.88, the
    // latter then gaining the hour's bonus of 8.
    const Json& back = w.doc()["creatures"]["plain"];
    EXPECT_NEAR(back["hunger"].get<double>(), 51.8, 1e-6);
    EXPECT_NEAR(back["happiness"].get<double>(), 86.12, 1e-6);
    EXPECT_EQ(w.doc()["offline_report"]["away_seconds"], 3600.0);
}

TEST(CatchUp, TimeAwayWithTheGameOpenIsSettledAsAtAStart) {
    CreatureWorld w;
    Json& plain = w.adopt("plain");
    plain["sleeping"] = true;
    w.game.clock.advance(3600.0);  // the machine slept with the game open
    // The caller passes the length of the gap here. The results match those of a start after an
    // hour: same needs, same report, and a timestamp brought up to the present.
    w.services().time.catch_up(3600.0);
    const Json& back = w.doc()["creatures"]["plain"];
    EXPECT_NEAR(back["hunger"].get<double>(), 51.8, 1e-6);
    EXPECT_NEAR(back["happiness"].get<double>(), 86.12, 1e-6);
    EXPECT_EQ(w.doc()["offline_report"]["away_seconds"], 3600.0);
    EXPECT_EQ(w.doc()["last_timestamp"], w.game.clock.now);
    EXPECT_TRUE(w.services().save.is_dirty());

    w.services().time.catch_up(30.0);  // too short to count: the report stays as it was
    EXPECT_EQ(w.doc()["offline_report"]["away_seconds"], 3600.0);
}

TEST(CatchUp, TimeAwayWithTheGameOpenIsIgnoredInTestMode) {
    TestGame game(TestGame::Options{{"--test"}, {}, true});
    game.doc()["onboarded"] = true;
    game.services().time.catch_up(3600.0);
    EXPECT_EQ(game.doc()["offline_report"], Json::object());
}

// ---- The report handed to the home screen -----------------------------------------------

TEST(OfflineReport, IsHandedOutOnceWithTheClockWarning) {
    struct Case {
        const char* name;
        Json report;
        Json warning;
        Json expected;
        bool dirty;
    };
    const Json stored{{"away_seconds", 4000.0}, {"simulated_seconds", 4000.0}, {"capped", false}};
    Json stored_out = stored;
    stored_out["clock_warning"] = false;
    // The save becomes dirty when there was something to hand out: a non-zero absence or a set
    // warning. Junk in the report is dropped, while a warning stored as 1 counts as true. A report
    // of zero seconds is returned as it stands but does not dirty the save.
    const Case cases[] = {
        {"nothing", Json::object(), false, Json{{"clock_warning", false}}, false},
        {"missing", Json(), Json(), Json{{"clock_warning", false}}, false},
        {"a report", stored, false, stored_out, true},
        {"the clock", Json::object(), true, Json{{"clock_warning", true}}, true},
        {"junk", "junk", 1, Json{{"clock_warning", true}}, true},
        {"away zero", Json{{"away_seconds", 0.0}}, false, Json{{"away_seconds", 0.0}, {"clock_warning", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreatureWorld w;
        w.doc()["offline_report"] = c.report;
        w.doc()["clock_warning"] = c.warning;
        // A null report marks the "missing" case. The assignments above created both keys holding
        // null, so they are erased to make them truly absent.
        if (c.report.is_null()) {
            w.doc().erase("offline_report");
            w.doc().erase("clock_warning");
        }
        w.services().save.save_now();

        EXPECT_EQ(w.services().game.consume_offline_report(), c.expected);
        EXPECT_EQ(w.services().save.is_dirty(), c.dirty);
        EXPECT_EQ(w.doc()["offline_report"], Json::object());
        EXPECT_EQ(w.doc()["clock_warning"], false);
    }
}

TEST(OfflineReport, IsReadForTheHomeScreenOnce) {
    CreatureWorld w;
    w.doc()["offline_report"] = Json{{"away_seconds", 50000.0}, {"simulated_seconds", 43200.0}, {"capped", true}};
    w.doc()["clock_warning"] = true;
    const OfflineReport report = w.services().game.take_offline_report();
    EXPECT_EQ(report.away_seconds, 50000.0);
    EXPECT_TRUE(report.capped);
    EXPECT_TRUE(report.clock_warning);
    // The first call emptied the stored values, so a second one yields zero and false throughout.
    const OfflineReport again = w.services().game.take_offline_report();
    EXPECT_EQ(again.away_seconds, 0.0);
    EXPECT_FALSE(again.capped);
    EXPECT_FALSE(again.clock_warning);
}

}  // namespace
}  // namespace velloran
