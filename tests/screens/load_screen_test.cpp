#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "record/new_career.h"
#include "record/save.h"
#include "screens/career_frame.h"
#include "screens/game_fixture.h"
#include "screens/kit/confirm.h"
#include "screens/load_game.h"
#include "shell/game.h"

using namespace kestavo;
namespace fs = std::filesystem;

namespace {

class LoadScreen : public kestavo::testing::GameFixture {
  protected:
    // The cast gives null when some other screen is current, so the tests assert the pointer
    // before they touch the cards.
    LoadGameScreen* enter() {
        game_->change_screen(std::make_unique<LoadGameScreen>(*game_), true);
        frames();
        return dynamic_cast<LoadGameScreen*>(game_->current_screen());
    }
    // A career saved in its own slot, `age` seconds old.
    GameState write_slot(const std::string& team, int age, int64_t season = 1) {
        GameState st = *new_career(team, "Ann", "Balanced", "silver", 2, "star");
        st.season = season;
        // The slot name comes from the team name, so "Good Team" is saved as good_team. The age is
        // set after saving, since writing the file stamps it with the present time.
        const std::string slot = save_game(st);
        touch(slot_path(slot), age);
        return st;
    }
    void write(const fs::path& p, const std::string& text, int age) {
        // The stream is a temporary and closes at the end of this statement. A stream still open
        // could flush later and overwrite the time that touch sets.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        touch(p, age);
    }
    static void touch(const fs::path& p, int age) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const LoadGameScreen::Card& card(LoadGameScreen* ls, const std::string& slot) {
        auto it = std::find_if(ls->cards.begin(), ls->cards.end(),
                               [&](const auto& c) { return c.slot.slot == slot; });
        EXPECT_NE(it, ls->cards.end()) << slot;
        return *it;
    }
    // Pixels of `color` in a band of the canvas (logical coordinates).
    int count(Color color, Rect band) {
        // The canvas holds SS by SS pixels for one logical unit, so both edges of the band are
        // scaled. The match is exact on red, green and blue, so blended pixels at the edges of
        // letters do not count.
        const Canvas& c = game_->surface();
        int hits = 0;
        for (int x = band.x * SS; x < band.right() * SS; ++x)
            for (int y = band.y * SS; y < band.bottom() * SS; ++y) {
                const Color px = c.get_at(x, y);
                hits += px.r == color.r && px.g == color.g && px.b == color.b;
            }
        return hits;
    }
};

}  // namespace

// Every file is a card; one that does not load says why and offers only what works.
TEST_F(LoadScreen, DamagedSlotsShowWhatIsWrongAndOnlyWorkingButtons) {
    write_slot("Good Team", 50);
    write_slot("Cut Team", 40);
    const std::string whole = read(slot_path("cut_team"));
    write(slot_path("cut_team"), whole.substr(0, whole.size() / 3), 40);
    write(backup_path(slot_path("cut_team")), whole, 40);
    write(dir_ / "settings.json", R"({"volume": 3})", 30);
    write(dir_ / "bad_type.json", R"({"season": "two", "_meta": {"team_name": "Typo Racing"}})",
          20);
    fs::create_directories(dir_ / "x.json");
    touch(dir_ / "x.json", 10);

    for (const char* theme : {"light", "dark"}) {
        apply_theme(theme);
        auto* ls = enter();
        ASSERT_TRUE(ls);
        ASSERT_EQ(ls->cards.size(), 5u);
        struct Want {
            const char* slot;
            bool load, restore, remove;
        };
        for (const Want& w :
             {Want{"good_team", true, false, true}, Want{"cut_team", false, true, true},
              Want{"settings", false, false, true}, Want{"bad_type", false, false, true},
              Want{"x", false, false, false}}) {
            const auto& c = card(ls, w.slot);
            EXPECT_EQ(c.load.has_value(), w.load) << w.slot;
            EXPECT_EQ(c.restore.has_value(), w.restore) << w.slot;
            EXPECT_EQ(c.remove.has_value(), w.remove) << w.slot;
        }
        EXPECT_EQ(card(ls, "bad_type").slot.team_name, "Typo Racing");
        // The problem line is drawn in red on each damaged card, and on no good one.
        for (int i = 0; i < static_cast<int>(ls->cards.size()); ++i) {
            const Rect r = ls->card_rect(i);
            const int red = count(pal().RED, Rect{r.x + 20, r.y + 46, 600, 22});
            if (ls->cards[i].slot.problem.empty())
                EXPECT_EQ(red, 0) << theme << " " << ls->cards[i].slot.slot;
            else
                EXPECT_GT(red, 40) << theme << " " << ls->cards[i].slot.slot;
        }
    }
}

TEST_F(LoadScreen, RestoreBackupPlaysThePreviousSave) {
    GameState first = write_slot("Vega Motorsport", 30, 4);
    GameState second = first;
    second.season = 5;
    // Saving the same team again moves the season 4 file to the backup, which is why the restored
    // career is expected in season 4 and not 5.
    save_game(second);
    const std::string previous = read(backup_path(slot_path("vega_motorsport")));
    // The text stops inside a string, which has to be reported as a file that ends early.
    write(slot_path("vega_motorsport"), "{\"season\": 5, \"team\": {\"na", 5);

    auto* ls = enter();
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->cards.size(), 1u);
    EXPECT_EQ(ls->cards[0].slot.problem, "damaged: the file ends early");
    ASSERT_TRUE(ls->cards[0].restore);
    click(ls->cards[0].restore->rect.center());
    settle();
    // The previous save is the slot again, and the career in play (filled in on entering HQ).
    EXPECT_EQ(read(slot_path("vega_motorsport")), previous);
    ASSERT_TRUE(game_->state);
    EXPECT_EQ(game_->state->season, 4);
    EXPECT_EQ(game_->state->team, first.team);
}

