/*
 * Draws the staff tab and turns presses on it into game operations. A full draw rebuilds the hit
 * list while painting, so content_event reacts to the areas the last full draw placed, and the
 * kind, key and index of an area pick the action. The selected role ties the two executive panels
 * together: a press on a card sets it and the candidates panel reads it at the next draw. A
 * candidate under negotiation goes to the negotiation table, whose dialog then gets events first
 * and reaches table_event through the hooks set in the constructor. Hiring, firing, training and
 * staffing go through perform.
 */
#include "screens/staff.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/money_text.h"
#include "base/palette.h"
#include "rules/hiring.h"
#include "rules/staff.h"
#include "screens/kit/cards.h"
#include "screens/kit/controls.h"
#include "screens/kit/fit.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// Tier 0 is muted and tier 2 gold; every other value, 1 included, falls through to blue, so a tier
// outside the range still gets a colour.
Color tier_color(int64_t tier) {
    const Palette& p = pal();
    if (tier == 0) return p.TEXT_MUTED;
    if (tier == 2) return p.GOLD;
    return p.BLUE;
}

// The departments' button frame: BG_PANEL, lit under the pointer when it can be pressed.
void frame_button(Surface& s, const Rect& r, bool hovered, const Color& outline,
                  const Color& outline_hover) {
    const Palette& p = pal();
    // The fill goes down before the one-pixel outline, which it would otherwise paint over.
    draw::rect(s, hovered ? p.BG_PANEL_HI : p.BG_PANEL, r, 0, 6);
    draw::rect(s, hovered ? outline_hover : outline, r, 1, 6);
}

// `text` centred on x with its top at `top`.
void top_centred(Surface& s, std::string_view text, double x, double top, const TextStyle& style) {
    // Only the horizontal position is centred, by moving left half the measured width. The style
    // must not ask for centring or right alignment itself, or the text would be shifted twice.
    draw_text(s, text, PointF(x - measure_text(text, style).w / 2.0, top), style);
}

}  // namespace

// Both hooks capture this, so they are tied to this very object: a copied or moved screen would
// carry hooks that still point at the old one.
StaffScreen::StaffScreen(Game& g) : CareerScreen(g, ScreenId::Staff) {
    negotiation.hooks.draw = [this](Surface& s) {
        negotiation.draw_table(s, state(), game.pointer());
    };
    negotiation.hooks.event = [this](const Event& e) { table_event(e); };
}

// Each entry starts afresh: a negotiation left open does not survive leaving the tab. The key set
// here has to be one staff::find_role knows, or the candidates panel stays blank.
void StaffScreen::enter_content() {
    role = "cfo";
    negotiation.close();
}

void StaffScreen::content_update(int dt) {
    negotiation.update(dt);
}

void StaffScreen::content_event(const Event& e) {
    // The dialog comes first, and an event it takes ends here. The hit list still holds the areas
    // of the panels behind the table, so asking it first would let a press reach through.
    if (negotiation.dialog.handle_event(e)) return;
    const auto hit = hits.pressed(e);
    if (!hit) return;
    GameState& st = state();
    if (hit->kind == "role") {
        role = hit->key;
    } else if (hit->kind == "fire") {
        const auto ex = st.execs.find(hit->key);
        const staff::ExecRole* exec_role = staff::find_role(hit->key);
        // With nobody in the role there is no name to put in the question, so the operation runs
        // unasked and its result is flashed.
        if (ex == st.execs.end()) return flash(perform(game, "fire_exec", {hit->key}));
        // Firing waits for the answer to this dialog. The action copies the key because hit is
        // local to this call, and it performs by key instead of keeping the iterator, which a
        // change to the executives could leave dangling.
        confirm(
            {.title = "FIRE EXECUTIVE?",
             .text = "Fire " + ex->second.name + ", your " +
                     std::string(exec_role ? exec_role->full_title : std::string_view(hit->key)) +
                     "? Severance is paid at once.",
             .confirm = "FIRE",
             .action = [this, key = hit->key] { flash(perform(game, "fire_exec", {key})); }});
    } else if (hit->kind == "negotiate") {
        const auto& pool = st.exec_market.get(hit->key, {});
        // The index was stored when the button was drawn, so it is checked against the pool as it
        // is now. A negative index would turn into a huge size_t and fail the same test.
        if (static_cast<size_t>(hit->index) < pool.size())
            negotiation.open(hit->key, pool[static_cast<size_t>(hit->index)]);
    } else if (hit->kind == "tier") {
        const OpResult r = perform(game, "cycle_dept_tier", {hit->key});
        flash(r);
    } else if (hit->kind == "train") {
        const OpResult r = perform(game, "train_dept", {hit->key});
        flash(r);
    } else if (hit->kind == "headcount") {
        // A refused hire says why (no office, no seat); a "-" at zero is just a no-op.
        const OpResult r = perform(game, "set_headcount", {hit->key, hit->index});
        // The index is the change in headcount. A refused -10 therefore stays silent while a
        // refused +10 is flashed; a successful change is flashed in both directions.
        if (r.ok || hit->index > 0) flash(r);
    }
}

