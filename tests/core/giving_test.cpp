/*
 * Exercises donations and the two ranked tables that come from them and from wealth. A donation
 * goes through donate, which takes the cash, adds to the total for its cause and to total_donated,
 * and may raise reputation and put a headline in the news. donor_list ranks by the amount given,
 * rich_list by worth, and the player stands in both among fixed names. Both tables are built from
 * the state as it is at the call, so the tests change cash, holdings or prices and simply ask
 * again. In both, a tie goes against the player.
 */
#include "rules/giving.h"
#include "base/money_text.h"
#include "rules/ledger.h"
#include "rules/normalise.h"
#include "rules/stocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace kestavo::economy {
namespace {

// Normalising comes last because it completes the career around the fields set above, stock prices
// among them, which the rich list reads.
GameState rich_player(int64_t cash) {
    GameState s;
    s.manager.name = "Ada Lind";
    s.team.name = "Apex Racing";
    s.team.cash = cash;
    normalise(s);
    return s;
}

TEST(Giving, ChecksInOrderAndChangeNothingOnRefusal) {
    GameState s = rich_player(1000);
    GameState before = s;
    // The gift is cut to whole dollars before it is judged, so 0.9 counts as nothing.
    EXPECT_EQ(donate(s, "uni", "harvale", 0.9).message, "Enter a donation amount");
    EXPECT_EQ(donate(s, "uni", "nowhere", 5).message, "Unknown cause");
    // A cause is found by kind and key together: harvale exists, but as a university.
    EXPECT_EQ(donate(s, "charity", "harvale", 5).message, "Unknown cause");
    EXPECT_EQ(donate(s, "uni", "harvale", 1001).message, "Not enough cash — the gift is $1,001");
    EXPECT_EQ(s, before);
}

TEST(Giving, ReputationStepsAndTheGreatGiftHeadline) {
    struct Case {
        int64_t amount;
        int64_t reputation;
        bool headline;
    };
    // Reputation rises by one for each full 50M in the gift: 999,999,999 holds 19 of them, and one
    // dollar more makes 20. The headline starts at 1B.
    const Case cases[] = {{49999999, 0, false},
                          {100000000, 2, false},
                          {999999999, 19, false},
                          {1000000000, 20, true},
                          {10000000000, 200, true}};
    for (const Case& c : cases) {
        GameState s = rich_player(20000000000);
        // The feed starts with eight items and must end with eight, so a headline has to push an
        // old item out.
        s.news.assign(8, "old");
        OpResult r = donate(s, "charity", "water", static_cast<double>(c.amount) + 0.7);
        ASSERT_TRUE(r.ok) << c.amount;
        EXPECT_EQ(r.message, "Donated " + money_compact(c.amount) + " to Clean Water Initiative");
        EXPECT_EQ(s.reputation, c.reputation) << c.amount;
        EXPECT_EQ(s.team.cash, 20000000000 - c.amount);
        EXPECT_EQ(s.news.size(), 8u);
        EXPECT_EQ(s.news.front() != "old", c.headline) << c.amount;
        if (c.headline) {
            EXPECT_EQ(s.news.front(),
                      "Ada Lind donates " + money_compact(c.amount) +
                          " to Clean Water Initiative — one of the great gifts of the age");
        }
    }
}

TEST(Giving, CausesAddUpUnderTheirKindAndKey) {
    GameState s = rich_player(1000000);
    ASSERT_TRUE(donate(s, "uni", "mit", 100).ok);
    ASSERT_TRUE(donate(s, "uni", "mit", 50).ok);
    ASSERT_TRUE(donate(s, "charity", "arts", 7).ok);
    EXPECT_EQ(donated_to(s, "uni", "mit"), 150);
    EXPECT_EQ(donated_to(s, "charity", "mit"), 0);
    EXPECT_EQ(donated_to(s, "charity", "arts"), 7);
    EXPECT_EQ(s.total_donated, 157);
}

TEST(Giving, DonorTableRanksThePlayerBelowAnEqualGiver) {
    GameState s = rich_player(0);
    s.total_donated = 400000000;  // equal to Chip Westbrook III
    auto rows = donor_list(s);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front().name, "Dravmir");
    EXPECT_EQ(rows[11].name, "Chip Westbrook III");
    EXPECT_TRUE(rows[12].is_player);
    EXPECT_EQ(rows[12].note, "Chairman — Apex Racing");
    EXPECT_EQ(rows[13].name, "Sana Park");
}

