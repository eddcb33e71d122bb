// The chairman's numbers: PORTFOLIO's quick trades, sort and company card, NET WORTH's series
// and chart bounds and its mix card, FINANCE's periods and trailing actuals.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/money_text.h"
#include "rules/catalogue.h"
#include "rules/ledger.h"
#include "rules/listing.h"
#include "rules/property.h"
#include "rules/stocks.h"
#include "rules/tables/cities.h"
#include "screens/career_fixture.h"
#include "screens/chairman/catalog.h"
#include "screens/chairman/screen.h"
#include "screens/kit/rows.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// The em dash in UTF-8, which FINANCE draws in place of an amount of zero.
const std::string DASH = "\xE2\x80\x94";
// The quick buttons of the ledger's first row, in logical coordinates. They reach the intended
// stock only while it holds that row, so the tests that click them own VRB alone.
constexpr Point FIRST_BUY{672, 284};
constexpr Point FIRST_SELL{730, 284};

// Tests set the numbers straight in the GameState and read the result back as drawn texts, their
// colours and places, or single pixels. The start helper opens one tab and gives each test the
// same cash.
class ChairmanNumbers : public CareerFixture {
  protected:
    GameState& start(std::string_view tab) {
        GameState& st = start_career("bronze", "chairman");
        st.team.cash = 50'000'000;
        // The tab's place is looked up by its label, so a change in tab order doesn't break the
        // tests. The check below confirms that the click really switched.
        const Rect r = ChairmanScreen::tab_rect(ChairmanScreen::tab_index(tab));
        click({r.centerx(), r.centery()});
        EXPECT_EQ(chairman()->current_label(), tab);
        return st;
    }
    ChairmanScreen* chairman() { return dynamic_cast<ChairmanScreen*>(game_->current_screen()); }
    // Tests speak in logical coordinates while the surface is SS times larger each way, so both
    // are scaled here.
    Color pixel(int x, int y) { return game_->surface().get_at(x * SS, y * SS); }

    // The first drawn `text` whose top lies within [y0, y1).
    static const DrawnText* find_in(const std::vector<DrawnText>& texts, const std::string& text,
                                    int y0, int y1) {
        // The height band is needed because one word can be drawn twice: NET WORTH is both a tab
        // and a chart chip. The result points into the caller's list, which must outlive it.
        for (const DrawnText& t : texts)
            if (t.text == text && t.rect.y >= y0 && t.rect.y < y1) return &t;
        return nullptr;
    }
    // Clicks the centre of a drawn text found within [y0, y1).
    void click_text(const std::string& text, int y0, int y1) {
        const auto texts = drawn();
        const DrawnText* t = find_in(texts, text, y0, y1);
        ASSERT_NE(t, nullptr) << text;
        click({t->rect.centerx(), t->rect.centery()});
    }
    // The grid labels of the NET WORTH chart, top first.
    std::vector<std::string> grid_labels() {
        std::vector<std::string> out;
        // Grid labels end at or before x 98, where the plot begins, and the height limits keep out
        // texts above and below the chart. The order is that of drawing.
        for (const DrawnText& t : drawn())
            if (t.rect.right() <= 98 && t.rect.y > 270 && t.rect.y < 700) out.push_back(t.text);
        return out;
    }
    static HistoryEntry entry(int64_t w, int64_t nw, int64_t inc = 0, int64_t exp = 0) {
        HistoryEntry e;
        e.w = w;
        e.nw = nw;
        e.inc = inc;
        e.exp = exp;
        return e;
    }
};

// ---- PORTFOLIO ----

TEST_F(ChairmanNumbers, QuickTradesMoveAQuarterOfThePositionAndNeverLessThanOneShare) {
    struct Case {
        int64_t held;
        Point button;
        int64_t after;
    };
    // A quarter of 3 shares rounds down to 0 and is raised to 1, giving 4 or 2. A quarter of 1000
    // is 250, giving 1250 or 750. Selling the only share leaves none.
    const Case cases[] = {
        {3, FIRST_BUY, 4},       {3, FIRST_SELL, 2},      {1, FIRST_SELL, 0},
        {1000, FIRST_BUY, 1250}, {1000, FIRST_SELL, 750},
    };
    GameState& st = start("PORTFOLIO");
    for (const Case& c : cases) {
        // What the last case left is sold first, so each case starts from exactly its own holding.
        // After the case that ends at zero there is nothing to sell and the step is skipped.
        if (const int64_t held = st.stocks.get("VRB", 0); held > 0) {
            ASSERT_TRUE(economy::sell_stock(st, "VRB", held).ok);
        }
        ASSERT_TRUE(economy::buy_stock(st, "VRB", c.held).ok);
        frames();
        click(c.button);
        EXPECT_EQ(st.stocks.get("VRB", 0), c.after) << c.held;
        EXPECT_TRUE(chairman()->toast_good()) << chairman()->toast;
    }
}

