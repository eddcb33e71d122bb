/*
 * Checks the property side of the economy against exact figures and messages: the city and
 * landmark tables, how an id string becomes a property, what a portfolio is worth and earns, and
 * how listing, travelling, buying and selling change a career. The stateful tests build a fresh
 * GameState, set cash, city or the owned list by hand, and then call the rules in sequence, so
 * later steps depend on what earlier ones left behind. The owned ids in real_estate and the
 * records in re_meta are the shared data: buying fills both, valuation reads both and selling
 * clears both.
 */
#include "rules/catalogue.h"
#include "rules/property.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestavo;
using namespace kestavo::economy;

namespace {

// Keeps the order of the list, so comparing the result with a literal vector, or taking its front
// and back, checks the sort order as well as the contents.
std::vector<std::string> names(const std::vector<PropInfo>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p.name);
    return out;
}

// Gives the index of the first match, or size() when the name is absent. On the left of EXPECT_LT
// an absent name therefore fails, because no result is greater than size().
std::size_t position(const std::vector<PropInfo>& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    return list.size();
}

}  // namespace

TEST(EconomyProperty, TablesAndSignals) {
    EXPECT_EQ(CITY_LANDMARKS.size(), 102u);
    std::size_t landmarks = 0;
    for (const City& c : CITIES) landmarks += landmarks_of(c.key).size();
    EXPECT_EQ(landmarks, 102u);  // every landmark sits in its city's run

    struct Signal {
        const char* city;
        const char* label;
        const char* tone;
    } signals[] = {
        {"newyork", "BALANCED MARKET", "neutral"},   {"london", "BALANCED MARKET", "neutral"},
        {"paris", "BALANCED MARKET", "neutral"},     {"tokyo", "HIGH-YIELD MARKET", "buy"},
        {"dubai", "PRIME YIELD MARKET", "buy"},      {"abudhabi", "HIGH-YIELD MARKET", "buy"},
        {"monaco", "TROPHY MARKET", "own"},          {"geneva", "TROPHY MARKET", "own"},
        {"zurich", "TROPHY MARKET", "own"},          {"singapore", "BALANCED MARKET", "neutral"},
        {"hongkong", "BALANCED MARKET", "neutral"},  {"seoul", "HIGH-YIELD MARKET", "buy"},
        {"shanghai", "HIGH-YIELD MARKET", "buy"},    {"mumbai", "PRIME YIELD MARKET", "buy"},
        {"bangkok", "PRIME YIELD MARKET", "buy"},    {"losangeles", "HIGH-YIELD MARKET", "buy"},
        {"chicago", "HIGH-YIELD MARKET", "buy"},     {"miami", "HIGH-YIELD MARKET", "buy"},
        {"toronto", "HIGH-YIELD MARKET", "buy"},     {"mexicocity", "PRIME YIELD MARKET", "buy"},
        {"saopaulo", "PRIME YIELD MARKET", "buy"},   {"berlin", "HIGH-YIELD MARKET", "buy"},
        {"amsterdam", "BALANCED MARKET", "neutral"}, {"barcelona", "HIGH-YIELD MARKET", "buy"},
        {"istanbul", "PRIME YIELD MARKET", "buy"},   {"sydney", "HIGH-YIELD MARKET", "buy"},
        {"capetown", "PRIME YIELD MARKET", "buy"},
    };
    // Has to be an ASSERT: the loop below uses the index of CITIES on this array, and a shorter
    // array would be read past its end.
    ASSERT_EQ(std::size(signals), CITIES.size());
    for (std::size_t i = 0; i < CITIES.size(); ++i) {
        // Row i must be city i, so this also pins the order of CITIES, not just its contents.
        EXPECT_STREQ(CITIES[i].key, signals[i].city);
        auto [label, tone] = market_signal(signals[i].city);
        EXPECT_EQ(label, signals[i].label) << signals[i].city;
        EXPECT_EQ(tone, signals[i].tone) << signals[i].city;
    }
}

