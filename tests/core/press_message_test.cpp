#include "rules/play.h"

#include <gtest/gtest.h>

#include <string>

#include "base/random.h"
#include "rules/ventures.h"

namespace kestavo::economy {
namespace {

// The week's toast: achievements first, then the first market event with the tone its rule
// gave it, else the week's figures, good from a zero net up.
TEST(PressMessage, AWeekToastsItsMostImportantNewsInTheToneItWasGiven) {
    GameState s;
    s.season = 1;
    const Message shut{"Orbit (AI) has SHUT DOWN — your stake is written off", Tone::Bad};
    const Message round{"Orbit raises its Series A round at $12.0M valuation", Tone::Good};
    const Message split{"STOCK SPLIT: Nova (NOVA) splits 2-for-1", Tone::Neutral};
    const Message buyout{"BUYOUT: Kite (KITE) taken private at $40/share", Tone::Neutral};
    struct Case {
        const char* what;
        WeeklyReport report;
        std::string text;  // the toast's start
        Tone tone;
        std::string events = {};  // how the week's market events are counted at its end
    };
    WeeklyReport two_titles;
    two_titles.achievements = {"First Million", "Collector"};
    WeeklyReport failing;
    failing.ventures = {shut, round};
    WeeklyReport split_only;
    split_only.splits = {split};
    split_only.total = -5;
    WeeklyReport everything;
    everything.buyouts = {buyout};
    everything.ventures = {shut};
    everything.splits = {split};
    WeeklyReport loss;
    loss.total = -1;
    WeeklyReport flat;
    const Case cases[] = {
        {"achievements", two_titles, "ACHIEVEMENT UNLOCKED — First Million  (+1 more)", Tone::Good},
        // Market events never take the week's figures' place: they are counted, see NEWS.
        {"a venture shut down", failing, "Week ", Tone::Bad, "2 venture headlines"},
        {"a split in a losing week", split_only, "Week ", Tone::Bad, "1 split"},
        {"everything at once", everything, "Week ", Tone::Bad,
         "1 buyout, 1 venture headline, 1 split"},
        {"a losing week", loss, "Week ", Tone::Bad},
        {"a zero week", flat, "Week ", Tone::Good},
    };
    for (const Case& c : cases) {
        const auto m = press_message(s, pressed::Week{c.report});
        ASSERT_TRUE(m) << c.what;
        EXPECT_TRUE(m->text.starts_with(c.text)) << c.what << ": " << m->text;
        EXPECT_EQ(m->tone, c.tone) << c.what;
        if (c.events.empty())
            EXPECT_EQ(m->text.find("see NEWS"), std::string::npos) << c.what << ": " << m->text;
        else
            EXPECT_TRUE(m->text.ends_with(c.events + " \xE2\x80\x94 see NEWS"))
                << c.what << ": " << m->text;
    }
    EXPECT_FALSE(press_message(s, pressed::RaceDue{}));
}

// Each venture event is told with the tone of what happened: only a shut-down is bad news.
TEST(PressMessage, VentureEventsCarryTheirToneFromTheRule) {
    // The fixed seed makes the outcomes repeatable, so the two counts checked at the end do not
    // vary from run to run.
    rng::seed(5);
    GameState s;
    for (int i = 0; i < 60; ++i) {
        VentureHolding v;
        v.id = "v" + std::to_string(100000 + i);
        v.name = "Startup " + std::to_string(i);
        v.sector = "AI";
        v.tier = i % 2 ? "Seed" : "Series B";
        v.stake = 0.1;
        v.valuation = 10'000'000;
        v.entry_val = 10'000'000;
        v.invested = 1'000'000;
        v.status = "Private";
        v.weeks = 40;
        s.ventures.push_back(v);
    }
    int bad = 0, good = 0;
    for (int week = 0; week < 4; ++week)
        for (const Message& m : ventures::advance(s)) {
            // The wording tells what happened independently of the tone, so a wrong tone cannot
            // hide itself.
            const bool shut = m.text.find("SHUT DOWN") != std::string::npos;
            EXPECT_EQ(m.tone, shut ? Tone::Bad : Tone::Good) << m.text;
            (shut ? bad : good) += 1;
        }
    // Both outcomes must turn up; with no shut-down among the messages, the Bad branch above would
    // go unchecked.
    EXPECT_GT(bad, 0);
    EXPECT_GT(good, 0);
}

}  // namespace
}  // namespace kestavo::economy
