/*
 * Paints the career's home page as four fixed panels and turns clicks on it into actions. Each
 * draw restarts the hit list, then the status and finances painters add their buttons to it, so a
 * click is tested against the layout last drawn. The painters only read the game state; the one
 * change to it made here is the choice of headquarters, which goes through perform so that its
 * result can be flashed.
 */
#include "screens/hq.h"

#include <algorithm>

#include "base/brand.h"
#include "base/money_text.h"
#include "record/models.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/facilities.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "screens/kit/controls.h"
#include "screens/kit/gauges.h"
#include "screens/kit/rows.h"
#include "screens/screen_id.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// The four panels: team status, next race, weekly finances, world news.
constexpr Rect STATUS_PANEL{20, 142, 400, 618};
// Spans both lower columns, 440 to 1260, with a 16 pixel gap between finances and news. The
// painters use absolute coordinates, so moving a panel means moving those too.
constexpr Rect RACE_PANEL{440, 142, 820, 116};
constexpr Rect FINANCES_PANEL{440, 274, 402, 486};
constexpr Rect NEWS_PANEL{858, 274, 402, 486};

void heading(Surface& s, std::string_view text, int y) {
    draw_text(s, text, PointF(42, y), {.size = 14, .color = pal().TEXT_MUTED, .bold = true});
}

}  // namespace

void HQScreen::content_event(const Event& e) {
    hits.click(e);
}

// Steps through the owned offices in list order and wraps round: with A, B and C owned, B leads to
// C and C back to A. With no office it only shows a message.
void HQScreen::cycle_hq() {
    GameState& st = state();
    const auto offices = economy::owned_offices(st);
    if (offices.empty()) {
        flash("Buy an office building in WORLD first", Tone::Bad);
        return;
    }
    auto it = std::find_if(offices.begin(), offices.end(),
                           [&](const economy::PropInfo& o) { return o.id == st.hq_property; });
    // The end test must come first, as std::next may not be called on the end iterator. A
    // headquarters that is not among the owned offices leads to the first one, just as the last in
    // the list does.
    const std::string& next = it == offices.end() || std::next(it) == offices.end()
                                  ? offices.front().id
                                  : std::next(it)->id;
    const OpResult r = perform(game, "set_hq", {next});
    flash(r);
}

// Appends to the list without clearing it. All four panels are painted by each draw, even once the
// season is over, so their covers need no condition.
void HQScreen::content_covers(std::vector<Rect>& out) const {
    for (const Rect& r : {STATUS_PANEL, RACE_PANEL, FINANCES_PANEL, NEWS_PANEL})
        out.push_back(panel_cover(r));
}

void HQScreen::draw_content(Surface& s) {
    // Must run before the painters, which add their buttons as they go.
    hits.rebuild();
    draw_status(s);
    draw_next_race(s);
    draw_finances(s);
    draw_news(s);
}

