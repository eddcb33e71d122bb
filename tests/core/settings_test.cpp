// The player's settings in the profile: read with defaults, written keeping every other key,
// and a damaged profile reads as the defaults.
#include <gtest/gtest.h>

#include "record/settings.h"

using namespace kestavo;

TEST(Settings, RoundTripThroughTheProfileKeepingOtherKeys) {
    const Json profile = *parse_json(R"({"gold_cups": 4, "theme": "dark", "mystery": [1, 2]})");
    Settings s = settings_from(profile);
    EXPECT_TRUE(s.dark);
    EXPECT_TRUE(s.autosave && s.update_check && s.confirm && s.remember_window);
    EXPECT_FALSE(s.fullscreen);
    s.fullscreen = true;
    s.update_check = false;
    s.window = WindowPlace{40, 30, 1400, 875};
    const Json written = with_settings(profile, s);
    EXPECT_EQ(written.at("gold_cups"), 4);
    EXPECT_EQ(written.at("mystery"), Json::array({1, 2}));
    EXPECT_EQ(settings_from(written), s);
    // Not remembering the window forgets where it was.
    s.remember_window = false;
    EXPECT_FALSE(with_settings(profile, s).contains("window"));
}

TEST(Settings, OddOrDamagedValuesReadAsTheDefaults) {
    struct Case {
        const char* profile;
        const char* what;
    } cases[] = {
        {"[1, 2]", "not an object"},
        {R"({"theme": 3, "autosave": "no", "confirm": 0, "update_check": null})", "wrong kinds"},
        {R"({"window": {"x": 1, "y": 2, "w": -5, "h": 600}})", "a window of no size"},
        {R"({"window": {"x": 1e30, "y": 2, "w": 800, "h": 600}})", "a window far away"},
    };
    for (const Case& c : cases) {
        const Settings s = settings_from(*parse_json(c.profile));
        EXPECT_EQ(s, Settings{}) << c.what;
    }
}
