// The chairman's office: the tab frame, its scrolls and chips, and the catalog tabs.
#include <algorithm>
#include <random>
#include <set>

#include "base/money_text.h"
#include "rules/catalogue.h"
#include "rules/giving.h"
#include "rules/property.h"
#include "screens/career_fixture.h"
#include "screens/chairman/catalog.h"
#include "screens/chairman/screen.h"
#include "support/career_invariants.h"

using namespace kestavo;
using kestavo::testing::CareerFixture;

namespace {

// The tests work the office as a player does, by clicking tabs, chips and row buttons and turning
// the wheel, then compare the catalog page's row list, the scroll offset and the career state.
// Purchases made through the economy rules prepare the holdings a tab should list. Rows are data
// rebuilt by drawing, so a check follows a frame, and button positions are computed from the row
// layout instead of being searched for. The last test feeds random input to all tabs and checks
// the career's invariants after each burst.
const std::string DOT = "   \xC2\xB7   ";

class Chairman : public CareerFixture {
  protected:
    GameState& start(const std::string& tier = "bronze") { return start_career(tier, "chairman"); }
    ChairmanScreen* screen() { return dynamic_cast<ChairmanScreen*>(game_->current_screen()); }

    // Clicks the header and confirms the switch. An ASSERT that fails here ends the helper and not
    // the calling test.
    void tab(std::string_view label) {
        const int i = ChairmanScreen::tab_index(label);
        ASSERT_GE(i, 0) << label;
        click(ChairmanScreen::tab_rect(i).center());
        ASSERT_EQ(screen()->current_tab(), i);
    }
    // Negative notches scroll down. The frames apply the event, so the offset can be read right
    // after the call.
    void wheel(int notches) {
        game_->post_logical_event(Event::wheel(notches));
        frames();
    }
    // The centre of the drawn text `label` (a chip or a button).
    Point at(const std::string& label) {
        // On a missing label the expectation fails and the origin is returned, so the test goes on
        // with a harmless point instead of a null pointer.
        const auto texts = drawn();
        const DrawnText* t = find(texts, label);
        EXPECT_NE(t, nullptr) << label;
        return t ? t->rect.center() : Point{};
    }
    // The catalog page's rows of the last frame.
    const std::vector<chairman::CatalogRow>& rows() {
        // Works on the catalog tabs. On a page of another kind the cast gives null, the
        // expectation fails, and the static empty list provides something a reference can refer
        // to.
        auto* page = dynamic_cast<chairman::CatalogPage*>(&screen()->page());
        EXPECT_NE(page, nullptr);
        static const std::vector<chairman::CatalogRow> none;
        return page ? page->rows() : none;
    }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& r : rows()) out.push_back(r.title);
        return out;
    }
    // Where row k's button sits (rows start at `top`, no scroll).
    static Point button(int k, int top, int pitch, int width) {
        // The width differs by kind of button, so callers pass it: the centre is 34 plus half the
        // width in from the panel's right edge. With a pitch of 84, row 1's centre lies 84 + 4 +
        // 37 = 125 below `top`.
        return Point{chairman::CONTENT.right() - 34 - width / 2,
                     top + k * pitch + 4 + (pitch - 10) / 2};
    }
};

TEST_F(Chairman, OpensOnLifestyleWithEveryTabInOrder) {
    start();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->current_tab(), 0);
    const auto texts = drawn();
    const char* order[] = {"LIFESTYLE", "STOCKS",   "PORTFOLIO",   "NET WORTH",
                           "FINANCE",   "VENTURES", "REAL ESTATE", "BUSINESS",
                           "SPORTS",    "GIVING",   "AWARDS",      "RICH LIST"};
    // The order is checked twice, in the page table and on screen, where each label must be drawn
    // inside its own tab.
    for (int i = 0; i < ChairmanScreen::TAB_COUNT; ++i) {
        EXPECT_EQ(ChairmanScreen::page_table()[i].label, order[i]);
        const DrawnText* t = find(texts, order[i]);
        ASSERT_NE(t, nullptr) << order[i];
        EXPECT_TRUE(ChairmanScreen::tab_rect(i).contains(t->rect.center())) << order[i];
    }
    // Tabs are 97 wide and 103 apart, leaving gaps of 6. The last one runs from 1153 to 1250.
    EXPECT_EQ(ChairmanScreen::tab_rect(11), (Rect{20 + 11 * 103, 142, 97, 40}));
    EXPECT_NE(find(texts, "mouse wheel to scroll"), nullptr);
}