// Works down the panel with y, and each block moves the ones below it. With a headquarters, two
// cars and two drivers, CARS starts at 354, DRIVERS at 432 and FACILITIES at 510; without a
// headquarters all three sit 24 higher.
void HQScreen::draw_status(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    const Pointer mouse = game.pointer();
    draw_panel(s, STATUS_PANEL);
    panel_title(s, "Team Status", PointF(42, 156), 21);
    draw::rect(s, liv, Rect{42, 186, 70, 2});

    heading(s, "HEADQUARTERS", 200);
    const auto offices = economy::owned_offices(st);
    // A single office leaves nothing to change to, so neither the button nor its hit area is made.
    if (offices.size() > 1) {
        const Rect chip{320, 196, 76, 22};
        kit::flat_button(s, chip, "CHANGE",
                         {.fill = mouse.over(chip) ? p.BG_PANEL_HI : p.BG_INSET,
                          .text = p.TEXT,
                          .border = liv,
                          .radius = 6,
                          .size = 11});
        hits.add(chip, [this] { cycle_hq(); });
    }
    int y = 224;
    if (const auto hq = economy::hq_info(st)) {
        // A city that is not found costs only the badge; the name and city below come from the
        // headquarters record itself.
        if (const economy::City* city = economy::find_city(hq->city)) {
            const Color accent(city->accent[0], city->accent[1], city->accent[2]);
            const Rect badge{54, y + 2, 30, 20};
            draw::rect(s, accent, badge, 0, 5);
            draw_text(s, city->code, PointF(badge.centerx(), badge.centery()),
                      {.size = 10, .color = text_on(accent), .bold = true, .center = true});
        }
        draw_text(s, hq->name, PointF(92, y), {.size = 17, .color = p.TEXT, .bold = true});
        draw_text(s, hq->city_name, PointF(54, y + 24), {.size = 14, .color = p.TEXT_MUTED});
        y += 48;
    } else {
        draw_text(s, std::string("No HQ ") + EMDASH + " buy an office in WORLD", PointF(54, y),
                  {.size = 15, .color = p.ACCENT, .bold = true});
        y += 24;
    }
    draw_text(s,
              "Offices " + std::to_string(offices.size()) + "  " + MIDDOT + "  Staff " +
                  std::to_string(staff::headcount(st)) + "/" +
                  std::to_string(economy::office_capacity(st)),
              PointF(54, y), {.size = 13, .color = p.TEXT_DIM});
    y += 30;

    heading(s, "CONSTRUCTORS' CUPS", y);
    y += 22;
    // Titles are kept by team name, and a name without an entry counts as zero cups.
    const int64_t cups =
        st.constructor_titles.contains(st.team.name) ? st.constructor_titles.at(st.team.name) : 0;
    if (cups <= 0) {
        draw::circle(s, p.BORDER, PointF(54, y + 8), 8, 1);
    } else {
        // Draw no more discs than fit across the panel.
        const int64_t shown = std::min<int64_t>(cups, 10);
        // The tenth disc sits at x 288, clear of the count, which ends at 396. Twelve cups give
        // ten discs and the text "12 won".
        for (int64_t i = 0; i < shown; ++i) {
            const PointF c(54 + 26 * static_cast<double>(i), y + 8);
            draw::circle(s, p.GOLD, c, 8);
            draw::circle(s, dim(p.GOLD, 40), c, 8, 1);
        }
    }
    draw_text(s, std::to_string(cups) + " won", PointF(396, y + 1),
              {.size = 16, .color = cups > 0 ? p.GOLD : p.TEXT_DIM, .bold = true, .right = true});
    y += 30;

    // A section of name / figure rows, or its empty line.
    auto section = [&](std::string_view title,
                       const std::vector<std::pair<std::string, std::string>>& rows,
                       const Color& figure, std::string_view empty) {
        // y is captured by reference, so each call leaves it where the next block begins: two rows
        // use 22 + 48 + 8 = 78 pixels.
        heading(s, title, y);
        y += 22;
        for (const auto& row : rows) {
            draw_text(s, row.first, PointF(54, y), {.size = 16, .color = p.TEXT, .bold = true});
            draw_text(s, row.second, PointF(396, y + 1),
                      {.size = 14, .color = figure, .right = true});
            y += 24;
        }
        if (rows.empty()) {
            draw_text(s, empty, PointF(54, y), {.size = 15, .color = p.ACCENT, .bold = true});
            y += 24;
        }
        y += 8;
    };
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Car& car : st.cars)
        rows.emplace_back(car.name, "rating " + std::to_string(racing::shown_rating(car)));
    section("CARS", rows, p.BLUE, "No car! Build one in CARS");
    // The vector is reused, so without this the cars would be listed again under DRIVERS.
    rows.clear();
    for (size_t i = 0; i < st.drivers.size() && i < 4; ++i)
        rows.emplace_back(st.drivers[i].name,
                          "OVR " + std::to_string(racing::driver_overall(st.drivers[i])));
    section("DRIVERS", rows, p.GREEN, "No drivers! Hire in DRIVERS");

    heading(s, "FACILITIES", y);
    y += 22;
    for (const racing::Facility& f : racing::FACILITIES) {
        draw_text(s, f.name, PointF(54, y), {.size = 14, .color = p.TEXT});
        kit::draw_dot_pips(s, PointF(320, y + 8), racing::MAX_FACILITY_LEVEL,
                           racing::facility_level(st, f.key), racing::facility_color(f));
        y += 23;
    }
}

// When next_race gives null the panel holds only the season message, and the early return lets the
// code below it use race without another test.
void HQScreen::draw_next_race(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect panel = RACE_PANEL;
    draw_panel(s, panel);
    const CalendarRace* race = racing::next_race(st);
    if (!race) {
        draw_text(s, std::string("SEASON COMPLETE ") + EMDASH + " end the season!",
                  PointF(470, 182), {.size = 24, .color = p.PURPLE, .bold = true});
        return;
    }
    const Color bar = race->is_gp ? p.GOLD : livery(st);
    draw::rect(s, bar, Rect{440, 142, 8, 116}, 0, 0,
               {.top_left = 12, .top_right = 0, .bottom_left = 12, .bottom_right = 0});
    draw_text(s,
              "ROUND " + std::to_string(race->round) + " OF " + std::to_string(st.calendar.size()),
              PointF(470, 156), {.size = 13, .color = p.TEXT_MUTED, .bold = true});
    draw_text(s, race->name, PointF(470, 174),
              {.size = 28, .color = race->is_gp ? p.GOLD : p.TEXT, .bold = true, .serif = true});
    const std::string sub =
        race->is_gp ? std::string(GRAND_PRIX_HOST) + " " + MIDDOT + " Founder & CEO " + SPONSOR_CEO
                    : std::string("Ostrel League");
    draw_text(s, sub, PointF(470, 212), {.size = 14, .color = p.TEXT_MUTED});
    // Weeks left until the race: race week 12 in week 9 gives 3. Zero, and also a week already
    // passed, shows the THIS WEEK text.
    const int64_t away = race->week - st.week;
    if (away <= 0)
        draw_text(s, std::string("THIS WEEK ") + EMDASH + " hit RACE WEEKEND!", PointF(1232, 183),
                  {.size = 18, .color = p.GOLD, .bold = true, .right = true});
    else
        draw_text(s, "in " + count_noun(away, "week"), PointF(1232, 183),
                  {.size = 18, .color = p.TEXT, .bold = true, .right = true});
    if (st.cars.empty() || st.drivers.empty())
        draw_text(s, "NOT RACE-READY: need a car + a driver", PointF(1232, 212),
                  {.size = 14, .color = p.ACCENT, .bold = true, .right = true});
}