TEST_F(LoadScreen, DeleteRemovesTheSlotAndItsBackupThenRereads) {
    write_slot("Only Team", 20);
    save_game(*new_career("Only Team", "Ann", "Balanced", "silver", 2, "star"));  // makes a backup
    write(dir_ / "broken.json", "{not json", 5);
    auto* ls = enter();
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->cards.size(), 2u);
    ASSERT_EQ(ls->cards[0].slot.slot, "only_team");
    // DELETE asks first, naming what goes; CANCEL and Escape keep the file.
    click(ls->cards[0].remove->rect.center());
    EXPECT_EQ(ls->modal.id(), "confirm");
    std::string question;
    for (const DrawnText& t : drawn()) question += t.text + " ";
    EXPECT_NE(question.find("Delete the career 'Only Team' (Season 1)? It cannot be undone."),
              std::string::npos)
        << question;
    click(kit::CONFIRM_CANCEL.center());
    EXPECT_FALSE(ls->modal.is_open());
    click(ls->cards[0].remove->rect.center());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(ls->modal.is_open());
    EXPECT_TRUE(fs::exists(slot_path("only_team")));
    click(ls->cards[0].remove->rect.center());
    click(kit::CONFIRM_BUTTON.center());
    EXPECT_FALSE(fs::exists(slot_path("only_team")));
    EXPECT_FALSE(fs::exists(backup_path(slot_path("only_team"))));
    ASSERT_EQ(ls->cards.size(), 1u);
    click(ls->cards[0].remove->rect.center());
    click(kit::CONFIRM_BUTTON.center());
    EXPECT_TRUE(ls->cards.empty());
    EXPECT_FALSE(has_save());
    // The empty-state line is drawn at once: muted text around the centre of the screen.
    EXPECT_GT(count(pal().TEXT_MUTED, Rect{400, 350, 480, 20}), 50);
}

// A file damaged after the list was read: LOAD shows what it is now instead of doing nothing.
TEST_F(LoadScreen, LoadOfAFileDamagedMeanwhileShowsTheProblem) {
    write_slot("Late Damage", 20);
    auto* ls = enter();
    ASSERT_TRUE(ls);
    ASSERT_TRUE(ls->cards.at(0).load);
    // The file keeps its age of 20 seconds, so only its content tells that it has changed since
    // the list was read.
    write(slot_path("late_damage"), "", 20);
    click(ls->cards[0].load->rect.center());
    settle();
    EXPECT_EQ(game_->current_screen(), ls);
    EXPECT_FALSE(game_->state);
    ASSERT_EQ(ls->cards.size(), 1u);
    EXPECT_EQ(ls->cards[0].slot.problem, "damaged: the file is empty");
    EXPECT_FALSE(ls->cards[0].load);
}

// A hostile save folder: a FIFO named like a save, a damaged slot whose backup leads to
// /dev/zero, a file past the size a save may have and a name far too long for any card. The
// screen lists every one at once (nothing blocks or reads without end), says what each is,
// offers DELETE where it can, and a DELETE touches nothing outside the folder.
TEST_F(LoadScreen, AHostileFolderIsListedAtOnceAndHurtsNothing) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo.json").c_str(), 0600), 0);
    write_slot("Zero Backup", 40);
    const std::string whole = read(slot_path("zero_backup"));
    write(slot_path("zero_backup"), whole.substr(0, 200), 40);
    fs::create_symlink("/dev/zero", backup_path(slot_path("zero_backup")));
    {
        std::ofstream big(dir_ / "huge.json", std::ios::binary);
        big.seekp((65 << 20) - 1);
        big.put('}');
    }
    const fs::path outside =
        fs::temp_directory_path() / ("kestavo-outside-" + std::to_string(::getpid()));
    std::ofstream(outside) << "keep me";
    fs::create_symlink(outside, dir_ / "linked.json");
    std::string name;
    for (int i = 0; i < 900; ++i) name += "\xEF\xBC\xB7";
    GameState st = *new_career(name, "Ann", "Balanced", "silver", 2, "star");
    save_game(st, std::string("long_name"));

    auto* ls = enter();
    ASSERT_TRUE(ls);
    EXPECT_EQ(card(ls, "fifo").slot.problem, "not a save file: not a regular file");
    EXPECT_FALSE(card(ls, "zero_backup").slot.backup);
    EXPECT_EQ(card(ls, "huge").slot.problem, "damaged: too large");
    EXPECT_TRUE(card(ls, "long_name").load.has_value());
    for (const DrawnText& t : drawn()) EXPECT_LE(t.rect.right(), SCREEN_W) << t.text.substr(0, 20);
    // DELETE on the link removes the link, never what it points at.
    ASSERT_TRUE(card(ls, "linked").remove);
    click(card(ls, "linked").remove->rect.center());
    click(kit::CONFIRM_BUTTON.center());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "linked.json")));
    EXPECT_EQ(read(outside), "keep me");
    fs::remove(outside);
}