TEST_F(Chairman, EachTabKeepsItsScrollAndAChipResetsOnlyItsOwn) {
    start();
    wheel(-3);
    EXPECT_EQ(screen()->scroll().offset, 3 * chairman::WHEEL_STEP);
    tab("BUSINESS");
    // A tab not yet visited starts at the top, whatever the previous one was scrolled to.
    EXPECT_EQ(screen()->scroll().offset, 0);
    wheel(-2);
    EXPECT_EQ(screen()->scroll().offset, 2 * chairman::WHEEL_STEP);
    wheel(1);  // wheel up scrolls up
    EXPECT_EQ(screen()->scroll().offset, chairman::WHEEL_STEP);
    tab("LIFESTYLE");
    // Coming back finds the offset left here, untouched by the scrolling on BUSINESS in between.
    EXPECT_EQ(screen()->scroll().offset, 3 * chairman::WHEEL_STEP);

    click(at("ESTATE"));
    EXPECT_EQ(screen()->scroll().offset, 0);
    EXPECT_EQ(rows().size(), 18u);  // the ESTATE items only
    tab("BUSINESS");
    // The chip clicked on LIFESTYLE must not have moved this tab.
    EXPECT_EQ(screen()->scroll().offset, chairman::WHEEL_STEP);

    // A new visit starts over.
    open("chairman");
    EXPECT_EQ(screen()->current_tab(), 0);
    // The full list is back, so the ESTATE filter was dropped along with the tab and the scroll.
    EXPECT_EQ(rows().size(), economy::LUXURY.size());
    tab("BUSINESS");
    EXPECT_EQ(screen()->scroll().offset, 0);
}

TEST_F(Chairman, ScrollStopsAtTheListsEnd) {
    start();
    // 64 rows of 84 under a chip strip: the last row ends 8 above the panel's bottom.
    wheel(-500);
    // Where the first row starts when unscrolled: 8 below the panel's top, then the chip strip.
    const int top = chairman::CONTENT.y + 8 + chairman::CHIP_H;
    // The rows take 64 * 84 = 5376. The greatest offset is that less the visible height, plus the
    // 8 left free below. A turn of 500 notches has to stop there.
    EXPECT_EQ(screen()->scroll().offset, 64 * 84 - (chairman::CONTENT.bottom() - top) + 8);
    // Eight clubs fit: the list cannot move.
    tab("SPORTS");
    wheel(-3);
    EXPECT_EQ(screen()->scroll().offset, 0);
}

TEST_F(Chairman, EmptyListsAndThePropertyPlaceholder) {
    start();
    click(at("OWNED"));
    // A filter that matches nothing leaves no rows at all, unlike REAL ESTATE, which puts in a
    // placeholder.
    EXPECT_TRUE(rows().empty());

    tab("REAL ESTATE");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].title, "No property owned yet");
    EXPECT_EQ(rows()[0].sub,
              "Open the WORLD tab \xE2\x80\x94 fly between cities and buy real estate there.");
    // The placeholder is text alone: without a tag, a button or the owned mark it cannot be taken
    // for a property or sold.
    EXPECT_TRUE(rows()[0].tag.empty());
    EXPECT_FALSE(rows()[0].owned);
    EXPECT_FALSE(rows()[0].button);
    EXPECT_TRUE(screen()->rows.empty());
}

TEST_F(Chairman, LifestyleOrderAndAnOwnedItem) {
    GameState& st = start("platinum");
    ASSERT_TRUE(economy::buy_asset(st, "watch_gold").ok);
    frames();
    // Category order first, then price.
    const auto& all = rows();
    const char* cats[] = {"ESTATE", "CAR", "BOAT", "PLANE", "BIKE", "WATCH", "ART"};
    // A tag missing from `cats` would get 7, one past the last category.
    auto rank = [&](const std::string& c) {
        return std::find(std::begin(cats), std::end(cats), c) - cats;
    };
    // Comparing neighbours is enough, because order between each adjacent pair gives order over
    // the whole list.
    for (size_t i = 1; i < all.size(); ++i) {
        ASSERT_LE(rank(all[i - 1].tag), rank(all[i].tag)) << all[i].title;
        if (all[i - 1].tag == all[i].tag) {
            // A row carries no price, so it is looked up by title in the catalogue. A title found
            // nowhere gives -1.
            const auto price = [](const std::string& name) {
                for (const auto& item : economy::LUXURY)
                    if (name == item.name) return item.price;
                return int64_t{-1};
            };
            EXPECT_LE(price(all[i - 1].title), price(all[i].title)) << all[i].title;
        }
    }
    EXPECT_EQ(all.front().title, "Tribeca Sky Loft");

    click(at("OWNED"));
    ASSERT_EQ(rows().size(), 1u);
    const auto& row = rows()[0];
    EXPECT_EQ(row.title, "Gold Perpetual Calendar");
    EXPECT_TRUE(row.owned);
    EXPECT_EQ(row.note, "Knows the leap years until the next century.");
    EXPECT_EQ(row.sub, "Geneva, CH" + DOT + "worth $240K (0.0%)" + DOT + "held 0w");
    ASSERT_TRUE(row.button);
    EXPECT_EQ(row.button->label, "SELL $240K");
    EXPECT_FALSE(row.button->color);
    const int64_t cash = st.team.cash;
    // This tab has its own row height and a button 150 wide. With other values the point could
    // miss.
    click(button(0, chairman::CONTENT.y + 8 + chairman::CHIP_H, chairman::LUX_ROW_H, 150));
    EXPECT_EQ(st.team.cash, cash + 240000);
    EXPECT_TRUE(st.assets.empty());
    EXPECT_TRUE(screen()->toast_good());
    // The OWNED filter is still on, so selling the one item empties the list.
    EXPECT_TRUE(rows().empty());
}

