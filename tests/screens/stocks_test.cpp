// The stock terminal: the list, the company card and the order ticket.
#include <algorithm>

#include "base/money_text.h"
#include "rules/listing.h"
#include "rules/stocks.h"
#include "screens/career_fixture.h"
#include "screens/chairman/screen.h"
#include "screens/chairman/stocks.h"

using namespace kestavo;
using namespace kestavo::chairman;
using kestavo::testing::CareerFixture;

namespace {

constexpr Point FIELD{996, 589};
constexpr Point BUY{875, 699};
constexpr Point SELL{1116, 699};
constexpr Point qty(int i) {
    return Point{760 + i * 96 + 44, 643};
}
enum { Q100, Q1K, Q10K, QMAX, QOWNED };

// A startup fresh on the exchange, as a venture listing leaves it: one point of history.
void list_startup(GameState& st, const std::string& ticker, double price) {
    Listing l;
    l.name = "Zapp Robotics";
    l.price = price;
    l.float_ = 2'000'000;
    l.shares_out = 2'000'000;
    l.growth = 0.002;
    l.ipo = true;
    l.weeks = 0;
    l.industry = "Startup";
    l.pe = 40;
    st.dyn_stocks.insert_or_assign(ticker, l);
    st.stock_prices.insert_or_assign(ticker, price);
    st.stock_prev.insert_or_assign(ticker, price);
    st.stock_hist.insert_or_assign(ticker, std::vector<double>{price});
}

class Stocks : public CareerFixture {
  protected:
    GameState& start(const std::string& tier = "bronze") {
        GameState& st = start_career(tier, "chairman");
        click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index("STOCKS")).center());
        return st;
    }
    ChairmanScreen* screen() { return dynamic_cast<ChairmanScreen*>(game_->current_screen()); }
    StocksPage* page() { return dynamic_cast<StocksPage*>(&screen()->page()); }
    std::string& field() { return page()->field().value; }

    void type(const std::string& text) {
        click(FIELD);
        field().clear();
        game_->post_logical_event(Event::text_input(text));
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
    }
    // Scrolls the list until the row of `ticker` shows, then clicks it.
    void select(const std::string& ticker) {
        screen()->scroll().reset();
        for (int step = 0; step < 40; ++step) {
            const auto texts = drawn();
            for (const DrawnText& t : texts)
                if (t.text == ticker && LIST_RECT.contains(t.rect.center()) &&
                    t.rect.bottom() < LIST_RECT.bottom()) {
                    click(t.rect.center());
                    ASSERT_EQ(page()->selected(), ticker);
                    return;
                }
            game_->post_logical_event(Event::wheel(-2));
            edited();  // the test changed the career or the screen behind the loop's back
            frames();
        }
        FAIL() << ticker << " never showed";
    }
    // The card's big ticker (size 30 at the card's top).
    std::string card_ticker() {
        for (const DrawnText& t : drawn())
            if (t.rect.x == 760 && t.rect.y >= 210 && t.rect.y <= 224) return t.text;
        return {};
    }
    const DrawnText* order_line() {
        texts_ = drawn();
        for (const DrawnText& t : texts_)
            if (t.text.find(" sh = ") != std::string::npos) return &t;
        return nullptr;
    }
    // Whether anything but the card's fill shows along a rising sparkline's path.
    bool sparkline_drawn() {
        edited();  // the test changed the career or the screen behind the loop's back
        frames();
        const Canvas& c = *game_->canvas;
        const Color bg = c.get_at(2 * 1000, 2 * 280);  // below the plot, inside the card
        for (int x = 1000; x <= 1090; x += 5) {
            const int y = 278 - 66 * (x - 760) / 472;
            for (int dy = -3; dy <= 3; ++dy) {
                const Color px = c.get_at(2 * x, 2 * (y + dy));
                if (px.r != bg.r || px.g != bg.g || px.b != bg.b) return true;
            }
        }
        return false;
    }

    std::vector<DrawnText> texts_;
};

