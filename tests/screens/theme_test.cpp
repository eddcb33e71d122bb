/*
 * Covers a theme switch from three sides: which caches it empties and in what order, when a toggle
 * writes the profile, and which pixels the toggle button paints in each theme. Theme, caches and
 * the save directory variable belong to the whole process, so the fixture resets them before a
 * test runs and gives it a directory of its own. The tests then switch the theme and read the
 * effect back from cache sizes, the profile file or single pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "record/save.h"
#include "screens/kit/controls.h"
#include "screens/theme.h"
#include "shell/canvas.h"
#include "shell/fx.h"
#include "shell/logos.h"
#include "shell/text.h"

using namespace kestavo;

namespace {

class Theme : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name keeps tests that run side by side out of each other's profile;
        // leftovers under the same path are removed first.
        dir_ = std::filesystem::temp_directory_path() /
               ("kestavo-theme-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
        // Start light with every cache empty, whatever earlier tests left behind.
        set_theme("dark");
        // Setting the current theme again flushes nothing, so the detour through dark makes this a
        // real switch whichever theme an earlier test left.
        set_theme("light");
        clear_caches();
        clear_fx_cache();
        clear_logo_cache();
        ScaledCopyCache::instance().clear();
    }
    void TearDown() override {
        unsetenv("KESTAVO_SAVE_DIR");
        std::filesystem::remove_all(dir_);
    }

    // Puts one picture in each cache set_theme empties.
    void fill_caches() {
        auto canvas = Canvas::make(100, 100);
        draw_text(*canvas, "cached", Point{0, 0});
        // One gradient and one logo give the sizes of 1 the first test expects. Scaled copies come
        // about as a by-product of the drawing, so that test records their number instead of
        // fixing it.
        canvas->blit(*v_gradient({10, 10}, pal().BG_TOP, pal().BG_BOT), Point{0, 0});
        draw_logo(*canvas, "shield", 50, 50, 12, pal().GOLD);
    }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir_;
};

}  // namespace

TEST_F(Theme, SameThemeFlushesNothingAnotherFlushesAllInOrder) {
    std::vector<std::string> seen;
    const int id = register_theme_cache([&seen] {
        // Runs after text, effects and logos are empty and before the scaled copies are.
        seen.push_back(std::to_string(text_cache_size()) + std::to_string(fx_cache_size()) +
                       std::to_string(logo_cache_size()) +
                       (ScaledCopyCache::instance().size() > 0 ? "+" : "0"));
    });
    fill_caches();
    const size_t text = text_cache_size(), copies = ScaledCopyCache::instance().size();
    ASSERT_GT(text, 0u);
    ASSERT_GT(copies, 0u);
    set_theme("light");
    EXPECT_EQ(text_cache_size(), text);
    EXPECT_EQ(fx_cache_size(), 1u);
    EXPECT_EQ(logo_cache_size(), 1u);
    EXPECT_EQ(ScaledCopyCache::instance().size(), copies);
    EXPECT_TRUE(seen.empty());

    set_theme("dark");
    EXPECT_EQ(CURRENT_THEME(), "dark");
    EXPECT_EQ(pal().BG, DARK_PALETTE.BG);
    // One flush, one entry: the digits are the text, effect and logo counts, and the plus says
    // scaled copies were still there.
    EXPECT_EQ(seen, std::vector<std::string>{"000+"});
    EXPECT_EQ(text_cache_size(), 0u);
    EXPECT_EQ(ScaledCopyCache::instance().size(), 0u);

    // The callback refers to the local `seen`, so it has to go before the test returns: the next
    // SetUp switches themes again.
    unregister_theme_cache(id);
    fill_caches();
    set_theme("light");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Theme, MenuToggleLeavesTheProfileCareerToggleWritesIt) {
    // No profile yet: a menu toggle switches without writing one.
    EXPECT_EQ(toggle_theme(false), "dark");
    EXPECT_EQ(CURRENT_THEME(), "dark");
    EXPECT_FALSE(std::filesystem::exists(profile_path()));

    Json profile = Json::object();
    profile["gold_cups"] = 3;
    profile["theme"] = "dark";
    save_profile(profile);
    const std::string before = read(profile_path());
    // The file says dark while this toggle goes to light, so a write would show up in the text
    // comparison below.
    EXPECT_EQ(toggle_theme(false), "light");
    EXPECT_EQ(read(profile_path()), before);

    // The career frame persists, keeping every other key.
    EXPECT_EQ(toggle_theme(true), "dark");
    Json after = load_profile();
    EXPECT_EQ(after["theme"], "dark");
    EXPECT_EQ(after["gold_cups"], 3);
    // Called without an argument the toggle persists too, as the reloaded profile shows.
    EXPECT_EQ(toggle_theme(), "light");
    EXPECT_EQ(load_profile()["theme"], "light");
}

TEST_F(Theme, ToggleShowsAMoonInLightAndASunInDark) {
    const Rect r{10, 10, 36, 36};
    const Point c = r.center();  // (28, 28)
    SurfacePtr s = Surface::make(60, 60, false);
    // Rebuilds the colour from red, green and blue, so the surface's alpha plays no part in the
    // comparisons.
    auto at = [&](int x, int y) {
        const Color k = s->get_at(x, y);
        return Color(k.r, k.g, k.b);
    };

    set_theme("light");
    kit::ThemeToggle{r}.draw(*s, Pointer(Point{0, 0}));
    EXPECT_EQ(at(c.x - 5, c.y), pal().TEXT_MUTED);    // the crescent's thick side
    EXPECT_EQ(at(c.x + 3, c.y - 2), pal().BG_PANEL);  // bitten out in the toggle's fill
    EXPECT_EQ(at(r.x + 2, r.y + 18), pal().BG_PANEL);
    EXPECT_EQ(at(r.x, r.y + 18), pal().BORDER);
    kit::ThemeToggle{r}.draw(*s, Pointer(c));
    EXPECT_EQ(at(c.x + 3, c.y - 2), pal().BG_PANEL_HI);  // hovered
    EXPECT_EQ(at(r.x, r.y + 18), pal().BORDER_HI);

    set_theme("dark");
    kit::ThemeToggle{r}.draw(*s, Pointer(Point{0, 0}));
    EXPECT_EQ(at(c.x, c.y), pal().GOLD);
    EXPECT_EQ(at(c.x + 8, c.y), pal().GOLD);      // a ray, 7 to 10 pixels out
    EXPECT_EQ(at(c.x + 6, c.y), pal().BG_PANEL);  // the gap between disc and rays
    EXPECT_EQ(at(c.x, c.y - 9), pal().GOLD);
    // This point is about 8.9 pixels from the centre, as far out as the rays reach, so it's the
    // angle that leaves it in the fill colour.
    EXPECT_EQ(at(c.x + 4, c.y - 8), pal().BG_PANEL);  // between two rays
}
