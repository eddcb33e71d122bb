// Save folders a player, a sync tool or another program can leave behind: special files named
// like saves, files too big to be saves, objects of a million keys, numbers beyond a double,
// links planted where the game writes, names that differ only in case or script. Whatever is
// there, the save layer answers at once, never hangs, never writes outside the folder, and
// every card says what is wrong.

#include "base/random.h"
#include "record/new_career.h"
#include "record/save.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

void make_fifo(const fs::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
}

void make_socket(const fs::path& p) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof addr.sun_path);
    std::copy_n(p.c_str(), p.string().size(), addr.sun_path);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
    ::close(fd);
}

// A file of `size` bytes that takes no room on disk.
void make_sparse(const fs::path& p, off_t size) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Runs `fn`, failing the whole run when it has not finished in `limit`: a save layer that
// blocks on a FIFO or goes quadratic would otherwise hang the suite.
void hang_guard(const std::string& what, std::chrono::seconds limit,
                const std::function<void()>& fn) {
    auto done = std::async(std::launch::async, fn);
    if (done.wait_for(limit) == std::future_status::timeout) {
        std::fprintf(stderr, "%s: still running after %llds\n", what.c_str(),
                     static_cast<long long>(limit.count()));
        std::abort();
    }
    done.get();
}

class HostileFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        base_ = fs::temp_directory_path() /
                ("kestavo-hostile-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(base_);
        dir_ = base_ / "saves";
        outside_ = base_ / "outside";
        fs::create_directories(dir_);
        fs::create_directories(outside_);
        write_all(outside_ / "kept.txt", "not the game's");
        ::setenv("KESTAVO_SAVE_DIR", dir_.c_str(), 1);
        rng::seed(12);
        career_ = *new_career("Vega", "Ada", "Engineer", "silver", 3, "bolt");
        good_ = save_file_text(career_, "2026-12-15 06:30");
    }
    void TearDown() override {
        ::unsetenv("KESTAVO_SAVE_DIR");
        fs::remove_all(base_);
    }

    // Nothing outside the save folder was written, made or removed.
    void expect_outside_untouched() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outside_))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"kept.txt"});
        EXPECT_EQ(read_all(outside_ / "kept.txt"), "not the game's");
    }

    void empty_folder() {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    SlotSummary card(const std::string& slot) {
        for (const SlotSummary& s : list_saves())
            if (s.slot == slot) return s;
        ADD_FAILURE() << "no card for " << slot;
        return {};
    }

    fs::path base_, dir_, outside_;
    GameState career_;
    std::string good_;
};

// Files named like a save or its backup that are no save: each is listed with its problem,
// refused at once by loading and restoring, and saving over it works.
TEST_F(HostileFolder, SpecialAndOversizedFilesAreRefusedAtOnce) {
    const fs::path slot = dir_ / "vega.json", backup = dir_ / ".vega.json.bak";
    const std::string cut = good_.substr(0, good_.size() / 2);
    const off_t cap = static_cast<off_t>(MAX_SAVE_BYTES);
    const std::size_t big_number_at = good_.find("\"popularity\": 32.0") + 14;
    std::string big_number = good_;
    big_number.replace(big_number_at, 4, "1e400");
    struct Case {
        std::string name;
        std::function<void()> plant;
        std::string problem;  // on the card and from check_slot
        bool backup;          // the card offers the backup, and restoring it works
    };
    const std::vector<Case> cases = {
        {"a FIFO as the slot", [&] { make_fifo(slot); }, "not a save file: not a regular file",
         false},
        {"a socket as the slot", [&] { make_socket(slot); }, "not a save file: not a regular file",
         false},
        {"the slot a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", slot); },
         "not a save file: not a regular file", false},
        {"a FIFO as the backup",
         [&] {
             write_all(slot, cut);
             make_fifo(backup);
         },
         "damaged: the file ends early", false},
        {"the backup a link to /dev/zero",
         [&] {
             write_all(slot, cut);
             fs::create_symlink("/dev/zero", backup);
         },
         "damaged: the file ends early", false},
        {"a slot one byte over the cap",
         [&] {
             make_sparse(slot, cap + 1);
             write_all(backup, good_);
         },
         "damaged: too large", true},
        {"a slot at the cap is read", [&] { make_sparse(slot, cap); },
         "damaged: garbled at byte 1 of " + std::to_string(cap), false},
        {"a backup over the cap",
         [&] {
             write_all(slot, cut);
             make_sparse(backup, cap + 1);
         },
         "damaged: the file ends early", false},
        {"a number beyond a double",
         [&] {
             write_all(slot, big_number);
             write_all(backup, good_);
         },
         "damaged: a number too large at byte " + std::to_string(big_number_at + 1) + " of " +
             std::to_string(big_number.size()),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_folder();
        c.plant();
        hang_guard(c.name, std::chrono::seconds(60), [&] {
            EXPECT_TRUE(has_save());
            const SlotSummary s = card("vega");
            EXPECT_EQ(s.problem, c.problem);
            EXPECT_EQ(s.backup, c.backup);
            EXPECT_EQ(check_slot("vega").problem, c.problem);
            EXPECT_FALSE(load_game("vega"));
            EXPECT_EQ(check_save_file(backup).state.has_value(), c.backup);
            const auto restored = restore_backup("vega");
            EXPECT_EQ(restored.has_value(), c.backup);
            if (restored) {
                EXPECT_EQ(read_all(slot), good_);
            }
            // Saving replaces whatever stands at the slot's name.
            GameState next = career_;
            next.season = 9;
            EXPECT_EQ(save_game(next, std::string("vega")), "vega");
            EXPECT_EQ(load_game("vega")->season, 9);
        });
    }
    expect_outside_untouched();
}