TEST_F(ChairmanNumbers, RefusedQuickBuyChangesNothing) {
    GameState& st = start("PORTFOLIO");
    ASSERT_TRUE(economy::buy_stock(st, "VRB", 1000).ok);
    st.team.cash = 0;
    // A full copy, taken after the cash is set to zero, so the comparison covers the share count
    // and the purchase cost alike. A refused buy that changed only one of them would still be
    // caught.
    const GameState before = st;
    frames();
    click(FIRST_BUY);
    EXPECT_FALSE(chairman()->toast.empty());
    EXPECT_FALSE(chairman()->toast_good());
    EXPECT_EQ(st.stocks, before.stocks);
    EXPECT_EQ(st.stock_cost, before.stock_cost);
    EXPECT_EQ(st.team.cash, 0);
}

TEST_F(ChairmanNumbers, SortingKeepsTheScroll) {
    GameState& st = start("PORTFOLIO");
    EXPECT_NE(find(drawn(), "You don't own any stocks yet."), nullptr);

    std::vector<std::string> by_value;
    // More rows than the ledger shows, so it can scroll two notches.
    for (size_t i = 0; i < 15; ++i) {
        const std::string t(economy::STOCKS[i].ticker);
        ASSERT_TRUE(economy::buy_stock(st, t, 100).ok) << t;
        by_value.push_back(t);
    }
    // The expected order is worked out here with a stable sort, so stocks of equal value keep the
    // order of the table.
    std::stable_sort(by_value.begin(), by_value.end(),
                     [&](const std::string& a, const std::string& b) {
                         return economy::stock_value(st, a) > economy::stock_value(st, b);
                     });
    // The smaller the position, the better its P&L %: the P&L order is the value order reversed.
    for (size_t k = 0; k < by_value.size(); ++k)
        st.stock_cost[by_value[k]] = economy::stock_value(st, by_value[k]) *
                                     (20 + static_cast<int64_t>(by_value.size() - k)) / 20;

    // Row k's ticker sits at 264 + 46 k - scroll + 5.
    auto ticker_at = [&](int y) -> std::string {
        for (const DrawnText& t : drawn()) {
            if (t.rect.x == 50 && t.rect.y == y) return t.text;
        }
        // An empty string when no row sits at that height, so the comparison fails with a readable
        // message.
        return {};
    };
    EXPECT_EQ(ticker_at(269), by_value[0]);
    // Two notches scroll the list by 80 pixels. Row 2 then sits at 264 + 92 - 80 + 5 = 281, the
    // height asked for below.
    game_->post_logical_event(Event::wheel(-2));
    frames();
    EXPECT_EQ(ticker_at(269 - 80 + 92), by_value[2]);
    click_text("P&L %", 212, 236);
    // The same height is read after the sort without scrolling again. Finding the third from the
    // end there proves both the reversed order and the kept scroll; a reset list would have row 2
    // at 361.
    EXPECT_EQ(ticker_at(269 - 80 + 92), by_value[by_value.size() - 3]);
    EXPECT_EQ(ticker_at(269 - 80 + 46), by_value[by_value.size() - 2]);
}

TEST_F(ChairmanNumbers, CompanyCardShowsTheListingAndOpensTheCompanyScreen) {
    GameState& st = start("PORTFOLIO");
    auto texts = drawn();
    EXPECT_NE(find(texts, "PRIVATE"), nullptr);
    EXPECT_NE(find(texts, "IPO / RENAME COMPANY"), nullptr);

    st.team.cash = 5'000'000'000;
    ASSERT_TRUE(economy::ipo_company(st, "VEGA", 40.0, 2.5, 0.3).ok);
    texts = drawn();
    EXPECT_NE(find(texts, "PUBLIC \xC2\xB7 VEGA"), nullptr);
    EXPECT_NE(find(texts, "MANAGE COMPANY & DIVIDEND"), nullptr);
    // The own ticker is in the ledger, in gold, marked as the company.
    const DrawnText* own = find(texts, "VEGA");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->color, pal().GOLD);
    EXPECT_NE(find(texts, "Your stake: " + commas(st.stocks.at("VEGA")) +
                              " sh  \xC2\xB7  Dividend 2.5%/yr"),
              nullptr);

    // A fixed point on the company card's button. The screen changes over some frames, so the test
    // settles before it asks which screen is current.
    click({1020, 451});
    settle();
    ASSERT_NE(career(), nullptr);
    EXPECT_EQ(career()->screen_name(), "company");
}

