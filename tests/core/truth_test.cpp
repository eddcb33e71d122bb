// What the rules tell the player must be true: a week's net is the cash the week made, weeks
// count within their season, and no operation invents or loses things on a repeated or stale
// press or an edited save.
#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/hiring.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/motors.h"
#include "rules/normalise.h"
#include "rules/play.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "rules/week.h"

#include <gtest/gtest.h>

namespace kestavo {
namespace {

// Shared starting point for the tests below. The default cash of two billion keeps prices from
// getting in the way of what is tested. A missing career is reported with EXPECT because ASSERT
// cannot be used in a function that returns a value. Normalising comes last, so the state is
// completed as it would be for play; tests that depend on particular draws seed the generator
// before calling this.
GameState fresh_career(int64_t cash = 2000000000) {
    auto st = new_career("Vega Racing", "Ann Lee", "Balanced", "bronze", 3, "star");
    EXPECT_TRUE(st);
    GameState s = std::move(*st);
    s.team.cash = cash;
    economy::normalise(s);
    return s;
}

// ---- the week's net ----

TEST(WeekNet, ToastTotalAndHistoryEqualTheWeeksCashChangeWithAndWithoutAFactory) {
    // Runs the same 20 weeks twice, since a factory adds its own income and costs. The cash
    // difference is the reference, and both the weekly report and the stored history have to agree
    // with it.
    for (const bool factory : {false, true}) {
        SCOPED_TRACE(factory ? "factory" : "no factory");
        rng::seed(30);
        GameState s = fresh_career();
        if (factory) {
            ASSERT_TRUE(motors::buy_factory(s, "assembly").ok);
            ASSERT_TRUE(motors::develop_model(s, "sedan").ok);
            motors::set_units(s, "sedan", 400);
        }
        // Guards against a pass that proves nothing: the factory run must show a non-zero motors
        // figure in at least one week, and the other run must never show one.
        bool motors_moved = false;
        for (int week = 0; week < 20; ++week) {
            // Read before the week runs, because advance_week changes the cash in place.
            const int64_t before = s.team.cash;
            const economy::WeeklyReport r = economy::advance_week(s);
            ASSERT_TRUE(r.buyouts.empty());  // nothing held that a buyout could pay for
            const int64_t change = s.team.cash - before;
            EXPECT_EQ(r.week_net(), change) << "week " << week;
            // The newest history entry is at the back. Its income less its expenses must give the
            // same figure as the report, so a cost booked in one place only would show up here.
            const HistoryEntry& h = s.history.back();
            EXPECT_EQ(h.inc - h.exp, change) << "week " << week;
            // The finance report's motors figures are the ones the week banked.
            EXPECT_EQ(economy::finance_report(s).motors_net, r.motors_net);
            motors_moved = motors_moved || r.motors_net != 0;
        }
        EXPECT_EQ(motors_moved, factory);
    }
}

// ---- weeks within the season ----

TEST(SeasonWeek, CountsFromOneAgainAfterTheRollover) {
    rng::seed(31);
    GameState s = fresh_career();
    // A career need not begin at week 1, so the season week is measured from the week it starts
    // with.
    const int64_t first_week = s.week;
    struct Seen {
        int64_t season;
        int64_t running;
        int64_t shown;
    };
    std::vector<Seen> seen;
    // The career has no car, so a due round is run without the player and each press moves on.
    // With a car and driver ready, a due round would wait for the player and the loop would stall.
    // The limit of 120 presses ends the loop if the seasons never advance.
    for (int press = 0; press < 120 && s.season < 3; ++press) {
        // Recorded before the press, so each entry describes the state the player would see when
        // pressing.
        seen.push_back({s.season, s.week, racing::season_week(s)});
        economy::press_time(s);
    }
    ASSERT_EQ(s.season, 3);
    // Season 1 shows the running week; every later season starts at 1 on its opening week.
    for (const Seen& x : seen) {
        // The opening week shows as 1, hence the + 1.
        if (x.season == 1) {
            EXPECT_EQ(x.shown, x.running - first_week + 1);
        }
    }
    // Neighbouring entries are compared in pairs. A new season must restart the shown week at 1
    // while the running week stands still.
    for (size_t i = 1; i < seen.size(); ++i) {
        if (seen[i].season != seen[i - 1].season) {
            EXPECT_EQ(seen[i].shown, 1) << "season " << seen[i].season;
            EXPECT_EQ(seen[i].running, seen[i - 1].running);  // the rollover does not move the week
        } else {
            // Within a season both counters move by the same amount. After a race that amount is
            // 0, because a race takes a press but no week.
            EXPECT_EQ(seen[i].shown - seen[i - 1].shown, seen[i].running - seen[i - 1].running);
        }
    }
    // Every season's rounds fall in the same weeks of their season.
    for (const CalendarRace& race : s.calendar)
        EXPECT_EQ(racing::season_week(s, race.week), 3 + (race.round - 1) * racing::RACE_SPACING);
}

// ---- one rating ----

TEST(Rating, ShownRatingFollowsWearOnlyOnceItCostsMoreThanHalfAPoint) {
    // The figures fit a loss of about 0.133 point per unit of wear, rounded to the nearest whole
    // rating. Wear 3.7 costs about 0.49 and still shows 61, 3.8 costs about 0.51 and shows 60, and
    // full wear costs about 13.3 and shows 48.
    const struct {
        double wear;
        int64_t shown;
    } cases[] = {{0.0, 61}, {3.0, 61}, {3.7, 61}, {3.8, 60}, {10.0, 60}, {50.0, 54}, {100.0, 48}};
    for (const auto& c : cases) {
        Car car;
        car.engine = car.aero = 1;
        car.chassis = 1;  // rating 61
        car.wear = c.wear;
        // Wear does not enter car_rating: it stays 61 in every case, and only the shown rating
        // drops.
        ASSERT_EQ(racing::car_rating(car), 61);
        EXPECT_EQ(racing::shown_rating(car), c.shown) << c.wear;
    }
}

// ---- dividend policy ----

TEST(Dividend, PolicyIsCappedAtTwentyPercentEverywhere) {
    GameState s = fresh_career();
    const std::string cap = "Dividend policy is capped at 20% / yr";
    const int64_t cash = s.team.cash;
    // Just over the cap. The refusal must leave the company private and the cash untouched, which
    // the next two checks confirm.
    EXPECT_EQ(economy::ipo_company(s, "VEGA", 10.0, 20.5, 0.25), (OpResult{false, cap}));
    EXPECT_TRUE(s.company_ticker.empty());
    EXPECT_EQ(s.team.cash, cash);
    ASSERT_TRUE(economy::ipo_company(s, "VEGA", 10.0, 20.0, 0.25).ok);
    // A reference into the map, so the later checks see each change to the policy without looking
    // the listing up again.
    Listing& listing = s.dyn_stocks.at("VEGA");
    EXPECT_DOUBLE_EQ(listing.yield, 0.20);
    // A refused change keeps the earlier policy; it does not lower the request to the cap.
    EXPECT_EQ(economy::set_dividend(s, 99999), (OpResult{false, cap}));
    EXPECT_DOUBLE_EQ(listing.yield, 0.20);
    // The policy is given in percent and stored as a fraction: 12.5 becomes 0.125.
    EXPECT_TRUE(economy::set_dividend(s, 12.5).ok);
    EXPECT_DOUBLE_EQ(listing.yield, 0.125);

    // A save carrying a higher policy pays the cap.
    listing.yield = 999.99;
    // Unlike the two operations above, normalise does not refuse the figure but lowers it to the
    // cap.
    economy::normalise(s);
    EXPECT_DOUBLE_EQ(s.dyn_stocks.at("VEGA").yield, 0.20);
    // The capped policy is what the float's holders are paid; the player's own stake pays the
    // player nothing, as it would come out of the player's own cash.
    const double price = economy::live_price(s, "VEGA");
    const Listing& capped = s.dyn_stocks.at("VEGA");
    // Shares held outside are the float less whatever the player owns of it.
    const int64_t outside = capped.float_ - s.stocks.get("VEGA", 0);
    ASSERT_GT(outside, 0);
    EXPECT_EQ(economy::finance_report(s).dividends, 0);
    // One week's payment is outside shares x price x 0.20 / 52, with the fraction cut off at the
    // very end. Rounding any earlier could give another amount.
    EXPECT_EQ(economy::float_dividends(s),
              static_cast<int64_t>(static_cast<double>(outside) * price * 0.20 / 52.0));
}

// ---- things lost or invented ----

TEST(Roster, ReleasingADriverReleasesThatSeatOnlyEvenWhenNamesRepeat) {
    GameState s = fresh_career();
    racing::refresh_market(s);
    ASSERT_TRUE(racing::hire_driver(s, 0).ok);
    ASSERT_TRUE(racing::hire_driver(s, 0).ok);
    // With equal names, a release that searched by name could take the first seat. Asking for seat
    // 1 shows whether the index decides.
    s.drivers[1].name = s.drivers[0].name;  // two drivers of one name
    // Both drivers are copied before the release, as the roster and the market change underneath.
    const Driver kept = s.drivers[0];
    const Driver released = s.drivers[1];
    const size_t market = s.driver_market.size();
    ASSERT_TRUE(racing::release_driver(s, 1).ok);
    ASSERT_EQ(s.drivers.size(), 1u);
    EXPECT_EQ(s.drivers[0], kept);
    ASSERT_EQ(s.driver_market.size(), market + 1);
    // The released driver goes to the end of the market with every field intact, not as a newly
    // drawn one.
    EXPECT_EQ(s.driver_market.back(), released);
}

TEST(Ventures, AnOfferIsFundedOnceWhateverPressesIt) {
    rng::seed(32);
    GameState s = fresh_career();
    economy::normalise(s);
    // A copy, since funding takes the offer out of the market. It plays the part of a button that
    // still holds old data.
    const VentureOffer offer = s.venture_market[0];
    ASSERT_TRUE(ventures::invest(s, offer).ok);
    const int64_t cash = s.team.cash;
    const std::string closed = "This round is no longer open";
    // A second press, and a stale button holding the offer after the market was redrawn.
    EXPECT_EQ(ventures::invest(s, offer), (OpResult{false, closed}));
    // Even with the offer on the market again, the id among the holdings must block a second
    // funding. Checking the market alone would not be enough.
    s.venture_market.push_back(offer);  // a market that somehow offers a held id again
    EXPECT_EQ(ventures::invest(s, offer), (OpResult{false, closed}));
    // The cash was read after the first funding, so both refused presses must have cost nothing.
    EXPECT_EQ(s.team.cash, cash);
    EXPECT_EQ(std::count_if(s.ventures.begin(), s.ventures.end(),
                            [&](const VentureHolding& v) { return v.id == offer.id; }),
              1);
}

TEST(CarNumbers, ANewCarNeverTakesItsTeamMatesNumber) {
    GameState s = fresh_career();
    ASSERT_TRUE(racing::build_car(s).ok);
    ASSERT_TRUE(racing::build_car(s).ok);
    // Neither car has been given a number by this test, so the shown numbers follow the position:
    // 1 and 2.
    EXPECT_EQ(racing::car_number(s, 0), 1);
    EXPECT_EQ(racing::car_number(s, 1), 2);
    // The second car is numbered as it was shown; the first is scrapped and replaced.
    s.cars[1].num = 2;
    ASSERT_TRUE(racing::scrap_car(s, 0).ok);
    ASSERT_TRUE(racing::build_car(s).ok);
    // Scrapping the first car moves the other to index 0, and it keeps its 2. The new car lands at
    // index 1, where the position would also give 2, so it has to take 1 instead.
    EXPECT_EQ(racing::car_number(s, 0), 2);
    EXPECT_EQ(racing::car_number(s, 1), 1);
    // The workshop's steps skip the team-mate's number, wrapping within 1-99.
    const struct {
        int64_t own, mate;
        int delta;
        // Stepping up from 99 wraps to 1, which the mate has, so the result is 2. Stepping down
        // from 2 finds 1 taken and wraps to 99. From 98 upwards 99 is taken, so it wraps to 1.
        int64_t next;
    } steps[] = {{4, 5, 1, 6}, {6, 5, -1, 4}, {99, 1, 1, 2}, {2, 1, -1, 99}, {98, 99, 1, 1}};
    for (const auto& c : steps) {
        s.cars[0].num = c.own;
        s.cars[1].num = c.mate;
        EXPECT_EQ(racing::step_car_number(s, 0, c.delta), c.next) << c.own << " " << c.delta;
    }
}

TEST(EditedSaves, OutOfRangeFiguresAreBroughtIntoRangeOnLoad) {
    GameState s = fresh_career();
    ASSERT_TRUE(racing::build_car(s).ok);
    ASSERT_TRUE(racing::build_car(s).ok);
    // One value above the range and one below it for each kind of figure, as the two ends may be
    // handled differently.
    s.cars[0].num = 250;
    s.cars[1].num = -3;
    s.dept_tier["engineer"] = 7;
    s.dept_tier["marketer"] = -1;
    Candidate& cand = s.exec_market["cfo"][0];
    cand.rating = 80;
    cand.salary = 0;
    s.exec_market["cto"][0].salary = -5000;
    economy::normalise(s);
    EXPECT_EQ(s.cars[0].num, 99);
    EXPECT_EQ(s.cars[1].num, 1);
    // Car numbers are moved to the nearest limit, but a bad tier is not: both 7 and -1 become 1,
    // the standard tier.
    EXPECT_EQ(s.dept_tier.at("engineer"), 1);
    EXPECT_EQ(s.dept_tier.at("marketer"), 1);
    // A salary of zero is worked out again from the rating: 80 * 80 * 40 = 256,000, already a
    // whole thousand. The negative one is replaced as well.
    EXPECT_EQ(s.exec_market["cfo"][0].salary, 80 * 80 * 40 / 1000 * 1000);
    EXPECT_GT(s.exec_market["cto"][0].salary, 0);

    // A candidate asking nothing is never signed for free.
    ASSERT_TRUE(economy::buy_real_estate(s, s.city + ":office_small").ok);
    // A changed copy, so the market still lists the candidate at the proper salary. The hire has
    // to judge the figure it is handed.
    Candidate free = s.exec_market["coo"][0];
    free.salary = 0;
    // Read after the office has been bought, so the comparison below covers the refused hire
    // alone.
    const int64_t cash = s.team.cash;
    const OpResult r = staff::hire_exec(s, "coo", free);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, free.name + " will not work for nothing");
    EXPECT_FALSE(s.execs.contains("coo"));
    EXPECT_EQ(s.team.cash, cash);
}

// ---- texts ----

TEST(Grammar, ArticlesAndCountsAgreeWithWhatFollows) {
    // The article follows the sound and not the letter: "university" takes "a", "hour" takes "an".
    // Amounts go by how the number is spoken, so $8.0M, $11,000 and $18.5M take "an", while $180K
    // starts with "one" and takes "a".
    const struct {
        const char* next;
        const char* article;
    } articles[] = {
        {"Assembly Line", "an"}, {"Gigafactory", "a"},  {"Manufacturing Plant", "a"},
        {"expansion", "an"},     {"steady phase", "a"}, {"Investments", "an"},
        {"Industrial", "an"},    {"Startup", "a"},      {"university", "a"},
        {"hour", "an"},          {"CFO", "a"},          {"$8.0M", "an"},
        {"$1.2M", "a"},          {"$18.5M", "an"},      {"$180K", "a"},
        {"$11,000", "an"},
    };
    for (const auto& c : articles) EXPECT_EQ(article_for(c.next), c.article) << c.next;
    EXPECT_EQ(with_article("Assembly Line"), "an Assembly Line");

    // An empty plural means the singular with an "s" added; an irregular one is passed in full.
    // Both 1 and -1 take the singular, and 0 takes the plural.
    const struct {
        int64_t n;
        const char* singular;
        const char* plural;
        const char* text;
    } counts[] = {
        {1, "win", "", "1 win"},        {2, "win", "", "2 wins"},
        {0, "podium", "", "0 podiums"}, {1, "pt", "", "1 pt"},
        {25, "pt", "", "25 pts"},       {1, "week", "", "1 week"},
        {-1, "pt", "", "-1 pt"},        {3, "country", "countries", "3 countries"},
    };
    for (const auto& c : counts) EXPECT_EQ(count_noun(c.n, c.singular, c.plural), c.text);
}

TEST(Grammar, FactoryMessagesCarryTheRightArticle) {
    GameState s = fresh_career();
    const OpResult built = motors::buy_factory(s, "assembly");
    EXPECT_TRUE(built.message.starts_with("Built an Assembly Line \u2014")) << built.message;
    // Sells the factory built just above; the name and article must match in both messages.
    const OpResult sold = motors::sell_factory(s, "assembly");
    EXPECT_TRUE(sold.message.starts_with("Sold an Assembly Line for")) << sold.message;
    EXPECT_TRUE(motors::buy_factory(s, "plant").message.starts_with("Built a Manufacturing Plant"));
}

TEST(Grammar, ReclassificationNewsCarriesTheRightArticle) {
    GameState s = fresh_career();
    ASSERT_TRUE(economy::ipo_company(s, "VEGA", 10.0, 5.0, 0.25).ok);
    // The shares are written straight into the holdings, so no purchase is made and no cash is
    // spent.
    s.stocks["VRB"] = 50000000;  // a book of stocks makes it an investment company
    rng::seed(33);
    economy::advance_week(s);
    EXPECT_EQ(s.dyn_stocks.at("VEGA").industry, "Investments");
    const std::string expected =
        "Vega Racing (VEGA) reclassified as an Investments company by the exchange";
    // The whole news list is searched, since other news of the same week may stand above this
    // item.
    EXPECT_NE(std::find(s.news.begin(), s.news.end(), expected), s.news.end());
}

TEST(Capitals, UpperCaseKnowsAccentsAndLeavesBrokenBytesAlone) {
    // Each capital is compared byte for byte. The sharp s becomes two letters, so the text can
    // gain a character, and a byte that is not valid UTF-8 passes through unchanged. Some literals
    // are split or spell a letter as an escape because a hex escape would otherwise swallow a
    // following letter such as "e" or "d".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Caf\xC3\xA9", "CAF\xC3\x89"},                                    // café
        {"S\xC3\xA3o Paulo", "S\xC3\x83O PAULO"},                          // São Paulo
        {"Z\xC3\xBCrich", "Z\xC3\x9CRICH"},                                // Zürich
        {"\xC5\x82\xC3\xB3\x64\xC5\xBA", "\xC5\x81\xC3\x93\x44\xC5\xB9"},  // łódź
        {"stra\xC3\x9F"
         "e",
         "STRASSE"},
        {"\xD0\xbc\xD0\xbe\xD1\x81\xD0\xba\xD0\xb2\xD0\xb0",
         "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90"},  // москва
        {"x\xFFy", "X\xFFY"},
        {"\xC3\x97", "\xC3\x97"},  // × has no capital
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::upper(c.in), c.out) << c.in;
}

TEST(Money, AZeroThatRoundsAwayCarriesNoSign) {
    // The sign is decided after rounding: -0.4 rounds to zero and loses it, while -0.6 rounds to
    // -1 and keeps it. Negative zero is included because it carries a sign of its own.
    const struct {
        double v;
        const char* text;
    } cases[] = {{-0.4, "$0"},  {0.4, "$0"},   {-0.0, "$0"},
                 {-0.6, "-$1"}, {-1.5, "-$2"}, {-400, "-$400"}};
    for (const auto& c : cases) EXPECT_EQ(money_short(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace kestavo
