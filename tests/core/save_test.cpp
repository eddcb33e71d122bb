#include "record/save.h"
#include "base/random.h"
#include "base/text_util.h"
#include "record/new_career.h"
#include "record/news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <limits>
#include <random>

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
        std::string team;
        std::string slot;
    };
    const Case cases[] = {
        {"Vega Motorsport", "vega_motorsport"},
        {"!!! ...", "career"},
        {"", "career"},
        {"  Apex -- GP 2  ", "apex_gp_2"},
        {"ALLCAPS", "allcaps"},
        {"a_b__c", "a_b_c"},
        // Letters of every script are kept, so different names do not share a slot.
        {"\u00dcber Racing!", "\u00fcber_racing"},
        {"\u00c9COLE \u0141\u00d3D\u0179 \u0178", "\u00e9cole_\u0142\u00f3d\u017a_\u00ff"},
        {"\u0130stanbul \u00df", "istanbul_\u00df"},
        {"\u039f\u039b\u03a5\u039c\u03a0\u039f\u03a3 \u0386\u03c1\u03b7\u03c2",
         "\u03bf\u03bb\u03c5\u03bc\u03c0\u03bf\u03c3_\u03ac\u03c1\u03b7\u03c2"},
        {"\u041c\u041e\u0421\u041a\u0412\u0410 \u0401\u0436",
         "\u043c\u043e\u0441\u043a\u0432\u0430_\u0451\u0436"},
        {"\u6771\u4eac\u30ec\u30fc\u30b7\u30f3\u30b0",
         "\u6771\u4eac\u30ec\u30fc\u30b7\u30f3\u30b0"},
        {"N\u00ba 1 \u00b5Racing", "n\u00ba_1_\u00b5racing"},
        // Punctuation, spaces and symbols of other blocks separate words as ASCII ones do.
        {"Vega\u2014Motorsport\u00a0\u00ab2\u00bb \u00d7 \u2192", "vega_motorsport_2"},
        {"\u6771\u4eac\u3001\u5927\u962a\uff01\uff08GP\uff09", "\u6771\u4eac_\u5927\u962a_gp"},
        {"\U0001F3CE\uFE0F Speed \U0001F3C1", "speed"},
        {"bad\xff\xfe"
         "bytes\xe2\x82",
         "bad_bytes"},
        // At most 64 bytes, cut between characters, with no underscore left at the end.
        {std::string(70, 'a'), std::string(64, 'a')},
        {std::string(63, 'a').append(" b"), std::string(63, 'a')},
    };
    for (const auto& c : cases) EXPECT_EQ(slug(c.team), c.slot) << c.team;
    // A cut that would split a two-byte letter leaves it out whole.
    std::string e_acute;
    for (int i = 0; i < 40; ++i) e_acute += "\u00e9";
    EXPECT_EQ(slug(std::string("a").append(e_acute)), std::string("a").append(e_acute, 0, 62));
}

