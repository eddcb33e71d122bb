/*
 * Draws the season screen's four views (calendar with championship table, race archive, career
 * records, hall of fame) and turns input into a change of view, table, selected race or scroll
 * position. Each whole draw rebuilds the press targets and the list's measured heights, and the
 * next event is judged against what that draw left behind. The views share one scroll list and one
 * scrollbar, so a change of view starts again at the top. Rankings are worked out from the game
 * state on every draw and hold pointers into it, so they must not outlive a change to the records.
 */
#include "screens/season.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/brand.h"
#include "base/money_text.h"
#include "record/models.h"
#include "rules/league.h"
#include "rules/season.h"
#include "screens/kit/controls.h"
#include "screens/kit/gauges.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// Follows a retired driver's name. The footer of the records view spells out the same bytes to
// explain the mark.
constexpr const char* DAGGER = "\xE2\x80\xA0";
constexpr const char* TIMES = "\xC3\x97";
// Room a list's rows leave at the right for its scrollbar.
constexpr int BAR_ROOM = 6;

// Takes a rank counted from 0, so the leader is 0 and anything from 3 up gets the caller's own
// colour.
Color medal(size_t rank_index, const Color& otherwise) {
    const Palette& p = pal();
    if (rank_index == 0) return p.GOLD;
    if (rank_index == 1) return medal_silver();
    if (rank_index == 2) return BRONZE;
    return otherwise;
}

// "R3", "#1" ... (built by appending: gcc 12 warns falsely on "R" + std::to_string(n)).
std::string tagged(std::string_view tag, int64_t n) {
    std::string out(tag);
    out += std::to_string(n);
    return out;
}

std::string legend_name(const DriverRecord& r) {
    return r.retired ? r.name + "  " + DAGGER : r.name;
}

}  // namespace

// Orders by titles, then wins, then points: two titles with 5 wins rank above one title with 30.
// The sort is stable, so drivers equal on all three stay in the order the state holds them. The
// pointers refer to the state's own records.
std::vector<const DriverRecord*> records_ranking(const GameState& state) {
    std::vector<const DriverRecord*> out;
    for (const auto& entry : state.driver_records) out.push_back(&entry.second);
    std::stable_sort(out.begin(), out.end(), [](const DriverRecord* a, const DriverRecord* b) {
        if (a->titles != b->titles) return a->titles > b->titles;
        if (a->wins != b->wins) return a->wins > b->wins;
        return a->points > b->points;
    });
    return out;
}

// Scores each record once before sorting instead of inside the comparison, then drops the scores
// and returns the records alone, highest first.
std::vector<const DriverRecord*> hall_of_fame(const GameState& state) {
    std::vector<std::pair<double, const DriverRecord*>> scored;
    for (const auto& entry : state.driver_records)
        scored.emplace_back(racing::hof_score(entry.second), &entry.second);
    // Compares the score only. The default order of pairs would settle equal scores by pointer
    // address, which can differ from run to run; this way they keep the state's order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const DriverRecord*> out;
    for (const auto& sr : scored) out.push_back(sr.second);
    return out;
}

// ---- events ----

void SeasonScreen::enter_content() {
    // Every visit starts from the calendar and the drivers' table, with the list at the top and
    // the first archived race selected.
    view = 0;
    table = "drivers";
    list.reset();
    selected = 0;
}

// The scrollbar goes first, then the scroll keys, then the wheel, and whatever they take never
// reaches the press targets. list_h and view_h are the heights stored by the last draw; both are 0
// if that draw had no list.
void SeasonScreen::content_event(const Event& e) {
    if (bar.handle(e, list, list_h, view_h) || list.key(e, list_h, view_h)) return;
    if (list.wheel(e)) return;
    const auto hit = hits.pressed(e);
    if (!hit) return;
    if (hit->kind == "view") {
        view = static_cast<int>(hit->index);
        // Row heights differ between views, so an offset kept from one would land at an unrelated
        // row in another.
        list.reset();
    } else if (hit->kind == "table") {
        // The offset is kept here; the next draw clamps it to the length of the other table.
        table = hit->key;
    } else if (hit->kind == "race") {
        // May outlast the history it was chosen from, so draw_results clamps it before use.
        selected = static_cast<size_t>(hit->index);
    }
}