TEST(StocksTerminal, OrderSizeReadsOnlyDigits) {
    const std::pair<const char*, int64_t> cases[] = {
        {"1,500", 1500}, {"abc", 0},    {"", 0},
        {"1 0 0", 100},  {"12k3", 123}, {"9999999999", 9'999'999'999},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(order_size(text), n) << text;
}

TEST(StocksTerminal, ShareUnits) {
    const std::pair<int64_t, const char*> cases[] = {
        {18'000'000, "18.0M"}, {250'000, "250K"},  {3'000'000'000, "3B"},
        {1'250'000, "1.2M"},   {999'999, "1000K"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(count_short(n), text) << n;
}

TEST_F(Stocks, ListGroupsSectorsAndRanksByMarketCap) {
    GameState& st = start();
    list_startup(st, "ZAPP", 50.0);
    const auto list = terminal_list(st);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], (TerminalEntry{true, "DIVERSIFIED"}));
    EXPECT_EQ(list[1], (TerminalEntry{false, "VRB"}));
    std::vector<std::string> sectors;
    size_t rows = 0;
    std::string sector;
    int64_t last_cap = INT64_MAX;
    for (const TerminalEntry& e : list) {
        if (e.header) {
            sectors.push_back(e.text);
            sector = e.text;
            last_cap = INT64_MAX;
            continue;
        }
        ++rows;
        EXPECT_EQ(economy::sector_of(economy::stock_meta(st, e.text).industry), sector) << e.text;
        const int64_t cap = economy::market_cap(st, e.text);
        EXPECT_LE(cap, last_cap) << e.text;
        last_cap = cap;
    }
    EXPECT_EQ(rows, economy::all_stocks(st).size());
    EXPECT_TRUE(std::is_sorted(sectors.begin() + 1, sectors.end()));
    EXPECT_NE(std::find(sectors.begin(), sectors.end(), "STARTUP"), sectors.end());

    // Scrolling to the end stops once the last row is in view.
    game_->post_logical_event(Event::wheel(-500));
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    const int total =
        static_cast<int>(sectors.size()) * SECTOR_HDR_H + static_cast<int>(rows) * STOCK_ROW_H;
    EXPECT_EQ(screen()->scroll().offset, total - LIST_RECT.h + 12);
}

TEST_F(Stocks, QuantityButtonsWriteTheField) {
    GameState& st = start();
    EXPECT_EQ(field(), "100");
    click(qty(Q10K));
    EXPECT_EQ(field(), "10000");
    click(qty(Q1K));
    EXPECT_EQ(field(), "1000");

    for (int64_t cash : {int64_t{0}, int64_t{-5'000'000}}) {
        st.team.cash = cash;
        click(qty(QMAX));
        EXPECT_EQ(field(), "0") << cash;
    }
    click(qty(QOWNED));
    EXPECT_EQ(field(), "0");

    // With cash for far more than the float has left, MAX stops at the float.
    st.team.cash = 500'000'000;
    list_startup(st, "ZAPP", 10.0);
    st.stocks["ZAPP"] = 1'500'000;
    st.stock_cost["ZAPP"] = 15'000'000;
    select("ZAPP");
    click(qty(QMAX));
    EXPECT_EQ(field(), "500000");
    click(qty(QOWNED));
    EXPECT_EQ(field(), "1500000");

    // With less cash, MAX is what the cash buys.
    st.team.cash = 1'234;
    click(qty(QMAX));
    EXPECT_EQ(field(), "123");
    click(qty(Q100));
    EXPECT_EQ(field(), "100");
}

TEST_F(Stocks, TheOrderLineAndTrades) {
    GameState& st = start();
    const double price = economy::live_price(st, "VRB");

    type("1,500");
    const DrawnText* line = order_line();
    ASSERT_NE(line, nullptr);
    const int64_t cost = economy::sat_i64(1500 * price);
    EXPECT_EQ(line->text, "1,500 sh = " + money(cost));
    EXPECT_EQ(line->color, pal().TEXT);
    // Keys type in the field: Space does not press the time button.
    const int64_t week = st.week;
    key(SDLK_SPACE);
    EXPECT_EQ(st.week, week);
    click(BUY);
    EXPECT_EQ(st.stocks["VRB"], 1500);
    EXPECT_TRUE(screen()->toast_good());
    EXPECT_NE(find(drawn(), "1,500 sh"), nullptr);  // the row's holding

    // The line turns red as soon as the order costs more than the cash, before any click.
    st.team.cash = cost - 1;
    EXPECT_EQ(order_line()->color, pal().RED);
    st.team.cash = -1;
    type("0");
    EXPECT_EQ(order_line()->color, pal().TEXT);

    type("abc");
    EXPECT_EQ(order_line()->text, "0 sh = $0");
    click(BUY);
    EXPECT_EQ(screen()->toast, "Enter a share amount");
    EXPECT_FALSE(screen()->toast_good());

    type("500");
    click(SELL);
    EXPECT_EQ(st.stocks["VRB"], 1000);
    select("NOVA");
    click(SELL);
    EXPECT_EQ(screen()->toast, "No shares owned");
}

TEST_F(Stocks, AFreshListingShowsItsBadgeAndNoSparklineUntilTwoPoints) {
    GameState& st = start();
    list_startup(st, "ZAPP", 40.0);
    select("ZAPP");
    auto texts = drawn();
    const DrawnText* ticker = nullptr;
    for (const DrawnText& t : texts)
        if (t.text == "ZAPP" && LIST_RECT.contains(t.rect.center())) ticker = &t;
    ASSERT_NE(ticker, nullptr);
    bool badge = false;
    for (const DrawnText& t : texts)
        badge =
            badge || (t.text == "IPO" && std::abs(t.rect.centery() - (ticker->rect.y + 29)) < 12);
    EXPECT_TRUE(badge);
    EXPECT_NE(find(texts, "STARTUP"), nullptr);
    EXPECT_NE(find(texts, "1W high"), nullptr);
    EXPECT_FALSE(sparkline_drawn());

    st.stock_hist["ZAPP"].push_back(44.0);
    st.stock_prices["ZAPP"] = 44.0;
    EXPECT_TRUE(sparkline_drawn());
    EXPECT_NE(find(drawn(), "2W high"), nullptr);
}

TEST_F(Stocks, CardFiguresForTheFlagshipAndTheFoundersListing) {
    GameState& st = start("platinum");
    auto texts = drawn();
    EXPECT_NE(find(texts, "Dravmir 58%"), nullptr);
    EXPECT_NE(find(texts, "You don't own any shares yet."), nullptr);
    EXPECT_NE(find(texts, "Your stake"), nullptr);
    EXPECT_NE(find(texts, "3B/3B sh"), nullptr);

    const OpResult ipo = economy::ipo_company(st, "VEGA", 50, 2, 20);
    ASSERT_TRUE(ipo.ok) << ipo.message;
    select("VEGA");
    texts = drawn();
    EXPECT_NE(find(texts, st.manager.name + " (founder)"), nullptr);
    EXPECT_NE(find(texts, "YOUR POSITION"), nullptr);
    EXPECT_NE(find(texts, "SHARES"), nullptr);
}

TEST_F(Stocks, ASelectionBoughtOutFallsBackToTheFlagship) {
    GameState& st = start();
    list_startup(st, "ZAPP", 40.0);
    select("ZAPP");
    EXPECT_EQ(card_ticker(), "ZAPP");
    economy::drop_ticker(st, "ZAPP");
    edited();  // the test changed the career or the screen behind the loop's back
    frames();
    EXPECT_EQ(page()->selected(), "VRB");
    EXPECT_EQ(card_ticker(), "VRB");
    st.team.cash = 920;
    click(qty(QMAX));
    EXPECT_EQ(field(), std::to_string(static_cast<int64_t>(920 / economy::live_price(st, "VRB"))));
}

}  // namespace