// Where a packaged run saves, decided from where it runs. `writable` stands for making the
// folder and writing a probe into it: a shared prefix must never be asked, even when it would
// say yes (root can write to /usr).
TEST(SaveFolderChoice, FromWhereTheGameRuns) {
    struct Case {
        const char* exe;
        bool writable;              // what a probe beside the application folder would find
        std::vector<fs::path> old;  // folders that exist already
        fs::path root;
        std::optional<fs::path> import_from;
    };
    const fs::path home = "/home/ada", mine = home / ".local/share/kestavo";
    const fs::path legacy = home / "Kestavo";  // where earlier versions saved
    const std::vector<Case> cases = {
        {"/usr/games/kestavo", true, {}, mine, {}},  // root from the Debian package
        {"/usr/games/kestavo", false, {}, mine, {}},
        {"/usr/bin/kestavo-sim", true, {}, mine, {}},
        {"/usr/local/bin/kestavo", true, {}, mine, {}},
        {"/opt/kestavo/bin/kestavo", true, {}, mine, {}},
        {"/opt/kestavo/kestavo", true, {}, mine, {}},
        {"/bin/kestavo", true, {}, mine, {}},
        {"/srv/games/bin/kestavo", true, {}, mine, {}},  // the configured install prefix
        {"/srv/games/../games/bin/kestavo", true, {}, mine, {}},
        {"/home/ada/.local/bin/kestavo", true, {}, mine, {}},  // the user's own prefix
        // A folder of its own: beside it when it can be written, else the user's folder.
        {"/home/ada/Games/Kestavo/bin/kestavo",
         true,
         {},
         "/home/ada/Games/Kestavo/Kestavo Saves",
         {}},
        {"/home/ada/Games/Kestavo/bin/kestavo", false, {}, mine, {}},
        {"/media/usb/Kestavo/bin/kestavo",
         true,
         {"/media/usb/Kestavo/Ostrel Saves"},
         "/media/usb/Kestavo/Ostrel Saves",
         {}},
        {"/optional/kestavo/bin/kestavo", true, {}, "/optional/kestavo/Kestavo Saves", {}},
        // Saves an earlier version wrote beside a shared prefix are read once, never written.
        {"/usr/games/kestavo", true, {"/usr/Kestavo Saves"}, mine, "/usr/Kestavo Saves"},
        {"/usr/games/kestavo", true, {"/usr/Ostrel Saves"}, mine, "/usr/Ostrel Saves"},
        {"/usr/games/kestavo", true, {"/usr/Kestavo Saves", mine}, mine, {}},
        {"", true, {}, mine, {}},  // the executable cannot be found
        // The careers an earlier version kept in ~/Kestavo are copied into a new data folder once.
        {"/usr/games/kestavo", true, {legacy}, mine, legacy},
        {"/usr/games/kestavo", true, {legacy, mine}, mine, {}},
        {"/usr/games/kestavo", true, {legacy, "/usr/Kestavo Saves"}, mine, legacy},
        {"/home/ada/Games/Kestavo/bin/kestavo", false, {legacy}, mine, legacy},
        {"", true, {legacy}, mine, legacy},
    };
    for (const Case& c : cases) {
        SaveFolderFacts facts{c.exe, "/srv/games", home, "", false};
        std::vector<fs::path> probed;
        auto exists = [&](const fs::path& p) {
            return std::find(c.old.begin(), c.old.end(), p) != c.old.end();
        };
        auto writable = [&](const fs::path& p) {
            probed.push_back(p);
            return c.writable;
        };
        SaveFolderChoice got = choose_save_folder(facts, exists, writable);
        EXPECT_EQ(got.root, c.root) << c.exe << (c.writable ? " writable" : " read-only");
        EXPECT_EQ(got.import_from, c.import_from) << c.exe;
        // Only a folder of its own is ever probed (the probe creates the folder).
        const bool own = fs::path(c.exe).string().starts_with("/home/ada/Games") ||
                         fs::path(c.exe).string().starts_with("/media") ||
                         fs::path(c.exe).string().starts_with("/optional");
        EXPECT_EQ(probed.size(), own ? 1u : 0u) << c.exe;
    }
    // XDG_DATA_HOME names the data folder when it is absolute.
    for (const auto& [xdg, root] :
         {std::pair<std::string, fs::path>{"/data/ada", "/data/ada/kestavo"},
          std::pair<std::string, fs::path>{"rel/dir", mine}}) {
        SaveFolderFacts facts{"/usr/games/kestavo", "", home, "", false, xdg};
        EXPECT_EQ(choose_save_folder(
                      facts, [](auto&) { return false; }, [](auto&) { return false; })
                      .root,
                  root)
            << xdg;
    }
    // Windows names its data folder; macOS keeps an earlier version's folder.
    SaveFolderFacts windows{"C:/Program Files/Kestavo/bin/kestavo.exe", "", "C:/Users/ada",
                            "C:/Users/ada/AppData", false};
    EXPECT_EQ(choose_save_folder(
                  windows, [](auto&) { return false; }, [](auto&) { return false; })
                  .root,
              fs::path("C:/Users/ada/AppData/Kestavo"));
    SaveFolderFacts mac{"/Applications/Kestavo.app/Contents/MacOS/kestavo", "", home, "", true};
    const fs::path support = home / "Library/Application Support";
    EXPECT_EQ(choose_save_folder(
                  mac, [&](const fs::path& p) { return p == support / "Ostrel"; },
                  [](auto&) { return false; })
                  .root,
              support / "Ostrel");
    EXPECT_EQ(choose_save_folder(
                  mac, [](auto&) { return false; }, [](auto&) { return true; })
                  .root,
              fs::path("/Applications/Kestavo Saves"));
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

    // The sequence moves on between saving and loading; loading puts it back.
    const std::string sequence = rng::state();
    (void)rng::random();
    SaveCheck loaded = check_slot("vega_motorsport");
    ASSERT_TRUE(loaded.state);
    EXPECT_EQ(*loaded.state, s);
    EXPECT_EQ(loaded.state->team.color, s.team.color);
    EXPECT_TRUE(restore_random_source(loaded.meta));
    EXPECT_EQ(rng::state(), sequence);
    Json doc = *parse_json(first);
    std::string stamp = doc["_meta"]["saved_at"];
    EXPECT_EQ(save_file_text(*loaded.state, stamp), first);
    // _meta comes last, with its keys in order.
    auto last = std::prev(doc.end());
    EXPECT_EQ(last.key(), "_meta");
    EXPECT_EQ(dump_json_line(last.value()),
              "{\"saved_at\": \"" + stamp +
                  "\", \"team_name\": \"Vega Motorsport\", \"manager_name\": \"Ada\", "
                  "\"season\": 1, \"cash\": 300000000, \"rng\": \"" +
                  sequence + "\"}");
    EXPECT_EQ(stamp.size(), 16u);
}