// Takes one report and lays out two lists, a rule and the net below each other. The sixth income
// row is at 467, the expense heading at 495, the fifth expense at 602 and the rule at 628; one
// more income row would push what follows down by 22, towards the button fixed at 716.
void HQScreen::draw_finances(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    draw_panel(s, FINANCES_PANEL);
    panel_title(s, "Weekly Finances", PointF(466, 288), 20);
    draw::rect(s, p.GREEN, Rect{466, 318, 84, 2});
    const economy::FinanceReport f = economy::finance_report(st);

    auto row = [&](std::string_view label, int64_t value, Flow flow, int y) {
        kit::money_row(s, {.label_x = 480, .value_right = 816, .y = y, .value_dy = -1}, label,
                       value, flow);
    };
    draw_text(s, "INCOME  / week", PointF(466, 334),
              {.size = 12, .color = p.TEXT_MUTED, .bold = true});
    // The coming week's figures, but for the motors division's, which are what it banked last
    // week (its sales are only known once the week is run): those say so.
    const std::pair<std::string_view, int64_t> income[] = {
        {"Businesses", f.businesses},
        {"Real Estate Rent", f.rent},
        {"Sports Clubs", f.sports},
        {"Stock Dividends", f.dividends},
        {"Motorcar Sales (last wk)", f.motors_rev},
        {"Sponsorship", f.sponsorship},
    };
    int y = 357;
    for (const auto& [label, value] : income) {
        row(label, value, Flow::Income, y);
        y += 22;
    }
    // The loop stepped once past the last row, so that step is taken back before the wider gap to
    // the next heading: 489 - 22 + 28 = 495.
    y = y - 22 + 28;
    draw_text(s, "EXPENSES  / week", PointF(466, y),
              {.size = 12, .color = p.TEXT_MUTED, .bold = true});
    const std::pair<std::string_view, int64_t> expenses[] = {
        {"Driver Wages", f.driver_wages},      {"Staff Payroll", f.staff_wages},
        {"Executive Salaries", f.exec_wages},  {"Vehicle Production (last wk)", f.motors_cost},
        {"Equity Dividends", f.emp_dividends},
    };
    y += 23;
    for (const auto& [label, value] : expenses) {
        row(label, value, Flow::Expense, y);
        y += 21;
    }
    y = y - 21 + 26;
    draw::rect(s, p.BORDER, Rect{466, y, 350, 1});
    y += 11;
    // The net comes from the report, not from adding up the rows above, so a row added or removed
    // here does not change it.
    kit::money_row(s, {.label_x = 466, .value_right = 816, .y = y + 2, .value_dy = -7},
                   "NET / WEEK", f.net_all, Flow::Net,
                   {.label_bold = true, .value_size = 22, .dash_zero = false});

    const Rect button{466, 716, 350, 30};
    kit::flat_button(s, button, "OPEN BOARD REPORT   \xE2\x86\x92",
                     {.fill = game.pointer().over(button) ? p.ACCENT_HI : p.ACCENT,
                      .text = text_on(p.ACCENT),
                      .radius = 6,
                      .size = 13});
    Game* g = &game;
    hits.add(button, [g] { g->change_screen(open_screen(ScreenId::Board, *g), true); });
}

// Shows the first five items in stored order, at most two lines each. A two-line item takes 49
// pixels, so a full list starting at 336 ends by 581, well above the footer at 732.
void HQScreen::draw_news(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    draw_panel(s, NEWS_PANEL);
    panel_title(s, "World Sim News", PointF(884, 288), 20);
    draw::rect(s, p.GOLD, Rect{884, 318, 84, 2});
    const TextStyle font{.size = 14, .color = p.TEXT_MUTED};
    int y = 336;
    for (size_t i = 0; i < st.news.size() && i < 5; ++i) {
        // Wrapping and drawing must share one font and width, or lines measured here would not fit
        // when drawn.
        const auto lines = wrap_words(st.news[i], 318, font);
        draw::circle(s, p.ACCENT, PointF(892, y + 8), 4);
        const size_t shown = std::min<size_t>(lines.size(), 2);
        for (size_t l = 0; l < shown; ++l)
            draw_text(s, fit_text(lines[l], font, 318), PointF(906, y + 20 * static_cast<int>(l)),
                      font);
        y += 20 * static_cast<int>(shown) + 9;
    }
    draw_text(s, std::string(GRAND_PRIX_NAME) + " " + MIDDOT + " " + GRAND_PRIX_HOST,
              PointF(884, 732), {.size = 12, .color = p.TEXT_DIM});
}

}  // namespace kestavo