TEST(EconomyProperty, ResolvingIds) {
    // Costs are cut to whole dollars, not rounded, which is why the expected value ends in 999.
    // The same type in New York costs 700,000 and earns 8,000, so both figures depend on the city.
    auto studio = prop_info("london:studio");
    ASSERT_TRUE(studio);
    EXPECT_EQ(studio->cost, 804999);  // 700,000 x 1.15 is just below 805,000
    EXPECT_EQ(studio->income, 7600);
    EXPECT_EQ(studio->kind, "Residential");

    auto casino = prop_info("monaco:wonder");
    ASSERT_TRUE(casino);
    EXPECT_EQ(casino->name, "Casino de la Roche");
    EXPECT_EQ(casino->cost, 12000000000);
    EXPECT_EQ(casino->kind, "Crown Landmark");
    EXPECT_TRUE(casino->wonder);
    EXPECT_EQ(prop_info("dubai:wonder2")->name, "The Sail Hotel");
    EXPECT_EQ(prop_info("newyork:wonder4")->name, "The Park Crown Hotel");

    // A key without a city is read as New York property, and the returned id is the full spelling.
    // Buying relies on this to recognise "loft" and "newyork:loft" as one property.
    auto legacy = prop_info("loft");
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->id, "newyork:loft");
    EXPECT_EQ(legacy->cost, 1200000);
    EXPECT_EQ(prop_info("london:office_mid")->office, 22);
    EXPECT_TRUE(prop_info("paris:villa")->home);

    // Monaco has three landmarks, so wonder4 is one past its end, and a bare wonder5 is one past
    // New York's fourth. Zero, letters and a negative number are no landmark index, and an empty
    // city, an empty key or no text at all resolves to nothing instead of to a default.
    for (const char* bad : {"monaco:wonder4", "london:wonder0", "london:wonderx", "london:wonder-1",
                            "atlantis:loft", "london:castle", "", ":", "london:", "wonder5"})
        EXPECT_FALSE(prop_info(bad)) << bad;

    EXPECT_EQ(wonder_keys("monaco"), (std::vector<std::string>{"wonder", "wonder2", "wonder3"}));
    EXPECT_TRUE(wonder_keys("atlantis").empty());
    EXPECT_EQ(city_types("newyork").size(), 36u);
    EXPECT_EQ(city_types("zurich").size(), 35u);
}

// Ids the tables do not spell exactly still go through the general reader.
TEST(EconomyProperty, NearMissIdsResolveByTheirOwnSpelling) {
    // Both spellings reach the first landmark, with the same name and cost as "dubai:wonder", but
    // each keeps its own id. Equal properties can thus have different ids, and anything keyed by
    // id, such as re_meta, treats them as separate entries.
    for (const char* spelled : {"dubai:wonder1", "dubai:wonder01"}) {
        auto p = prop_info(spelled);
        ASSERT_TRUE(p) << spelled;
        EXPECT_EQ(p->id, spelled);  // the text as given, not "dubai:wonder"
        EXPECT_EQ(p->name, prop_info("dubai:wonder")->name);
        EXPECT_EQ(p->cost, prop_info("dubai:wonder")->cost);
    }
    // Matching is exact: no trimming, no case folding and no prefix match. The explicit length 14
    // keeps the NUL after the 13 visible characters inside the string; built from the bare
    // literal, it would end before the NUL and be a valid id.
    for (std::string bad : {std::string("london:studio "), std::string("london:studi"),
                            std::string("london:studios"), std::string("LONDON:studio"),
                            std::string(" london:studio"), std::string("london:studio\0", 14),
                            std::string("london::studio"), std::string("rome:loft")})
        EXPECT_FALSE(prop_info(bad)) << bad;
    // Long and short ids, on both sides of the word sizes the look-up compares in.
    EXPECT_EQ(prop_info("mexicocity:shopping_ctr")->name, "Shopping Center");
    EXPECT_EQ(prop_info("mexicocity:shopping_ctr")->city_name, "Mexico City");
    EXPECT_EQ(prop_info("shop")->id, "newyork:shop");
    // One letter short of "shop" finds nothing, so a bare key must match in full as well.
    EXPECT_FALSE(prop_info("sho"));
}