TEST_F(Chairman, DisabledButtonIgnoresClicksUntilASaleRaisesCash) {
    GameState& st = start();
    ASSERT_TRUE(economy::buy_sports_team(st, "rugby").ok);  // second club of the list
    // Cash is cut after the rugby purchase, leaving far less than the 45 million the first club
    // costs.
    st.team.cash = 1000;
    tab("SPORTS");
    const int top = chairman::CONTENT.y + 8;
    ASSERT_EQ(rows()[0].button->label, "BUY CLUB");
    EXPECT_FALSE(rows()[0].button->enabled);
    const auto texts = drawn();
    const DrawnText* buy = find(texts, "BUY CLUB");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->color, pal().TEXT_DIM);

    click(button(0, top, chairman::ROW_H, 130));
    // A click on a disabled button is ignored outright: there is no toast and no purchase, not
    // even a refusal.
    EXPECT_TRUE(screen()->toast.empty());
    EXPECT_EQ(st.sports_teams.size(), 1u);

    // Sell the rugby club: the very next click on the first row buys.
    click(button(1, top, chairman::ROW_H, 160));
    EXPECT_EQ(st.sports_teams.size(), 0u);
    // The proceeds must switch the button on within the click's own frames, since no extra frame
    // is run before the next click.
    EXPECT_TRUE(rows()[0].button->enabled);
    click(button(0, top, chairman::ROW_H, 130));
    ASSERT_EQ(st.sports_teams.size(), 1u);
    EXPECT_EQ(st.sports_teams[0], "esports");
    EXPECT_TRUE(screen()->toast_good());
}

TEST_F(Chairman, BusinessAndSportsRows) {
    GameState& st = start();
    ASSERT_TRUE(economy::buy_business(st, "vending").ok);
    tab("BUSINESS");
    const auto& biz = rows();
    ASSERT_EQ(biz.size(), economy::BUSINESSES.size());
    // The yearly rate is 5,500 * 52 / 250,000 = 1.144, shown as 114%.
    EXPECT_EQ(biz[0].sub,
              "$250,000" + DOT + "pays $5,500/week (114%/yr)" + DOT + "appreciating asset");
    EXPECT_EQ(biz[0].tag, "FOOD");
    EXPECT_EQ(biz[0].button->label, "ACQUIRE");
    // An owned business shows its value and age where an unowned one shows price and yield. The
    // button label changes with it.
    EXPECT_EQ(biz[1].sub, "value $500K (0.0%)" + DOT + "pays $10,000/week" + DOT + "owned 0w");
    EXPECT_EQ(biz[1].button->label, "SELL $500K");

    tab("SPORTS");
    EXPECT_EQ(rows()[0].sub, "$45,000,000" + DOT + "HYPER GROWTH" + DOT + "earns $200,000/week" +
                                 DOT + "appreciating franchise asset");
    EXPECT_EQ(rows()[0].tag, "ESPORTS");
}