// ---- NET WORTH ----

TEST_F(ChairmanNumbers, TheLastShownSeriesCannotBeHidden) {
    start("NET WORTH");
    const Palette& p = pal();
    // A chip's state is read from its text colour: a shown series has text chosen to stand on its
    // own fill, a hidden one has muted text. The height band keeps the tab of the same name out.
    auto chip_color = [&](const std::string& label) {
        const auto texts = drawn();
        const DrawnText* t = find_in(texts, label, 244, 268);
        // A chip that isn't drawn gives a default colour, so the test reports a mismatch and
        // doesn't read through a null pointer.
        return t ? t->color : Color();
    };
    EXPECT_EQ(chip_color("NET WORTH"), text_on(p.GOLD));
    // NET WORTH is the only series shown at first, so this click must leave it on.
    click_text("NET WORTH", 244, 268);
    EXPECT_EQ(chip_color("NET WORTH"), text_on(p.GOLD));

    click_text("CASH", 244, 268);
    EXPECT_EQ(chip_color("CASH"), text_on(p.GREEN));
    // With CASH shown as well, NET WORTH may now be hidden. That makes CASH the last one, and the
    // click after this must be refused in turn: the rule follows the count, not one particular
    // series.
    click_text("NET WORTH", 244, 268);
    EXPECT_EQ(chip_color("NET WORTH"), p.TEXT_MUTED);
    click_text("CASH", 244, 268);
    EXPECT_EQ(chip_color("CASH"), text_on(p.GREEN));
}

TEST_F(ChairmanNumbers, TheChartNeedsTwoEntriesAndNeverGoesBelowZero) {
    GameState& st = start("NET WORTH");
    const std::string empty =
        "Advance a few weeks \xE2\x80\x94 your empire's history will chart itself here.";
    // One entry gives a point but no line, so the hint is shown in place of the chart and no grid
    // is drawn.
    st.history = {entry(1, 1'000'000)};
    auto texts = drawn();
    EXPECT_NE(find(texts, empty), nullptr);
    EXPECT_NE(find(texts, "1 weeks recorded"), nullptr);
    EXPECT_TRUE(grid_labels().empty());

    // The span is 1M, so 80K is added at each end: 920K to 2.08M. Five labels divide that into
    // four steps of 290K.
    st.history.push_back(entry(2, 2'000'000));
    texts = drawn();
    EXPECT_EQ(find(texts, empty), nullptr);
    EXPECT_NE(find(texts, "wk 1"), nullptr);
    EXPECT_NE(find(texts, "wk 2"), nullptr);
    // 1M to 2M padded by 8 % of the span both ways.
    EXPECT_EQ(grid_labels(),
              (std::vector<std::string>{"$2.08M", "$1.79M", "$1.50M", "$1.21M", "$920.00K"}));

    // The span is now 5M and its padding 400K, which puts the top at 2.4M. The bottom would be
    // -3.4M and is held at 0. The padding comes from the real span: counted from zero it would be
    // 160K and the top 2.16M.
    st.history.front().nw = -3'000'000;
    const auto labels = grid_labels();
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels.front(), "$2.40M");
    EXPECT_EQ(labels.back(), "$0");
}

TEST_F(ChairmanNumbers, TheKeptChartFollowsEveryChangeToTheHistory) {
    GameState& st = start("NET WORTH");
    st.history = {entry(1, 1'000'000), entry(2, 2'000'000), entry(3, 1'500'000)};
    // The plot's pixels once the changed history is drawn.
    auto plot = [&] {
        edited();
        frames();
        std::vector<uint32_t> px;
        // Every second logical pixel each way is enough to notice a moved line. The ranges stay
        // inside the plot, away from the labels.
        for (int y = 284; y < 698; y += 2)
            for (int x = 98; x < 858; x += 2) px.push_back(game_->surface().pixel(x * SS, y * SS));
        return px;
    };
    const auto before = plot();
    st.history[1].nw = 1'200'000;  // an old week changes, the size and the ends do not
    const auto changed = plot();
    EXPECT_NE(changed, before);
    // Putting the old value back must give the very same pixels. This shows that the difference
    // above came from the changed week and not from something that varies between frames.
    st.history[1].nw = 2'000'000;
    EXPECT_EQ(plot(), before);
}