// Reached through the dialog's event hook. The slider is asked first, and only events it leaves
// alone are tested against the table's own buttons, which live in a hit list separate from the
// screen's.
void StaffScreen::table_event(const Event& e) {
    if (negotiation.slider_event(e)) return;
    const auto hit = negotiation.hits.pressed(e);
    if (!hit) return;
    if (hit->kind == "equity") {
        negotiation.step_equity(static_cast<int>(hit->index));
    } else if (hit->kind == "cancel") {
        negotiation.close();
    } else if (hit->kind == "confirm" && negotiation.candidate) {
        const auto& pool = state().exec_market.get(negotiation.role, {});
        // The hire operation wants a position in the pool, so the candidate is searched for by
        // value at the moment of confirming. One opened at index 2 who has since moved up to index
        // 1 is sent as 1, and one who has gone gives a failure instead of hiring whoever took the
        // place.
        const auto at = std::find(pool.begin(), pool.end(), *negotiation.candidate);
        const OpResult r =
            at == pool.end()
                ? OpResult::fail("No such candidate")
                : perform(game, "hire_exec",
                          {negotiation.role, at - pool.begin(),
                           static_cast<double>(negotiation.offer()), negotiation.equity});
        flash(r);
        // A refused hire leaves the table open with the offer as it stands, so the player can
        // change it and try again.
        if (r.ok) negotiation.close();
    }
}

// Reports the three panels only; the title and the capacity line above them are not included. A
// panel added to the screen needs its rectangle in this list too.
void StaffScreen::content_covers(std::vector<Rect>& out) const {
    for (const Rect& r : {EXECS_PANEL, CANDIDATES_PANEL, DEPTS_PANEL})
        out.push_back(panel_cover(r));
}

void StaffScreen::draw_content(Surface& s) {
    // Nothing behind the negotiation can change while it is open: draw it once, then reuse it.
    kit::FrozenBackdrop& behind = negotiation.backdrop;
    // This early return also skips hits.rebuild, so the hit list stays as it was in the captured
    // frame. Anything that has to move while the table is open belongs in draw_overlay, not in the
    // panels.
    if (negotiation.is_open() && behind.ready()) {
        behind.draw(s);
        return;
    }
    // Comes before the panels, because each of them adds its areas to the list as it paints.
    hits.rebuild();
    draw_header(s);
    draw_execs(s);
    draw_candidates(s);
    draw_departments(s);
    if (negotiation.is_open()) {
        // Runs on the first frame after opening, once the panels are painted. The rectangle starts
        // at CONTENT_TOP and ends at SCREEN_H - TICKER_H, so the ticker strip stays out of the
        // frozen picture.
        behind.capture(s, Rect{0, CONTENT_TOP, SCREEN_W, SCREEN_H - TICKER_H - CONTENT_TOP},
                       Negotiation::DIM_TINT, Negotiation::DIM_ALPHA);
        // Drawn at once, so the first frame already shows the dimmed picture that later frames
        // reuse.
        behind.draw(s);
    }
}

void StaffScreen::draw_overlay(Surface& s) {
    negotiation.draw(s);
}