// The portfolio's value is every property's own value however the list and its records change
// between walks: replaced in place, reordered, records dropped or moved, another career between.
TEST(EconomyProperty, PortfolioValueFollowsEveryChangeToTheList) {
    GameState s;
    // The list mixes the awkward cases on purpose: a full and a bare spelling of one loft, a
    // numbered landmark, an id that does not resolve and the same studio twice.
    s.real_estate = {"newyork:loft",  "dubai:loft",     "loft",       "dubai:wonder1",
                     "mars:base",     "london:studio",  "tokyo:loft", "monaco:wonder",
                     "london:studio", "paris:apt_tower"};
    double mult = 1.0;
    // Gives each id a different multiplier, so a value taken from the wrong record changes the
    // total. The repeated studio has one record, written twice: 1.06 at its first place, then
    // 1.09, which is what both copies use.
    for (const std::string& id : s.real_estate) s.re_meta[id].mult = mult += 0.01;
    s.re_meta["dubai:wonder"].mult = 3.0;  // not the record of "dubai:wonder1"
    GameState other;
    other.real_estate = {"paris:loft", "tokyo:loft", "dubai:loft"};
    other.re_meta["tokyo:loft"].mult = 2.0;

    // The reference answer: one independent look-up per id, with nothing carried from one to the
    // next. An id that does not resolve needs no test here, since re_value gives 0 for it.
    auto each = [](const GameState& g) {
        int64_t total = 0;
        for (const std::string& id : g.real_estate) total += re_value(g, id);
        return total;
    };
    // Unlike re_value, prop_info returns an empty result for an unknown id, so such ids have to be
    // skipped before the income is read.
    auto rents = [](const GameState& g) {
        int64_t total = 0;
        for (const std::string& id : g.real_estate)
            if (auto p = prop_info(id)) total += p->income;
        return total;
    };
    // Captures by reference, so each call sees the list as it stands at that step. The second
    // career is valued between two walks of the first, which would expose anything remembered from
    // the wrong career.
    auto same = [&](const char* step) {
        EXPECT_EQ(real_estate_value(s), each(s)) << step;
        EXPECT_EQ(rent_income(s), rents(s)) << step;
        EXPECT_EQ(real_estate_value(other), each(other)) << step;
        EXPECT_EQ(rent_income(other), rents(other)) << step;
    };
    same("as bought");
    // Pins one value outright, so that the totals do not rest on re_value alone. The multiplier
    // must come from the "dubai:wonder1" record (1.04), not from the 3.0 stored under
    // "dubai:wonder", and the product is truncated to whole dollars.
    EXPECT_EQ(re_value(s, "dubai:wonder1"),
              static_cast<int64_t>(static_cast<double>(prop_info("dubai:wonder")->cost) *
                                   s.re_meta.at("dubai:wonder1").mult));
    // Together the two writes swap the Dubai and Tokyo lofts: length and ids stay the same, only
    // the places change.
    s.real_estate[1] = "tokyo:loft";  // same length, another city
    s.real_estate[6] = "dubai:loft";
    same("replaced in place");
    std::reverse(s.real_estate.begin(), s.real_estate.end());
    same("reversed");
    // The Tokyo loft is still owned, so from here on it counts at the default multiplier of 1.0.
    s.re_meta.erase("tokyo:loft");
    // Copied by value because the next line destroys the stored record; a reference would dangle.
    const ValueRecord loft = s.re_meta.at("newyork:loft");
    s.re_meta.erase("newyork:loft");
    s.re_meta["newyork:loft"] = loft;  // now last
    same("records dropped and moved");
    // After the reversal the first three entries are the Paris tower, the London studio and the
    // Monaco landmark. The records of the dropped ids stay in re_meta and must not add to the
    // total.
    s.real_estate.resize(3);
    same("sold down");
    s.real_estate.push_back("newyork:wonder2");
    s.re_meta["newyork:wonder2"].mult = 0.5;
    same("bought again");
}