// Records and standings refer to drivers by name, so the match against the present roster is by
// name too. A driver who has left the team no longer counts.
bool SeasonScreen::is_player_driver(std::string_view name) const {
    const auto& roster = state().drivers;
    return std::any_of(roster.begin(), roster.end(),
                       [&](const Driver& d) { return d.name == name; });
}

// ---- drawing ----

void SeasonScreen::draw_content(Surface& s) {
    // Everything the last draw left for events is cleared before a view runs. A view that returns
    // early, such as an empty championship table, thus leaves both heights at 0 and no stale row
    // targets.
    hits.rebuild();
    notice.clear();
    list_h = view_h = 0;
    draw_tabs(s);
    // The numbers are the tab indices that content_event stores in view; anything beyond 2 shows
    // the hall of fame.
    switch (view) {
        case 0:
            draw_schedule(s);
            break;
        case 1:
            draw_results(s);
            break;
        case 2:
            draw_records(s);
            break;
        default:
            draw_hall_of_fame(s);
            break;
    }
}

void SeasonScreen::draw_tabs(Surface& s) {
    const Palette& p = pal();
    const Color liv = livery(state());
    const kit::TabLook look{.size = 14,
                            .radius = 10,
                            .fill_active = liv,
                            .fill_idle = p.BG_PANEL,
                            .border_active = liv,
                            .border_idle = p.BORDER,
                            .border_w_active = 2,
                            .text_active = text_on(liv),
                            .text_idle = p.TEXT_MUTED};
    const auto rects = kit::measured_tabs(VIEWS, 14, 20, CONTENT_TOP + 8, 40, 38, 8);
    // The "view" kind given here is the one content_event looks for when a tab is pressed.
    kit::tab_strip(s, hits, rects, VIEWS, view, game.pointer(), look, "view");
}

// Must run before a view lays out its rows: it clamps the offset first, so the rows and the
// scrollbar agree even if the list has become shorter. content is the full height of all rows, for
// example 12 rows at 40 pixels make 480. The heights are stored for content_event, and the bar's
// track is placed inside the panel's right edge.
void SeasonScreen::scrolled(Surface& s, const Rect& panel, const Rect& area, int content) {
    list.clamp(content, area.h);
    list_h = content;
    view_h = area.h;
    bar.track = Rect{panel.right() - 11, area.y, 6, area.h};
    bar.draw(s, content, area.h, list.offset, game.pointer());
}

// Only the championship table uses the shared scroll list; the calendar draws all its races at
// fixed positions.
void SeasonScreen::draw_schedule(Surface& s) {
    draw_calendar(s, Rect{20, BODY, 620, BODY_BOTTOM - BODY});
    draw_championship(s, Rect{660, BODY, 600, BODY_BOTTOM - BODY});
}