TEST_F(Chairman, RealEstateSortsEveryWay) {
    GameState& st = start("platinum");
    st.team.cash = 5'000'000'000;
    // Bought a week apart. Tokyo's rents run higher against its prices than London's, so the
    // value and rent orders differ.
    const std::string a = "tokyo:office_mid", b = "london:office_mid", c = "tokyo:megamall",
                      d = "london:apts";
    for (const std::string& id : {a, b, c, d}) {
        // The part of the id before the colon is the city. The player is moved there before
        // buying.
        st.city = id.substr(0, id.find(':'));
        const OpResult r = economy::buy_real_estate(st, id);
        ASSERT_TRUE(r.ok) << id << ": " << r.message;
        // One week passes after each purchase, so at the end the four have been owned for 4, 3, 2
        // and 1 weeks and TIME OWNED has no ties.
        st.total_weeks += 1;
    }
    auto row = [](const std::string& id) {
        // The city is part of the key because the same kind of office is bought in both cities.
        // The name alone might not tell them apart.
        const auto p = *economy::prop_info(id);
        return p.name + " | " + ascii_upper(p.city_name);
    };
    auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& r : rows()) out.push_back(r.title + " | " + r.tag);
        return out;
    };
    tab("REAL ESTATE");
    // VALUE puts London's office ahead of Tokyo's and RENT / WK reverses the two, so a chip that
    // sorted by the wrong figure would be caught. TIME OWNED runs from the longest held to the
    // newest.
    const struct {
        const char* chip;
        std::vector<std::string> order;
    } cases[] = {
        {"VALUE", {row(c), row(b), row(a), row(d)}},
        {"RENT / WK", {row(c), row(a), row(b), row(d)}},
        {"LOCATION", {row(b), row(d), row(a), row(c)}},
        {"TYPE", {row(b), row(a), row(d), row(c)}},
        {"TIME OWNED", {row(a), row(b), row(c), row(d)}},
    };
    for (const auto& k : cases) {
        click(at(k.chip));
        EXPECT_EQ(shown(), k.order) << k.chip;
    }

    // TIME OWNED was the last chip clicked, so the first row is the property bought first.
    const auto p = *economy::prop_info(a);
    const auto& first = rows()[0];
    EXPECT_EQ(first.sub, p.kind + DOT + "value " + money_short(p.cost) + " (0.0%)" + DOT + "rent " +
                             money_short(p.income) + "/wk" + DOT + "owned 4w");
    // A sale pays the resale rate.
    const int64_t resale = economy::sat_i64(static_cast<double>(p.cost) * economy::RE_RESALE_RATE);
    // The label carries the shortened amount, while the cash is compared with the exact one below.
    EXPECT_EQ(first.button->label, "SELL " + money_short(resale));
    const int64_t cash = st.team.cash;
    click(button(0, chairman::CONTENT.y + 8 + chairman::CHIP_H, chairman::ROW_H, 160));
    EXPECT_EQ(st.team.cash, cash + resale);
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(Chairman, GivingUsesTheGiftSizeChosenAtTheClick) {
    GameState& st = start("platinum");
    // Enough for one gift of 100 million but not for two: 50 million is left after the first.
    st.team.cash = 150'000'000;
    tab("GIVING");
    const int top = chairman::CONTENT.y + 8 + chairman::CHIP_H;
    // Until a chip is clicked, the gift size is 10 million.
    EXPECT_EQ(rows()[0].button->label, "DONATE $10.0M");
    EXPECT_EQ(rows()[0].tag, "#1");
    EXPECT_EQ(rows()[3].tag_color, pal().BLUE);

    click(at("$100M"));
    click(button(0, top, chairman::ROW_H, 170));
    // The total equals the size on the chip just clicked. A row still holding the size from before
    // would have given 10 million.
    EXPECT_EQ(st.total_donated, 100'000'000);
    EXPECT_TRUE(rows()[0].owned);
    EXPECT_TRUE(rows()[0].sub.ends_with(DOT + "your lifetime gift $100.0M")) << rows()[0].sub;
    EXPECT_NE(find(drawn(), "LIFETIME GIVING $100.0M"), nullptr);

    // $100M is now more than the cash: the button is off and a click gives nothing.
    EXPECT_FALSE(rows()[1].button->enabled);
    click(button(1, top, chairman::ROW_H, 170));
    EXPECT_EQ(st.total_donated, 100'000'000);

    click(at("CHARITIES"));
    EXPECT_EQ(rows()[0].tag, "CHARITY");
    // The 50 million left covers this smaller size, so the buttons work again.
    click(at("$10M"));
    click(button(2, top, chairman::ROW_H, 170));
    // Row 2 must pay CHARITIES[2]. Rows therefore keep the catalogue's order here, and a button
    // gives to the charity in its own row.
    EXPECT_EQ(economy::donated_to(st, "charity", economy::CHARITIES[2].key), 10'000'000);

    click(at("TOP DONORS"));
    const auto& donors = rows();
    auto you = std::find_if(donors.begin(), donors.end(), [](const auto& r) { return r.owned; });
    ASSERT_NE(you, donors.end());
    EXPECT_EQ(you->tag, "YOU");
    EXPECT_EQ(you->tag_color, livery(st));
    // The gifts of 100 and 10 million add up across both kinds of recipient.
    EXPECT_EQ(you->figure, "$110.0M");
    EXPECT_FALSE(you->button);
    EXPECT_EQ(donors[0].title, "#1   " + economy::donor_list(st)[0].name);
}

