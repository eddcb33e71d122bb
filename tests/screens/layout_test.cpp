// Texts that must not run into each other, into controls or under the ticker, and colours
// that must read on the rows they sit on: checked on the drawn texts and the canvas.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/city.h"
#include "rules/listing.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/ventures.h"
#include "screens/board.h"
#include "screens/career_fixture.h"
#include "screens/chairman/stocks.h"
#include "screens/sales.h"
#include "screens/season.h"
#include "screens/staff.h"
#include "screens/world.h"
#include "support/contrast.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

using kestavo::testing::contrast;

// The vertical room between two boxes (negative when they overlap vertically).
int vertical_gap(const Rect& upper, const Rect& lower) {
    // Boxes are half-open, so bottom() is the first row below a box. An upper box with y 100 and
    // height 20 has its bottom at 120; a lower one at 128 gives 8, one at 120 touches and gives 0,
    // and one at 115 gives -5.
    return lower.y - upper.bottom();
}

// Alpha is left out, so a pixel read back from the canvas can be compared with a palette colour by
// its visible channels alone.
bool same_rgb(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// How far `c` lies from the blends of `a` and `b` (the colours antialiased text on a plain
// ground takes), in RGB units.
double off_blend(const Color& c, const Color& a, const Color& b) {
    // Treats colours as points in RGB space and measures the distance from c to the segment
    // between a and b. The dot product divided by dd places c's nearest point at t, and the clamp
    // keeps it between the two ends. With a black, b (200,0,0) and c (100,30,0), t is 0.5 and the
    // result 30. The two ends must differ: equal ones make dd 0 and the result NaN, which fails a
    // less-than check.
    const double d[3] = {double(b.r - a.r), double(b.g - a.g), double(b.b - a.b)};
    const double v[3] = {double(c.r - a.r), double(c.g - a.g), double(c.b - a.b)};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = std::clamp((v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd, 0.0, 1.0);
    double e = 0;
    for (int i = 0; i < 3; ++i) e += (v[i] - t * d[i]) * (v[i] - t * d[i]);
    return std::sqrt(e);
}

class Layout : public CareerFixture {
  protected:
    // Null while another screen is current, so callers open "chairman" before they use the result.
    ChairmanScreen* chairman() { return dynamic_cast<ChairmanScreen*>(game_->current_screen()); }
    // Switches tabs by clicking the tab's centre, so the tests reach a page through the same input
    // path as a player. The chairman screen must already be open.
    void tab(std::string_view label) {
        click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index(label)).center());
    }
    // A career with everything, on `screen`.
    GameState& everything_on(const std::string& screen) {
        // The state is replaced before the screen opens, so the screen starts on the full career.
        // The returned reference belongs to that career: take it anew after another call.
        game_->state = std::make_shared<GameState>(career_with_everything());
        open(screen);
        return state();
    }
    // Matches any part of a text, keeps the order of the input and returns copies, so the result
    // may outlive the list it came from. Tests assert on its size when a phrase has to be unique.
    static std::vector<DrawnText> containing(const std::vector<DrawnText>& texts,
                                             std::string_view part) {
        std::vector<DrawnText> out;
        for (const DrawnText& t : texts)
            if (t.text.find(part) != std::string::npos) out.push_back(t);
        return out;
    }
    // Takes layout coordinates, as DrawnText boxes do, and scales them by SS to canvas pixels. The
    // added 1 moves the sample one canvas pixel in from the corner of the scaled block.
    Color pixel(int x, int y) { return game_->canvas->get_at(x * SS + 1, y * SS + 1); }
};

