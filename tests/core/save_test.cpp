#include "career/new_career.h"
#include "career/news.h"
#include "career/save.h"
#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_all(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every test gets its own save folder through KESTAVO_SAVE_DIR; the real one is never touched.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        std::string name = "kestavo-save-test-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(++counter);
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        ::setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KESTAVO_SAVE_DIR");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST(Slug, TeamNamesToSlots) {
    struct Case {
        const char* team;
        const char* slot;
    };
    const Case cases[] = {
        {"Vega Motorsport", "vega_motorsport"},
        {"\xC3\x9c" "ber Racing!", "ber_racing"},
        {"!!! ...", "career"},
        {"", "career"},
        {"  Apex -- GP 2  ", "apex_gp_2"},
        {"ALLCAPS", "allcaps"},
    };
    for (const auto& c : cases) EXPECT_EQ(slug(c.team), c.slot) << c.team;
}

TEST_F(SaveFolder, RootFollowsTheEnvironment) {
    EXPECT_EQ(save_root(), dir_);
    EXPECT_EQ(profile_path(), dir_ / "profile.json");
}

TEST_F(SaveFolder, SaveLoadSaveGivesIdenticalBytes) {
    rng::seed(5);
    GameState s = *new_career("Vega Motorsport", "Ada", "Engineer", "silver", 3, "bolt");
    s.popularity = 40.0;
    s.npc_wealth.insert_or_assign("Dravmir", 1e15);
    s.stock_prices.insert_or_assign("VRB", 92.1);
    EXPECT_FALSE(fs::exists(dir_));
    EXPECT_EQ(save_game(s), "vega_motorsport");  // creates the folder
    std::string first = read_all(dir_ / "vega_motorsport.json");
    EXPECT_NE(first.back(), '\n');
    EXPECT_NE(first.find("\"popularity\": 40.0,"), std::string::npos);
    EXPECT_NE(first.find("\"Dravmir\": 1000000000000000.0"), std::string::npos);

    auto loaded = load_game("vega_motorsport");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, s);
    EXPECT_EQ(loaded->team.color, s.team.color);
    Json doc = *parse_json(first);
    std::string stamp = doc["_meta"]["saved_at"];
    EXPECT_EQ(save_file_text(*loaded, stamp), first);
    // _meta comes last, with its keys in order.
    auto last = std::prev(doc.end());
    EXPECT_EQ(last.key(), "_meta");
    EXPECT_EQ(dump_json_line(last.value()),
              "{\"saved_at\": \"" + stamp + "\", \"team_name\": \"Vega Motorsport\", \"manager_name\": \"Ada\", "
              "\"season\": 1, \"cash\": 300000000}");
    EXPECT_EQ(stamp.size(), 16u);
}

// A file written by Python's json.dumps(..., indent=2) loads and is written back byte for byte.
TEST_F(SaveFolder, StandardWriterFixtureLoadsAndRoundTrips) {
    fs::path fixture = fs::path(KESTAVO_SOURCE_DIR) / "tests/core/fixtures/career_save.json";
    std::string text = read_all(fixture);
    ASSERT_FALSE(text.empty());
    fs::create_directories(dir_);
    write_all(dir_ / "ber_racing.json", text);
    auto s = load_game("ber_racing");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->manager.name, "Zo\xC3\xAB \xC3\x85" "berg");
    EXPECT_EQ(s->cars[0].services, 2);
    EXPECT_FALSE(s->cars[1].services);
    EXPECT_EQ(s->drivers[1].needs_renewal, true);
    EXPECT_FALSE(s->race_history[1].player);
    EXPECT_EQ(s->motors_stats.last->by_model->at("sedan").demand, 390);
    EXPECT_DOUBLE_EQ(s->npc_wealth.at("Rich"), 1.2345e16);
    EXPECT_EQ(save_file_text(*s, "2026-12-15 06:30"), text);
}

TEST_F(SaveFolder, SharedSlotIsReplaced) {
    GameState a, b;
    a.team.name = "Vega Motorsport";
    a.season = 2;
    b.team.name = "VEGA  motorsport!";
    b.season = 5;
    std::string first = save_game(a);
    EXPECT_EQ(save_game(b), first);
    auto saves = list_saves();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].season, 5);
    EXPECT_EQ(load_game("vega_motorsport")->team.name, "VEGA  motorsport!");
}