TEST_F(ChairmanNumbers, MixCardFillsTheCashBarWhenCashIsAll) {
    GameState& st = start("NET WORTH");
    const economy::AssetClasses a = economy::asset_class_values(st);
    // The pixel test below only means something if cash is the whole of the wealth, so that is
    // made sure of first.
    ASSERT_EQ(a.total(), a.cash);
    frames();
    // A point near the right end of the cash bar, reached only when the bar is full. The channels
    // are compared one by one, which leaves alpha out.
    const Color full = pixel(1232, 300);
    EXPECT_EQ(full.r, pal().GREEN.r);
    EXPECT_EQ(full.g, pal().GREEN.g);
    EXPECT_EQ(full.b, pal().GREEN.b);

    // Buying shares turns part of the cash into stocks. The cash share falls below the whole, and
    // the bar must no longer reach the sampled point.
    ASSERT_TRUE(economy::buy_stock(st, "VRB", 100000).ok);
    edited();
    frames();
    const Color part = pixel(1232, 300);
    EXPECT_FALSE(part.r == pal().GREEN.r && part.g == pal().GREEN.g && part.b == pal().GREEN.b);
}

// The mix card's lines add up to its headline: the motors division has a line of its own, as
// the board's allocation has, and a series on the chart.
TEST_F(ChairmanNumbers, MixCardHasALineForEveryClassTheTotalCounts) {
    GameState& st = start("NET WORTH");
    st.team.cash = 2'000'000'000;
    ASSERT_TRUE(motors::buy_factory(st, motors::FACTORY_ORDER.front()).ok);
    const economy::AssetClasses a = economy::asset_class_values(st);
    ASSERT_GT(a.motors, 0);
    const auto texts = drawn();
    const DrawnText* line = find(texts, "Motorcar Div.");
    ASSERT_NE(line, nullptr);
    bool value = false;
    // The amount must stand within 2 pixels of the label's height, since the same figure elsewhere
    // on the screen wouldn't prove that this line shows it.
    for (const DrawnText& t : texts)
        value = value || (t.text == money_short(a.motors) && t.rect.y >= line->rect.y - 2 &&
                          t.rect.y <= line->rect.y + 2);
    EXPECT_TRUE(value) << "the division's line shows its value";
    EXPECT_NE(find(texts, "MOTORS"), nullptr);
    // Every line lies inside the card.
    for (const char* label : {"Cash", "Stocks", "Real Estate", "Business", "Sports", "Lifestyle",
                              "Ventures", "Motorcar Div."})
        EXPECT_LE(find(texts, label)->rect.bottom() + 12, 520) << label;
}

TEST_F(ChairmanNumbers, ThisWeekShowsRealizedProfitOnlyOnceThereIsSome) {
    GameState& st = start("NET WORTH");
    // Gives back the whole line, or an empty string when it isn't drawn, so one helper checks that
    // the line is absent as well as its sign and amount.
    auto has_realized = [&] {
        for (const DrawnText& t : drawn())
            if (t.text.starts_with("Realized stock P/L: ")) return t.text;
        return std::string();
    };
    EXPECT_EQ(has_realized(), "");
    st.realized_pl = -1'500'000;
    EXPECT_EQ(has_realized(), "Realized stock P/L: -$1.5M");
    st.realized_pl = 250'000;
    EXPECT_EQ(has_realized(), "Realized stock P/L: +$250K");
}

// ---- FINANCE ----

