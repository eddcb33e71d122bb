// The WORLD tab: flights, whole-city purchases, the market's buttons, filters, pins and the
// picture.
#include "screens/world.h"

#include "art/city.h"
#include "base/money_text.h"
#include "rules/property.h"
#include "screens/career_fixture.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

const std::string DOT = "\xC2\xB7";

class WorldMap : public CareerFixture {
  protected:
    GameState& start() { return start_career("bronze", "world"); }
    WorldScreen* world() { return dynamic_cast<WorldScreen*>(game_->current_screen()); }

    // The area of `kind` whose key is `key` as laid out by the last frame.
    std::optional<kit::Hit> hit(const std::string& kind, const std::string& key) {
        for (const kit::Hit& h : world()->hits.of_kind(kind))
            if (h.key == key) return h;
        return std::nullopt;
    }
    void press(const std::string& kind, const std::string& key) {
        if (kind == "city" || kind == "buyall" || (kind == "fly" && !hit(kind, key))) reveal(key);
        auto h = hit(kind, key);
        ASSERT_TRUE(h) << kind << " " << key;
        click(h->rect.center());
    }
    // Scrolls the city column so the city's row is on screen.
    void reveal(const std::string& city) {
        for (size_t k = 0; k < economy::CITIES.size(); ++k)
            if (economy::CITIES[k].key == city)
                world()->city_scroll.offset = static_cast<int>(k) * WorldScreen::CITY_ROW;
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
    }
    void wheel(Point at, int dy) {
        game_->post_logical_event(Event::motion(at));
        game_->post_logical_event(Event::wheel(dy));
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
    }
    // The canvas pixel under a logical point.
    Color pixel(Point p) { return game_->canvas->get_at(p.x * SS + 1, p.y * SS + 1); }
};

bool same_rgb(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(WorldMap, FlyingFromARowViewsTheCityAndKeepsTheSelection) {
    GameState& st = start();
    const int64_t cash = st.team.cash;
    world()->sel_pid = "newyork:loft";
    press("fly", "london");
    EXPECT_EQ(st.city, "london");
    EXPECT_EQ(world()->view_city, "london");
    EXPECT_EQ(st.team.cash, cash - economy::TRAVEL_COST);
    EXPECT_EQ(world()->toast, "Touched down in London ($250,000)");
    EXPECT_TRUE(world()->toast_good());
    EXPECT_EQ(world()->sel_pid, "newyork:loft");

    // A flight the cash cannot pay: the message, and the view stays.
    st.team.cash = 1000;
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    press("fly", "paris");
    EXPECT_EQ(world()->toast, "Not enough cash for the flight");
    EXPECT_FALSE(world()->toast_good());
    EXPECT_EQ(st.city, "london");
    EXPECT_EQ(world()->view_city, "london");

    // A row elsewhere only views the city, for free, and clears the selection.
    const auto row = hit("city", "tokyo");
    ASSERT_TRUE(row);
    click(Point{row->rect.x + 60, row->rect.y + 30});
    EXPECT_EQ(world()->view_city, "tokyo");
    EXPECT_EQ(st.city, "london");
    EXPECT_EQ(st.team.cash, 1000);
    EXPECT_FALSE(world()->sel_pid);

    // The view's own FLY HERE TO BUY tag is a flight too.
    st.team.cash = cash;
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    press("fly", "tokyo");
    EXPECT_EQ(st.city, "tokyo");
    EXPECT_EQ(find(drawn(), "your firm operates here"), nullptr);  // it owns nothing there
}

TEST_F(WorldMap, BuyAllElsewhereFliesFirstAndKeepsTheFareWhenNothingIsAffordable) {
    GameState& st = start();
    st.team.cash = economy::TRAVEL_COST + 50000;  // the flight, then less than any property
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    press("buyall", "mumbai");
    EXPECT_EQ(world()->toast, "Nothing left to buy in Mumbai you can afford");
    EXPECT_FALSE(world()->toast_good());
    EXPECT_EQ(st.city, "mumbai");
    EXPECT_EQ(st.team.cash, 50000);
    EXPECT_EQ(world()->view_city, "newyork");

    st.team.cash = 5'000'000;
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    press("buyall", "mexicocity");
    EXPECT_TRUE(world()->toast_good());
    EXPECT_EQ(world()->toast.rfind("Acquired ", 0), 0u) << world()->toast;
    EXPECT_EQ(world()->view_city, "mexicocity");
    ASSERT_FALSE(st.real_estate.empty());
    // The row counts what is owned there.
    EXPECT_NE(find(drawn(), DOT + "  " + std::to_string(st.real_estate.size()) + " owned"),
              nullptr);
}

TEST_F(WorldMap, RowButtonsSayWhyTheyCannotTrade) {
    GameState& st = start();
    // Viewing another city: every row offers a flight, greyed, and refuses with the city's name.
    press("city", "london");
    auto texts = drawn();
    const DrawnText* fly = find(texts, "FLY TO BUY");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->color, pal().TEXT_DIM);
    EXPECT_EQ(find(texts, "BUY"), nullptr);
    ASSERT_NE(find(texts, "viewing only " + std::string(EMDASH) + " fly here to transact"),
              nullptr);
    press("trade", "london:studio");
    EXPECT_EQ(world()->toast, "Fly to London first to close this deal");
    EXPECT_FALSE(world()->toast_good());
    EXPECT_TRUE(st.real_estate.empty());

    // At home with too little cash: BUY, greyed, and "Not enough cash".
    press("city", "newyork");
    st.team.cash = 100000;
    texts = drawn();
    const DrawnText* buy = find(texts, "BUY");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->color, pal().TEXT_DIM);
    press("trade", "newyork:studio");
    EXPECT_EQ(world()->toast, "Not enough cash");
    EXPECT_FALSE(world()->toast_good());

    // Affordable: bought, then the same button sells at 92 % of the value.
    st.team.cash = 1'000'000;
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    press("trade", "newyork:studio");
    EXPECT_EQ(world()->toast, "Acquired Studio Flats in New York");
    ASSERT_NE(find(drawn(), "SELL " + money_short(int64_t{644000})), nullptr);
    press("trade", "newyork:studio");
    EXPECT_EQ(world()->toast, "Sold Studio Flats (New York)");
    EXPECT_EQ(st.team.cash, 300000 + 644000);
}