TEST_F(SaveFolder, ListingDefaultsSkipsAndOrder) {
    fs::create_directories(dir_);
    write_all(dir_ / "bare.json", R"({"season": 7})");   // no _meta
    write_all(dir_ / "broken.json", "{not json");
    write_all(dir_ / "list.json", "[1, 2]");
    write_all(dir_ / "notes.txt", "hello");
    write_all(dir_ / "odd.json", R"({"_meta": {"team_name": 5, "season": "x", "cash": 12.0}})");
    save_profile(Json{{"gold_cups", 2}});
    GameState g;
    g.team.name = "Newest";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    save_game(g);

    auto saves = list_saves();
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].slot, "newest");
    EXPECT_EQ(saves[0].manager_name, "New Manager");
    for (const auto& s : saves) EXPECT_NE(s.slot, "profile");
    for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_GE(saves[i - 1].mtime, saves[i].mtime);
    for (const auto& s : saves) {
        if (s.slot == "bare") {
            EXPECT_EQ(s, (SlotSummary{"bare", "bare", "?", 1, 0, "unknown", s.mtime}));
        } else if (s.slot == "odd") {
            EXPECT_EQ(s.team_name, "odd");  // not text: the default
            EXPECT_EQ(s.season, 1);
            EXPECT_EQ(s.cash, 12);
        }
    }
    EXPECT_EQ(load_game("bare")->season, 7);  // a file without _meta still loads
    EXPECT_TRUE(has_save());

    // The profile is never offered for loading or deletion.
    EXPECT_FALSE(load_game("profile"));
    delete_save("profile");
    EXPECT_TRUE(fs::exists(profile_path()));

    delete_save("bare");
    delete_save("no_such_slot");
    EXPECT_FALSE(fs::exists(dir_ / "bare.json"));
    EXPECT_FALSE(load_game("bare"));
    EXPECT_FALSE(load_game("broken"));
    EXPECT_FALSE(load_game("../outside"));
}

TEST_F(SaveFolder, NoFolderMeansNoSaves) {
    EXPECT_TRUE(list_saves().empty());
    EXPECT_FALSE(has_save());
    EXPECT_FALSE(load_game("anything"));
}

TEST_F(SaveFolder, TeamCalledProfileDoesNotOverwriteTheProfile) {
    save_profile(Json{{"gold_cups", 4}});
    GameState g;
    g.team.name = "Profile";
    EXPECT_EQ(save_game(g), "profile_career");
    EXPECT_EQ(gold_cups(), 4);
    EXPECT_THROW(save_game(g, std::string("profile")), std::runtime_error);
}

TEST_F(SaveFolder, ProfileCupsAndUnknownKeys) {
    EXPECT_EQ(load_profile(), Json::object());
    EXPECT_EQ(gold_cups(), 0);
    EXPECT_EQ(add_gold_cup(), 1);  // on a missing profile
    EXPECT_EQ(read_all(profile_path()), "{\n  \"gold_cups\": 1\n}");

    save_profile(Json{{"theme", "dark"}, {"gold_cups", 9}, {"window", {{"w", 1600}}}});
    EXPECT_EQ(add_gold_cup(), 10);
    Json p = load_profile();
    EXPECT_EQ(dump_json_line(p), R"({"theme": "dark", "gold_cups": 10, "window": {"w": 1600}})");

    for (const char* bad : {"not json", "[1]", "{\"gold_cups\": \"many\"}"}) {
        write_all(profile_path(), bad);
        EXPECT_EQ(gold_cups(), 0) << bad;
    }
}

TEST_F(SaveFolder, FailedWriteKeepsTheOldSlot) {
    GameState g;
    g.team.name = "Keep";
    save_game(g);
    std::string before = read_all(dir_ / "keep.json");
    // A folder standing where the temporary file's rename target is makes the write fail.
    fs::create_directories(dir_ / "blocked.json");
    EXPECT_THROW(write_file_atomic(dir_ / "blocked.json", "x"), std::runtime_error);
    EXPECT_EQ(read_all(dir_ / "keep.json"), before);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "temporary file left";
}

// A writer killed mid-save leaves its temporary file behind. The next write or listing clears
// those of writers that are gone, and nothing that merely looks like one.
TEST_F(SaveFolder, TemporaryFilesOfDeadWritersAreCleared) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    struct Case {
        std::string file;
        bool cleared;
    };
    const std::vector<Case> cases = {
        {".vega.json.tmp-" + dead + "-1", true},
        {".profile.json.tmp-" + dead + "-12", true},
        {".vega.json.tmp-" + self + "-999", true},   // our pid, but no write of ours is under way
        {".vega.json.tmp-" + parent + "-1", false},  // a live writer, perhaps another copy of the game
        {".vega.json.tmp-1-3", false},
        {".hidden", false},
        {"vega.json.tmp-" + dead + "-1", false},
        {".vega.txt.tmp-" + dead + "-1", false},
        {".json.tmp-" + dead + "-1", false},
        {".vega.json.tmp-" + dead, false},
        {".vega.json.tmp-" + dead + "-", false},
        {".vega.json.tmp-" + dead + "-1a", false},
        {".vega.json.tmp-0" + dead + "-1", false},
        {".vega.json.tmp-" + dead + "-1.bak", false},
    };
    const std::pair<const char*, void (*)()> triggers[] = {
        {"listing", [] { list_saves(); }},
        {"saving", [] {
             GameState g;
             g.team.name = "Vega";
             save_game(g);
         }},
    };
    for (const auto& [trigger, run] : triggers) {
        fs::create_directories(dir_);
        for (const Case& c : cases) write_all(dir_ / c.file, "partial");
        run();
        for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.file), !c.cleared) << trigger << ": " << c.file;
        fs::remove_all(dir_);
    }
}

