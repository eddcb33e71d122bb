// The board report: the quarter's change and its words, the trend chart's first points, the
// allocation and the rich-list rank, and the way in from HQ and back.
#include <limits>
#include <string>
#include <vector>

#include "base/money_text.h"
#include "rules/ledger.h"
#include "rules/week.h"
#include "screens/board.h"
#include "screens/career_fixture.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

const std::string DASH = "\xE2\x80\x94";

class Board : public CareerFixture {
  protected:
    // A new career on the board report whose net worth is its cash alone.
    GameState& start(int64_t cash) {
        GameState& st = start_career("bronze", "board");
        st.team.cash = cash;
        EXPECT_EQ(economy::net_worth(st), cash);
        return st;
    }
    // Every text of one frame, joined (the letter is drawn a line at a time).
    std::string page() {
        std::string all;
        for (const DrawnText& t : drawn()) all += t.text + " ";
        return all;
    }
    static HistoryEntry entry(int64_t nw) {
        HistoryEntry e;
        e.nw = nw;
        return e;
    }
};

TEST_F(Board, NewCareerReadsSinceInceptionWithOnePointAndCashOnly) {
    start(5'000'000);
    ASSERT_EQ(career()->screen_name(), "board");
    auto texts = drawn();
    const DrawnText* q = find(texts, "since inception");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->color, pal().TEXT_MUTED);
    EXPECT_NE(find(texts, "Advance a few weeks to build the chart."), nullptr);
    EXPECT_EQ(find(texts, "OLDEST"), nullptr);
    // Cash is the only class held: one full row.
    EXPECT_NE(find(texts, "Cash"), nullptr);
    EXPECT_NE(find(texts, "100%"), nullptr);
    EXPECT_EQ(find(texts, "Equities"), nullptr);
    // No car and no driver: both racing chips read a dash; no cup yet.
    int dashes = 0;
    for (const DrawnText& t : texts) dashes += t.text == DASH && t.rect.x > 820 && t.rect.y > 700;
    EXPECT_EQ(dashes, 2);
    const std::string all = page();
    EXPECT_NE(all.find("Net worth held steady to $5.0M this quarter. Cash is our largest position "
                       "at 100% of the book"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("$0 weekly surplus"), std::string::npos);
}

TEST_F(Board, OneWeekLaterTheChartHasTwoPointsButTheQuarterStillWaits) {
    GameState& st = start(5'000'000);
    economy::advance_week(st);
    ASSERT_EQ(st.history.size(), 1u);
    auto texts = drawn();
    EXPECT_EQ(find(texts, "Advance a few weeks to build the chart."), nullptr);
    EXPECT_NE(find(texts, "OLDEST"), nullptr);
    EXPECT_NE(find(texts, "NOW"), nullptr);
    EXPECT_NE(find(texts, "since inception"), nullptr);
}

TEST_F(Board, FlatSeriesLabelsTheGridFromOneAboveDownToTheValue) {
    GameState& st = start(500);
    st.history = {entry(500), entry(500)};
    // The grid's labels, top first, right-aligned left of the plot.
    std::vector<std::string> labels;
    for (const DrawnText& t : drawn())
        if (t.rect.right() <= 94 && t.rect.y > 312 && t.rect.y < 547) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"$501", "$501", "$500", "$500", "$500"}));
}

