/*
 * Checks how the motion service decides whether motion is reduced and how it stores the player's
 * choice. The tests write the settings record straight into the save document, then ask the
 * service or set the switch through it. Motion and sound switches share that one record, so a
 * change to one must leave the others as they were.
 */
#include "services/motion_settings.h"

#include <gtest/gtest.h>

#include "services/services.h"
#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;

TEST(Motion, IsReducedByThePlayersSwitchElseByTheDesktop) {
    struct Case {
        const char* name;
        Json settings;
        bool desktop_reduces;
        bool reduced;
    };
    const Case cases[] = {
        {"new game", Json{{"music", true}, {"sfx", true}}, false, false},
        {"desktop asks", Json{{"music", true}, {"sfx", true}}, true, true},
        {"player wants full motion", Json{{"reduce_motion", false}}, true, false},
        {"player wants it still", Json{{"reduce_motion", true}}, false, true},
        {"not a switch", Json{{"reduce_motion", "yes"}}, false, false},
        {"record broken", Json("broken"), true, true},
    };
    // A real boolean wins over the desktop; with no switch or a broken record the desktop decides.
    // The text "yes" is not taken as true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        game.platform().desktop_reduces_motion = c.desktop_reduces;
        game.doc()["settings"] = c.settings;
        EXPECT_EQ(game.services().motion.reduced(), c.reduced);
        EXPECT_TRUE(game.services().audio.settings().music) << "the motion switch is not a sound switch";
    }
}

TEST(Motion, TheSwitchKeepsTheSoundSwitchesAndRepairsABrokenRecord) {
    TestGame game;
    game.doc()["settings"] = Json{{"music", false}, {"sfx", true}};
    game.services().motion.set_reduced(true);
    EXPECT_EQ(game.doc()["settings"], (Json{{"music", false}, {"sfx", true}, {"reduce_motion", true}}));
    EXPECT_FALSE(game.services().save.is_dirty()) << "saved at once";

    // Text in place of the record cannot be merged into, so both sound switches come back as true.
    game.doc()["settings"] = "broken";
    game.services().motion.set_reduced(false);
    EXPECT_EQ(game.doc()["settings"], (Json{{"music", true}, {"sfx", true}, {"reduce_motion", false}}));
    EXPECT_FALSE(game.services().motion.reduced());
}

}  // namespace
}  // namespace velloran
