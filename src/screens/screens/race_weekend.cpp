/*
 * Takes the next calendar race through three phases: Ready shows the entries, Running replays the
 * race and Done lists the classification. start() simulates the race in one go, so what follows is
 * playback of a finished result and no longer affects it. During playback, revealed counts the
 * feed lines on show, timer measures the time since the last one, and clock moves the dots round
 * the map. The lap counter and the running order are both worked out from revealed and timer, so
 * the map and the feed tell the same story.
 */
#include "screens/race_weekend.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/brand.h"
#include "base/money_text.h"
#include "protocol/registry.h"
#include "rules/cars.h"
#include "rules/league.h"
#include "rules/ledger.h"
#include "rules/play.h"
#include "screens/career_frame.h"
#include "screens/screen_id.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

const Color KERB_RED(206, 62, 56);
const Color KERB_WHITE(236, 236, 236);
const Color ASPHALT(54, 56, 62);
const Color EDGE_LINE(232, 232, 232);
const Color DASH_COLOR(214, 210, 196);
const Color START_LIGHT(245, 245, 245);
const Color START_DARK(26, 26, 30);
const Color DOT_SHADOW(20, 20, 24);
const Color DOT_RING(250, 250, 250);
const Color FINALE_BOTTOM(238, 230, 210);
// The dark theme's warm fade ends dark, so the light texts on it stay readable.
const Color FINALE_BOTTOM_DARK(48, 40, 28);