TEST_F(ChairmanNumbers, PeriodsMultiplyEveryLineAndZeroLinesStayDashes) {
    GameState& st = start("FINANCE");
    // A business and a dividend stock make at least two income lines non-zero, while lines that
    // stay at zero test the dashes.
    ASSERT_TRUE(economy::buy_business(st, economy::BUSINESSES[0].key).ok);
    ASSERT_TRUE(economy::buy_stock(st, "YLD", 10000).ok);
    // The report holds weekly figures. Nothing is traded after this, so one report serves all
    // three periods: a line of 100 a week must read 400 a month and 5,200 a year.
    const economy::FinanceReport f = economy::finance_report(st);
    ASSERT_GT(f.businesses, 0);
    ASSERT_GT(f.dividends, 0);

    struct Case {
        std::string chip;
        int64_t factor;
        std::string label;
    };
    const Case cases[] = {{"YEARLY", 52, "per year (52 wk)"},
                          {"MONTHLY", 4, "per month (4 wk)"},
                          {"WEEKLY", 1, "per week"}};
    for (const Case& c : cases) {
        click_text(c.chip, 204, 228);
        const auto texts = drawn();
        EXPECT_NE(find(texts, c.label), nullptr) << c.chip;
        const int64_t lines[] = {f.businesses, f.rent,        f.sports,    f.dividends,
                                 f.motors_rev, f.sponsorship, f.income_all};
        int zeros = 0;
        // A zero line has no amount to look for. It is counted, and the total over incomes and
        // costs is later held against the dashes on the screen.
        for (int64_t v : lines) {
            if (v == 0) {
                ++zeros;
                continue;
            }
            EXPECT_NE(find(texts, std::string("+").append(money(v * c.factor))), nullptr)
                << c.chip << " " << v;
        }
        const int64_t costs[] = {f.driver_wages, f.staff_wages,   f.exec_wages,
                                 f.motors_cost,  f.emp_dividends, f.expenses_all};
        for (int64_t v : costs) {
            if (v == 0) {
                ++zeros;
                continue;
            }
            EXPECT_NE(find(texts, std::string("-").append(money(v * c.factor))), nullptr)
                << c.chip << " " << v;
        }
        int dashes = 0;
        // Only dashes in the table's area count, by right edge and height, so a dash elsewhere on
        // the screen doesn't upset the sum. Each match adds one.
        for (const DrawnText& t : texts)
            dashes += t.text == DASH && t.rect.right() <= 726 && t.rect.y > 300;
        // Equality catches both mistakes: a zero line drawn as an amount, and a dash standing
        // where there is a figure.
        EXPECT_EQ(dashes, zeros) << c.chip;
        const DrawnText* net = find(texts, "NET " + c.chip);
        ASSERT_NE(net, nullptr);
        EXPECT_NE(find(texts, signed_money(f.net_all * c.factor, Flow::Net)), nullptr) << c.chip;
    }
}

TEST_F(ChairmanNumbers, TrailingActualsSumTheRecordedWeeks) {
    GameState& st = start("FINANCE");
    auto texts = drawn();
    EXPECT_NE(find(texts, "Advance a few weeks \xE2\x80\x94 recorded"), nullptr);
    EXPECT_EQ(find(texts, "LAST 4 WEEKS  (0 recorded)"), nullptr);

    // Five weeks: the newest four, then all five for the longer spans.
    st.history.clear();
    // The oldest week earns 900K and the others 10K each. Four weeks give 40K - 16K = 24K, all
    // five 940K - 20K = 920K, so a window that took in the wrong week would show at once.
    for (int w = 1; w <= 5; ++w)
        st.history.push_back(entry(w, 1, w == 1 ? 900'000 : 10'000, 4'000));
    texts = drawn();
    for (const char* text : {"LAST 4 WEEKS  (4 recorded)", "+$40K", "-$16K", "+$24K net",
                             "LAST 12 WEEKS  (5 recorded)", "LAST 52 WEEKS  (5 recorded)", "+$940K",
                             "-$20K", "+$920K net"})
        EXPECT_NE(find(texts, text), nullptr) << text;

    // Spending more than earning reads a red net.
    for (HistoryEntry& e : st.history) e.exp = 50'000;
    texts = drawn();
    const DrawnText* net = find(texts, "-$160K net");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->color, pal().RED);
}

TEST_F(ChairmanNumbers, CapitalGainsShowRealizedProfitAndGiving) {
    GameState& st = start("FINANCE");
    // A loss, so the figure must be red as well as carry its minus sign; the sum given away is
    // gold.
    st.realized_pl = -2'500'000;
    st.total_donated = 10'000'000;
    const auto texts = drawn();
    const DrawnText* pl = find(texts, "-$2.5M");
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->color, pal().RED);
    const DrawnText* given = find(texts, "$10.0M");
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->color, pal().GOLD);
}

}  // namespace

// ---- long lists ----