// One object of very many keys, wherever it is in a save, is answered in time linear in the
// file's size (ordered_json alone inserts keys one scan each: minutes for a million).
TEST_F(HostileFolder, HugeObjectsAreAnsweredInLinearTime) {
    auto members = [](std::size_t n, const std::string& value) {
        std::string out;
        out.reserve(n * (12 + value.size()));
        for (std::size_t i = 0; i < n; ++i) {
            if (i) out += ", ";
            out.append("\"key").append(std::to_string(i)).append("\": ").append(value);
        }
        return out;
    };
    // The save with `member` as its last field before _meta; a repeated key takes this value.
    auto with_member = [&](const std::string& member) {
        std::string text = good_;
        text.insert(text.rfind("\"_meta\": "), member + ",\n  ");
        return text;
    };
    struct Place {
        std::string name;
        std::function<std::string(std::size_t)> text;
        std::string problem;
        // For a career that loads: how many of the keys it holds.
        std::function<std::size_t(const GameState&)> held = nullptr;
    };
    const std::vector<Place> places = {
        {"the top level",
         [&](std::size_t n) {
             return std::string("{").append(members(n, "1.5")).append(", ").append(good_, 1);
         },
         ""},
        {"the team record",
         [&](std::size_t n) { return with_member("\"team\": {" + members(n, "1") + "}"); },
         "made by a newer version of Kestavo"},
        {"a price map",
         [&](std::size_t n) {
             return with_member("\"stock_prices\": {" + members(n, "1.5") + "}");
         },
         ""},
        {"a price map ending in a wrong value",
         [&](std::size_t n) {
             return with_member("\"stock_prices\": {" + members(n, "1.5") + ", \"zz\": \"x\"}");
         },
         "damaged: \"stock_prices.zz\" holds the wrong kind of value"},
        {"an unknown key",
         [&](std::size_t n) { return with_member("\"mystery\": {" + members(n, "[]") + "}"); }, ""},
    };
    for (const std::size_t n : {std::size_t{200000}, std::size_t{1000000}}) {
        for (const Place& place : places) {
            const std::string what = place.name + ", " + std::to_string(n) + " keys";
            SCOPED_TRACE(what);
            empty_folder();
            const std::string text = place.text(n);
            write_all(dir_ / "vega.json", text);
            EXPECT_GT(text.size(), n * 15);  // 16 MB for a million
            // Generous: each step takes well under a second where the old parser alone took
            // minutes for a million keys.
            hang_guard(what, std::chrono::seconds(60), [&] {
                EXPECT_EQ(card("vega").problem, place.problem);
                if (place.held) {
                    auto loaded = load_game("vega");
                    ASSERT_TRUE(loaded);
                    EXPECT_EQ(place.held(*loaded), n);
                    // Written back whole: the writer is linear too.
                    save_game(*loaded, std::string("big"));
                    EXPECT_EQ(place.held(*load_game("big")), n);
                }
                if (n > 200000) return;  // the rest reads the same file the same way again
                EXPECT_EQ(check_slot("vega").problem, place.problem);
                save_game(career_, std::string("vega"));
                EXPECT_EQ(*load_game("vega"), career_);
                // A hostile file that loaded became the backup, and restores.
                EXPECT_EQ(restore_backup("vega").has_value(), place.problem.empty());
            });
        }
    }
    expect_outside_untouched();
}