TEST_F(WorldMap, FilterChipsFollowTheListingAndOwnedCanBeEmpty) {
    start();
    for (const std::string city : {"newyork", "monaco", "saopaulo"}) {
        press("city", city);
        std::vector<std::string> labels;
        for (const kit::Hit& h : world()->hits.of_kind("chip")) labels.push_back(h.key);
        EXPECT_EQ(labels, (std::vector<std::string>{"ALL", "Residential", "Retail", "Private Home",
                                                    "Commercial", "Office", "Hospitality",
                                                    "Crown Landmark", "OWNED"}))
            << city;
    }
    auto texts = drawn();
    for (const std::string label :
         {"RESID.", "RETAIL", "HOMES", "COMM.", "OFFICE", "HOTELS", "CROWN"})
        EXPECT_NE(find(texts, label), nullptr) << label;
    EXPECT_NE(find(texts, "S\xC3\x83O PAULO PROPERTY MARKET"), nullptr);

    world()->scroll.offset = 80;
    press("chip", "OWNED");
    EXPECT_EQ(world()->scroll.offset, 0);
    EXPECT_NE(find(drawn(), "No matching property."), nullptr);

    press("chip", "Crown Landmark");
    texts = drawn();
    EXPECT_NE(find(texts, "Torre do Sol"), nullptr);
    EXPECT_EQ(find(texts, "Studio Flats"), nullptr);
}

TEST_F(WorldMap, PinsStandOnEveryPropertyAndShowTheirTooltipInsideTheView) {
    start();
    for (const std::string city : {"newyork", "monaco"}) {
        press("city", city);
        // A pin for every property whose disc reaches into the view (the back row's tall
        // buildings stand above the picture's top edge).
        size_t inside = 0;
        for (const auto& prop : economy::city_listings(state(), city)) {
            const PointF t = world()->pin_top(prop.id);
            const Rect disc{WorldScreen::VIEW.x + static_cast<int>(t.x) - 9,
                            WorldScreen::VIEW.y + static_cast<int>(t.y) - 26, 18, 18};
            const bool shown = !disc.intersect(WorldScreen::VIEW).empty();
            inside += shown;
            EXPECT_EQ(hit("pin", prop.id).has_value(), shown) << prop.id;
        }
        EXPECT_EQ(world()->hits.of_kind("pin").size(), inside);
        EXPECT_GT(inside, 30u);
        // The flagship stands on the centre tile.
        const PointF top = world()->pin_top(city + ":wonder");
        const PointF centre = art::tile_centre(5, 5);
        EXPECT_EQ(top.x, centre.x);
        EXPECT_EQ(top.y, centre.y - art::LANDMARK_TOP);
    }
    // Select the pin nearest the view's left edge: its tooltip is kept 4 pixels inside.
    const auto pins = world()->hits.of_kind("pin");
    const auto left =
        *std::min_element(pins.begin(), pins.end(),
                          [](const kit::Hit& a, const kit::Hit& b) { return a.rect.x < b.rect.x; });
    click(left.rect.center());
    ASSERT_EQ(world()->sel_pid, left.key);
    const auto prop = economy::prop_info(left.key);
    ASSERT_TRUE(prop);
    const auto texts = drawn();
    const DrawnText* tip = find(texts, prop->name + " " + DOT + " " + money_short(prop->cost));
    ASSERT_NE(tip, nullptr);
    EXPECT_GE(tip->rect.x - 7, WorldScreen::VIEW.x + 4 - 1);
    EXPECT_LE(tip->rect.right() + 7, WorldScreen::VIEW.right() - 4 + 1);
}