void SeasonScreen::draw_calendar(Surface& s, const Rect& panel) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    draw_panel(s, panel);
    panel_title(s, "Season " + std::to_string(st.season) + " Calendar",
                PointF(panel.x + 22, panel.y + 12), 20);
    draw_text(s, "THE " + std::to_string(racing::season_year(st)) + " CHAMPIONSHIP",
              Point{panel.right() - 22, panel.y + 20},
              {.size = 11, .color = p.GOLD, .bold = true, .right = true, .tracking = 2});
    const CalendarRace* next = racing::next_race(st);
    int y = panel.y + 48;
    for (const CalendarRace& race : st.calendar) {
        // Centres the 592-pixel row in the panel: at a width of 620 that leaves 14 pixels on each
        // side.
        const Rect r{panel.x + (panel.w - 592) / 2, y, 592, 46};
        // next can be null, and then no row is marked. Matching on the round finds the row that
        // belongs to the race returned by next_race.
        const bool is_next = next && next->round == race.round && !race.done;
        draw::rect(s, is_next ? p.BG_PANEL_HI : p.BG, r, 0, 8);
        // The Grand Prix keeps its gold outline even when it is the next race; the brighter fill
        // still shows that it is next.
        if (race.is_gp)
            draw::rect(s, p.GOLD, r, 2, 8);
        else if (is_next)
            draw::rect(s, liv, r, 2, 8);
        draw_text(s, tagged("R", race.round), Point{r.x + 30, r.centery()},
                  {.size = 16,
                   .color = race.is_gp ? p.GOLD : p.TEXT_MUTED,
                   .bold = true,
                   .center = true});
        draw_text(s, race.name, Point{r.x + 58, r.y + 5},
                  {.size = 17, .color = race.is_gp ? p.GOLD : p.TEXT, .bold = true});
        draw_text(s,
                  race.is_gp ? std::string(GRAND_PRIX_HOST)
                             : "week " + std::to_string(racing::season_week(st, race.week)),
                  Point{r.x + 58, r.y + 27}, {.size = 12, .color = p.TEXT_MUTED});
        const Point right{r.right() - 16, r.centery() - 8};
        // A finished race names its winner. The next race shows the call to race once its week has
        // come, and until then a countdown: race week 14 seen from week 11 gives "in 3 wk". Later
        // races show nothing here. Both weeks are on the state's running count, while the label on
        // the left converts to the week of the season.
        if (race.done)
            draw_text(s, "WINNER  " + race.winner, right,
                      {.size = 13, .color = p.GREEN, .bold = true, .right = true});
        else if (is_next && st.week >= race.week)
            draw_text(s, "RACE THIS WEEK!", right,
                      {.size = 13, .color = p.GOLD, .bold = true, .right = true});
        else if (is_next)
            draw_text(s, "in " + std::to_string(race.week - st.week) + " wk", right,
                      {.size = 13, .color = p.TEXT, .bold = true, .right = true});
        // Row height of 46 plus a gap of 6.
        y += 52;
    }
}

