/*
 * Gathers the choices for a new career and passes the finished state on to be played. on_enter()
 * resets the whole form, so nothing carries over from an earlier visit. Presses change the indices
 * style, livery, logo and tier, which point into the shared tables, and drawing reads those same
 * indices, so the preview follows a choice without any syncing. update() keeps START CAREER in
 * step with the company name and runs down the notice that refuse() puts up.
 */
#include "screens/new_game.h"

#include "base/brand.h"
#include "base/money_text.h"
#include "record/new_career.h"
#include "record/save.h"
#include "rules/league.h"
#include "screens/career_frame.h"
#include "screens/kit/controls.h"
#include "screens/kit/modal.h"
#include "screens/screen_id.h"
#include "screens/session.h"
#include "shell/draw.h"
#include "shell/logos.h"

namespace kestavo {

using racing::TRAIT_EFFECTS;

namespace {

// Signed copies of the table sizes, so that the wrap-around and the loops over int indices do not
// mix in size_t.
constexpr int STYLE_COUNT = static_cast<int>(TRAIT_EFFECTS.size());
constexpr int TIER_COUNT = static_cast<int>(START_TIERS.size());

const TextStyle SECTION{.size = 12, .bold = true, .tracking = 2};

void section(Surface& s, std::string_view text, int x, int y) {
    // The shared style leaves the colour out; it is taken from the palette at drawing time, so
    // captions follow a theme change.
    TextStyle st = SECTION;
    st.color = pal().TEXT_MUTED;
    draw_text(s, text, Point{x, y}, st);
}

}  // namespace

void NewGameScreen::on_enter() {
    manager_input = TextInput({80, 162, 540, 48}, "", "e.g.  Alex Vega", 20);
    company_input = TextInput({80, 250, 540, 48}, "", "e.g.  Vega Motorsport", 24);
    // The count is added before one is subtracted because % keeps the sign: with 5 styles, index 0
    // goes to (0 + 5 - 1) % 5 = 4, where (0 - 1) % 5 would give -1 and index outside the table.
    prev = Button(
        {80, 338, 44, 40}, "<", [this] { style = (style + STYLE_COUNT - 1) % STYLE_COUNT; },
        std::nullopt, std::nullopt, 20);
    next = Button(
        {576, 338, 44, 40}, ">", [this] { style = (style + 1) % STYLE_COUNT; }, std::nullopt,
        std::nullopt, 20);
    // The BACK callback captures the game instead of this, so it needs no member of the screen it
    // is leaving.
    Game* g = &game;
    back = Button(
        {810, 726, 130, 52}, "BACK", [g] { g->change_screen(open_screen(ScreenId::MainMenu, *g)); },
        std::nullopt, std::nullopt, 20);
    start = Button(
        {960, 726, 250, 52}, "START CAREER", [this] { start_career(); }, pal().ACCENT, std::nullopt,
        21, false);
    style = livery = logo = tier = 0;
    // Read once per visit. The locks, the caption and the refusal text use this copy, so they
    // agree with one another.
    cups = gold_cups();
    notice.clear();
    notice_ms = 0;
}

// The index is used unchecked, so it must lie between 0 and TIER_COUNT - 1.
bool NewGameScreen::tier_is_locked(int i) const {
    return tier_locked(START_TIERS[i].key, cups);
}

// A new refusal replaces the one on show and starts the full display time again; update() clears
// it when the time runs out.
void NewGameScreen::refuse(std::string why) {
    notice = std::move(why);
    notice_ms = TOAST_MS;
}

void NewGameScreen::start_career() {
    // Trimming means that a name made only of spaces counts as blank, the same test that update()
    // uses to enable the button.
    if (trim(company_input.value).empty())
        return refuse(std::string("Name your company first ") + EMDASH +
                      " type it under COMPANY NAME");
    if (tier_is_locked(tier)) return;  // a locked tier is never selected
    auto state = new_career(company_input.value, manager_input.value, TRAIT_EFFECTS[style].trait,
                            START_TIERS[tier].key, livery, LOGO_KEYS[logo]);
    // If no career could be made, the form stays open with its choices untouched.
    if (!state) return;
    play_career(game, std::move(*state));
}

void NewGameScreen::handle_event(const Event& e) {
    // The toggle comes first and ends the handling, so a press on it reaches nothing else on the
    // form.
    if (kit::ThemeToggle{TOGGLE}.press(e)) return;
    // Both fields get the event, whichever one it is aimed at, and neither ends the handling.
    manager_input.handle_event(e);
    company_input.handle_event(e);
    // Below this line the event is a left press that no button took, so the remaining tests look
    // only at its position.
    if (kit::press_buttons({&prev, &next, &back, &start}, e) || !e.is_left_press()) return;
    // START CAREER is drawn disabled while the name is blank; a press on it says why.
    if (start.rect.contains(e.pos)) return start_career();
    // Swatches are 40 wide at a pitch of 48, so they never overlap and one press matches one at
    // most. Index 9 lies in the second row at x = 80 + 48 = 128, y = 424 + 48 = 472.
    for (int i = 0; i < static_cast<int>(TEAM_COLORS.size()); ++i)
        if (swatch_rect(i).contains(e.pos)) livery = i;
    for (int i = 0; i < static_cast<int>(LOGO_KEYS.size()); ++i)
        if (logo_rect(i).contains(e.pos)) logo = i;
    for (int i = 0; i < TIER_COUNT; ++i) {
        if (!tier_rect(i).contains(e.pos)) continue;
        // A locked tier leaves the selection as it was and explains itself instead. start_career()
        // relies on this, as its own lock test returns without a word.
        if (!tier_is_locked(i)) {
            tier = i;
        } else {
            refuse(std::string(START_TIERS[i].label) + " is locked " + EMDASH + " it unlocks at " +
                   std::to_string(UNLOCK_CUPS) + " Gold-tier Constructors' Cups (" +
                   std::to_string(cups) + "/" + std::to_string(UNLOCK_CUPS) + ")");
        }
    }
}

void NewGameScreen::update(int dt) {
    start.enabled = !trim(company_input.value).empty();
    // The first test keeps an idle timer from counting on. With 30 ms left and dt = 40 the timer
    // ends at -10, the notice is cleared once, and later calls skip the line.
    if (notice_ms > 0 && (notice_ms -= dt) <= 0) notice.clear();
    manager_input.update(dt);
    company_input.update(dt);
    for (Button* b : {&prev, &next, &back, &start}) b->update(dt);
}

void NewGameScreen::draw(Surface& s) {
    const Palette& p = pal();
    paint_v_gradient(s, p.BG_TOP, p.BG_BOT);
    draw_text(s, "NEW CAREER", Point{80, 40},
              {.size = 13, .color = p.GOLD, .bold = true, .tracking = 4});
    draw_text(s, "Found Your Racing Company", Point{80, 58},
              {.size = 44, .color = p.TEXT, .bold = true, .serif = true});
    draw::rect(s, p.BORDER_HI, Rect{80, 120, 200, 1});

    section(s, "TEAM PRINCIPAL", 80, 140);
    manager_input.draw(s);
    section(s, "COMPANY NAME", 80, 228);
    company_input.draw(s);
    section(s, "MANAGEMENT STYLE", 80, 316);
    prev.draw(s);
    next.draw(s);
    const Rect box{134, 338, 432, 40};
    draw_panel(s, box, {.shadow = false});
    draw_text(s, TRAIT_EFFECTS[style].trait, PointF(box.centerx(), box.centery()),
              {.size = 20, .color = p.TEXT, .bold = true, .center = true, .serif = true});
    draw_text(s, TRAIT_EFFECTS[style].text, Point{80, 382}, {.size = 12, .color = p.GOLD});

    section(s, "TEAM LIVERY", 80, 402);
    for (int i = 0; i < static_cast<int>(TEAM_COLORS.size()); ++i) {
        const Rect r = swatch_rect(i);
        draw::rect(s, TEAM_COLORS[i].color, r, 0, 8);
        draw::rect(s, p.BORDER_HI, r, 1, 8);
        // The ring is drawn on a larger rectangle, so it frames the chosen swatch instead of
        // covering its colour.
        if (i == livery) draw::rect(s, p.TEXT, r.inflate(6, 6), 2, 10);
    }

    section(s, "COMPANY LOGO", 80, 522);
    // The logos take the chosen livery's colour, so picking another swatch recolours the whole
    // row.
    const Color col = TEAM_COLORS[livery].color;
    const std::string company = trim(company_input.value);
    const std::string initial = company.empty() ? "Your Team" : company;
    for (int i = 0; i < static_cast<int>(LOGO_KEYS.size()); ++i) {
        const Rect r = logo_rect(i);
        const bool sel = i == logo;
        draw::rect(s, sel ? p.BG_PANEL : p.BG_INSET, r, 0, 8);
        draw::rect(s, sel ? p.TEXT : p.BORDER, r, sel ? 2 : 1, 8);
        draw_logo(s, LOGO_KEYS[i], r.centerx(), r.centery(), 12, col, initial);
    }

    section(s, "STARTING BUDGET", 80, 624);
    // Shown only below the threshold; on reaching UNLOCK_CUPS the line disappears.
    if (cups < UNLOCK_CUPS)
        draw_text(s,
                  "DIAMOND & PLATINUM unlock at " + std::to_string(UNLOCK_CUPS) +
                      " Gold-tier Constructors' Cups (" + std::to_string(cups) + "/" +
                      std::to_string(UNLOCK_CUPS) + ")",
                  Point{240, 624}, {.size = 12, .color = p.TEXT_DIM});
    draw_tiers(s);
    // Each tier's own line: the easy ones promise no glory.
    draw_text(s, START_TIERS[tier].blurb, Point{80, 722}, {.size = 12, .color = p.TEXT_DIM});

    draw_preview(s);
    // Between the preview card and the buttons, right-aligned with START CAREER.
    if (!notice.empty())
        draw_text(s, notice, Point{1210, 696},
                  {.size = 13, .color = p.RED, .bold = true, .right = true});
    back.draw(s);
    // The colour given in on_enter() would go stale when the theme is switched on this screen, so
    // it is refreshed before drawing.
    start.color = p.ACCENT;
    start.draw(s);
    kit::ThemeToggle{TOGGLE}.draw(s, game.pointer());
}

void NewGameScreen::draw_tiers(Surface& s) const {
    const Palette& p = pal();
    for (int i = 0; i < TIER_COUNT; ++i) {
        const StartTier& t = START_TIERS[i];
        const Rect r = tier_rect(i);
        const bool locked = tier_is_locked(i), sel = i == tier;
        draw::rect(s, locked ? p.BG_INSET : p.BG_PANEL, r, 0, 10);
        draw::rect(s, sel ? t.tint : p.BORDER, r, sel ? 2 : 1, 10);
        // Painted after the border, so the tinted strip covers the card's top edge; its top
        // corners repeat the card's radius of 10 to stay inside the outline.
        draw::rect(s, locked ? p.BORDER : t.tint, Rect{r.x, r.y, r.w, 6}, 0, 0,
                   {.top_left = 10, .top_right = 10, .bottom_left = 0, .bottom_right = 0});
        const int cx = r.centerx();
        draw_text(s, t.label, PointF(cx, r.y + 16),
                  {.size = 12,
                   .color = locked ? p.TEXT_DIM : p.TEXT,
                   .bold = true,
                   .center = true,
                   .tracking = 1});
        if (locked)
            draw_text(s, "LOCKED", PointF(cx, r.y + 38),
                      {.size = 12, .color = p.TEXT_DIM, .bold = true, .center = true});
        else
            draw_text(s, money_short(t.cash), PointF(cx, r.y + 38),
                      {.size = 15,
                       .color = sel ? t.tint : p.TEXT,
                       .bold = true,
                       .center = true,
                       .mono = true});
    }
}

void NewGameScreen::draw_preview(Surface& s) const {
    const Palette& p = pal();
    const Color col = TEAM_COLORS[livery].color;
    const Rect card{760, 158, 440, 420};
    draw_panel(s, card);
    // Only the top corners are rounded, to match the card. The lower edge is straight because the
    // darker strip starts right there, at 158 + 86 = 244.
    draw::rect(s, col, Rect{760, 158, 440, 86}, 0, 0,
               {.top_left = 12, .top_right = 12, .bottom_left = 0, .bottom_right = 0});
    draw::rect(s, dim(col, 60), Rect{760, 244, 440, 8});
    const std::string company = trim(company_input.value);
    const std::string name = company.empty() ? "Your Team" : company;
    draw_logo(s, LOGO_KEYS[logo], 812, 201, 26, col, name);
    // Names of 18 characters or more drop to the smaller size. The length is counted in
    // characters, not bytes, so accented letters do not shrink a short name.
    const int size = utf8_length(name) < 18 ? 28 : 20;
    draw_text(s, name, Point{856, 185},
              {.size = size, .color = text_on(col), .bold = true, .serif = true});
    const std::string manager = trim(manager_input.value);
    const StartTier& t = START_TIERS[tier];
    const std::string rows[5][2] = {
        {"Team Principal", manager.empty() ? "\u2014" : manager},
        {"Style", TRAIT_EFFECTS[style].trait},
        {"Livery", TEAM_COLORS[livery].name},
        {"Budget", std::string(t.label) + "  \u00B7  " + money(t.cash)},
        {"Season", "1  \u00B7  Ostrel League"},
    };
    for (int i = 0; i < 5; ++i) {
        const int y = 288 + 54 * i;
        draw_text(s, rows[i][0], Point{790, y}, {.size = 16, .color = p.TEXT_MUTED});
        // Row 3 is the budget, picked out in gold by its position, so reordering the rows means
        // changing this index. The value sits 2 higher than its label to offset its larger type.
        draw_text(s, rows[i][1], Point{1170, y - 2},
                  {.size = 19, .color = i == 3 ? p.GOLD : p.TEXT, .bold = true, .right = true});
    }
    draw_text(s, GRAND_PRIX_HOST, PointF(980, 552),
              {.size = 14, .color = p.TEXT_DIM, .center = true});
}

}  // namespace kestavo