// REAL ESTATE's hundred rows are crossed in a few actions: End and Home, Page Down, and the bar
// dragged from top to bottom, with the last row then in view and its SELL pressable.
TEST_F(ChairmanNumbers, ALongCatalogIsCrossedByKeysAndTheBar) {
    GameState& st = start("REAL ESTATE");
    st.team.cash = 900'000'000'000;
    for (const auto& city : economy::CITIES)
        for (const char* tpl : {"office_small", "apts", "shop", "office_mid"}) {
            // The city is set before each purchase, together with a key made of city and template.
            // The result isn't looked at here; the count after the loop makes sure enough were
            // bought for a long list.
            st.city = city.key;
            economy::buy_real_estate(st, std::string(city.key) + ":" + tpl);
        }
    ASSERT_GT(st.real_estate.size(), 80u);
    edited();
    frames();
    kit::ScrollList& list = chairman()->scroll();
    EXPECT_EQ(list.offset, 0);
    key(SDLK_END);
    // End goes to the largest offset, kept as the measure for the bar: dragging it to the bottom
    // must reach the same value.
    const int far = list.offset;
    EXPECT_GT(far, 4000);
    key(SDLK_HOME);
    EXPECT_EQ(list.offset, 0);
    key(SDLK_PAGEDOWN);
    EXPECT_GT(list.offset, 300);
    key(SDLK_HOME);

    // The bar, in the margin right of the cards.
    const int x = chairman::CONTENT.right() - 8;
    // The bar starts below the row of chips, so the chip height is added. Starting the drag 5
    // pixels further down takes hold of the bar near its top end.
    const int top = chairman::CONTENT.y + 8 + chairman::CHIP_H;
    // The drag ends 40 pixels below the content, which also checks that the offset stops at its
    // limit when the pointer goes too far.
    drag_down({x, top + 5}, chairman::CONTENT.bottom() + 40);
    EXPECT_EQ(list.offset, far);
    const size_t before = st.real_estate.size();
    std::vector<DrawnText> sells;
    // Matching rows are copied out in drawing order, so the last one is the lowest SELL in view.
    // Pressing it sells at once, without a question, and the count drops by one.
    for (const DrawnText& t : drawn())
        if (t.text.starts_with("SELL ")) sells.push_back(t);
    ASSERT_FALSE(sells.empty());
    click(sells.back().rect.center());
    EXPECT_EQ(st.real_estate.size(), before - 1);

    // The CITY chips show one city's rows at a time, stepping through the cities owned in.
    const std::string next = "\xE2\x80\xBA";
    std::set<std::string> seen;
    // One step for each city. Together with the set of names seen, this shows that the chip visits
    // every city once and skips none.
    for (size_t step = 0; step < economy::CITIES.size(); ++step) {
        const auto shown = drawn();
        const DrawnText* chip = find(shown, next);
        ASSERT_NE(chip, nullptr);
        click(chip->rect.center());
        std::set<std::string> tags;
        size_t rows = 0;
        for (const DrawnText& t : drawn()) {
            if (t.text.starts_with("SELL ")) ++rows;
            // City names above y 240 are left out, because the chip itself shows the chosen name
            // there. What remains are the rows' tags, and they must all name one city.
            for (const auto& city : economy::CITIES)
                if (t.text == utf8::upper(city.name) && t.rect.y > 240) tags.insert(t.text);
        }
        ASSERT_EQ(tags.size(), 1u) << "step " << step;
        // At most four properties were bought in each city and one has been sold since, so a city
        // can show fewer than four rows but never none.
        EXPECT_GE(rows, 1u);
        EXPECT_LE(rows, 4u);
        seen.insert(*tags.begin());
    }
    EXPECT_EQ(seen.size(), economy::CITIES.size());
    const auto last = drawn();
    ASSERT_NE(find(last, "ALL"), nullptr);
    click(find(last, "ALL")->rect.center());
    // Going back to ALL leaves the list at its top.
    EXPECT_EQ(chairman()->scroll().offset, 0);
}

// STOCKS' tickers are crossed by the keys and the bar too.
TEST_F(ChairmanNumbers, TheTickerListIsCrossedByKeysAndTheBar) {
    start("STOCKS");
    kit::ScrollList& list = chairman()->scroll();
    key(SDLK_END);
    const int far = list.offset;
    // An offset above zero shows that the tickers don't all fit; otherwise the key and bar checks
    // would pass on a list that can't scroll.
    EXPECT_GT(far, 0);
    key(SDLK_HOME);
    EXPECT_EQ(list.offset, 0);
    // The bar, between the list and the card, dragged to the bottom.
    const int x = chairman::CONTENT.x + 8 + 700 + 5;
    const int top = chairman::CONTENT.y + 20;
    drag_down({x, top}, chairman::CONTENT.bottom() + 40);
    // The bar and the End key must agree on where the list ends, even though the drag goes past
    // the bottom of the content.
    EXPECT_EQ(list.offset, far);
    key(SDLK_HOME);
    EXPECT_EQ(list.offset, 0);
}