// t = 0 gives a and t = 1 gives b; draw code uses it to cut the start line into equal pieces.
PointF lerp_point(PointF a, PointF b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

// Turns the feed's position into a share of the race from 0 to 1. With 11 lines, 3 of them shown
// and the timer halfway to the next, it is (2 + 0.5) / 10 = 0.25.
double race_progress(size_t revealed, size_t lines, int timer_ms) {
    // Handled apart because the formula below divides by lines - 1. A single line completes the
    // race once shown; with no lines progress stays at 0.
    if (lines <= 1) return lines == 1 && revealed >= 1 ? 1.0 : 0.0;
    // Short of a whole step, so the last lap waits for the last line.
    const double within = std::clamp(static_cast<double>(timer_ms) / FEED_LINE_MS, 0.0, 0.999);
    // Raising revealed to at least 1 keeps the unsigned subtraction from wrapping round at 0. The
    // outer limit is needed on the last line, where the time within the step would push the result
    // above 1.
    return std::min(1.0, (static_cast<double>(std::max<size_t>(revealed, 1) - 1) + within) /
                             static_cast<double>(lines - 1));
}

// The fraction is cut off, so progress 0 is lap 1 and the final lap shows only at progress 1. With
// 50 laps, progress 0.5 gives 1 + 24.5, shown as lap 25.
int lap_number(size_t revealed, size_t lines, int timer_ms) {
    return static_cast<int>(1 + race_progress(revealed, lines, timer_ms) * (RACE_LAPS - 1));
}

// Finds the circuit point for the car in place k, counted from 0. The leader's share of the lap
// comes from the clock, and each later place trails by a fixed gap. With 20 rows the gap is 0.9 /
// 26, about 0.035, so at a quarter lap place 10 is at 0.25 - 0.346 = -0.096, wraps to 0.904 and
// lands on point 90 of 100.
size_t dot_index(int64_t clock_ms, size_t k, size_t rows, size_t points) {
    if (points == 0) return 0;
    const double leader = std::fmod(static_cast<double>(clock_ms) / LAP_MS, 1.0);
    // Dividing by more than the number of rows keeps the whole field within 0.9 of a lap, so the
    // last car never runs into the leader from the front.
    const double gap = 0.9 / static_cast<double>(std::max<size_t>(1, rows + 6));
    double progress = std::fmod(leader - static_cast<double>(k) * gap, 1.0);
    if (progress < 0) progress += 1.0;
    // Adding 1 to a tiny negative progress can round to exactly 1.0, which would index one past
    // the end; the limit holds it on the last point.
    return std::min(points - 1, static_cast<size_t>(progress * static_cast<double>(points)));
}

// ---- lifecycle ----

void RaceWeekendScreen::on_enter() {
    race.reset();
    if (game.state) {
        // Keeps its own copy of the race, so the header and map still name it after the calendar
        // has moved on.
        if (const CalendarRace* next = racing::next_race(*game.state)) race = *next;
    }
    phase = Phase::Ready;
    result.reset();
    revealed = 0;
    timer = 0;
    clock = 0;
    circuit = art::build_circuit(race ? race->name : "Circuit", TRACK_RECT);
    // track_layer() checks only theme and size before reusing its picture, so without this reset a
    // second visit would show the previous circuit.
    track_.reset();
    const Palette& p = pal();
    start_btn = Button(
        {450, 640, 380, 62}, "START RACE SIMULATION", [this] { start(); }, p.ACCENT, std::nullopt,
        20);
    skip_btn = Button(
        {SCREEN_W - 190, 720, 150, 44}, "SKIP >>", [this] { skip(); }, std::nullopt, std::nullopt,
        15);
    continue_btn = Button(
        {980, 724, 270, 54}, "CONTINUE", [this] { finish(); }, p.GREEN, Color(10, 30, 20), 19);
}

void RaceWeekendScreen::start() {
    // A second press must not simulate again: the race would be run on the career twice.
    if (phase != Phase::Ready) return;
    if (race && game.state) {
        // Logged as kestavo-sim's "simulate" of the next round, which this is.
        const CalendarRace* due = racing::next_race(*game.state);
        // Settled before the simulation, because due comes from the same state that simulate() is
        // about to work on.
        const bool next = due && due->name == race->name;
        result = race::simulate(*game.state, *race);
        if (next)
            log_operation(game, "simulate", Json::array(),
                          result ? answer_result(race::to_json(*result))
                                 : answer_op(false, "No race can be run"));
        // The race is a press of the time button too: its result goes to the autosave.
        autosave_career(game);
    }
    // draw_done() copes with an empty result and then shows just the heading and the button.
    if (!result) {
        // Nothing to race (no open round): the only way on is CONTINUE.
        phase = Phase::Done;
        return;
    }
    phase = Phase::Running;
    // The first line is on show from the start; the minimum covers a result without events.
    revealed = std::min<size_t>(1, result->events.size());
    timer = 0;
    clock = 0;
}

// Saves first and then lets the window close; it never holds the exit back.
bool RaceWeekendScreen::close_requested() {
    autosave_before_exit(game);
    return true;
}

void RaceWeekendScreen::skip() {
    if (phase != Phase::Running) return;
    // Reveals the rest at once, so the feed and the progress stand at the end. The result was
    // fixed in start(), so skipping changes nothing in it.
    if (result) revealed = result->events.size();
    phase = Phase::Done;
}

void RaceWeekendScreen::finish() {
    game.change_screen(open_screen(ScreenId::Season, game));
}

// Puts the playback at a given moment, counted from the start. At two and a half line steps, three
// lines are shown and the timer stands at half a step. Negative times count as 0.
void RaceWeekendScreen::seek(int64_t clock_ms) {
    if (phase != Phase::Running || !result) return;
    clock = std::max<int64_t>(0, clock_ms);
    timer = static_cast<int>(clock % FEED_LINE_MS);
    const size_t lines = result->events.size();
    const auto shown = static_cast<size_t>(1 + clock / FEED_LINE_MS);
    // Stops one line short of the end when there is more than one line, so a seek never reveals
    // the finish: with 10 lines it shows 9 at most and leaves the last to update().
    revealed = std::min(shown, lines > 1 ? lines - 1 : lines);
}

// The views point into the result's own strings, so they must not be kept after the result is
// replaced or reset.
std::vector<std::string_view> RaceWeekendScreen::feed_lines() const {
    std::vector<std::string_view> out;
    if (!result) return out;
    const size_t shown = std::min(revealed, result->events.size());
    // Starts far enough along to show the newest FEED_SHOWN lines: 9 revealed with room for 7
    // starts at index 2. Comparing before subtracting keeps the unsigned value from wrapping when
    // fewer are shown.
    for (size_t i = shown > FEED_SHOWN ? shown - FEED_SHOWN : 0; i < shown; ++i)
        out.push_back(result->events[i]);
    return out;
}

// An entry needs both a usable car and a driver, so the smaller number decides: 3 usable cars and
// 2 drivers make 2 entries.
size_t RaceWeekendScreen::entry_count() const {
    if (!game.state) return 0;
    const GameState& st = *game.state;
    const auto usable =
        static_cast<size_t>(std::count_if(st.cars.begin(), st.cars.end(), racing::car_usable));
    return std::min(usable, st.drivers.size());
}

std::string RaceWeekendScreen::entries_line() const {
    const size_t n = entry_count();
    std::string names;
    // Names the first n drivers in list order. entry_count() is 0 without a career, so the state
    // is not touched in that case.
    for (size_t i = 0; i < n; ++i) {
        if (i) names += ", ";
        names += game.state->drivers[i].name;
    }
    return "Your entries (" + std::to_string(n) + "): " + names;
}

void RaceWeekendScreen::handle_event(const Event& e) {
    // Only the button of the current phase gets the event, so one that is not on screen cannot be
    // pressed.
    switch (phase) {
        case Phase::Ready:
            start_btn.handle_event(e);
            break;
        case Phase::Running:
            skip_btn.handle_event(e);
            break;
        case Phase::Done:
            continue_btn.handle_event(e);
            break;
    }
}

void RaceWeekendScreen::update(int dt) {
    start_btn.update(dt);
    skip_btn.update(dt);
    continue_btn.update(dt);
    if (phase != Phase::Running || !result) return;
    timer += dt;
    clock += dt;
    // Reveals one line at most per call, however large dt is, and starts the next wait from zero.
    if (timer > FEED_LINE_MS) {
        timer = 0;
        // The last line (the chequered flag) stays up for one step before the classification.
        if (revealed >= result->events.size()) {
            revealed = result->events.size();
            phase = Phase::Done;
        } else {
            ++revealed;
        }
    }
}

// ---- drawing ----

void RaceWeekendScreen::draw(Surface& s) {
    const Palette& p = pal();
    const bool finale = race && race->is_gp;
    paint_v_gradient(s, p.BG_TOP,
                     !finale                     ? p.BG_BOT
                     : CURRENT_THEME() == "dark" ? FINALE_BOTTOM_DARK
                                                 : FINALE_BOTTOM);
    draw_header(s);
    switch (phase) {
        case Phase::Ready:
            draw_ready(s);
            break;
        case Phase::Running:
            draw_running(s);
            break;
        case Phase::Done:
            draw_done(s);
            break;
    }
}

void RaceWeekendScreen::draw_header(Surface& s) {
    const Palette& p = pal();
    const bool finale = race && race->is_gp;
    // The finale is gold, other races carry the team's livery, and without a career the accent
    // colour stands in. The ink is then chosen to suit the band.
    const Color band = finale ? p.GOLD : game.state ? livery(*game.state) : p.ACCENT;
    const Color ink = text_on(band);
    draw::rect(s, band, Rect{0, 0, SCREEN_W, 86});
    draw_text(s, utf8::upper(race ? race->name : "Circuit"), Point{24, 12},
              {.size = 34, .color = ink, .bold = true});
    // The details below need both the race and the career; without them the header is just the
    // title.
    if (!race || !game.state) return;
    std::string line = "ROUND " + std::to_string(race->round) + " OF " +
                       std::to_string(game.state->calendar.size()) + " " + MIDDOT + " SEASON " +
                       std::to_string(game.state->season);
    if (finale)
        line += std::string("  ") + MIDDOT + "  " + GRAND_PRIX_HOST + " " + EMDASH +
                " Founder & CEO " + SPONSOR_CEO;
    draw_text(s, line, Point{26, 54}, {.size = 15, .color = ink});
    if (finale)
        draw_text(s, std::string("DOUBLE POINTS ") + MIDDOT + " 2.5x PRIZES", Point{1256, 24},
                  {.size = 17, .color = ink, .bold = true, .right = true});
}

void RaceWeekendScreen::draw_ready(Surface& s) {
    const Palette& p = pal();
    if (race && race->is_gp) {
        // Additive blending lightens the backdrop instead of covering it. Subtracting the radius
        // of 260 from both coordinates centres the glow on (640, 300).
        s.blit(*glow(260, p.GOLD, 1.0), Point{640 - 260, 300 - 260}, std::nullopt, Blend::Add);
        draw_text(s, "THE SEASON FINALE", Point{640, 200},
                  {.size = 20, .color = p.GOLD, .bold = true, .center = true});
        draw_text(s, ascii_upper(GRAND_PRIX_NAME), Point{640, 260},
                  {.size = 56, .color = p.TEXT, .bold = true, .center = true});
        draw_text(s, std::string(SPONSOR_NAME) + " presents the crowning race of the Ostrel League",
                  Point{640, 330}, {.size = 17, .color = p.TEXT_MUTED, .center = true});
    } else {
        draw_text(s, "RACE WEEKEND", Point{640, 240},
                  {.size = 48, .color = p.TEXT, .bold = true, .center = true});
    }
    draw_text(s, entries_line(), Point{640, 420},
              {.size = 18, .color = p.GREEN, .bold = true, .center = true});
    draw_text(s,
              std::string("20-car grid ") + MIDDOT + " top 10 score points " + MIDDOT +
                  " prize money for every finisher",
              Point{640, 460}, {.size = 15, .color = p.TEXT_MUTED, .center = true});
    start_btn.draw(s);
}

// Returns the circuit picture for canvas scale k, redrawing it only when the theme or the scale
// has changed since the last call. The reference stays good until the next redraw or on_enter().
const Surface& RaceWeekendScreen::track_layer(int k) {
    if (track_ && track_theme_ == CURRENT_THEME() && track_->real_width() == TRACK_RECT.w * k)
        return *track_;
    const Palette& p = pal();
    // Drawn once at the canvas's real resolution: hundreds of quads are too many for every frame.
    track_ = Surface::make(TRACK_RECT.w * k, TRACK_RECT.h * k, true);
    track_theme_ = CURRENT_THEME();
    Surface& t = *track_;
    // Moves points from canvas coordinates to the picture's own and scales them: a point 10 to the
    // right of the panel's edge lands at x = 20 when k is 2.
    auto local = [&](const std::vector<PointF>& pts) {
        std::vector<PointF> out;
        out.reserve(pts.size());
        for (const PointF& q : pts)
            out.emplace_back((q.x - TRACK_RECT.x) * k, (q.y - TRACK_RECT.y) * k);
        return out;
    };
    const auto centre = local(circuit);
    const auto inner = local(art::offset_loop(circuit, -12)),
               outer = local(art::offset_loop(circuit, 12));
    // The kerb loops lie 3 units beyond the road's edges on both sides. The kerb is painted across
    // the full width first and the asphalt over it, so only those 3 units stay visible.
    const auto kerb_in = local(art::offset_loop(circuit, -15)),
               kerb_out = local(art::offset_loop(circuit, 15));
    const size_t n = centre.size();
    // Too few points to enclose an area; the empty picture is kept and returned.
    if (n < 3) return t;
    draw::polygon(t, p.CITY_PARK, inner);
    draw::aalines(t, dim(p.CITY_PARK, 30), true, inner);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Halving the index makes a stripe two segments long: 0 and 1 are red, 2 and 3 white, and
        // so on.
        draw::polygon(t, (i / 2) % 2 == 0 ? KERB_RED : KERB_WHITE,
                      {kerb_out[i], kerb_out[j], kerb_in[j], kerb_in[i]});
    }
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point to the first, closing the loop.
        const size_t j = (i + 1) % n;
        draw::polygon(t, ASPHALT, {outer[i], outer[j], inner[j], inner[i]});
    }
    draw::aalines(t, EDGE_LINE, true, outer);
    draw::aalines(t, EDGE_LINE, true, inner);
    // Joins point i to i + 2 and then skips to i + 6, so a dash covers two segments and leaves
    // four bare.
    for (size_t i = 0; i < n; i += 6)
        draw::line(t, DASH_COLOR, centre[i], centre[(i + 2) % n], 2 * k);
    // Lays seven pieces across the road at point 0, from the outer edge to the inner, alternating
    // light and dark, with a light one at both ends.
    for (int piece = 0; piece < 7; ++piece)
        draw::line(t, piece % 2 == 0 ? START_LIGHT : START_DARK,
                   lerp_point(outer[0], inner[0], piece / 7.0),
                   lerp_point(outer[0], inner[0], (piece + 1) / 7.0), 5 * k);
    return t;
}