TEST(News, WelcomeFeed) {
    bool saw_four = false, saw_five = false;
    for (uint64_t seed = 0; seed < 200 && !(saw_four && saw_five); ++seed) {
        rng::seed(seed);
        auto feed = welcome_feed("Vega", "Ada");
        ASSERT_GE(feed.size(), 4u);
        ASSERT_LE(feed.size(), 5u);
        EXPECT_EQ(feed[0], "BREAKING: Vega announces entry into the Ostrel League");
        EXPECT_EQ(feed[1], "Ada named team principal of Vega");
        const auto& sponsor = sponsor_headlines();
        EXPECT_NE(std::find(sponsor.begin(), sponsor.end(), feed[2]), sponsor.end());
        if (feed.size() == 4) {
            saw_four = true;  // both world picks were the same headline
        } else {
            saw_five = true;
            EXPECT_NE(feed[3], feed[4]);
        }
    }
    EXPECT_TRUE(saw_four);
    EXPECT_TRUE(saw_five);
    EXPECT_EQ(sponsor_headlines()[1],
              "Dravmir, Founder & CEO of Varrowby Capital: \xE2\x80\x9CThis season's Grand Prix will be the biggest yet.\xE2\x80\x9D");
}

TEST(News, RandomHeadlineWeights) {
    ASSERT_EQ(headline_pool().size(), 27u);
    rng::seed(11);
    const int n = 27000;
    int sponsor = 0, rookie = 0;
    for (int i = 0; i < n; ++i) {
        std::string h = random_headline();
        const auto& s = sponsor_headlines();
        if (std::find(s.begin(), s.end(), h) != s.end()) ++sponsor;
        if (h == world_headlines()[0]) ++rookie;
    }
    EXPECT_NEAR(sponsor, n * 7 / 27, 300);
    EXPECT_NEAR(rookie, n * 2 / 27, 150);
}

TEST(News, PushAndCut) {
    GameState s;
    for (int i = 0; i < 10; ++i) push_news(s, std::string(1, 'n').append(std::to_string(i)));
    EXPECT_EQ(s.news.size(), 10u);  // no cut
    push_news(s, "race", NEWS_KEEP_RACE);
    ASSERT_EQ(s.news.size(), 6u);
    EXPECT_EQ(s.news[0], "race");
    EXPECT_EQ(s.news[1], "n9");
    cut_news(s, NEWS_KEEP);
    EXPECT_EQ(s.news.size(), 6u);
}

TEST(NewCareer, StartCareerRules) {
    rng::seed(1);
    auto s = new_career("  Vega Motorsport  ", "   ", "Negotiator", "bronze", 0, "shield");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->team.name, "Vega Motorsport");
    EXPECT_EQ(s->manager.name, "The Boss");
    EXPECT_EQ(s->manager.trait, "Negotiator");
    EXPECT_EQ(s->team.cash, 500000000);
    EXPECT_EQ(s->start_tier, "bronze");
    EXPECT_EQ(s->team.color_name, "Scarlet");
    EXPECT_EQ(s->team.color, (Rgb{222, 45, 45}));
    ASSERT_FALSE(s->news.empty());
    EXPECT_EQ(s->news[0], "BREAKING: Vega Motorsport announces entry into the Ostrel League");
    EXPECT_EQ(s->news[1], "The Boss named team principal of Vega Motorsport");
    EXPECT_TRUE(s->ai_teams.empty());  // the league is filled in on entering the career

    const std::pair<const char*, int64_t> cash[] = {
        {"bronze", 500000000}, {"silver", 300000000}, {"gold", 200000000}, {"diamond", 100000000}, {"platinum", 50000000}};
    for (auto [tier, amount] : cash) EXPECT_EQ(new_career("T", "M", "Balanced", tier, 1, "shield")->team.cash, amount);

    EXPECT_FALSE(new_career("   ", "M", "Balanced", "bronze", 0, "shield"));
    EXPECT_FALSE(new_career("T", "M", "Balanced", "wood", 0, "shield"));
    EXPECT_FALSE(new_career("T", "M", "Balanced", "bronze", -1, "shield"));
    EXPECT_FALSE(new_career("T", "M", "Balanced", "bronze", static_cast<int>(TEAM_COLORS.size()), "shield"));

    EXPECT_TRUE(tier_locked("diamond", 9));
    EXPECT_FALSE(tier_locked("diamond", 10));
    EXPECT_FALSE(tier_locked("gold", 0));
}

}  // namespace
}  // namespace kestavo