void StaffScreen::draw_header(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    panel_title(s, "Staff & Executives", PointF(20, CONTENT_TOP + 2), 24);
    const int64_t used = staff::headcount(st);
    const int64_t cap = staff::capacity(st);
    // The test for no capacity has to come first: 0/0 also satisfies used >= cap and would turn
    // gold. So 0/0 takes the accent colour, 5/5 gold and 4/5 green.
    const Color tone = cap <= 0 ? p.ACCENT : used >= cap ? p.GOLD : p.GREEN;
    draw_text(s,
              "capacity " + std::to_string(used) + "/" + std::to_string(cap) + "   " + MIDDOT +
                  "   payroll " + money(staff::staff_wages(st) + staff::exec_wages(st)) + "/wk",
              PointF(SCREEN_W - 20, CONTENT_TOP + 13),
              {.size = 13, .color = tone, .bold = true, .right = true});
    if (cap <= 0)
        draw_text(s,
                  std::string("You need an OFFICE building to hire ") + EMDASH +
                      " buy one in the WORLD tab, then staff up here.",
                  PointF(300, CONTENT_TOP + 13), {.size = 12, .color = p.ACCENT, .bold = true});
}

void StaffScreen::draw_execs(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    const Pointer mouse = game.pointer();
    const Rect panel = EXECS_PANEL;
    draw_panel(s, panel);
    draw_text(s, "C-SUITE", PointF(panel.x + 16, panel.y + 10), {.size = 13, .bold = true});
    int y = panel.y + 34;
    for (const staff::ExecRole& r : staff::EXEC_ROLES) {
        const Rect card{panel.x + 10, y, 540, 106};
        // Moved on here, not at the end of the loop, because a vacant role leaves through
        // continue. The fifth card ends at 34 + 4 * 112 + 106 = 588 of the panel's 592, so there
        // is no room for a sixth.
        y += 112;  // five cards end inside the panel
        const bool selected = role == r.key;
        draw::rect(s, selected ? p.BG_PANEL_HI : p.BG_INSET, card, 0, 6);
        draw::rect(s, selected ? liv : p.BORDER, card, 1, 6);
        // The whole card selects the role, whether it is filled or vacant.
        hits.add(card, "role", 0, std::string(r.key));

        const auto held = st.execs.find(r.key);
        const bool filled = held != st.execs.end();
        kit::flat_button(s, Rect{card.x + 12, card.y + 10, 52, 24}, r.title,
                         {.fill = filled ? liv : p.BORDER_HI,
                          .text = text_on(filled ? liv : p.BORDER_HI),
                          .radius = 6,
                          .size = 12});
        draw_text(s, r.full_title, PointF(card.x + 74, card.y + 8), {.size = 14, .bold = true});
        draw_text(s, r.description, PointF(card.x + 74, card.y + 28),
                  {.size = 11, .color = p.TEXT_MUTED});
        // Everything below reads the executive through held, which is the end iterator for a
        // vacant role.
        if (!filled) {
            draw_text(s, std::string("VACANT ") + EMDASH + " click to view candidates",
                      PointF(card.x + 12, card.y + 58), {.size = 12, .color = p.TEXT_DIM});
            continue;
        }
        const Executive& ex = held->second;
        // draw_text hands back the rectangle it covered, which lets the rating badge sit 10 pixels
        // after a name of any length.
        const Rect name =
            draw_text(s, ex.name, PointF(card.x + 12, card.y + 48), {.size = 15, .bold = true});
        kit::rating_badge(s, Rect{name.right() + 10, name.centery() - 9, 44, 18}, ex.rating,
                          p.GREEN, 11, 5);
        // Equity is stored as a fraction: 0.0125 is multiplied by 100 and shown as 1.25. A missing
        // or zero share leaves the salary alone on the line.
        std::string pay = money(ex.salary) + "/wk";
        // Equity moves in 0.25 % steps: two decimals.
        if (ex.equity.value_or(0.0) > 0)
            pay += std::string("  ") + MIDDOT + "  " + percent(*ex.equity * 100.0, 2) + " equity";
        draw_text(s, pay, PointF(card.x + 12, card.y + 74),
                  {.size = 12, .color = p.GOLD, .bold = true});
        const Rect fire{card.right() - 76, card.y + 62, 64, 30};
        kit::flat_button(s, fire, "FIRE",
                         {.fill = mouse.over(fire) ? p.BG_PANEL_HI : p.BG_PANEL,
                          .text = p.ACCENT,
                          .border = p.ACCENT,
                          .radius = 6,
                          .size = 11});
        // Added after the card, so it lies on top and acts instead of selecting.
        hits.add(fire, "fire", 0, std::string(r.key));
    }
}