// A file written by Python's json.dumps(..., indent=2) loads and is written back byte for byte.
TEST_F(SaveFolder, StandardWriterFixtureLoadsAndRoundTrips) {
    fs::path fixture = fs::path(KESTAVO_SOURCE_DIR) / "tests/core/fixtures/career_save.json";
    std::string text = read_all(fixture);
    ASSERT_FALSE(text.empty());
    fs::create_directories(dir_);
    write_all(dir_ / "ber_racing.json", text);
    SaveCheck check = check_slot("ber_racing");
    ASSERT_TRUE(check.state);
    ASSERT_TRUE(restore_random_source(check.meta));
    const GameState* s = &*check.state;
    EXPECT_EQ(s->manager.name,
              "Zo\xC3\xAB \xC3\x85"
              "berg");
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

TEST_F(SaveFolder, ListingDefaultsProblemsAndOrder) {
    fs::create_directories(dir_);
    write_all(dir_ / "bare.json", R"({"season": 7})");  // no _meta
    write_all(dir_ / "broken.json", "{not json");
    write_all(dir_ / "list.json", "[1, 2]");
    write_all(dir_ / "notes.txt", "hello");
    write_all(dir_ / "odd.json", R"({"_meta": {"team_name": 5, "season": "x", "cash": 12.0}})");
    save_profile(Json{{"gold_cups", 2}});
    save_profile(Json{{"gold_cups", 3}});  // leaves a hidden backup of the profile
    GameState g;
    g.team.name = "Newest";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    save_game(g);
    save_game(g);  // and of the slot

    auto saves = list_saves();
    ASSERT_EQ(saves.size(), 5u);  // neither the profile nor a backup is a slot
    EXPECT_EQ(saves[0].slot, "newest");
    EXPECT_EQ(saves[0].manager_name, "New Manager");
    for (std::size_t i = 1; i < saves.size(); ++i) EXPECT_GE(saves[i - 1].mtime, saves[i].mtime);
    for (const auto& s : saves) {
        if (s.slot == "bare") {
            SlotSummary bare{"bare", "bare", "?", 1, 0, "unknown", s.mtime};
            bare.career_slot = "bare";
            EXPECT_EQ(s, bare);
        } else if (s.slot == "odd") {
            EXPECT_EQ(s.team_name, "odd");  // not text: the default
            EXPECT_EQ(s.season, 1);
            EXPECT_EQ(s.cash, 12);
            EXPECT_EQ(s.problem, "");
        } else if (s.slot == "broken" || s.slot == "list") {
            EXPECT_NE(s.problem, "") << s.slot;
            EXPECT_FALSE(s.backup) << s.slot;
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

// Every file that does not load is listed with one line saying why, the way the load screen
// shows it, and a damaged slot offers its backup only when the backup loads.
TEST_F(SaveFolder, DamagedFilesAreListedWithWhatIsWrong) {
    rng::seed(3);
    GameState career = *new_career("Vega Motorsport", "Ada", "Engineer", "silver", 3, "bolt");
    const std::string good = save_file_text(career, "2026-12-15 06:30");
    Json newer = *parse_json(good);
    newer["team"]["sponsor"] = "Orbis";  // a key a later version writes into the team record
    Json wrong_type = *parse_json(good);
    wrong_type["team"]["cash"] = "lots";
    Json wrong_list = *parse_json(good);
    wrong_list["cars"] = Json::object();
    Json wrong_top = *parse_json(good);
    wrong_top["season"] = Json::array();
    std::string zeroed = good.substr(0, good.size() / 2) + std::string(good.size() / 2, '\0');
    struct Case {
        std::string name, text, problem;
    };
    const std::vector<Case> cases = {
        {"cut_early", good.substr(0, 40), "damaged: the file ends early"},
        {"cut_middle", good.substr(0, good.size() / 2), "damaged: the file ends early"},
        {"cut_last_brace", good.substr(0, good.size() - 1), "damaged: the file ends early"},
        {"cut_in_text", good.substr(0, good.find("Vega") + 2), "damaged: the file ends early"},
        {"zeroed", zeroed,
         "damaged: garbled at byte " + std::to_string(good.size() / 2 + 1) + " of " +
             std::to_string(zeroed.size())},
        {"empty", "", "damaged: the file is empty"},
        {"blank", " \n", "damaged: the file is empty"},
        {"wrong_type", dump_json(wrong_type),
         "damaged: \"team.cash\" holds the wrong kind of value"},
        {"wrong_list", dump_json(wrong_list), "damaged: \"cars\" holds the wrong kind of value"},
        {"wrong_top", dump_json(wrong_top), "damaged: \"season\" holds the wrong kind of value"},
        {"newer", dump_json(newer), "made by a newer version of Kestavo"},
        {"settings", R"({"volume": 3, "fullscreen": true})", "not a Kestavo career"},
        {"array", "[1, 2, 3]", "not a Kestavo career"},
        {"number", "42", "not a Kestavo career"},
        {"fine", good, ""},
    };
    fs::create_directories(dir_);
    for (const Case& c : cases) write_all(dir_ / (c.name + ".json"), c.text);
    fs::create_directories(dir_ / "x.json");

    auto saves = list_saves();
    ASSERT_EQ(saves.size(), cases.size() + 1);
    for (const Case& c : cases) {
        auto it = std::find_if(saves.begin(), saves.end(),
                               [&](const SlotSummary& s) { return s.slot == c.name; });
        ASSERT_NE(it, saves.end()) << c.name;
        EXPECT_EQ(it->problem, c.problem) << c.name;
        EXPECT_FALSE(it->folder) << c.name;
        // What the list says is what loading finds.
        EXPECT_EQ(load_game(c.name).has_value(), c.problem.empty()) << c.name;
        EXPECT_EQ(check_slot(c.name).problem, c.problem) << c.name;
    }
    // A card of a file that parses keeps its _meta; a cut one falls back on the slot name.
    auto named = [&](const std::string& slot) {
        return *std::find_if(saves.begin(), saves.end(),
                             [&](const SlotSummary& s) { return s.slot == slot; });
    };
    EXPECT_EQ(named("wrong_type").team_name, "Vega Motorsport");
    EXPECT_EQ(named("cut_middle").team_name, "cut_middle");
    EXPECT_EQ(named("x").problem, "not a save file: a folder");
    EXPECT_TRUE(named("x").folder);
    EXPECT_EQ(check_slot("missing").problem, "no such save");

    // A backup is offered when it loads, and not when it is damaged too.
    write_all(dir_ / ".cut_early.json.bak", good);
    write_all(dir_ / ".cut_middle.json.bak", good.substr(0, 100));
    saves = list_saves();
    EXPECT_TRUE(named("cut_early").backup);
    EXPECT_FALSE(named("cut_middle").backup);
    EXPECT_FALSE(named("fine").backup);
}

// One backup generation: every save keeps the previous good file of its slot.
TEST_F(SaveFolder, RestoreBackupGivesBackThePreviousSave) {
    rng::seed(4);
    GameState first = *new_career("Vega Motorsport", "Ada", "Engineer", "silver", 3, "bolt");
    GameState second = first;
    second.season = 2;
    second.team.cash = 123;
    const std::string slot = save_game(first);
    const fs::path file = dir_ / (slot + ".json"), backup = dir_ / ("." + slot + ".json.bak");
    EXPECT_FALSE(fs::exists(backup));  // nothing to keep yet
    const std::string first_bytes = read_all(file);
    save_game(second);
    EXPECT_EQ(read_all(backup), first_bytes);

    // The slot is damaged: saving over it later must not make the damage the backup.
    write_all(file, read_all(file).substr(0, 300));
    EXPECT_FALSE(load_game(slot));
    auto restored = restore_backup(slot);
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, first);
    EXPECT_EQ(read_all(file), first_bytes);  // the slot is the previous save again
    EXPECT_EQ(*load_game(slot), first);

    write_all(file, "{");
    save_game(second);
    EXPECT_EQ(read_all(backup), first_bytes);
    EXPECT_EQ(*load_game(slot), second);

    // A damaged backup is never restored, and restoring it changes nothing.
    write_all(backup, "{\"season\": ");
    const std::string current = read_all(file);
    EXPECT_FALSE(restore_backup(slot));
    EXPECT_EQ(read_all(file), current);

    // DELETE removes both; a new career in a deleted slot does not inherit the old backup.
    delete_save(slot);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(backup));
    save_game(first);
    write_all(backup, first_bytes);  // as if left behind when the slot's file was removed by hand
    fs::remove(file);
    EXPECT_TRUE(list_saves().empty());
    save_game(second);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(restore_backup("no_such_slot"));
}

TEST_F(SaveFolder, DamagedProfileFallsBackOnItsBackup) {
    save_profile(Json{{"gold_cups", 4}, {"theme", "dark"}});
    EXPECT_EQ(add_gold_cup(), 5);
    write_all(profile_path(), "{\"gold_cups\": 5, \"th");  // cut short
    EXPECT_EQ(gold_cups(), 4);                             // the previous good profile
    EXPECT_EQ(add_gold_cup(), 5);
    EXPECT_EQ(load_profile(), (Json{{"gold_cups", 5}, {"theme", "dark"}}));
    // Saving over the damaged profile kept the good backup, not the damage.
    EXPECT_EQ(*parse_json(read_all(dir_ / ".profile.json.bak")),
              (Json{{"gold_cups", 4}, {"theme", "dark"}}));
    fs::remove(profile_path());  // one the player removes stays removed
    EXPECT_EQ(gold_cups(), 0);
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

    fs::remove(dir_ / ".profile.json.bak");  // without a backup to fall back on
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
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << "temporary file left";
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
        {".vega.json.tmp-" + self + "-999", true},  // our pid, but no write of ours is under way
        {".vega.json.tmp-" + parent + "-1",
         false},  // a live writer, perhaps another copy of the game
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
        {"..vega.json.bak.tmp-" + dead + "-2", true},  // a backup's
        {"..profile.json.bak.tmp-" + dead + "-2", true},
        {".vega.json.bak.tmp-" + dead + "-2", false},
        {"..vega.bak.tmp-" + dead + "-2", false},
        // Cut names of long slots.
        {temp_file_name(std::string(245, 'v').append(".json"), child, 3), true},
        {temp_file_name("." + std::string(240, 'v').append(".json.bak"), child, 3), true},
    };
    const std::pair<const char*, void (*)()> triggers[] = {
        {"listing", [] { list_saves(); }},
        {"saving",
         [] {
             GameState g;
             g.team.name = "Vega";
             save_game(g);
         }},
    };
    for (const auto& [trigger, run] : triggers) {
        fs::create_directories(dir_);
        for (const Case& c : cases) write_all(dir_ / c.file, "partial");
        run();
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(dir_ / c.file), !c.cleared) << trigger << ": " << c.file;
        fs::remove_all(dir_);
    }
}