TEST_F(WorldMap, LandmarksGildThePictureOnlyForTheFlagship) {
    GameState& st = start();
    st.team.cash = 40'000'000'000;
    // The spire's mast tip, above its pin.
    const PointF c = art::tile_centre(5, 5);
    const Point mast{WorldScreen::VIEW.x + static_cast<int>(c.x),
                     WorldScreen::VIEW.y + static_cast<int>(c.y) - 132};
    const Color accent(34, 116, 212);
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    EXPECT_TRUE(same_rgb(pixel(mast), accent));

    ASSERT_TRUE(economy::buy_real_estate(st, "newyork:wonder2").ok);
    auto texts = drawn();
    const DrawnText* line = find(texts, "The Meridian Spire   " + DOT + "   1/4 landmarks owned");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->color, pal().GOLD);
    EXPECT_EQ(line->rect.x, WorldScreen::VIEW.x + 14 + 17);  // after the star
    EXPECT_TRUE(same_rgb(pixel(mast), accent));              // no gilding for a second landmark

    ASSERT_TRUE(economy::buy_real_estate(st, "newyork:wonder").ok);
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    EXPECT_TRUE(same_rgb(pixel(mast), pal().GOLD));
}

TEST_F(WorldMap, TheThemeSwitchRepaintsTheCity) {
    start();
    const Point sky{WorldScreen::VIEW.x + 300, WorldScreen::VIEW.y + 1};
    EXPECT_TRUE(same_rgb(pixel(sky), pal().CITY_SKY_TOP));
    click(CareerScreen::THEME_TOGGLE.center());
    frames(3);
    ASSERT_EQ(CURRENT_THEME(), "light");
    EXPECT_TRUE(same_rgb(pixel(sky), pal().CITY_SKY_TOP));
}

TEST_F(WorldMap, SellingTheHeadquartersHandsItToTheNextOffice) {
    GameState& st = start();
    st.team.cash = 100'000'000;
    ASSERT_TRUE(economy::buy_real_estate(st, "newyork:office_small").ok);
    ASSERT_TRUE(economy::buy_real_estate(st, "newyork:office_mid").ok);
    ASSERT_TRUE(economy::buy_real_estate(st, "newyork:office").ok);
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    press("chip", "Office");
    auto texts = drawn();
    EXPECT_NE(find(texts, "OFFICE " + DOT + " +12 STAFF SPACE  " + DOT + " YOUR HQ"), nullptr);
    EXPECT_NE(find(texts, "HQ"), nullptr);
    EXPECT_FALSE(hit("sethq", "newyork:office_small"));

    press("sethq", "newyork:office");
    EXPECT_EQ(st.hq_property, "newyork:office");
    EXPECT_EQ(world()->toast, "HQ moved to Office Tower, New York");

    press("trade", "newyork:office");
    EXPECT_EQ(st.hq_property, "newyork:office_small");
    texts = drawn();
    const DrawnText* next = find(texts, "OFFICE " + DOT + " +12 STAFF SPACE  " + DOT + " YOUR HQ");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->color, pal().GOLD);
    EXPECT_EQ(find(texts, "OFFICE " + DOT + " +22 STAFF SPACE")->color,
              Color(34, 116, 212));  // the city accent
}

TEST_F(WorldMap, TheWheelScrollsTheSideUnderThePointerWithinBounds) {
    start();
    wheel(Point{100, 400}, -1);
    EXPECT_EQ(world()->city_scroll.offset, 50);
    EXPECT_EQ(world()->scroll.offset, 0);
    wheel(Point{800, 650}, -2);
    EXPECT_EQ(world()->scroll.offset, 80);
    wheel(Point{100, 400}, -100);
    const int bottom = 27 * WorldScreen::CITY_ROW - WorldScreen::CITY_COL.h;
    EXPECT_EQ(world()->city_scroll.offset, bottom);
    EXPECT_NE(hit("city", "capetown"), std::nullopt);
    EXPECT_EQ(find(drawn(), "scroll for more cities"), nullptr);
    wheel(Point{100, 400}, 100);
    EXPECT_EQ(world()->city_scroll.offset, 0);
}

}  // namespace