void StaffScreen::draw_candidates(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Color liv = livery(st);
    const Pointer mouse = game.pointer();
    const Rect panel = CANDIDATES_PANEL;
    draw_panel(s, panel);
    const staff::ExecRole* r = staff::find_role(role);
    // A role key without an entry leaves just the empty panel, with no buttons to press.
    if (!r) return;
    draw_text(s, std::string("CANDIDATES ") + EMDASH + " " + ascii_upper(r->full_title),
              PointF(panel.x + 16, panel.y + 10), {.size = 13, .bold = true});
    const bool vacant = !st.execs.contains(r->key);
    if (!vacant)
        draw_text(s,
                  std::string("role filled ") + EMDASH + " fire your current exec to replace them",
                  PointF(panel.right() - 16, panel.y + 12),
                  {.size = 11, .color = p.TEXT_DIM, .right = true});
    const int64_t cap = staff::capacity(st);
    // Hiring needs an empty role, an office and a free place. With 5 of 5 places taken the
    // candidates are still listed, but their buttons are dead.
    const bool live = vacant && cap > 0 && staff::headcount(st) < cap;
    const auto& pool = st.exec_market.get(r->key, {});
    // Three rows are all the panel holds: the third ends at 36 + 2 * 64 + 58 = 222 of 232. Further
    // candidates in the pool are not shown.
    for (size_t i = 0; i < pool.size() && i < 3; ++i) {
        const Candidate& c = pool[i];
        const Rect row{panel.x + 10, panel.y + 36 + 64 * static_cast<int>(i), 644, 58};
        draw::rect(s, p.BG_INSET, row, 0, 6);
        draw_text(s, c.name, PointF(row.x + 12, row.y + 8), {.size = 15, .bold = true});
        draw_text(s, staff::role_effect_text(r->key, c.rating), PointF(row.x + 12, row.y + 32),
                  {.size = 11, .color = p.GOLD, .bold = true});
        kit::rating_badge(s, Rect{row.x + 250, row.y + 16, 46, 22}, c.rating,
                          kit::grade_color(c.rating, {{85, p.GREEN}, {72, p.GOLD}}, p.BORDER_HI),
                          12, 6);
        draw_text(s, "asks " + money(c.salary) + "/wk", PointF(row.x + 448, row.y + 20),
                  {.size = 12, .color = p.TEXT_MUTED, .right = true, .mono = true});
        const Rect button{row.right() - 150, row.y + 12, 138, 34};
        if (live) {
            kit::flat_button(s, button, "NEGOTIATE",
                             {.fill = kit::hover_fill(liv, mouse.over(button), 20),
                              .text = text_on(liv),
                              .radius = 6,
                              .size = 13});
            // The index is the position in the pool, which content_event uses to find the
            // candidate again.
            hits.add(button, "negotiate", static_cast<int64_t>(i), std::string(r->key));
        } else {
            // The dead button looks flat, ignores the pointer and registers no area, so a press on
            // it does nothing.
            kit::flat_button(s, button, "NEGOTIATE",
                             {.fill = p.BG_PANEL,
                              .text = p.TEXT_DIM,
                              .border = p.BORDER,
                              .radius = 6,
                              .size = 13});
        }
    }
}