void RaceWeekendScreen::draw_running(Surface& s) {
    const Palette& p = pal();
    const bool finale = race && race->is_gp;
    const Rect& tr = TRACK_RECT;
    draw_panel(s, tr);
    draw_text(s, "CIRCUIT MAP", Point{tr.x + 24, tr.y + 16},
              {.size = 15, .color = finale ? p.GOLD : p.ACCENT, .bold = true, .tracking = 1});
    draw_text(s, race ? race->name : "Circuit", Point{tr.right() - 24, tr.y + 18},
              {.size = 14, .color = p.TEXT_MUTED, .bold = true, .right = true});
    const int k = s.scale();
    // Placed in real pixels, hence the factor k: the picture is already at full resolution and
    // must not be scaled again.
    s.blit_real(track_layer(k), tr.x * k, tr.y * k);

    // Read without a test because start() enters Running only once there is a result.
    const auto& rows = result->classification;
    // The dots run in the order the feed's story has reached: the pole sitter leads away, the
    // winner crosses the line first.
    const std::vector<size_t> order = race::running_order(
        *result,
        phase == Phase::Done ? 1.0 : race_progress(revealed, result->events.size(), timer));
    std::optional<PointF> leader;
    // Counts down from the last place so that the leader is painted last, on top of the others.
    // The test comes before the decrement because an unsigned index cannot drop below 0.
    for (size_t place = order.size(); place-- > 0;) {
        // order holds row numbers: the row gives the colour and the name, while the place in the
        // order decides where the dot runs.
        const race::ClassRow& row = rows[order[place]];
        const PointF at = circuit[dot_index(clock, place, rows.size(), circuit.size())];
        const double r = row.is_player ? 7 : 5;
        const Color c = row.status == "DNF" ? dim(to_color(row.color), 90) : to_color(row.color);
        draw::circle(s, DOT_SHADOW, at, r + 2);
        draw::circle(s, c, at, r);
        if (row.is_player) draw::circle(s, DOT_RING, at, r + 3, 2);
        if (place == 0) leader = at;
    }
    // Drawn after the loop, so no dot covers the leader's name.
    if (leader && !order.empty())
        draw_text(s, "P1 " + rows[order.front()].driver, PointF(leader->x, leader->y - 16),
                  {.size = 12, .color = p.GOLD, .bold = true, .center = true});
    draw_text(s,
              "LAP " +
                  std::to_string(lap_number(revealed, result ? result->events.size() : 0, timer)) +
                  " / " + std::to_string(RACE_LAPS),
              Point{tr.centerx(), tr.bottom() - 26},
              {.size = 14, .color = p.TEXT_MUTED, .bold = true, .center = true});

    const Rect& fr = FEED_RECT;
    draw_panel(s, fr);
    draw_text(s, "LIVE FROM THE CIRCUIT", Point{fr.x + 26, fr.y + 18},
              {.size = 17, .color = p.ACCENT, .bold = true});
    const auto lines = feed_lines();
    int y = fr.y + 60;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines arrive oldest first, so the last one is the newest and gets the larger, bold type.
        const bool newest = i + 1 == lines.size();
        TextStyle font{
            .size = newest ? 16 : 14, .color = newest ? p.TEXT : p.TEXT_MUTED, .bold = newest};
        // Long lines (long team names) step down in size rather than run out of the panel.
        while (font.size > 11 && measure_text(lines[i], font).w > fr.w - 52) --font.size;
        draw_text(s, lines[i], Point{fr.x + 26, y}, font);
        y += newest ? 44 : 38;
    }
    skip_btn.draw(s);
}

