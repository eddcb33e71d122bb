/*
 * Tests who may be hired, at what price and on what terms. Office seats are the shared limit:
 * staff and executives fill the same ones, so hiring in one group narrows the room for the other.
 * hire_exec looks at the role, the seats, the offer and the signing fee before it stores the
 * agreed terms, while releases and firings work without an office.
 */
#include "rules/hiring.h"
#include "rules/normalise.h"
#include "rules/staff.h"

#include <gtest/gtest.h>

namespace kestavo::staff {
namespace {

Candidate cand(std::string name, int64_t asking) {
    Candidate c;
    c.name = std::move(name);
    c.rating = 80;
    c.salary = asking;
    return c;
}

// The engineers are set after normalise, so they are simply the seats already taken when a test
// begins.
GameState with_office(int64_t staff_in_engineers = 0) {
    GameState s;
    s.team.cash = 100000000;
    s.real_estate.push_back("newyork:office_small");  // 12 seats
    economy::normalise(s);
    s.staff["engineer"] = staff_in_engineers;
    return s;
}

TEST(Hiring, NoOfficeRefusesHiresButReleasesAndFiringsWork) {
    GameState s;
    economy::normalise(s);
    s.staff["mechanic"] = 3;
    s.execs["cfo"] = cand("Avery Kaplan", 100000);
    s.team.cash = 50000;
    GameState before = s;
    EXPECT_FALSE(can_hire(s));
    EXPECT_EQ(set_headcount(s, "engineer", 1).message, "Buy an office building first (WORLD tab)");
    EXPECT_EQ(hire_exec(s, "cto", cand("Jordan Vance", 1000)).message,
              "Buy an office building first (WORLD tab)");
    EXPECT_EQ(s, before);

    // A release larger than the headcount stops at zero, and a further one changes nothing and is
    // refused.
    EXPECT_EQ(set_headcount(s, "mechanic", -10), OpResult::good("Released Mechanics — now 0"));
    EXPECT_EQ(set_headcount(s, "mechanic", -1), OpResult::fail("No change"));
    EXPECT_EQ(fire_exec(s, "cfo"), OpResult::good("Avery Kaplan released (severance paid)"));
    // Severance is twice the salary: 50,000 - 2 x 100,000 = -150,000.
    EXPECT_EQ(s.team.cash, 50000 - 200000);  // severance may push cash negative
    EXPECT_EQ(fire_exec(s, "cfo"), OpResult::fail("Role is already vacant"));
}

TEST(Hiring, ExecutivesTakeSeatsAndHiresAreCutToTheRoomLeft) {
    GameState s = with_office(8);  // 12 seats: 4 left
    EXPECT_EQ(set_headcount(s, "analyst", 10), OpResult::good("Hired Strategy Analysts — now 4"));
    EXPECT_EQ(set_headcount(s, "analyst", -1),
              OpResult::good("Released Strategy Analysts — now 3"));
    s.exec_market["cso"] = {cand("Riley Iyer", 1000), cand("Riley Iyer", 2000),
                            cand("Blake Zhao", 3000)};
    // Eight engineers, three analysts and this executive fill the twelfth and last seat, so the
    // next two hires find the office full.
    EXPECT_TRUE(hire_exec(s, "cso", s.exec_market["cso"][0]).ok);
    ASSERT_EQ(s.exec_market["cso"].size(), 1u);  // every candidate of that name leaves the pool
    EXPECT_EQ(s.exec_market["cso"][0].name, "Blake Zhao");
    EXPECT_EQ(set_headcount(s, "analyst", 1).message,
              "Office at capacity — acquire more office space");
    EXPECT_EQ(hire_exec(s, "cto", cand("Sasha Reyes", 1000)).message,
              "Office at capacity — acquire more office space");
    // The office is still full, yet the answer names the role, so a taken role is checked before
    // the seats.
    EXPECT_EQ(hire_exec(s, "cso", cand("Sasha Reyes", 1000)).message, "You already have a CSO");
}

TEST(Hiring, OfferAcceptanceAtAndBelowTheAskingSalary) {
    // Asking 200,000: an offer of 150,000 needs equity worth 1,768,000 a year.
    const Candidate c = cand("Elena Brandt", 200000);
    EXPECT_TRUE(exec_accepts(c, 200000, 0.0, 80000000));
    // Below the asking salary the package only has to reach 92% of it.
    EXPECT_TRUE(exec_accepts(c, 199999, 0.0, 80000000));
    EXPECT_TRUE(exec_accepts(c, 184000, 0.0, 80000000));
    EXPECT_FALSE(exec_accepts(c, 183999, 0.0, 80000000));
    // This equity is worth 80 a year, about 1.5 when divided by 52, which is enough to cover the
    // missing 1.
    EXPECT_TRUE(exec_accepts(c, 183999, 0.000001, 80000000));
    EXPECT_TRUE(exec_accepts(c, 150000, 0.0221, 80000000));
    // 0.0220 x 80,000,000 / 52 is about 33,846. With 150,000 that falls short of 184,000, while
    // 0.0221 gives exactly 34,000 and reaches it.
    EXPECT_FALSE(exec_accepts(c, 150000, 0.0220, 80000000));
}

TEST(Hiring, HireExecChargesTheFeeAndStoresTheAgreedTerms) {
    GameState s = with_office();
    s.team.cash = 799999;
    Candidate c = cand("Marlowe Osei", 200000);
    // The fee is four times the agreed salary, not the asking one: 800,000 here, but 600,000 once
    // 150,000 is agreed.
    EXPECT_EQ(hire_exec(s, "cfo", c).message, "Signing fee 800,000 — not enough cash");
    EXPECT_EQ(hire_exec(s, "cfo", c, 150000.0, 0.01).message,
              "Marlowe Osei rejects the offer — raise the salary or the equity");
    EXPECT_TRUE(s.execs.empty());
    s.team.cash = 10000000;
    // The salary loses its fraction and the equity is rounded to four decimals, so what is stored
    // matches the percentage in the message.
    EXPECT_EQ(hire_exec(s, "cfo", c, 150000.9, 0.123456),
              OpResult::good("Marlowe Osei joins as CFO for 12.35% equity"));
    EXPECT_EQ(s.team.cash, 10000000 - 600000);
    EXPECT_EQ(s.execs["cfo"].salary, 150000);
    EXPECT_DOUBLE_EQ(*s.execs["cfo"].equity, 0.1235);
    EXPECT_EQ(hire_exec(s, "cmo", cand("Quinn Aldana", 5000)),
              OpResult::good("Quinn Aldana joins as CMO"));
}

}  // namespace
}  // namespace kestavo::staff