// A game killed at any moment of saving (kill -9, a power cut) leaves the slot, its backup and
// the profile loadable: every file is replaced by rename, the backup before the slot.
TEST_F(SaveFolder, KilledMidSaveLeavesLoadableFiles) {
    rng::seed(9);
    GameState big = *new_career("Vega Motorsport", "Ada", "Engineer", "silver", 3, "bolt");
    for (int t = 0; t < 60; ++t) {
        std::vector<double> hist(400, 100.0 + t);
        big.stock_hist.insert_or_assign(std::string("T").append(std::to_string(t)), hist);
    }
    // Two saves each, so both files have a backup from the start; the kills then land anywhere
    // in the next saves, spread over about three of them.
    const auto start = std::chrono::steady_clock::now();
    const std::string slot = save_game(big);
    save_game(big);
    save_profile(Json{{"gold_cups", 1}});
    save_profile(Json{{"gold_cups", 1}});
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const fs::path backup = dir_ / ("." + slot + ".json.bak");
    ASSERT_TRUE(fs::exists(backup));
    std::mt19937 delays(17);
    for (int round = 0; round < 24; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int64_t season = 1000 * (round + 1);;
                 ++season) {  // always later than the last round's
                big.season = season;
                save_game(big);
                save_profile(Json{{"gold_cups", season}});
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(delays() % (span.count() * 3 / 2 + 1)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        auto loaded = load_game(slot);
        ASSERT_TRUE(loaded) << "round " << round;
        EXPECT_EQ(loaded->stock_hist.size(), 60u);
        auto kept = read_save_file(backup);
        ASSERT_TRUE(kept) << "round " << round;
        EXPECT_LE(kept->season, loaded->season);
        EXPECT_GE(gold_cups(), 1) << "round " << round;
        EXPECT_TRUE(parse_json(read_all(dir_ / ".profile.json.bak"))) << "round " << round;
    }
}

// A temporary name always fits in a folder entry, cut between characters, and the sweep still
// knows whose it is.
TEST(TempFileName, FitsAndNamesItsWriter) {
    std::string e_acute;
    for (int i = 0; i < 122; ++i) e_acute += "\u00e9";
    const std::string targets[] = {
        "vega.json",
        ".vega.json.bak",
        std::string(245, 'l').append(".json"),
        "." + std::string(240, 'l').append(".json.bak"),
        std::string(e_acute).append(".json"),
        "." + std::string(e_acute).append(".json.bak"),
        std::string(240, 'l').append(".autosave.json"),
    };
    for (const std::string& target : targets) {
        for (uint64_t pid : {uint64_t{7}, uint64_t{4194304}, uint64_t{999999999999999999}}) {
            for (uint64_t n : {uint64_t{1}, uint64_t{4294967296}}) {
                const std::string name = temp_file_name(target, pid, n);
                const std::string tail = ".tmp-" + std::to_string(pid) + "-" + std::to_string(n);
                EXPECT_LE(name.size(), MAX_FILE_NAME) << target;
                EXPECT_TRUE(name.ends_with(tail)) << name;
                EXPECT_EQ(temp_file_writer(name), pid) << name;
                if (1 + target.size() + tail.size() <= MAX_FILE_NAME) {
                    EXPECT_EQ(name, "." + target + tail);
                } else {
                    // The ending stays; what is left of the name before it is its start.
                    const std::string_view ending =
                        target.ends_with(".json.bak") ? ".json.bak" : ".json";
                    const std::string_view head =
                        std::string_view(name).substr(1, name.size() - 1 - tail.size());
                    EXPECT_TRUE(head.ends_with(ending)) << name;
                    EXPECT_TRUE(target.starts_with(head.substr(0, head.size() - ending.size())));
                    EXPECT_GE(name.size(), MAX_FILE_NAME - 1);  // cut only as far as needed
                    for (std::size_t i = 0; i < head.size();) {
                        const utf8::Decoded d = utf8::decode(head, i);
                        ASSERT_TRUE(d.valid) << name;
                        i += d.size;
                    }
                }
            }
        }
    }
}

// A career holding an infinity or NaN cannot be written as JSON: nothing is written, and the
// slot, its backup and its autosave stay exactly as they were.
TEST_F(SaveFolder, NonFiniteNumberIsNotSavedAndNothingChanges) {
    rng::seed(6);
    const GameState good = *new_career("Vega Motorsport", "Ada", "Engineer", "silver", 3, "bolt");
    GameState second = good;
    second.season = 2;
    // The slot, a different backup and an autosave: a rotation or a write would show.
    const std::string slot = save_game(good, std::string("vega"));
    save_game(second, slot);
    write_autosave(good, slot);
    auto folder = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(dir_))
            files.emplace_back(entry.path().filename().string(), read_all(entry.path()));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = folder();
    ASSERT_EQ(before.size(), 3u);  // the slot, its backup and its autosave
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, void (*)(GameState&)> breaks[] = {
        {"popularity",
         [](GameState& s) { s.popularity = std::numeric_limits<double>::infinity(); }},
        {"stock price", [](GameState& s) { s.stock_prices.insert_or_assign("VRB", -1.0 / 0.0); }},
        {"wealth", [](GameState& s) { s.npc_wealth.insert_or_assign("Rich", std::nan("")); }},
        {"history",
         [](GameState& s) {
             s.stock_hist.insert_or_assign("VRB", {1.0, 1e308 * 10});
         }},
    };
    for (const auto& [what, spoil] : breaks) {
        GameState bad = second;
        spoil(bad);
        try {
            save_game(bad, slot);
            ADD_FAILURE() << what << ": saved";
        } catch (const NotSaved& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("NOT SAVED")) << e.what();
        }
        EXPECT_THROW(save_game(bad), NotSaved) << what;
        EXPECT_THROW(write_autosave(bad, slot), NotSaved) << what;
        EXPECT_THROW(write_save_file(dir_ / "elsewhere.json", bad), NotSaved) << what;
        EXPECT_EQ(folder(), before) << what;
    }
    Json profile = Json::object();
    profile["gold_cups"] = inf;
    EXPECT_THROW(save_profile(profile), NotSaved);
    EXPECT_FALSE(fs::exists(profile_path()));
}