void RaceWeekendScreen::draw_done(Surface& s) {
    const Palette& p = pal();
    draw_text(s, "FINAL CLASSIFICATION", Point{24, 106},
              {.size = 22, .color = p.TEXT, .bold = true});
    if (result && result->player_raced)
        draw_text(s,
                  "You scored " + count_noun(result->player_points, "pt") + " and earned " +
                      money(result->player_prize),
                  Point{1256, 110}, {.size = 17, .color = p.GOLD, .bold = true, .right = true});
    if (result) {
        const Color medals[3] = {p.GOLD, medal_silver(), BRONZE};
        const auto& rows = result->classification;
        // Fills two columns of ten: row 13 goes to the right column at y = 146 + 3 * 44 = 278.
        // Rows past the twentieth have no place on screen and are left out.
        for (size_t i = 0; i < rows.size() && i < 20; ++i) {
            const race::ClassRow& row = rows[i];
            const Rect r{i < 10 ? 20 : 650, 146 + static_cast<int>(i % 10) * 44, 610, 38};
            const Color team = to_color(row.color);
            draw::rect(s, row.is_player ? p.BG_PANEL_HI : p.BG_PANEL, r, 0, 8);
            if (row.is_player) draw::rect(s, team, r, 2, 8);
            draw_text(s, std::to_string(row.pos), Point{r.x + 26, r.centery()},
                      {.size = 17,
                       .color = i < 3 ? medals[i] : p.TEXT_MUTED,
                       .bold = true,
                       .center = true});
            draw::rect(s, team, Rect{r.x + 46, r.y + 8, 6, r.h - 16}, 0, 3);
            draw_text(s, row.driver, Point{r.x + 62, r.y + 4},
                      {.size = 15, .color = p.TEXT, .bold = true});
            draw_text(s, row.team, Point{r.x + 62, r.y + 22}, {.size = 11, .color = p.TEXT_MUTED});
            // Retired cars show DNF in place of points and leave the loop early, so the points
            // text further down is not drawn over it.
            if (row.status == "DNF") {
                // A retired player's car still earns its prize; the header's total counts it.
                int right = r.right() - 14;
                // The drawn text's rectangle tells where the prize begins, and DNF is
                // right-aligned 12 to the left of that, so the two never collide however long the
                // sum is.
                if (row.is_player && row.prize > 0)
                    right =
                        draw_text(s, "+" + money_short(row.prize), Point{right, r.y + 6},
                                  {.size = 13, .color = p.TEXT_DIM, .bold = true, .right = true})
                            .x -
                        12;
                draw_text(s, "DNF", Point{right, r.y + 6},
                          {.size = 13, .color = p.ACCENT, .bold = true, .right = true});
                continue;
            }
            std::string figure = count_noun(row.pts, "pt");
            // Prize money is shown on the player's rows only; other teams' rows give just the
            // points.
            if (row.is_player && row.prize > 0) figure += "   +" + money_short(row.prize);
            draw_text(s, figure, Point{r.right() - 14, r.y + 6},
                      {.size = 13,
                       .color = row.pts > 0 ? p.GOLD : p.TEXT_DIM,
                       .bold = true,
                       .right = true});
        }
    }
    continue_btn.draw(s);
}

}  // namespace kestavo