TEST_F(Layout, ChairmanWheelHintShowsOnlyWhereTheTabsListScrolls) {
    GameState& st = everything_on("chairman");
    // One holding, one property, a market of five offers and one venture held.
    while (st.venture_market.size() > 5) st.venture_market.pop_back();
    while (st.venture_market.size() < 5) st.venture_market.push_back(ventures::gen_startup());
    // The expected table below counts on a single held venture, so a change in the fixture stops
    // the test here rather than at a puzzling tab.
    ASSERT_EQ(st.ventures.size(), 1u);
    edited();
    const struct {
        const char* tab;
        bool shown;
    } few[] = {
        {"LIFESTYLE", true},    {"STOCKS", true},    {"PORTFOLIO", false},
        {"NET WORTH", false},   {"FINANCE", false},  {"VENTURES", false},
        {"REAL ESTATE", false}, {"RICH LIST", true}, {"AWARDS", true},
    };
    for (const auto& c : few) {
        tab(c.tab);
        EXPECT_EQ(find(drawn(), "mouse wheel to scroll") != nullptr, c.shown) << c.tab;
    }

    // More holdings than the ledger shows; more offers than the market shows.
    for (const auto& [ticker, price] : st.stock_prices) {
        // The limit is checked against the holdings themselves, not against a count of purchases:
        // a refused purchase just moves on to the next ticker, and holdings the career began with
        // count too.
        if (st.stocks.size() >= 14) break;
        economy::buy_stock(st, ticker, 10);
    }
    while (st.venture_market.size() < 8) st.venture_market.push_back(ventures::gen_startup());
    edited();
    for (const char* t : {"PORTFOLIO", "VENTURES"}) {
        tab(t);
        EXPECT_NE(find(drawn(), "mouse wheel to scroll"), nullptr) << t;
    }
}

TEST_F(Layout, PortfolioCompanyMarkStopsShortOfTheAverageCost) {
    // A long company name makes the label as wide as it is likely to get, and the flotation puts
    // the player's own company among the holdings.
    GameState& st = everything_on("chairman");
    ASSERT_TRUE(economy::rename_company(st, "Vega Motorsport International").ok);
    ASSERT_TRUE(economy::ipo_company(st, "VEGA", 100, 8, 0.25).ok);
    tab("PORTFOLIO");
    const auto texts = drawn();
    const auto names = containing(texts, "YOUR COMPANY");
    ASSERT_EQ(names.size(), 1u);
    int rows = 0;
    for (const DrawnText& avg : containing(texts, "@$")) {
        // Each holding draws its own "@$" figure. Only the one within 4 pixels of the label's
        // height shares its row.
        if (std::abs(avg.rect.y - names[0].rect.y) > 4) continue;
        EXPECT_GE(avg.rect.x - names[0].rect.right(), 4) << names[0].text << " | " << avg.text;
        ++rows;
    }
    // Without this count the loop would pass even if no average cost were found on the company's
    // row.
    EXPECT_EQ(rows, 1);
}

TEST_F(Layout, StockSparklineStaysOffTheCompanyName) {
    GameState& st = everything_on("chairman");
    for (const char* theme : {"dark", "light"}) {
        SCOPED_TRACE(theme);
        apply_theme(theme);
        tab("STOCKS");
        // The cast gives null if the click left a page other than STOCKS on show. The page is
        // fetched again for each theme, after its tab has been clicked.
        auto* page = dynamic_cast<chairman::StocksPage*>(&chairman()->page());
        ASSERT_NE(page, nullptr);
        // A rising history: the filled sparkline covers the card's lower band.
        auto& hist = st.stock_hist[page->selected()];
        // Forty points climbing from 50 to 89. They are written before drawn() is called, so the
        // texts and the pixels sampled below belong to the same picture.
        hist.clear();
        for (int i = 0; i < 40; ++i) hist.push_back(50.0 + i);
        const auto texts = drawn();
        const Listing& meta = economy::stock_meta(st, page->selected());
        // The card's own name and ticker (the list on the left shows them too).
        const DrawnText *name = nullptr, *ticker = nullptr;
        // Texts left of the trade card are skipped. If a match occurs more than once on the card,
        // the last one drawn is kept.
        for (const DrawnText& t : texts) {
            if (t.rect.x < chairman::TRADE_RECT.x) continue;
            if (t.text == meta.name) name = &t;
            if (t.text == page->selected()) ticker = &t;
        }
        ASSERT_TRUE(name && ticker);
        // Every pixel of the name and ticker boxes is the card's ground, the text's ink or a
        // blend of the two: nothing of the line's green shows through.
        for (const DrawnText* t : {name, ticker})
            for (int y = t->rect.y; y < t->rect.bottom(); ++y)
                for (int x = t->rect.x; x < t->rect.right(); ++x)
                    ASSERT_LT(off_blend(pixel(x, y), pal().BG, t->color), 10.0)
                        << t->text << " at " << x << "," << y;
    }
}