// Net worth against the entry 13 weeks before the latest, and the letter's word for it.
TEST_F(Board, QuarterChangeAndTrendWords) {
    struct Case {
        size_t entries;
        int64_t past, now;
        std::string text;
        Color color;
        std::string word;
    };
    const Palette& p = pal();
    const Case cases[] = {
        {14, 1'000'000, 1'010'000, "+1.0% this quarter", p.GREEN, "held steady"},
        {14, 1'000'000, 1'011'000, "+1.1% this quarter", p.GREEN, "advanced"},
        {14, 1'000'000, 990'000, "-1.0% this quarter", p.RED, "softened"},
        {14, 1'000'000, 989'000, "-1.1% this quarter", p.RED, "softened"},
        {20, 2'000'000, 3'000'000, "+50.0% this quarter", p.GREEN,
         "advanced"},  // not the oldest entry
        {5, 2'000'000, 1'000'000, "-50.0% this quarter", p.RED,
         "softened"},  // the oldest when fewer than 14
        {14, 0, 1'000'000, "since inception", p.TEXT_MUTED,
         "held steady"},  // nothing to compare with
    };
    GameState& st = start(0);
    for (const Case& c : cases) {
        st.history.assign(c.entries, entry(7));
        st.history[c.entries >= 14 ? c.entries - 14 : 0].nw = c.past;
        st.team.cash = c.now;
        auto texts = drawn();
        const DrawnText* q = find(texts, c.text);
        ASSERT_NE(q, nullptr) << c.text;
        EXPECT_EQ(q->color, c.color) << c.text;
        const std::string all = page();
        EXPECT_NE(all.find("Net worth " + c.word + " to " + money_short(c.now) + " this quarter."),
                  std::string::npos)
            << c.text << "\n"
            << all;
    }
}

TEST_F(Board, RankOnTheRichList) {
    using economy::RichRow;
    const std::vector<RichRow> missing = {{.name = "A", .worth = 9}, {.name = "B", .worth = 5}};
    EXPECT_EQ(board::player_rank(missing), 2);
    const std::vector<RichRow> second = {
        {.name = "A"}, {.name = "Me", .is_player = true}, {.name = "B"}};
    EXPECT_EQ(board::player_rank(second), 2);

    // The poorest player is last of every tracked fortune.
    GameState& st = start(0);
    const std::string n = std::to_string(economy::rich_list(st).size());
    auto texts = drawn();
    EXPECT_NE(find(texts, std::string("#") + n), nullptr);
    EXPECT_NE(find(texts, std::string("of ") + n + " tracked fortunes"), nullptr);
    EXPECT_NE(page().find(std::string("ranks #") + n + " of " + n + " on the global rich list."),
              std::string::npos);
}

TEST_F(Board, OpensFromHQAndGoesBack) {
    start_career();
    click({640, 730});  // OPEN BOARD REPORT
    settle();
    ASSERT_NE(career(), nullptr);
    EXPECT_EQ(career()->screen_name(), "board");
    EXPECT_EQ(career()->tab(), "HQ");
    click({BoardScreen::BACK.centerx(), BoardScreen::BACK.centery()});
    settle();
    ASSERT_NE(career(), nullptr);
    EXPECT_EQ(career()->screen_name(), "hq");
}

// Past the int64 end: the net worth and the equities read as over range, the shares of the book
// still add up (cash a sixth, not the 43 % a saturated total would make it), and the quarter's
// change is told while the entry it compares with holds a real figure, not once it holds a bound.
TEST_F(Board, PastTheInt64EndTheBoardSaysSo) {
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    GameState& st = start(4'000'000'000'000'000'000);
    st.stocks["VRB"] = 1'000'000'000'000;
    st.stock_prices["VRB"] = 2e7;  // $2e19 of equities
    const struct {
        HistoryEntry then;
        std::string line;
        std::string letter;
    } cases[] = {
        {entry(1'000'000'000'000'000'000), "+2300.0% this quarter",
         "Net worth advanced to $9.22Qn+ this quarter. Equities is our largest position at 83% of "
         "the book"},
        {[] {
             HistoryEntry e = entry(hi);
             e.stocks = hi;
             return e;
         }(),
         "beyond the ledger's range",
         "Net worth stands at $9.22Qn+ this quarter. Equities is our largest position at 83% of "
         "the book"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        st.history.assign(14, entry(7));
        st.history.front() = c.then;
        auto texts = drawn();
        const DrawnText* figure = find(texts, "$9.22Qn+");
        ASSERT_NE(figure, nullptr);
        EXPECT_LT(figure->rect.x, 320);  // the NET WORTH card's
        ASSERT_NE(find(texts, c.line), nullptr);
        EXPECT_NE(find(texts, "83%"), nullptr);
        EXPECT_NE(find(texts, "17%"), nullptr);
        EXPECT_EQ(find(texts, "100%"), nullptr);
        EXPECT_EQ(find(texts, "$9.22Qn"), nullptr);  // never a pinned figure
        const std::string all = page();
        EXPECT_NE(all.find(c.letter), std::string::npos) << all;
    }
}

}  // namespace