TEST(EconomyProperty, ListingsSortStably) {
    GameState s;
    auto ny = city_listings(s, "newyork");
    EXPECT_EQ(ny.size(), 36u);
    EXPECT_EQ(city_listings(s, "monaco").size(), 35u);
    EXPECT_TRUE(city_listings(s, "atlantis").empty());
    // Neighbours may be equal, hence LE rather than LT; the order among equals is checked by name
    // below.
    for (std::size_t i = 1; i < ny.size(); ++i) EXPECT_LE(ny[i - 1].cost, ny[i].cost);
    // Equal costs keep the template order, in every city.
    for (const City& c : CITIES) {
        auto list = city_listings(s, c.key);
        // The four pairs checked here share a cost, so only a stable sort leaves the first name
        // ahead of the second.
        EXPECT_LT(position(list, "Corporate Campus"), position(list, "Landmark Skyscraper"))
            << c.key;
        EXPECT_LT(position(list, "Logistics Warehouse"), position(list, "Private Villa")) << c.key;
        EXPECT_LT(position(list, "Mega-Mall"), position(list, "Waterfront Compound")) << c.key;
        EXPECT_LT(position(list, "Corporate HQ Tower"), position(list, "Country Estate")) << c.key;
        for (const auto& p : list) EXPECT_EQ(p.owned, false);
    }
    EXPECT_EQ(names(ny).front(), "Studio Flats");
    EXPECT_EQ(names(ny).back(), "The Meridian Spire");
    s.real_estate = {"newyork:loft"};
    // Ownership is read from the state at each call, so the list has to be fetched again. Index 1
    // is the loft: at 1,200,000 it comes right after the 700,000 studio.
    EXPECT_EQ(city_listings(s, "newyork")[1].owned, true);
}

TEST(EconomyProperty, Travel) {
    GameState s;
    // One dollar short of the 250,000 fare. The first two refusals show that the city is checked
    // before the cash, and a refused trip leaves the traveller where he was.
    s.team.cash = 249999;
    EXPECT_EQ(travel(s, "atlantis"), (OpResult{false, "Unknown city"}));
    EXPECT_EQ(travel(s, "newyork"), (OpResult{false, "You are already here"}));
    EXPECT_EQ(travel(s, "london"), (OpResult{false, "Not enough cash for the flight"}));
    EXPECT_EQ(s.city, "newyork");
    s.team.cash = 250000;
    EXPECT_EQ(travel(s, "london"), (OpResult{true, "Touched down in London ($250,000)"}));
    EXPECT_EQ(s.team.cash, 0);
    EXPECT_EQ(s.city, "london");

    // Any plane is a private jet, the cheapest too.
    s.assets = {"watch_gold", "plane_amphib"};
    EXPECT_TRUE(has_private_jet(s));
    // Cash is 0 after the London flight, so this succeeds only because the jet waives the fare.
    EXPECT_EQ(travel(s, "tokyo"), (OpResult{true, "Touched down in Tokyo by private jet (free)"}));
    EXPECT_EQ(travel(s, "tokyo"), (OpResult{false, "You are already here"}));
    s.assets = {"boat_giga"};
    EXPECT_FALSE(has_private_jet(s));
}