TEST_F(Layout, VentureStageBadgesStandClearOfTheNames) {
    GameState& st = everything_on("chairman");
    ASSERT_FALSE(st.ventures.empty());
    tab("VENTURES");
    const auto texts = drawn();
    std::vector<std::pair<std::string, std::string>> pairs;  // name, pill label
    // Offers show their tier as stored, while held ventures show their status in capitals, so the
    // expected label is built differently for each.
    for (const VentureOffer& o : st.venture_market) pairs.emplace_back(o.name, o.tier);
    for (const VentureHolding& v : st.ventures) pairs.emplace_back(v.name, ascii_upper(v.status));
    int checked = 0;
    for (const auto& [name, label] : pairs) {
        const DrawnText* n = find(texts, name);
        if (!n) continue;  // scrolled out of sight
        for (const DrawnText& pill : texts) {
            // The same label can stand on several rows. The right one has its centre within 6
            // pixels of the name's and does not start left of it.
            if (pill.text != label || std::abs(pill.rect.centery() - n->rect.centery()) > 6 ||
                pill.rect.x < n->rect.x)
                continue;
            // The label sits 7 pixels inside its pill.
            EXPECT_GE(pill.rect.x - 7 - n->rect.right(), 6) << name;
            // Counts pairs really compared. Names that are not drawn, or that have no matching
            // label on their row, add nothing, so the minimum of two after the loop keeps the test
            // from passing on an empty page.
            ++checked;
            break;
        }
    }
    EXPECT_GE(checked, 2);
}

TEST_F(Layout, NegotiationVerdictStandsClearAboveConfirmHire) {
    GameState& st = everything_on("staff");
    auto* staff = dynamic_cast<StaffScreen*>(game_->current_screen());
    ASSERT_NE(staff, nullptr);
    // Opens the dialog directly instead of clicking through the staff list. front() needs at least
    // one candidate for the post.
    staff->negotiation.open("cfo", st.exec_market["cfo"].front());
    edited();
    frames();
    const auto texts = drawn();
    // The button's box is worked out from the panel, not read from the screen: its top is 62 above
    // the panel's foot and it is 46 high, which leaves 16 below it. It has to follow any change in
    // the dialog's layout.
    const Rect confirm{Negotiation::CENTRE.x - 220, Negotiation::PANEL.bottom() - 62, 280, 46};
    const auto note = containing(texts, "paid dividends when public");
    ASSERT_EQ(note.size(), 1u);
    // From the top down the order is the dividend note, then these texts, then the button. Each
    // text is held 6 pixels clear of the note above and 8 clear of the button below.
    for (const char* text : {"WILL ACCEPT", "signing fee"}) {
        const auto found = containing(texts, text);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_GE(vertical_gap(found[0].rect, confirm), 8) << text;
        EXPECT_GE(vertical_gap(note[0].rect, found[0].rect), 6) << text;
    }
}

TEST_F(Layout, SalesColumnsEndAboveTheTicker) {
    everything_on("sales");
    std::vector<Rect> covers;
    career()->content_covers(covers);
    ASSERT_FALSE(covers.empty());
    // A column may end exactly where the ticker begins, since bottom() is already outside the
    // column.
    for (const Rect& r : covers) EXPECT_LE(r.bottom(), TICKER_BAND.y) << r.y << "+" << r.h;
}

TEST_F(Layout, ALongModelNameGivesWayBeforeItsChipMeetsTheBlurb) {
    GameState& st = everything_on("sales");
    const motors::MotorModel& m = motors::MOTOR_MODELS.front();
    ASSERT_TRUE(motors::set_name(st, m.key, "Grand Meridian Tourer").ok);
    const auto texts = drawn();
    // Several models may share a body type, so the highest matching chip is taken, on the footing
    // that the renamed first model heads the list.
    const DrawnText* chip = nullptr;
    for (const DrawnText& t : texts)
        if (t.text == m.body && (!chip || t.rect.y < chip->rect.y)) chip = &t;
    ASSERT_NE(chip, nullptr);
    // Twelve characters are enough to find the blurb's first line, even if the rest is wrapped or
    // cut short.
    const auto blurb = containing(texts, std::string(m.blurb).substr(0, 12));
    ASSERT_FALSE(blurb.empty());
    // The label sits 8 pixels inside its chip.
    EXPECT_GE(blurb[0].rect.x - (chip->rect.right() + 8), 12);
}