TEST_F(Chairman, RichListMarksThePlayer) {
    GameState& st = start();
    tab("RICH LIST");
    // The list is computed from the same state the page draws, so row i and entry i must describe
    // the same person. Ranks count from 1, hence the `+ 1` below.
    const auto list = economy::rich_list(st);
    ASSERT_EQ(rows().size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& row = rows()[i];
        EXPECT_EQ(row.title, chairman::ranked(static_cast<int>(i) + 1, list[i].name));
        EXPECT_EQ(row.owned, list[i].is_player);
        EXPECT_EQ(row.tag, list[i].is_player ? "YOU" : "");
        // Without a note the company stands alone. Otherwise a separator and the note follow it.
        if (list[i].note.empty())
            EXPECT_EQ(row.sub, list[i].company);
        else
            EXPECT_EQ(row.sub, list[i].company + DOT + list[i].note +
                                   " \xE2\x80\x94 fortune rides the stock");
    }
    auto you = std::find_if(rows().begin(), rows().end(), [](const auto& r) { return r.owned; });
    ASSERT_NE(you, rows().end());
    EXPECT_EQ(you->tag_color, livery(st));
}

// Random clicks, wheel notches and typing on every tab of the office (and its trades, sales
// and gifts, with cash to make most of them succeed): no crash and the career holds.
TEST_F(Chairman, RandomInputOnEveryTab) {
    GameState& st = start("platinum");
    st.team.cash = 3'000'000'000;
    // The fixed seed makes a failing run repeatable with the same build. The standard does not fix
    // the distribution's results, so another library may produce other events.
    std::mt19937 gen(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    std::set<int> visited;
    auto next = [&] {
        // Out of 100 rolls, 10 pick a tab, 60 click in the area under the tabs, 15 turn the wheel,
        // 10 type and 5 press a key. The parity of the roll chooses between the two characters and
        // between the two keys.
        const int roll = pick(0, 99);
        if (roll < 10)
            return Event::mouse_down(
                ChairmanScreen::tab_rect(pick(0, ChairmanScreen::TAB_COUNT - 1)).center());
        if (roll < 70) return Event::mouse_down({pick(20, 1260), pick(190, 760)});
        if (roll < 85) return Event::wheel(pick(-4, 4));
        if (roll < 95) return Event::text_input(roll % 2 ? "7" : ",");
        return Event::key_down(roll % 2 ? SDLK_BACKSPACE : SDLK_RETURN);
    };
    // A few events between frames, as a quick player's clicks arrive.
    kestavo::testing::NewsBound news;
    // The inner loop does the counting, so the last burst may carry the total a little past 1200,
    // to 1205 at most.
    for (int sent = 0; sent < 1200;) {
        const int burst = pick(1, 6);
        for (int i = 0; i < burst; ++i, ++sent) {
            const Event e = next();
            // The pointer is moved first, as a real mouse would be, so the press does not arrive
            // at a place the pointer never reached.
            if (e.has_pos()) game_->post_logical_event(Event::motion(e.pos));
            game_->post_logical_event(e);
        }
        // Achievements are copied and the week is noted before the events are handled, so the
        // checks below can compare before with after.
        const OrderedMap<int64_t> earned = st.achievements;
        const int64_t weeks = st.total_weeks;
        // The loop takes one press a frame.
        do frames();
        while (game_->input_pending() && screen());
        // A null screen means the burst left the office, which also stops the draining above.
        if (!screen()) {
            // The portfolio's company card is the one way out: come back in.
            ASSERT_EQ(career()->screen_name(), "company")
                << "left the office after " << sent << " events";
            open("chairman");
            ASSERT_NE(screen(), nullptr);
        }
        news.after_frame(st.total_weeks > weeks, static_cast<size_t>(burst));
        kestavo::testing::check_invariants(st, earned, news.cap());
        // A fatal failure inside check_invariants returns from that function alone. Without this
        // line the loop would go on with a broken career.
        if (::testing::Test::HasFatalFailure()) return;
        visited.insert(screen()->current_tab());
    }
    // Makes sure the random walk reached every tab. Without it the test could pass while leaving
    // some untouched.
    EXPECT_EQ(visited.size(), static_cast<size_t>(ChairmanScreen::TAB_COUNT));
}

}  // namespace