void SeasonScreen::draw_championship(Surface& s, const Rect& panel) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    draw_panel(s, panel);
    panel_title(s, "Championship", PointF(panel.x + 22, panel.y + 12), 20);
    const kit::TabLook look{.size = 13,
                            .radius = 8,
                            .fill_active = liv,
                            .fill_idle = p.BG_PANEL,
                            .border_active = liv,
                            .border_idle = p.BORDER,
                            .text_active = text_on(liv),
                            .text_idle = p.TEXT_MUTED};
    const std::pair<const char*, std::string_view> choices[] = {{"drivers", "DRIVERS"},
                                                                {"teams", "CONSTRUCTORS"}};
    for (int i = 0; i < 2; ++i) {
        const Rect r{panel.x + 220 + 160 * i, panel.y + 10, 150, 32};
        kit::draw_tab(s, r, choices[i].second, table == choices[i].first, false, look);
        // The key travels with the press target and becomes the new value of table, so these
        // strings must match the ones compared below.
        hits.add(r, "table", i, choices[i].first);
    }
    const bool teams = table == "teams";
    // Both tables come back as name and points pairs, already ranked, so the rows below need only
    // one layout.
    const auto ranking = racing::rank_points(teams ? st.standings.teams : st.standings.drivers);
    // The table buttons are registered by now, so the player can still switch to the other table
    // from the empty message.
    if (ranking.empty()) {
        list.reset();
        notice = std::string("No points scored yet ") + EMDASH + " go racing!";
        draw_text(s, notice, Point{panel.centerx(), panel.y + 120},
                  {.size = 16, .color = p.TEXT_DIM, .center = true});
        return;
    }
    // Starts 52 pixels down, below the buttons that end at 42, and stops 12 short of the panel's
    // bottom.
    const Rect area{panel.x + 8, panel.y + 52, panel.w - 16, panel.h - 64};
    scrolled(s, panel, area, static_cast<int>(ranking.size()) * 40);
    // Cuts off rows that are only partly scrolled into view, so they do not paint over the buttons
    // or the panel's edge.
    kit::ClipScope clip(s, area);
    // Rows are 40 pixels apart and 34 high. The index i is the place in the whole ranking, not
    // among the visible rows, so the position number and medal colour stay right while scrolling.
    list.visible_rows(ranking.size(), area.y, 40, 34, area, [&](size_t i, int row_y) {
        const auto& [name, points] = ranking[i];
        const Rect r{area.x, row_y, area.w - BAR_ROOM, 34};
        const double mid = r.y + r.h / 2.0;
        // In the constructors' table the row is itself a team; in the drivers' table the team is
        // looked up by driver. Either way one comparison decides whether the row belongs to the
        // player.
        const std::string team_of =
            teams ? name : st.standings.driver_team.get(name, std::string());
        const bool mine = team_of == st.team.name;
        draw::rect(s, mine ? p.BG_PANEL_HI : p.BG, r, 0, 8);
        if (mine) draw::rect(s, liv, r, 2, 8);
        draw_text(s, std::to_string(i + 1), PointF(r.x + 26, mid),
                  {.size = 16, .color = medal(i, p.TEXT_MUTED), .bold = true, .center = true});
        std::string second;
        Color second_color = p.TEXT_MUTED;
        bool second_bold = false;
        if (teams) {
            // Only teams that have won the cup get a second line; the others have their name
            // centred in the row.
            const int64_t cups = st.constructor_titles.get(name, 0);
            if (cups > 0) {
                second = std::to_string(cups) + "x Constructors' Cup";
                second_color = p.GOLD;
                second_bold = true;
            }
        } else {
            second = team_of;
        }
        if (second.empty()) {
            draw_text(s, name, PointF(r.x + 52, mid - 9),
                      {.size = 16, .color = p.TEXT, .bold = true});
        } else {
            // The two lines sit centred in the row, clear of the player's 2-pixel outline.
            draw_text(s, name, Point{r.x + 52, r.y}, {.size = 16, .color = p.TEXT, .bold = true});
            draw_text(s, second, Point{r.x + 52, r.y + 18},
                      {.size = 11, .color = second_color, .bold = second_bold});
        }
        if (teams) {
            const double pop = racing::team_pop(st, name);
            // The meter runs from 196 to 112 pixels left of the row's end, which leaves room for
            // the points text. The fill is clamped to 0-100, while the figure beside it is drawn
            // from the unclamped value.
            const Rect bar{r.right() - 196, static_cast<int>(mid - 3), 84, 6};
            kit::draw_meter(
                s, {.track = bar, .radius = 3, .min_fill = 2, .min_rule = kit::MinFill::Always},
                std::clamp(pop, 0.0, 100.0), 100.0, mine ? p.GOLD : p.BORDER_HI);
            draw_text(
                s, fixed(pop, 0), PointF(bar.x - 8, mid - 14),
                {.size = 12, .color = p.TEXT_MUTED, .bold = true, .right = true, .mono = true});
            draw_text(s, "POP", PointF(bar.x - 34, mid - 11),
                      {.size = 8, .color = p.TEXT_DIM, .bold = true, .right = true, .tracking = 1});
        }
        draw_text(s, count_noun(points, "pt"), PointF(r.right() - 16, mid - 9),
                  {.size = 15, .color = i == 0 ? p.GOLD : p.TEXT, .bold = true, .right = true});
    });
}