TEST(Giving, RichListStartsWithDravmirAndFounderStakesSurviveSplits) {
    GameState s = rich_player(5000000);
    auto rows = rich_list(s);
    ASSERT_EQ(rows.size(), TYCOONS.size() + 1);
    EXPECT_EQ(rows.front().name, "Dravmir");
    EXPECT_EQ(rows.front().worth, 6153600000000);
    EXPECT_EQ(rows.front().company, "Varrowby Capital");
    EXPECT_EQ(rows.front().note, "owns 58% of VRB");
    EXPECT_TRUE(rows.back().is_player);
    EXPECT_EQ(rows.back().worth, net_worth(s));

    // A tycoon whose only stake splits keeps its value.
    const TycoonHolding& h = TYCOON_HOLDINGS[1];
    // The list is rebuilt on each call, so the lambda sees price changes and splits made after it
    // was defined. Both returns must have the same type because the return type is deduced, hence
    // int64_t{-1}.
    auto worth_of = [&s](const char* name) {
        for (const RichRow& r : rich_list(s))
            if (r.name == name) return r.worth;
        return int64_t{-1};
    };
    s.stock_prices[h.ticker] = 2200.0;
    int64_t before = worth_of(h.tycoon);
    stock_split(s, h.ticker);
    // The margin of two dollars leaves room for rounding when the split changes price and shares.
    EXPECT_NEAR(static_cast<double>(worth_of(h.tycoon)), static_cast<double>(before), 2.0);
}

TEST(Giving, PlayerTopsTheRichListOnlyAboveEveryTycoon) {
    GameState s = rich_player(0);
    const int64_t top = rich_list(s).front().worth;
    // Whatever the player owns besides cash is already in net_worth, so adding the difference
    // lands exactly on the leader's worth.
    s.team.cash = top - net_worth(s);
    ASSERT_EQ(net_worth(s), top);
    // A tie leaves the tycoon first.
    EXPECT_FALSE(rich_list(s).front().is_player);
    EXPECT_FALSE(player_tops_rich_list(s));
    s.team.cash += 1;
    EXPECT_TRUE(rich_list(s).front().is_player);
    EXPECT_TRUE(player_tops_rich_list(s));
}

// Fortunes past the int64 end all read the same saturated worth; they rank by what they are
// past it, the player's among them, and the rich list and the #1 check agree.
TEST(Giving, FortunesPastTheInt64EndRankByTheirWholeWorth) {
    // About 9.22e18. The worths of 1.5e19 and 2e19 below both lie past it, so as int64 they would
    // look equal.
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    const TycoonHolding* novak = tycoon_stake("Nadia Novak");
    ASSERT_NE(novak, nullptr);
    const Listing& nova = stock_meta(rich_player(0), novak->ticker);
    const double nova_shares = static_cast<double>(nova.shares_out);
    const struct {
        double player_worth;  // in holdings of VRB
        double novak_stake;   // of NOVA's market cap
        bool player_first;
    } cases[] = {
        {2e19, 1.5e19, true},
        {1.5e19, 2e19, false},
        {2e19, 1e18, true},   // only the player past the end
        {1e18, 2e19, false},  // only the tycoon
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player_worth);
        GameState s = rich_player(0);
        s.stocks["VRB"] = 1'000'000'000'000;
        // With 1e12 shares held, a price of 2e7 makes the holding worth 2e19.
        s.stock_prices["VRB"] = c.player_worth / 1e12;
        // Solves fraction x shares x price = stake for the price, so the tycoon's holding comes
        // out at the worth the case asks for.
        s.stock_prices[novak->ticker] = c.novak_stake / novak->fraction / nova_shares;
        const std::vector<RichRow> rows = rich_list(s);
        const RichRow& top = rows.front();
        EXPECT_EQ(top.is_player, c.player_first);
        EXPECT_EQ(top.name, c.player_first ? "Ada Lind" : "Nadia Novak");
        EXPECT_EQ(top.worth, hi);
        EXPECT_EQ(money_short(top.worth), "$9.22Qn+");
        // The wide value keeps the true size that worth has lost. One part in a thousand covers
        // the rest of each fortune and the rounding.
        EXPECT_NEAR(static_cast<double>(top.wide), std::max(c.player_worth, c.novak_stake),
                    std::max(c.player_worth, c.novak_stake) * 1e-3);
        EXPECT_EQ(player_tops_rich_list(s), c.player_first);
        for (std::size_t i = 1; i < rows.size(); ++i)
            ASSERT_GE(rows[i - 1].wide, rows[i].wide) << rows[i].name;
    }
}

}  // namespace
}  // namespace kestavo::economy