TEST_F(SaveFolder, AutosaveSitsBesideItsSlotUntilTheCareerIsSaved) {
    rng::seed(8);
    const GameState saved = *new_career("Vega Motorsport", "Ada", "Engineer", "silver", 3, "bolt");
    GameState played = saved;
    played.season = 4;
    played.team.cash = 777;
    const std::string slot = free_slot(saved.team.name);
    ASSERT_EQ(slot, "vega_motorsport");
    save_game(saved, slot);
    save_game(saved, slot);
    const fs::path file = dir_ / "vega_motorsport.json",
                   backup = dir_ / ".vega_motorsport.json.bak";
    const fs::path autosave = dir_ / "vega_motorsport.autosave.json";
    const std::string file_bytes = read_all(file), backup_bytes = read_all(backup);

    write_autosave(played, slot);
    EXPECT_EQ(autosave_path(slot), autosave);
    EXPECT_EQ(read_all(file), file_bytes);
    EXPECT_EQ(read_all(backup), backup_bytes);
    // The autosave is the save's text, its _meta ending with the slot and the mark.
    Json doc = *parse_json(read_all(autosave));
    const std::string stamp = doc["_meta"]["saved_at"];
    Json expected = *parse_json(save_file_text(played, stamp));
    expected["_meta"]["slot"] = slot;
    expected["_meta"]["autosave"] = true;
    EXPECT_EQ(dump_json(doc), dump_json(expected));
    EXPECT_EQ(*load_game("vega_motorsport.autosave"), played);
    EXPECT_EQ(check_slot("vega_motorsport.autosave").problem, "");

    auto saves = list_saves();
    ASSERT_EQ(saves.size(), 2u);
    auto card = [&](const std::string& name) {
        auto it = std::find_if(saves.begin(), saves.end(),
                               [&](const SlotSummary& s) { return s.slot == name; });
        return it == saves.end() ? SlotSummary{} : *it;
    };
    EXPECT_FALSE(card("vega_motorsport").autosave);
    EXPECT_EQ(card("vega_motorsport").career_slot, slot);
    EXPECT_TRUE(card("vega_motorsport.autosave").autosave);
    EXPECT_EQ(card("vega_motorsport.autosave").career_slot, slot);
    EXPECT_EQ(card("vega_motorsport.autosave").season, 4);

    // Deleting the save leaves the autosave, which still claims the slot for a new career.
    delete_save(slot);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_TRUE(fs::exists(autosave));
    EXPECT_EQ(free_slot("Vega Motorsport"), "vega_motorsport_2");
    // The scripting tool's save (no slot given) leaves it; the player's save supersedes it.
    save_game(saved);
    EXPECT_TRUE(fs::exists(autosave));
    save_game(saved, slot);
    EXPECT_FALSE(fs::exists(autosave));
    write_autosave(played, slot);
    delete_autosave(slot);
    EXPECT_FALSE(fs::exists(autosave));
    EXPECT_TRUE(fs::exists(file));

    // An autosave names its career's slot in _meta; without a usable one, its file does.
    Json odd = *parse_json(save_file_text(saved, "2026-01-01 00:00"));
    for (const auto& [named, career_slot] : std::vector<std::pair<Json, std::string>>{
             {"other", "other"}, {"../escape", "odd"}, {"x.autosave", "odd"}, {5, "odd"}}) {
        odd["_meta"]["slot"] = named;
        write_all(dir_ / "odd.autosave.json", dump_json(odd));
        saves = list_saves();
        EXPECT_EQ(card("odd.autosave").career_slot, career_slot) << named;
    }
    // An autosave's name is not a slot to save into.
    EXPECT_THROW(save_game(saved, std::string("odd.autosave")), std::runtime_error);
    EXPECT_THROW(write_autosave(saved, "odd.autosave"), std::runtime_error);
}

