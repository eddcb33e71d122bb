// What a player did can be played again: the log the game writes beside a career replays in
// the rules engine to the very career (and random sequence) the game autosaved, and a loaded
// save plays on the same way every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "protocol/session_log.h"
#include "record/save.h"
#include "screens/career_fixture.h"
#include "screens/load_game.h"
#include "screens/main_menu.h"
#include "screens/new_game.h"
#include "screens/race_weekend.h"
#include "screens/session.h"

using namespace kestavo;
namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SessionLogTest : public kestavo::testing::CareerFixture {
  protected:
    void SetUp() override {
        CareerFixture::SetUp();
        register_all(registry_);
    }
    // One press of the time button; a race weekend that opens is raced and left.
    void press_time() {
        click(TIME_BUTTON);
        settle();
        if (dynamic_cast<RaceWeekendScreen*>(game_->current_screen())) {
            click({640, 671});   // START RACE SIMULATION
            click({1165, 742});  // SKIP >>
            click({1115, 751});  // CONTINUE
            settle();
        }
    }
    Json replay(const fs::path& log) {
        SimSession sim(registry_);
        Json answer = sim.handle({{"op", "replay"}, {"path", log.string()}});
        replayed_ = sim.state();
        return answer;
    }

    Registry registry_;
    GameState replayed_;
};

TEST_F(SessionLogTest, TheLogReplaysToTheAutosave) {
    new_career_named("Replay Racing");
    const std::string slot = game_->career_file.slot;
    // What the screens' buttons call, then the time button through race weekends.
    ASSERT_TRUE(perform(*game_, "build_car").ok);
    ASSERT_TRUE(perform(*game_, "hire_driver", {0}).ok);
    EXPECT_FALSE(perform(*game_, "hire_driver", {999}).ok);  // a refusal is logged too
    for (int i = 0; i < 8; ++i) press_time();
    ASSERT_GT(state().race_history.size(), 0u) << "a race was run";

    const fs::path log = session_log_path(slot);
    ASSERT_TRUE(fs::exists(log));
    const Json answer = replay(log);
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump().substr(0, 2000);
    const SaveCheck autosave = check_slot(slot + ".autosave");
    ASSERT_TRUE(autosave.state);
    EXPECT_TRUE(replayed_ == *autosave.state);
    EXPECT_EQ(rng::state(), autosave.meta.value("rng", std::string()));

    // A log whose answer no longer matches names the line where the careers part.
    std::string text = read_text(log);
    const std::size_t at = text.find("\"name\": \"hire_driver\"");
    ASSERT_NE(at, std::string::npos);
    const std::size_t line =
        static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
    const std::size_t ok = text.find("\"ok\": true", at);
    text.replace(ok, 10, "\"ok\": false");
    const fs::path tampered = log.parent_path() / "tampered.log";
    std::ofstream(tampered, std::ios::binary) << text;
    const Json differs = replay(tampered);
    EXPECT_FALSE(differs.value("ok", true));
    EXPECT_EQ(differs.value("line", 0u), line);

    // SAVE begins the log again from the saved career.
    click(SAVE_BUTTON);
    const std::string saved_log = read_text(log);
    EXPECT_EQ(std::count(saved_log.begin(), saved_log.end(), '\n'), 1);
    ASSERT_TRUE(replay(log).value("ok", false));
    EXPECT_TRUE(replayed_ == state());
}

// A session of more operations than the log keeps begins the log again from the career as it
// then stands, and the shorter log still replays to it.
TEST_F(SessionLogTest, ALongSessionBeginsTheLogAgain) {
    new_career_named("Busy Racing");
    ASSERT_TRUE(perform(*game_, "build_car").ok);
    const std::string first_begin = game_->career_file.log->begin;
    for (std::size_t i = 0; i < SESSION_LOG_CAP + 5; ++i)
        perform(*game_, "sell_stock", {"NOPE", 1});  // refused, and logged all the same
    const SessionLog& log = *game_->career_file.log;
    EXPECT_NE(log.begin, first_begin);
    // CAP + 6 operations: the one that found the log full is in its new beginning.
    EXPECT_EQ(log.calls.size(), 5u);
    press_time();
    const fs::path file = session_log_path(game_->career_file.slot);
    ASSERT_TRUE(replay(file).value("ok", false));
    EXPECT_TRUE(replayed_ == state());

    // Few operations but many bytes of them (a name far past any limit, refused) begin it
    // again too, so an autosave never writes an outsize log.
    const std::string huge(200'000, 'x');
    const std::string before = game_->career_file.log->begin;
    for (std::size_t bytes = 0; bytes <= SESSION_LOG_BYTES; bytes += huge.size())
        perform(*game_, "rename_company", {huge});
    perform(*game_, "rename_company", {huge});
    EXPECT_NE(game_->career_file.log->begin, before);
    EXPECT_LE(game_->career_file.log->call_bytes, 2 * huge.size() + 1000);
}

TEST_F(SessionLogTest, ALoadedSavePlaysTheSameWayEveryTime) {
    new_career_named("Twice Racing");
    const std::string slot = game_->career_file.slot;
    ASSERT_TRUE(perform(*game_, "build_car").ok);
    ASSERT_TRUE(perform(*game_, "hire_driver", {0}).ok);
    click(SAVE_BUTTON);
    auto play_from_the_title = [&](uint64_t noise) {
        rng::seed(noise);  // whatever the process drew before
        game_->change_screen(std::make_unique<LoadGameScreen>(*game_), true);
        settle();
        auto* ls = dynamic_cast<LoadGameScreen*>(game_->current_screen());
        // The player's own save, not the autosave the last run left.
        const auto card =
            ls ? std::find_if(ls->cards.begin(), ls->cards.end(),
                              [](const auto& c) { return !c.slot.autosave && c.load; })
               : decltype(ls->cards.begin()){};
        EXPECT_TRUE(ls && card != ls->cards.end());
        if (!ls || card == ls->cards.end()) return std::string();
        click(card->load->rect.center());
        settle();
        for (int i = 0; i < 6; ++i) press_time();
        return save_file_text(state(), "T");
    };
    const std::string first = play_from_the_title(1);
    const std::string second = play_from_the_title(2);
    EXPECT_TRUE(first == second) << "two plays of one save differ";
    EXPECT_TRUE(fs::exists(slot_path(slot)));
}

}  // namespace