void StaffScreen::draw_departments(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Pointer mouse = game.pointer();
    const Rect panel = DEPTS_PANEL;
    draw_panel(s, panel);
    draw_text(s, "DEPARTMENTS", PointF(panel.x + 16, panel.y + 10), {.size = 13, .bold = true});
    draw_text(s, std::string("set pay tier ") + MIDDOT + " hire by headcount",
              PointF(panel.right() - 16, panel.y + 12),
              {.size = 11, .color = p.TEXT_DIM, .right = true});
    // Rows are 54 high at a step of 60, so five of them end at 36 + 4 * 60 + 54 = 330 of the
    // panel's 348.
    int y = panel.y + 36;
    for (const staff::Department& d : staff::DEPARTMENTS) {
        const Rect row{panel.x + 10, y, 644, 54};
        y += 60;
        const std::string key(d.key);
        draw::rect(s, p.BG_INSET, row, 0, 6);
        draw_text(s, d.name, PointF(row.x + 12, row.y + 7), {.size = 14, .bold = true});
        draw_text(s, d.description, PointF(row.x + 12, row.y + 29),
                  {.size = 10, .color = p.TEXT_MUTED});

        const int64_t level = staff::dept_train(st, d.key);
        // At the maximum level the button loses its hover, its price and its hit area together, so
        // it shows the state but cannot be pressed.
        const bool top = level >= staff::TRAIN_MAX;
        const Rect train{row.right() - 400, row.y + 11, 86, 32};
        const bool train_hover = !top && mouse.over(train);
        frame_button(s, train, train_hover, p.BORDER, p.BORDER_HI);
        top_centred(s, top ? "TRAINED" : "TRAIN", train.centerx(), train.y + 5,
                    {.size = 11, .color = top ? p.TEXT_DIM : p.GOLD, .bold = true});
        std::string sub = "L";
        sub += std::to_string(level);
        if (!top)
            sub += std::string(" ") + MIDDOT + " " + money_short(staff::train_cost(st, d.key));
        top_centred(s, sub, train.centerx(), train.y + 19, {.size = 9, .color = p.TEXT_DIM});
        if (!top) hits.add(train, "train", 0, key);

        const int64_t tier = staff::dept_tier(st, d.key);
        // The tier indexes TIERS_NAME and TIER_WAGE, so it is clamped to 0..2 before the cast; a
        // negative value would otherwise become a huge index.
        const size_t t = static_cast<size_t>(std::clamp<int64_t>(tier, 0, 2));
        const Rect tb{row.right() - 306, row.y + 11, 100, 32};
        frame_button(s, tb, mouse.over(tb), p.BORDER, p.BORDER_HI);
        draw::circle(s, tier_color(tier), PointF(tb.x + 12, tb.y + 11), 3);
        draw_text(s, staff::TIERS_NAME[t], PointF(tb.centerx() + 6, tb.y + 11),
                  {.size = 12, .color = tier_color(tier), .bold = true, .center = true});
        // The pay for one employee is the department's base wage times the tier's factor. The cast
        // drops the fraction, so 1501.5 is shown as 1501.
        top_centred(
            s,
            money_short(static_cast<int64_t>(static_cast<double>(d.wage) * staff::TIER_WAGE[t])) +
                "/wk each",
            tb.centerx(), tb.y + 19, {.size = 9, .color = p.TEXT_DIM});
        hits.add(tb, "tier", 0, key);

        // Each number is the distance of a button's left edge from the row's right edge. The
        // buttons are 30 wide, so "-" ends at 136 and "+" starts at 100; the gap between them
        // holds the headcount.
        const std::pair<int, const char*> steps[] = {
            {200, "-10"}, {166, "-"}, {100, "+"}, {66, "+10"}};
        // Runs parallel to steps: entry k is what button k adds, and it travels to content_event
        // as the hit's index.
        const int64_t deltas[] = {-10, -1, 1, 10};
        for (size_t k = 0; k < 4; ++k) {
            const Rect b{row.right() - steps[k].first, row.y + 11, 30, 32};
            frame_button(s, b, mouse.over(b), p.BORDER_HI, p.BORDER_HI);
            draw_text(s, steps[k].second, b.center(),
                      {.size = std::string_view(steps[k].second).size() >= 2 ? 12 : 17,
                       .color = p.TEXT,
                       .bold = true,
                       .center = true});
            hits.add(b, "headcount", deltas[k], key);
        }
        // The headcount between − and +: a smaller font for five digits, thousands beyond.
        const int64_t n = st.staff.get(key, 0);
        // The box spans 135 to 101 from the right edge, just inside that gap, and 118 is its
        // middle. Moving a step button means moving these numbers too.
        kit::boxed_text(s, std::to_string(n), PointF(row.right() - 118, row.y + 27),
                        {.size = 15,
                         .color = n == 0 ? p.TEXT_DIM : p.TEXT,
                         .bold = true,
                         .center = true,
                         .mono = true},
                        Rect{row.right() - 135, row.y + 11, 34, 32},
                        {.shorter = {count_short(n)}, .min_size = 10, .shrink_first = true});
    }
}

}  // namespace kestavo