TEST_F(SaveFolder, AutosaveSwitchLivesInTheProfile) {
    EXPECT_TRUE(autosave_enabled());  // no profile yet
    save_profile(Json{{"gold_cups", 3}, {"theme", "dark"}});
    set_autosave_enabled(false);
    EXPECT_FALSE(autosave_enabled());
    EXPECT_EQ(dump_json_line(load_profile()),
              R"({"gold_cups": 3, "theme": "dark", "autosave": false})");
    set_autosave_enabled(true);
    EXPECT_TRUE(autosave_enabled());
    for (const Json& odd : {Json("no"), Json(0), Json(nullptr)}) {
        save_profile(Json{{"autosave", odd}});
        EXPECT_TRUE(autosave_enabled()) << odd;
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
              "Dravmir, Founder & CEO of Varrowby Capital: \xE2\x80\x9CThis season's Grand Prix "
              "will be the biggest yet.\xE2\x80\x9D");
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

    const std::pair<const char*, int64_t> cash[] = {{"bronze", 500000000},
                                                    {"silver", 300000000},
                                                    {"gold", 200000000},
                                                    {"diamond", 100000000},
                                                    {"platinum", 50000000}};
    for (auto [tier, amount] : cash)
        EXPECT_EQ(new_career("T", "M", "Balanced", tier, 1, "shield")->team.cash, amount);

    EXPECT_FALSE(new_career("   ", "M", "Balanced", "bronze", 0, "shield"));
    EXPECT_FALSE(new_career("T", "M", "Balanced", "wood", 0, "shield"));
    EXPECT_FALSE(new_career("T", "M", "Balanced", "bronze", -1, "shield"));
    EXPECT_FALSE(
        new_career("T", "M", "Balanced", "bronze", static_cast<int>(TEAM_COLORS.size()), "shield"));

    EXPECT_TRUE(tier_locked("diamond", 9));
    EXPECT_FALSE(tier_locked("diamond", 10));
    EXPECT_FALSE(tier_locked("gold", 0));
}

}  // namespace
}  // namespace kestavo