// Links planted at the names of the temporary files are never followed: the write takes the
// next free name, and when every name it would try is taken it fails without writing anything.
TEST_F(HostileFolder, LinksAtTemporaryNamesAreNeverWrittenThrough) {
    save_game(career_, std::string("vega"));
    save_profile(Json{{"gold_cups", 1}});
    const uint64_t pid = static_cast<uint64_t>(::getpid());
    auto plant = [&](uint64_t from, uint64_t to) {
        for (uint64_t n = from; n <= to; ++n) {
            std::error_code ec;
            // Some to a file that does not exist yet (writing would make it), some to one that
            // does.
            fs::create_symlink(outside_ / "made.txt", dir_ / temp_file_name("vega.json", pid, n),
                               ec);
            fs::create_symlink(outside_ / "kept.txt",
                               dir_ / temp_file_name(".vega.json.bak", pid, n), ec);
            fs::create_symlink(outside_ / "kept.txt", dir_ / temp_file_name("profile.json", pid, n),
                               ec);
            fs::create_symlink(outside_ / "made.txt",
                               dir_ / temp_file_name("vega.autosave.json", pid, n), ec);
        }
    };
    plant(1, 8);
    GameState next = career_;
    next.season = 2;
    save_game(next, std::string("vega"));
    write_autosave(next, "vega");
    add_gold_cup();
    EXPECT_EQ(*load_game("vega"), next);
    EXPECT_EQ(*read_save_file(dir_ / ".vega.json.bak"), career_);
    EXPECT_EQ(load_game("vega.autosave")->season, 2);
    EXPECT_EQ(gold_cups(), 2);
    expect_outside_untouched();

    plant(9, 200);
    const std::string before = read_all(dir_ / "vega.json");
    next.season = 3;
    EXPECT_THROW(save_game(next, std::string("vega")), std::runtime_error);
    EXPECT_EQ(read_all(dir_ / "vega.json"), before);
    expect_outside_untouched();
}

// Names that differ in case, punctuation or script never share a slot, even where the file
// system ignores case.
TEST_F(HostileFolder, CollidingNamesGetSlotsOfTheirOwn) {
    const std::pair<std::string, std::string> teams[] = {
        {"Vega", "vega"},
        {"VEGA", "vega_2"},
        {"vega!", "vega_3"},
        {"\u6771\u4eac\u30ec\u30fc\u30b7\u30f3\u30b0",
         "\u6771\u4eac\u30ec\u30fc\u30b7\u30f3\u30b0"},
        {"\u041c\u043e\u0441\u043a\u0432\u0430 \u041c\u043e\u0442\u043e\u0440\u0441",
         "\u043c\u043e\u0441\u043a\u0432\u0430_\u043c\u043e\u0442\u043e\u0440\u0441"},
        {"\u041c\u041e\u0421\u041a\u0412\u0410 \u041c\u041e\u0422\u041e\u0420\u0421",
         "\u043c\u043e\u0441\u043a\u0432\u0430_\u043c\u043e\u0442\u043e\u0440\u0441_2"},
    };
    int season = 0;
    for (const auto& [team, slot] : teams) {
        GameState g = career_;
        g.team.name = team;
        g.season = ++season;
        EXPECT_EQ(free_slot(team), slot) << team;
        EXPECT_EQ(save_game(g, free_slot(team)), slot);
    }
    EXPECT_EQ(list_saves().size(), std::size(teams));
    season = 0;
    for (const auto& [team, slot] : teams) {
        auto g = load_game(slot);
        ASSERT_TRUE(g) << slot;
        EXPECT_EQ(g->team.name, team);
        EXPECT_EQ(g->season, ++season);
    }
    // A file another system wrote in other case claims the slot all the same.
    for (const std::string claim : {"VEGA.json", ".Vega.json.bak", "vEGA.autosave.json"}) {
        empty_folder();
        write_all(dir_ / claim, "{}");
        EXPECT_EQ(free_slot("Vega"), "vega_2") << claim;
    }
}

// The longest slot names still save: the temporary names are cut to fit, a backup whose name
// cannot be a file name is skipped, and an autosave's name is cut with its slot kept in _meta.
TEST_F(HostileFolder, LongSlotNamesSave) {
    std::string accents;
    for (int i = 0; i < 121; ++i) accents += "\u00e9";  // 242 bytes
    struct Case {
        std::string slot;
        bool backup;  // ".<slot>.json.bak" fits in a file name
    };
    const Case cases[] = {
        {std::string(240, 'l'), true}, {std::string(248, 'm'), false}, {accents, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot.size());
        empty_folder();
        GameState next = career_;
        next.season = 2;
        EXPECT_EQ(save_game(career_, c.slot), c.slot);
        EXPECT_EQ(save_game(next, c.slot), c.slot);
        EXPECT_EQ(*load_game(c.slot), next);
        std::error_code ec;  // a name too long to be a file's is an error to ask about
        EXPECT_EQ(fs::exists(backup_path(slot_path(c.slot)), ec), c.backup);
        write_autosave(next, c.slot);
        const fs::path autosave = autosave_path(c.slot);
        EXPECT_LE(autosave.filename().string().size(), MAX_FILE_NAME);
        EXPECT_TRUE(fs::exists(autosave));
        const std::string stem = autosave.stem().string();
        const SlotSummary s = card(stem);
        EXPECT_TRUE(s.autosave);
        EXPECT_EQ(s.career_slot, c.slot);
        EXPECT_EQ(*load_game(stem), next);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), c.backup ? 3u : 2u);  // no temporary file left
        save_game(next, c.slot);
        EXPECT_FALSE(fs::exists(autosave));
    }
}

}  // namespace
}  // namespace kestavo