// The list on the left sets which race the panel on the right describes, so the selection is
// settled before either is drawn.
void SeasonScreen::draw_results(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    const Rect panel{20, BODY, 520, BODY_BOTTOM - BODY};
    draw_panel(s, panel);
    panel_title(s, "Race Archive", PointF(panel.x + 22, panel.y + 12), 20);
    const auto& history = st.race_history;
    // Returning here also protects the clamp below: size() is unsigned, and 0 - 1 would wrap to a
    // huge index. The right panel is still drawn, empty, to keep the layout.
    if (history.empty()) {
        list.reset();
        notice = "No races run yet.";
        draw_text(s, notice, Point{panel.centerx(), panel.y + 80},
                  {.size = 15, .color = p.TEXT_DIM, .center = true});
        draw_panel(s, Rect{560, BODY, 700, BODY_BOTTOM - BODY});
        return;
    }
    // Brings back a selection past the end, for example 9 with four races becomes 3.
    // draw_race_detail indexes the history with it unchecked.
    selected = std::min(selected, history.size() - 1);
    const Rect area{panel.x + 8, panel.y + 44, panel.w - 16, panel.h - 56};
    scrolled(s, panel, area, static_cast<int>(history.size()) * 50);
    {
        // The inner block ends the clip before the detail panel is drawn, which lies outside the
        // list's area.
        kit::ClipScope clip(s, area);
        list.visible_rows(history.size(), area.y, 50, 44, area, [&](size_t i, int row_y) {
            const RaceHistoryEntry& h = history[i];
            const Rect r{area.x, row_y, area.w - BAR_ROOM, 44};
            const bool sel = i == selected;
            draw::rect(s, sel ? p.BG_PANEL_HI : p.BG, r, 0, 8);
            if (sel) draw::rect(s, h.is_gp ? p.GOLD : liv, r, 2, 8);
            draw_text(s, tagged("S", h.season) + tagged(" R", h.round),
                      PointF(r.x + 12, r.y + r.h / 2.0 - 7),
                      {.size = 12, .color = p.TEXT_MUTED, .bold = true});
            draw_text(s, h.name, Point{r.x + 82, r.y + 5},
                      {.size = 15, .color = h.is_gp ? p.GOLD : p.TEXT, .bold = true});
            draw_text(s, "Winner: " + h.winner, Point{r.x + 82, r.y + 26},
                      {.size = 12, .color = p.TEXT_MUTED});
            // Limited to the list's area, so the hidden part of a half-scrolled row takes no
            // presses.
            hits.add_clipped(r, area, "race", static_cast<int64_t>(i));
        });
    }
    draw_race_detail(s, Rect{560, BODY, 700, BODY_BOTTOM - BODY});
}

// Needs a non-empty history and a selected index within it; draw_results ensures both.
void SeasonScreen::draw_race_detail(Surface& s, const Rect& panel) {
    const Palette& p = pal();
    const RaceHistoryEntry& h = state().race_history[selected];
    draw_panel(s, panel);
    const int x = panel.x + 24;
    draw_text(s, utf8::upper(h.name), Point{x, panel.y + 16},
              {.size = 24, .color = h.is_gp ? p.GOLD : p.TEXT, .bold = true});
    std::string sub =
        "Season " + std::to_string(h.season) + " " + MIDDOT + " Round " + std::to_string(h.round);
    if (h.is_gp) sub += std::string(" ") + MIDDOT + " " + GRAND_PRIX_HOST;
    draw_text(s, sub, Point{x, panel.y + 48}, {.size = 13, .color = p.TEXT_MUTED});

    int y = panel.y + 78;
    for (const PodiumEntry& e : h.podium) {
        const Rect r{x, y, panel.w - 48, 40};
        draw::rect(s, p.BG, r, 0, 8);
        draw::rect(s, to_color(e.color), Rect{r.x + 8, r.y + 8, 6, 24});
        // Finishing positions count from 1 but medal counts from 0. A position of 0 or less is
        // mapped to 3, which gives the muted colour and avoids a negative number turning into a
        // huge unsigned one.
        const size_t rank = e.pos > 0 ? static_cast<size_t>(e.pos - 1) : 3;
        draw_text(s, tagged("P", e.pos), Point{r.x + 30, r.centery()},
                  {.size = 15, .color = medal(rank, p.TEXT_MUTED), .bold = true, .center = true});
        draw_text(s, e.driver, Point{r.x + 58, r.y + 5},
                  {.size = 16, .color = p.TEXT, .bold = true});
        draw_text(s, e.team, Point{r.x + 58, r.y + 24}, {.size = 11, .color = p.TEXT_MUTED});
        y += 46;
    }
    // Follows the number of podium rows: with three entries the line sits 78 + 138 + 6 = 222
    // pixels below the panel's top.
    const int pole_y = panel.y + 78 + 46 * static_cast<int>(h.podium.size()) + 6;
    const std::string gap = std::string("    ") + MIDDOT + "    ";
    draw_text(s,
              "Pole: " + h.pole + gap + "Fastest Lap: " + h.fastest + gap +
                  "DNFs: " + std::to_string(h.dnfs),
              Point{x, pole_y}, {.size = 13, .color = p.CYAN});
    // The entry is optional, and without one the line is left out. A retirement names the driver
    // instead of a position.
    if (h.player) {
        const HistoryPlayerEntry& me = *h.player;
        const std::string line = me.status == "DNF" ? "Your result: DNF (" + me.driver + ")"
                                                    : "Your result: P" + std::to_string(me.pos);
        draw_text(s, line, Point{x, pole_y + 24},
                  {.size = 14, .color = livery(state()), .bold = true});
    }
    // Measured from the pole line whether or not the player's result is drawn, so the feed does
    // not move between races with equal podiums.
    const int rule_y = pole_y + 56;
    draw::rect(s, p.BORDER, Rect{x, rule_y, panel.w - 48, 1});
    draw_text(s, "RACE FEED", Point{x, rule_y + 12},
              {.size = 13, .color = p.TEXT_MUTED, .bold = true});
    int line_y = rule_y + 12 + 24;
    for (const std::string& line : h.events) {
        // The feed does not scroll. Lines are drawn from the first event on and stop when the next
        // would start within 16 pixels of the panel's bottom.
        if (line_y > panel.bottom() - 16) break;
        draw::circle(s, p.ACCENT, PointF(panel.x + 30, line_y + 8), 3);
        draw_text(s, line, Point{panel.x + 42, line_y}, {.size = 13, .color = p.TEXT_MUTED});
        line_y += 22;
    }
}