TEST(EconomyProperty, BuyingAndTheHeadquarters) {
    GameState s;
    s.team.cash = 1000000000;
    s.total_weeks = 4;
    EXPECT_EQ(buy_real_estate(s, "nowhere:loft"), (OpResult{false, "Unknown property"}));
    EXPECT_EQ(buy_real_estate(s, "london:loft"),
              (OpResult{false, "Fly to London first to close this deal"}));
    // Bought by its bare key but stored under the full id, so the next purchase finds it already
    // owned. The record also keeps the week of the purchase.
    EXPECT_EQ(buy_real_estate(s, "loft"), (OpResult{true, "Acquired City Loft in New York"}));
    EXPECT_EQ(buy_real_estate(s, "newyork:loft"), (OpResult{false, "Already owned"}));
    EXPECT_EQ(s.real_estate, std::vector<std::string>{"newyork:loft"});
    EXPECT_EQ(s.re_meta.at("newyork:loft").week, 4);
    EXPECT_FALSE(hq_info(s));

    // The first office becomes the headquarters on its own; the two bought after it leave that
    // choice alone, and their messages carry no HQ note.
    EXPECT_EQ(buy_real_estate(s, "newyork:office_small"),
              (OpResult{true, "Acquired Business Suite in New York — set as your HQ"}));
    EXPECT_EQ(s.hq_property, "newyork:office_small");
    EXPECT_EQ(buy_real_estate(s, "newyork:office"),
              (OpResult{true, "Acquired Office Tower in New York"}));
    EXPECT_EQ(buy_real_estate(s, "newyork:hq_tower"),
              (OpResult{true, "Acquired Corporate HQ Tower in New York"}));
    // Capacity adds up the three offices only, while rent also includes the loft.
    EXPECT_EQ(office_capacity(s), 12 + 35 + 85);
    EXPECT_EQ(rent_income(s), 13000 + 95000 + 410000 + 950000);
    EXPECT_EQ(names(owned_offices(s)),
              (std::vector<std::string>{"Business Suite", "Office Tower", "Corporate HQ Tower"}));

    // Each refusal isolates one rule: the loft is owned but no office, and the London office is an
    // office but not owned.
    EXPECT_EQ(set_hq(s, "newyork:loft"),
              (OpResult{false, "Headquarters must be an office building"}));
    EXPECT_EQ(set_hq(s, "london:office"), (OpResult{false, "You don't own that building"}));
    EXPECT_EQ(set_hq(s, "newyork:hq_tower"),
              (OpResult{true, "HQ moved to Corporate HQ Tower, New York"}));
    EXPECT_EQ(hq_info(s)->name, "Corporate HQ Tower");

    // Selling the HQ hands it to the oldest remaining office, then clears it.
    s.re_meta.at("newyork:hq_tower").mult = 1.1;
    // Taken just before the sale so the proceeds can be read as a difference. The tower's
    // 120,000,000 times 1.1 is 132,000,000, and the seller receives 92 percent of that.
    const int64_t cash = s.team.cash;
    EXPECT_EQ(sell_real_estate(s, "newyork:hq_tower"),
              (OpResult{true, "Sold Corporate HQ Tower (New York)"}));
    EXPECT_EQ(s.team.cash - cash, 121440000);  // 132,000,000 x 0.92
    EXPECT_EQ(s.hq_property, "newyork:office_small");
    EXPECT_FALSE(s.re_meta.contains("newyork:hq_tower"));
    EXPECT_TRUE(sell_real_estate(s, "newyork:office_small").ok);
    EXPECT_EQ(s.hq_property, "newyork:office");
    s.city = "sydney";  // selling works from anywhere
    EXPECT_TRUE(sell_real_estate(s, "newyork:office").ok);
    EXPECT_EQ(s.hq_property, "");
    EXPECT_EQ(sell_real_estate(s, "newyork:office"), (OpResult{false, "Not owned"}));
    EXPECT_EQ(sell_real_estate(s, "bogus"), (OpResult{false, "Not owned"}));
}