TEST_F(Layout, BoardFiguresAndTheirCaptionsDoNotTouch) {
    everything_on("board");
    const auto texts = drawn();
    int checked = 0;
    for (const char* caption :
         {"liquid capital", "recurring operations", "tracked fortunes", "since inception"}) {
        const auto lines = containing(texts, caption);
        // A caption that is not on show is passed over, but at least three of the four must be
        // found in the end.
        if (lines.empty()) continue;
        const Rect line = lines[0].rect;
        // The figure above it in the same card: the largest text whose box starts above it.
        const DrawnText* figure = nullptr;
        // Candidates share the caption's left edge and start less than 60 pixels above it, which
        // keeps out the cards higher up. The tallest box wins, so a small heading in the same card
        // is not taken for the figure.
        for (const DrawnText& t : texts)
            if (t.rect.x == line.x && t.rect.y < line.y && t.rect.y > line.y - 60 &&
                (!figure || t.rect.h > figure->rect.h))
                figure = &t;
        ASSERT_NE(figure, nullptr) << caption;
        EXPECT_GE(vertical_gap(figure->rect, line), 1) << figure->text << " / " << caption;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

class SeasonLayout : public Layout {
  protected:
    // Standings with a team title and a long team name, on the SEASON tab.
    GameState& with_standings() {
        start_career("bronze", "season");
        GameState& st = state();
        const std::vector<std::string> teams = {"Varrowby Racing", "Quellmarsh Racing",
                                                st.team.name};
        // The teams get 60, 50 and 40 points in turn, which puts the player's team third. Each has
        // one driver with the same points, so both tables rank alike.
        int64_t pts = 60;
        for (const std::string& t : teams) {
            st.standings.teams[t] = pts;
            const std::string driver = "Driver of " + t;
            st.standings.drivers[driver] = pts;
            st.standings.driver_team[driver] = t;
            pts -= 10;
        }
        // Four past titles give the leading team the second line "4x Constructors' Cup" that the
        // constructors' table is checked for.
        st.constructor_titles[teams[0]] = 4;
        st.standings.present = true;
        edited();
        frames();
        return st;
    }
    void click_text(const std::string& label) {
        const auto texts = drawn();
        const DrawnText* t = find(texts, label);
        // A failed assertion here leaves only this helper. The calling test carries on with the
        // table that was already showing, and its own checks then fail as well.
        ASSERT_NE(t, nullptr) << label;
        click(t->rect.center());
    }
};

TEST_F(SeasonLayout, ChampionshipSecondLinesStayInsideTheRowOutline) {
    const GameState& st = with_standings();
    // Rows 34 high, 40 apart, from 52 below the panel top; the player's row has a 2-pixel
    // outline.
    const int area_y = SeasonScreen::BODY + 52;
    const struct {
        const char* table;
        std::vector<std::string> lines;
    } cases[] = {
        {"DRIVERS", {"Varrowby Racing", "Quellmarsh Racing", st.team.name}},
        {"CONSTRUCTORS", {"4x Constructors' Cup"}},
    };
    for (const auto& c : cases) {
        click_text(c.table);
        const auto texts = drawn();
        for (const std::string& line : c.lines) {
            const DrawnText* t = nullptr;
            for (const DrawnText& d : texts)
                if (d.text == line && d.rect.y >= area_y && d.rect.x > 700) t = &d;
            ASSERT_NE(t, nullptr) << c.table << " " << line;
            const int row_top = area_y + (t->rect.y - area_y) / 40 * 40;
            EXPECT_LE(t->rect.bottom(), row_top + 34 - 2) << c.table << " " << line;
            EXPECT_GE(t->rect.y, row_top) << c.table << " " << line;
        }
    }
}

TEST_F(SeasonLayout, DriverRecordsPointsSitOnTheLineOfTheOtherFigures) {
    const GameState& st = with_standings();
    click_text("DRIVER RECORDS");
    const auto texts = drawn();
    int rows = 0;
    for (const DriverRecord* rec : records_ranking(st)) {
        const DrawnText* name = nullptr;
        for (const DrawnText& t : texts)
            if (t.text.starts_with(rec->name) && t.rect.x < 200) name = &t;
        if (!name) continue;  // scrolled out of sight
        const DrawnText* points = nullptr;
        // Other drivers may have the same number of points, and other columns the same figure. The
        // match must therefore lie in the column right of 1100 and within 17 pixels of the name's
        // centre.
        for (const DrawnText& t : texts)
            if (t.text == std::to_string(rec->points) && t.rect.x > 1100 &&
                std::abs(t.rect.centery() - name->rect.centery()) < 17)
                points = &t;
        ASSERT_NE(points, nullptr) << rec->name;
        // One pixel is allowed because centres of boxes with odd and even heights round
        // differently.
        EXPECT_LE(std::abs(points->rect.centery() - name->rect.centery()), 1) << rec->name;
        ++rows;
    }
    EXPECT_GE(rows, 6);
}

TEST_F(SeasonLayout, SecondPlaceReadsOnItsRowInBothThemes) {
    with_standings();
    for (const char* theme : {"dark", "light"}) {
        SCOPED_TRACE(theme);
        apply_theme(theme);
        edited();
        const auto texts = drawn();
        const DrawnText* two = nullptr;
        // A "2" can appear in many places, so only the narrow band where the standings draw their
        // positions is searched.
        for (const DrawnText& t : texts)
            if (t.text == "2" && t.rect.x > 660 && t.rect.x < 720) two = &t;
        ASSERT_NE(two, nullptr);
        // The row's ground just left of the figure.
        const Color ground = pixel(two->rect.x - 4, two->rect.centery());
        EXPECT_GE(contrast(two->color, ground), 3.0);
    }
}

TEST_F(Layout, WorldCaptionStandsOnAPlateNotOnTheDrawing) {
    GameState& st = everything_on("world");
    for (const char* theme : {"dark", "light"}) {
        SCOPED_TRACE(theme);
        apply_theme(theme);
        edited();
        const auto texts = drawn();
        const auto captions = containing(texts, "landmarks owned");
        ASSERT_EQ(captions.size(), 1u);
        // The three points lie just outside the text box, so they cannot hit the ink. They hold
        // only if the plate reaches past the text on those sides.
        const Rect r = captions[0].rect;
        // Above, below and after the text, inside the view: the plate, not the city.
        for (const Point at : {Point{r.centerx(), r.y - 2}, Point{r.centerx(), r.bottom() + 2},
                               Point{r.right() + 3, r.centery()}})
            EXPECT_TRUE(same_rgb(pixel(at.x, at.y), pal().BG_PANEL)) << at.x << "," << at.y;
    }
    (void)st;
}

TEST_F(Layout, OwnedPinsDrawOnTopOfPinsForSale) {
    GameState& st = everything_on("world");
    auto* world = dynamic_cast<WorldScreen*>(game_->current_screen());
    ASSERT_NE(world, nullptr);
    // Two pins of the viewed city on one tile: own the one listed first.
    const auto listing = economy::city_listings(st, world->view_city);
    // Holds its own copy of the id and the pin's position, so both remain usable after the
    // purchase changes who owns what.
    std::optional<std::pair<std::string, PointF>> under;
    for (size_t i = 0; i < listing.size() && !under; ++i)
        for (size_t j = i + 1; j < listing.size() && !under; ++j) {
            // Landmarks and properties already owned are left out, so the pair starts level and
            // only the purchase can change which pin is on top. A listing without an owned value
            // counts as not owned.
            if (listing[i].wonder || listing[j].wonder) continue;
            if (listing[i].owned.value_or(false) || listing[j].owned.value_or(false)) continue;
            const PointF a = world->pin_top(listing[i].id), b = world->pin_top(listing[j].id);
            if (a.x == b.x && a.y == b.y) under.emplace(listing[i].id, a);
        }
    ASSERT_TRUE(under);
    // Ample cash and the matching city are set first, so that neither stands in the way of the
    // purchase.
    st.team.cash = 50'000'000'000;
    st.city = world->view_city;
    ASSERT_TRUE(economy::buy_real_estate(st, under->first).ok);
    edited();
    frames();
    // The owned pin's disc shows its gold left of its "$", and a press there picks it.
    const Point disc{WorldScreen::VIEW.x + static_cast<int>(under->second.x) - 6,
                     WorldScreen::VIEW.y + static_cast<int>(under->second.y - 17)};
    EXPECT_TRUE(same_rgb(pixel(disc.x, disc.y), pal().GOLD));
    // The same point is tested twice, by colour for the drawing order and by a click for the
    // picking order, so the two cannot drift apart unnoticed.
    click(disc);
    EXPECT_EQ(world->sel_pid, under->first);
}

}  // namespace