void SeasonScreen::draw_records(Surface& s) {
    const Palette& p = pal();
    const Color liv = livery(state());
    const Rect panel{20, BODY, 1240, BODY_BOTTOM - BODY};
    draw_panel(s, panel);
    draw_text(s, "DRIVER CAREER RECORDS", Point{panel.x + 22, panel.y + 14},
              {.size = 18, .color = p.TEXT, .bold = true});
    const TextStyle head{.size = 12, .color = p.TEXT_MUTED, .bold = true};
    const int hy = panel.y + 44;
    draw_text(s, "DRIVER", Point{panel.x + 60, hy}, head);
    // Column centres of the figures, left to right.
    const int cols[5] = {panel.x + 560, panel.x + 660, panel.x + 770, panel.x + 880, panel.x + 980};
    const char* names[5] = {"TITLES", "WINS", "PODIUMS", "POLES", "RACES"};
    for (int c = 0; c < 5; ++c) {
        // Centred by hand on the column. With the center style the point is the text's middle in
        // height as well, which would lift these headings above DRIVER and POINTS. A 50-pixel
        // heading on the column at 580 starts at 555.
        const int w = measure_text(names[c], head).w;
        draw_text(s, names[c], Point{cols[c] - w / 2, hy}, head);
    }
    TextStyle right_head = head;
    right_head.right = true;
    draw_text(s, "POINTS", Point{panel.right() - 40, hy}, right_head);
    draw_text(s, "\xE2\x80\xA0 = retired legend", Point{panel.right() - 24, panel.bottom() - 13},
              {.size = 11, .color = p.TEXT_DIM, .right = true});

    const auto ranking = records_ranking(state());
    // Leaves 64 pixels above for the headings and 22 below for the note on the retired mark.
    const Rect area{panel.x + 8, panel.y + 64, panel.w - 16, panel.h - 64 - 22};
    scrolled(s, panel, area, static_cast<int>(ranking.size()) * 34);
    kit::ClipScope clip(s, area);
    list.visible_rows(ranking.size(), area.y, 34, 30, area, [&](size_t i, int row_y) {
        const DriverRecord& rec = *ranking[i];
        const Rect r{area.x, row_y, area.w - BAR_ROOM, 30};
        const bool mine = is_player_driver(rec.name);
        // The player's own drivers are highlighted; the other rows alternate. The stripe depends
        // on the rank, so it moves with its row instead of flickering as the list scrolls.
        draw::rect(s, mine ? p.BG_PANEL_HI : i % 2 == 0 ? p.BG_PANEL : p.BG, r, 0, 6);
        if (mine) draw::rect(s, liv, r, 1, 6);
        // The top of a text line, 8 pixels above the row's middle.
        const double y = r.y + r.h / 2.0 - 8;
        draw_text(s, legend_name(rec), PointF(panel.x + 60, y),
                  {.size = 14, .color = rec.retired ? p.GOLD : p.TEXT, .bold = true});
        // Must stay in the order of the headings in names, since both are placed by the same
        // column index.
        const std::pair<int64_t, Color> figures[5] = {
            {rec.titles, rec.titles > 0 ? p.GOLD : p.TEXT_DIM},
            {rec.wins, p.TEXT},
            {rec.podiums, p.TEXT},
            {rec.poles, p.TEXT},
            {rec.races, p.TEXT_MUTED},
        };
        // These are drawn by their middle, so adding 8 to y brings them back to the centre of the
        // row.
        for (int c = 0; c < 5; ++c)
            draw_text(s, std::to_string(figures[c].first), PointF(cols[c], y + 8),
                      {.size = 14, .color = figures[c].second, .bold = true, .center = true});
        draw_text(s, std::to_string(rec.points), PointF(panel.right() - 40, y),
                  {.size = 14, .color = p.TEXT, .bold = true, .right = true});
    });
}

