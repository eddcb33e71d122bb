// A saved career plays on the same way every time it is loaded: the random source travels in
// the save, and nothing else the process holds changes what the rules draw.
#include "base/random.h"
#include "protocol/registry.h"
#include "protocol/session.h"
#include "record/new_career.h"
#include "record/save.h"
#include "rules/normalise.h"
#include "support/long_career.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestavo {
namespace {
namespace fs = std::filesystem;

bool answered_ok(const std::string& line) {
    auto doc = parse_json(line);
    return doc && doc->is_object() && doc->value("ok", false);
}

class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kestavo-replay-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        register_all(registry_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Loads `save` into a fresh session, presses the time button `weeks` times and returns
    // the career's save text (its time fixed, so only the career and the sequence count).
    std::string play_from(const fs::path& save, int weeks, uint64_t noise) {
        // Whatever the process drew before must not matter.
        rng::seed(noise);
        for (uint64_t i = 0; i < noise % 7; ++i) (void)rng::random();
        SimSession s(registry_);
        EXPECT_TRUE(answered_ok(s.handle_line(R"({"op":"load","path":")" + save.string() + "\"}")));
        for (int w = 0; w < weeks; ++w)
            EXPECT_TRUE(answered_ok(s.handle_line(R"({"op":"play","weeks":1})")));
        return save_file_text(s.state(), "T");
    }

    fs::path dir_;
    Registry registry_;
};

TEST_F(ReplayTest, ALoadedSavePlaysTheSameCareerTwice) {
    struct Case {
        const char* name;
        GameState career;
        int weeks;
    };
    rng::seed(101);
    GameState fresh = *new_career("Vega", "Ada", "Balanced", "gold", 2, "shield");
    economy::normalise(fresh);
    const Case cases[] = {{"fresh", fresh, 20}, {"long", career::long_career(6), 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path save = dir_ / (std::string(c.name) + ".json");
        rng::seed(202);
        write_save_file(save, c.career);
        const std::string a = play_from(save, c.weeks, 1);
        const std::string b = play_from(save, c.weeks, 99);
        EXPECT_TRUE(a == b) << "two plays of one save differ";
        // And the careers really did move on.
        EXPECT_NE(a, save_file_text(c.career, "T"));
    }
}

TEST_F(ReplayTest, ASaveWithoutItsSequenceLoadsAndPlays) {
    // An older version's save: no "rng" in _meta. It loads, plays, and the sequence simply
    // carries on from wherever it stands.
    rng::seed(5);
    GameState career = *new_career("Old Team", "Bo", "Balanced", "bronze", 0, "shield");
    Json doc = *parse_json(save_file_text(career, "2025-01-01 10:00"));
    ASSERT_TRUE(doc["_meta"].contains("rng"));
    for (const char* damage : {"", "not a state"}) {
        SCOPED_TRACE(damage);
        if (*damage)
            doc["_meta"]["rng"] = damage;
        else
            doc["_meta"].erase("rng");
        const fs::path save = dir_ / "old.json";
        { std::ofstream(save) << doc.dump(); }
        rng::seed(77);
        const std::string before = rng::state();
        SimSession s(registry_);
        EXPECT_TRUE(answered_ok(s.handle_line(R"({"op":"load","path":")" + save.string() + "\"}")));
        EXPECT_TRUE(answered_ok(s.handle_line(R"({"op":"play","weeks":3})")));
        EXPECT_GT(s.state().week, career.week);
        EXPECT_NE(rng::state(), before);  // drew on from the sequence it found
    }
}

}  // namespace
}  // namespace kestavo
