/*
 * Runs short GTK settings texts through gtk_settings_disable_animations and compares each answer
 * with the expected flag. The key counts under [Settings] alone, the value may be "false" in
 * either case or "0", and a later entry overrides an earlier one.
 */
#include "platform/desktop_motion.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

TEST(DesktopMotion, OnlyAnAnimationSwitchTurnedOffInTheSettingsGroupCounts) {
    struct Case {
        const char* text;
        bool disabled;
    };
    const Case cases[] = {
        {"", false},
        {"[Settings]\ngtk-enable-animations=false\n", true},
        {"[Settings]\n  gtk-enable-animations = 0  \r\n", true},
        {"[Settings]\ngtk-enable-animations=FALSE", true},
        {"[Settings]\ngtk-enable-animations=true\n", false},
        {"[Settings]\n# gtk-enable-animations=false\n", false},
        {"[Other]\ngtk-enable-animations=false\n", false},
        {"gtk-enable-animations=false\n", false},
        {"[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=true\n", false},
        {"[Settings]\ngtk-enable-animations-extra=false\n", false},
    };
    for (const Case& c : cases) {
        // Puts the settings text into the failure message, since all cases share one check.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gtk_settings_disable_animations(c.text), c.disabled);
    }
}

}  // namespace
}  // namespace velloran