void SeasonScreen::draw_hall_of_fame(Surface& s) {
    const Palette& p = pal();
    const Color liv = livery(state());
    const Rect panel{20, BODY, 1240, BODY_BOTTOM - BODY};
    draw_panel(s, panel);
    panel_title(s, "Hall of Fame", PointF(panel.x + 22, panel.y + 12), 22, p.GOLD);
    draw_text(s, "the greatest names in Ostrel history", Point{panel.x + 200, panel.y + 20},
              {.size = 13, .color = p.TEXT_MUTED});
    const auto ranking = hall_of_fame(state());
    const Rect area{panel.x + 8, panel.y + 50, panel.w - 16, panel.h - 58};
    scrolled(s, panel, area, static_cast<int>(ranking.size()) * 56);
    // The heading above is already drawn, so the clip affects only the rows.
    kit::ClipScope clip(s, area);
    const std::string gap = std::string("   ") + MIDDOT + "   ";
    list.visible_rows(ranking.size(), area.y, 56, 48, area, [&](size_t i, int row_y) {
        const DriverRecord& rec = *ranking[i];
        const Rect r{area.x, row_y, area.w - BAR_ROOM, 48};
        const bool mine = is_player_driver(rec.name);
        const Color rank_color = medal(i, p.TEXT_MUTED);
        // The condition groups as (i < 3 || mine): the top three and the player's drivers share
        // the brighter fill.
        draw::rect(s, i < 3 || mine ? p.BG_PANEL_HI : p.BG, r, 0, 8);
        // The coloured band is rounded only on its left corners, with the row's own radius of 8,
        // so it follows the row's outline and stays straight inside.
        draw::rect(s, rank_color, Rect{r.x, r.y, 6, r.h}, 0, 0,
                   {.top_left = 8, .top_right = 0, .bottom_left = 8, .bottom_right = 0});
        draw_text(s, tagged("#", static_cast<int64_t>(i + 1)), Point{r.x + 44, r.centery()},
                  {.size = 20, .color = rank_color, .bold = true, .center = true});
        draw_text(s, legend_name(rec), Point{r.x + 84, r.y + 8},
                  {.size = 19, .color = i < 3 ? p.GOLD : p.TEXT, .bold = true});
        draw_text(s,
                  std::to_string(rec.titles) + TIMES + " World Champion" + gap +
                      count_noun(rec.wins, "win") + gap + count_noun(rec.podiums, "podium") + gap +
                      count_noun(rec.poles, "pole"),
                  Point{r.x + 84, r.y + 32}, {.size = 13, .color = p.TEXT_MUTED});
        const PointF right(r.right() - 20, r.y + r.h / 2.0 - 15);
        // For the player's drivers this label takes the place of the recorded team name.
        if (mine)
            draw_text(s, "YOUR DRIVER", right,
                      {.size = 12, .color = liv, .bold = true, .right = true});
        else
            draw_text(s, rec.team, right, {.size = 12, .color = p.TEXT_DIM, .right = true});
    });
}

}  // namespace kestavo