TEST(EconomyProperty, ResaleAndValue) {
    GameState s;
    s.city = "newyork";
    // Exactly the price, so cash is 0 after the purchase and the final 26,312,000 is the proceeds
    // alone: 26,000,000 x 1.1 x 0.92.
    s.team.cash = 26000000;
    ASSERT_TRUE(buy_real_estate(s, "newyork:office_mid").ok);
    s.re_meta.at("newyork:office_mid").mult = 1.1;
    EXPECT_EQ(re_value(s, "newyork:office_mid"), 28600000);
    EXPECT_EQ(re_value(s, "office_mid"), 28600000);   // the legacy id names the same property
    EXPECT_EQ(re_value(s, "newyork:loft"), 1200000);  // no record: 1.0
    EXPECT_EQ(re_value(s, "mars:loft"), 0);
    ASSERT_TRUE(sell_real_estate(s, "newyork:office_mid").ok);
    EXPECT_EQ(s.team.cash, 26312000);

    // Legacy ids still owned by an old save resolve, value and sell as New York property.
    s.real_estate = {"loft"};
    EXPECT_EQ(rent_income(s), 13000);
    // The sale is asked for by full id while the list holds the bare key, so the two must be
    // matched as properties, not as text.
    EXPECT_EQ(sell_real_estate(s, "newyork:loft"), (OpResult{true, "Sold City Loft (New York)"}));
    EXPECT_TRUE(s.real_estate.empty());
    s.real_estate = {"mars:base", "newyork:studio"};
    EXPECT_EQ(rent_income(s), 8000);  // what does not resolve adds nothing
}

TEST(EconomyProperty, BuyAllInCity) {
    GameState s;
    EXPECT_EQ(buy_all_in_city(s, "atlantis"), (OpResult{false, "Unknown city"}));

    // Cash for the flight and nothing else: the fare stays paid.
    s.team.cash = 250000 + 300000;  // Mumbai's cheapest is 385,000
    EXPECT_EQ(buy_all_in_city(s, "mumbai"),
              (OpResult{false, "Nothing left to buy in Mumbai you can afford"}));
    EXPECT_EQ(s.city, "mumbai");
    EXPECT_EQ(s.team.cash, 300000);
    s.city = "newyork";
    s.team.cash = 100;
    EXPECT_EQ(buy_all_in_city(s, "mumbai"), (OpResult{false, "Not enough cash for the flight"}));
    EXPECT_EQ(s.city, "newyork");

    // Cheapest first, skipping what is dear, and it carries on past the first miss.
    s.city = "newyork";
    s.team.cash =
        700000 + 1200000 + 2500000 + 1000000;  // then 1,000,000 left: the 3M townhouse is out
    // Already in New York, so no fare is due. The studio, loft and shop take 4,400,000 of the
    // 5,400,000, and the remaining 1,000,000 buys nothing else.
    OpResult r = buy_all_in_city(s, "newyork");
    EXPECT_EQ(r, (OpResult{true, "Acquired 3 properties in New York for $4.4M"}));
    EXPECT_EQ(s.real_estate,
              (std::vector<std::string>{"newyork:studio", "newyork:loft", "newyork:shop"}));
    EXPECT_EQ(s.team.cash, 1000000);
    s.team.cash = 3000000;
    // Owned listings are passed over, so the whole 3,000,000 goes to the townhouse. The message
    // also switches to the singular.
    EXPECT_EQ(buy_all_in_city(s, "newyork"),
              (OpResult{true, "Acquired 1 property in New York for $3.0M"}));
    EXPECT_EQ(s.real_estate.back(), "newyork:townhouse");

    // An office bought on the walk becomes the HQ.
    GameState rich;
    // The studio, loft, shop and townhouse take 7,400,000 first, which leaves too little for the
    // 12,000,000 suite, so there is still no headquarters after this round.
    rich.team.cash = 13000000;
    rich.city = "newyork";
    EXPECT_TRUE(buy_all_in_city(rich, "newyork").ok);
    EXPECT_EQ(rich.hq_property, "");
    // Replaces what was left over with the exact sum of the next four listings, 36,000,000, the
    // last of which is the first office.
    rich.team.cash = 6000000 + 9000000 + 9000000 + 12000000;  // apartments, warehouse, villa, suite
    EXPECT_EQ(buy_all_in_city(rich, "newyork"),
              (OpResult{true, "Acquired 4 properties in New York for $36.0M"}));
    EXPECT_EQ(rich.hq_property, "newyork:office_small");
}
