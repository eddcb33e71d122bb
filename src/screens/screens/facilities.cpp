/*
 * Draws the campus tab and carries out building upgrades. Every whole draw refills two hit lists,
 * `schedule` from the list's buttons and `plan` from the shapes of the campus picture; a press on
 * either yields a building key, and `act` sends that key to an upgrade or to the signature
 * building's own path. The signature building has to be commissioned first, in a dialog that keeps
 * its own hit list and holds the chosen concept and typed name in `sig_sel` and `sig_name` until
 * the order succeeds or the dialog is opened anew.
 */
#include "screens/facilities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "base/money_text.h"
#include "record/models.h"
#include "rules/facilities.h"
#include "rules/league.h"
#include "screens/kit/controls.h"
#include "screens/kit/gauges.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// The key that stands for the signature building in the schedule; `act` compares against it to
// tell this building from the ordinary facilities.
const std::string SIGNATURE = "signature";
constexpr const char* LADDER =
    "UPGRADE LADDER   Entry Pavilion  \xE2\x86\x92  Plaza & Flags  \xE2\x86\x92  "
    "Marquee Sign  \xE2\x86\x92  Light Beacons  \xE2\x86\x92  Gold Crown";
constexpr const char* EN_DASH = "\xE2\x80\x93";  // –

// Texts built by appending (gcc 12 warns falsely on "L" + std::to_string(n)).
std::string join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) out += part;
    return out;
}

// "PLAZA & FLAGS" -> "Plaza & Flags".
std::string title_case(std::string_view text) {
    std::string out;
    bool start = true;
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        out += letter ? (start ? ascii_upper(c) : static_cast<char>(c | 0x20)) : c;
        start = !letter;
    }
    return out;
}

// Each bound belongs to the higher tier: 62 is POPULAR and 61.9 is still RESPECTED. The checks
// must run from the highest bound down.
std::string_view popularity_tier(double pop) {
    if (pop >= 80) return "BELOVED";
    if (pop >= 62) return "POPULAR";
    if (pop >= 45) return "RESPECTED";
    if (pop >= 28) return "EMERGING";
    return "UNKNOWN";
}

// Popularity now against the weekly history five entries back (the oldest when shorter).
double popularity_change(const GameState& st) {
    // Entries written before popularity was recorded read 0, below any real figure (1 to 99).
    std::vector<double> h;
    for (const HistoryEntry& e : st.history)
        if (e.pop >= 1.0) h.push_back(e.pop);
    if (h.size() < 2) return 0.0;
    return st.popularity - (h.size() >= 5 ? h[h.size() - 5] : h.front());
}

struct SignatureInfo {
    bool built = false;
    int64_t level = 0;
    std::string concept_name;  // empty with none built
    std::string name;
    Color accent;
};

// Gathers what the campus picture and the schedule show of the signature building, with a fallback
// for each part. A key that matches no known concept is shown as the concept's name and keeps the
// gold accent; a building without a name of its own takes the concept's.
SignatureInfo signature_info(const GameState& st) {
    SignatureInfo out;
    out.accent = pal().GOLD;
    if (st.signature.empty()) return out;
    out.built = true;
    // Callers index the tier table and draw pips with this level, so a figure out of range is
    // brought back here.
    out.level = std::clamp<int64_t>(racing::signature_level(st), 0, racing::MAX_FACILITY_LEVEL);
    const racing::SignatureType* type = racing::find_signature_type(st.signature.key.value_or(""));
    out.concept_name =
        type ? std::string(type->name) : st.signature.key.value_or("Signature Building");
    if (type) out.accent = type->accent;
    out.name = st.signature.name.value_or(out.concept_name);
    return out;
}

}  // namespace

// ---- events ----

void FacilitiesScreen::enter_content() {
    // Coming to the tab starts afresh: an open dialog, the chosen concept and a half-typed name
    // are all dropped.
    sig_dialog.close();
    sig_sel = "museum";
    sig_name = TextInput();
}

void FacilitiesScreen::content_event(const Event& e) {
    // The dialog gets the event first, and what it takes does not reach the buttons under it. The
    // schedule comes before the plan, and at most one of them acts on a press.
    if (sig_dialog.handle_event(e)) return;
    if (const auto hit = schedule.pressed(e)) {
        act(hit->key);
        return;
    }
    if (const auto hit = plan.pressed(e)) act(hit->key);
}

void FacilitiesScreen::content_update(int dt) {
    // The name field needs time to pass only while the dialog shows it.
    if (sig_open()) sig_name.update(dt);
}

void FacilitiesScreen::act(const std::string& key) {
    if (key == SIGNATURE)
        sig_action();
    else
        try_upgrade(key);
}

void FacilitiesScreen::try_upgrade(const std::string& key) {
    const OpResult r = perform(game, "upgrade_facility", {key});
    flash(r);
}

void FacilitiesScreen::sig_action() {
    // The same button and key serve both stages: with nothing built the press opens the dialog and
    // spends nothing, afterwards it buys the next level directly.
    if (state().signature.empty()) {
        open_commission();
        return;
    }
    const OpResult r = perform(game, "upgrade_signature");
    flash(r);
}

// Sets up a fresh choice and an empty name, then hands the dialog its two callbacks. The field is
// placed here, at 100 pixels below the dialog's top, while its caption, hint and counter are
// placed in `draw_commission`; moving one means moving the others.
void FacilitiesScreen::open_commission() {
    sig_sel = "museum";
    // As wide as the 14 characters it takes (the marquee's room), not the whole dialog.
    sig_name = TextInput(Rect{DIALOG.x + 32, DIALOG.y + 100, SIG_NAME_W, 40}, "",
                         "Name your landmark", SIG_NAME_MAX, 18);
    sig_dialog.open("commission", {},
                    {.tint = Color(10, 12, 16),
                     .alpha = 170,
                     .draw = [this](Surface& s) { draw_commission(s); },
                     .event =
                         [this](const Event& e) {
                             // The field sees every event the dialog passes on before the dialog's
                             // own areas are tried.
                             sig_name.handle_event(e);
                             dialog.click(e);
                         }});
}

// ---- drawing ----

art::CampusView FacilitiesScreen::campus_view() const {
    const GameState& st = state();
    art::CampusView v;
    for (size_t i = 0; i < art::CAMPUS_PLOTS.size(); ++i) {
        const std::string_view key = art::CAMPUS_PLOTS[i].key;
        // A plot whose key has no facility entry is labelled with the key itself.
        const racing::Facility* f = racing::find_facility(key);
        v.facilities[i] = {f ? std::string(f->name) : std::string(key),
                           racing::facility_level(st, key)};
    }
    const SignatureInfo sig = signature_info(st);
    // Level 0 tells the picture that nothing is built, so a commissioned building is shown at
    // level 1 or more even if its stored level is 0.
    v.signature = {sig.name, sig.built ? std::max<int64_t>(sig.level, 1) : 0, sig.accent};
    v.team = livery(st);
    v.team_name = st.team.name;
    return v;
}

void FacilitiesScreen::draw_content(Surface& s) {
    // Both lists are emptied before anything is drawn, as the plan's shapes and the schedule's
    // buttons are added during the drawing below.
    schedule.rebuild();
    plan.rebuild();
    page_title(
        s, "CAMPUS & INFRASTRUCTURE", "Racing Campus", 24, CONTENT_TOP + 2, 28,
        std::string("One integrated site ") + EMDASH +
            " every building unlocks car development, better drivers or sponsorship revenue.");
    draw_fan_base(s);
    const auto shapes = art::draw_campus_cached(s, SITE_PANEL, campus_view());
    // The first shape in painting order that holds the point wins, so the back ones go on top.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        plan.add_polygon(it->polygon, "building", 0, it->key);
    draw_schedule(s);
}

void FacilitiesScreen::draw_fan_base(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect r = FAN_PANEL;
    draw_panel(s, r);
    const double pop = st.popularity;
    draw_text(s, "FAN BASE & POPULARITY", PointF(r.x + 18, r.y + 10),
              {.size = 9, .color = p.TEXT_MUTED, .bold = true, .tracking = 2});

    const auto table = racing::popularity_table(st);
    const auto me = std::find_if(table.begin(), table.end(),
                                 [](const racing::PopularityRow& row) { return row.is_player; });
    // The rank is the player's position in the table counted from 1, so it relies on the table
    // being ordered from the most popular team down. Ranks 1 to 3 are shown in gold.
    const int64_t rank = (me - table.begin()) + 1;
    draw_text(s, join({"#", std::to_string(rank), " MOST POPULAR TEAM"}),
              PointF(r.right() - 18, r.y + 10),
              {.size = 9,
               .color = rank <= 3 ? p.GOLD : p.TEXT_MUTED,
               .bold = true,
               .right = true,
               .tracking = 1});

    char fans[64];
    // Shown in millions to one decimal: 2,340,000 fans read "2.3M".
    std::snprintf(fans, sizeof fans, "%.1fM", static_cast<double>(racing::fans_count(pop)) / 1e6);
    const Rect count = draw_text(s, fans, PointF(r.x + 18, r.y + 24),
                                 {.size = 22, .color = p.TEXT, .bold = true, .mono = true});
    draw_text(s, "FANS", PointF(count.right() + 8, r.y + 33),
              {.size = 9, .color = p.TEXT_DIM, .bold = true, .tracking = 1});

    char standing[64];
    std::snprintf(standing, sizeof standing, "%.0f/100", pop);
    const Rect tier =
        draw_text(s, std::string(popularity_tier(pop)) + "  " + MIDDOT + "  " + standing,
                  PointF(r.right() - 18, r.y + 28),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true, .right = true});
    const double delta = popularity_change(st);
    // A smaller change would round to 0.0 at one decimal, so it is left out. The text ends 10
    // pixels left of the tier label, whose width varies, which is why that label is drawn first
    // and its rectangle kept.
    if (std::fabs(delta) >= 0.05)
        draw_text(s, signed_fixed(delta, 1), PointF(tier.x - 10, r.y + 28),
                  {.size = 11, .color = delta >= 0 ? p.GREEN : p.RED, .bold = true, .right = true});

    const kit::Meter bar{.track = Rect{r.x + 18, r.y + 52, r.w - 36, 7},
                         .radius = 3,
                         .min_fill = 3,
                         .min_rule = kit::MinFill::Always};
    const Rect fill = kit::draw_meter(s, bar, pop, 100, p.ACCENT);
    // A gold marker two pixels wide at the end of the fill. At 11 pixels high it stands out 2
    // above and 2 below the 7-pixel track.
    draw::rect(s, p.GOLD, Rect{fill.right() - 1, bar.track.y - 2, 2, 11});
}

void FacilitiesScreen::draw_schedule(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Rect r = SCHEDULE_PANEL;
    const Pointer mouse = game.pointer();
    draw_panel(s, r);
    panel_title(s, "Facility Schedule", PointF(r.x + 18, r.y + 14), 19);
    const SignatureInfo sig = signature_info(st);
    // Counts the signature building and each plot above level 0, against the fixed total of 7.
    int built = sig.built ? 1 : 0;
    for (const art::CampusPlot& plot : art::CAMPUS_PLOTS)
        built += racing::facility_level(st, plot.key) > 0 ? 1 : 0;
    draw_text(s, std::to_string(built) + " / 7 BUILT", PointF(r.right() - 18, r.y + 20),
              {.size = 10, .color = p.TEXT_MUTED, .bold = true, .right = true, .tracking = 1});
    draw::rect(s, p.BORDER, Rect{r.x + 14, r.y + 46, r.w - 28, 1});

    // The pitch stays fractional so that rounding does not add up down the list. In a panel 600
    // high it is 542 / 7 = 77.43, which puts the last row 516 pixels down, where a whole pitch of
    // 77 would give 514. The row height is the whole part less an 8-pixel gap.
    const double pitch = (r.h - 58) / 7.0;
    for (size_t i = 0; i < 7; ++i) {
        const Rect row{r.x + 14, static_cast<int>(r.y + 52 + static_cast<double>(i) * pitch),
                       r.w - 28, static_cast<int>(pitch) - 8};
        // The row after the last plot is the signature building. The fixed 7 rows therefore need
        // `CAMPUS_PLOTS` to hold six entries; with fewer, a later row would read past its end.
        const bool is_sig = i == art::CAMPUS_PLOTS.size();
        const std::string key = is_sig ? SIGNATURE : std::string(art::CAMPUS_PLOTS[i].key);
        // From here on a null `f` marks the signature row, and `sig.built` separates its two
        // stages.
        const racing::Facility* f = is_sig ? nullptr : racing::find_facility(key);
        const int64_t level = is_sig ? sig.level
                                     : std::clamp<int64_t>(racing::facility_level(st, key), 0,
                                                           racing::MAX_FACILITY_LEVEL);
        const Color accent = is_sig ? sig.accent : art::campus_accent(key);

        if (mouse.over(row)) draw::rect(s, p.BG_PANEL_HI, row, 0, 4);
        draw::rect(s, accent, Rect{row.x, row.y + 3, 3, 16});
        std::string name = f ? std::string(f->name) : sig.built ? sig.name : "Signature Building";
        draw_text(s, name, PointF(row.x + 14, row.y + 1),
                  {.size = 14, .color = is_sig && sig.built ? p.GOLD : p.TEXT, .bold = true});
        draw_text(s, join({"L", level > 0 ? std::to_string(level) : EN_DASH}),
                  PointF(row.right(), row.y + 3),
                  {.size = 11, .color = p.TEXT_MUTED, .bold = true, .right = true, .mono = true});
        // Five pips at a pitch of 11 take 4 * 11 + 8 = 52 pixels, so they end 29 short of the
        // row's right edge and leave that room for the level text.
        kit::draw_pips(s, Point{row.right() - 81, row.y + 6}, 5, level, accent,
                       {.w = 8, .h = 7, .radius = 1, .pitch = 11});

        std::string effect;
        if (f) {
            effect = racing::facility_effect(*f, level);
        } else if (!sig.built) {
            effect = std::string("Commission a fan landmark ") + EMDASH + " 5 concepts";
        } else {
            // The lift grows by 1.1 a week per level, so level 3 reads "+3.3/wk". The tier table
            // counts from 0, which makes the entry at the current level the next one to reach: at
            // level 2 it is the third tier. At the top level there is no next entry, hence the
            // check before the lookup.
            effect = sig.concept_name + " " + MIDDOT + " fan lift +" +
                     fixed(1.1 * static_cast<double>(level), 1) + "/wk " + MIDDOT + " ";
            effect +=
                level < racing::MAX_FACILITY_LEVEL
                    ? "next: " + title_case(racing::SIGNATURE_TIERS[static_cast<size_t>(level)])
                    : std::string("crowned");
        }
        // The cut counts characters, not bytes, so a middle dot or dash in the text is not split.
        draw_text(s, utf8::first(effect, 58), PointF(row.x + 14, row.y + 21),
                  {.size = 9, .color = p.TEXT_DIM});

        const Rect button{row.x + 14, row.bottom() - 26, row.w - 14, 24};
        // A finished building leaves the loop pass here, before any price for a further level is
        // asked for and without adding an area to press.
        if (level >= racing::MAX_FACILITY_LEVEL) {
            kit::flat_button(
                s, button, "MAX LEVEL",
                {.fill = p.BG_INSET, .text = accent, .border = accent, .radius = 4, .size = 12});
            continue;
        }
        int64_t cost;
        std::string label;
        if (f) {
            cost = racing::facility_upgrade_cost(level, st, key);
            label = std::string("UPGRADE  ") + MIDDOT + "  " + money_short(cost);
        } else if (!sig.built) {
            cost = racing::signature_cost(st);
            label = std::string("COMMISSION  ") + MIDDOT + "  " + money_short(cost);
        } else {
            cost = racing::signature_cost(st);
            // The gain belongs to the level being bought, not the one already reached.
            const double gain =
                racing::signature_pop_gain(st.signature.key.value_or(""), level + 1);
            label = std::string("UPGRADE  ") + MIDDOT + "  " + money_short(cost) + "  " + MIDDOT +
                    "  +" + fixed(gain, 1) + " POP";
        }
        // Cash decides only the button's look. The area is added below in both cases, so pressing
        // a grey button still runs the operation and flashes its answer.
        if (st.team.cash >= cost) {
            const Color fill = kit::hover_fill(is_sig ? p.GOLD : p.ACCENT, mouse.over(button), 18);
            kit::flat_button(s, button, label,
                             {.fill = fill, .text = text_on(fill), .radius = 4, .size = 12});
        } else {
            kit::flat_button(s, button, label,
                             {.fill = p.BG_INSET,
                              .text = p.TEXT_DIM,
                              .border = p.BORDER,
                              .radius = 4,
                              .size = 12});
        }
        // The label carries the price: a double-click buys one level, not two.
        schedule.add(button, "upgrade", 0, key).shows = label;
    }
}

void FacilitiesScreen::draw_commission(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const Pointer mouse = game.pointer();
    // Clears the dialog's own areas, separate from the schedule's and the plan's, before the rows
    // and buttons below add theirs.
    dialog.rebuild();
    const Rect d = DIALOG;
    draw_panel(s, d, {.accent = p.GOLD});
    // The text is measured in the same style and at the surface's scale, then moved left by half
    // its width: 200 wide around a centre of 640 starts at 540.
    auto centred = [&](std::string_view text, int y, const TextStyle& style) {
        draw_text(s, text, PointF(d.centerx() - measure_text(text, style, s.scale()).w / 2.0, y),
                  style);
    };
    centred("SIGNATURE BUILDING", d.y + 18,
            {.size = 10, .color = p.GOLD, .bold = true, .tracking = 3});
    centred("Commission a Landmark", d.y + 34,
            {.size = 26, .color = p.TEXT, .bold = true, .serif = true});

    const int lx = d.x + 32, w = d.w - 64;
    const TextStyle caption{.size = 10, .color = p.TEXT_MUTED, .bold = true, .tracking = 2};
    draw_text(s, "NAME", PointF(lx, d.y + 84), caption);
    sig_name.draw(s);
    draw_text(s,
              "At most " + std::to_string(SIG_NAME_MAX) +
                  " characters; leave blank to use the concept's own name.",
              PointF(lx, d.y + 144), {.size = 10, .color = p.TEXT_DIM});
    // The counter uses characters like the limit it stands beside, so an accented letter counts as
    // one although it takes more bytes.
    draw_text(s,
              std::to_string(utf8::length(sig_name.value)) + " / " + std::to_string(SIG_NAME_MAX),
              PointF(lx + SIG_NAME_W + 12, d.y + 112), {.size = 12, .color = p.TEXT_DIM});

    draw_text(s, "CONCEPT", PointF(lx, d.y + 168), caption);
    int y = d.y + 184;
    for (const racing::SignatureType& t : racing::SIGNATURE_TYPES) {
        const Rect row{lx, y, w, 52};
        const bool selected = t.key == sig_sel;
        draw::rect(s, selected || mouse.over(row) ? p.BG_PANEL_HI : p.BG_INSET, row, 0, 4);
        draw::rect(s, selected ? t.accent : p.BORDER, row, 1, 4);
        draw::circle(s, t.accent, PointF(row.x + 22, row.centery()), 6);
        draw_text(s, t.name, PointF(row.x + 40, row.y + 8),
                  {.size = 15, .color = p.TEXT, .bold = true});
        draw_text(s, t.description, PointF(row.x + 40, row.y + 29),
                  {.size = 10, .color = p.TEXT_DIM});
        draw_text(s, join({"+", fixed(t.pop, 1), " POP"}), PointF(row.right() - 14, row.y + 8),
                  {.size = 13, .color = p.GREEN, .bold = true, .right = true, .mono = true});
        draw_text(s, "AT OPENING", PointF(row.right() - 14, row.y + 29),
                  {.size = 8, .color = p.TEXT_DIM, .bold = true, .right = true, .tracking = 1});
        // The handler runs on a later press, so it holds its own copy of the key. It only changes
        // the selection; the highlight follows when the dialog is next drawn.
        dialog.add(row, [this, key = std::string(t.key)] { sig_sel = key; });
        y += 58;
    }
    // `y` has already moved one pitch past the last row; going back 58 and adding the row's height
    // of 52 puts the ladder 8 pixels under that row, however many concepts there are.
    draw_text(s, LADDER, PointF(lx, y - 58 + 52 + 8), {.size = 9, .color = p.TEXT_DIM});

    const Rect cancel{lx, d.bottom() - 56, 130, 40};
    kit::flat_button(s, cancel, "CANCEL", kit::quiet_look(mouse.over(cancel), p.TEXT_MUTED, 4, 13));
    dialog.add(cancel, [this] { sig_dialog.close(); });

    const Rect commission{d.right() - 32 - 300, d.bottom() - 56, 300, 40};
    // The dialog is opened only while nothing is built, so the price is the first in the cost
    // table.
    const int64_t price = racing::SIGNATURE_COSTS.front();
    const std::string label = std::string("COMMISSION  ") + MIDDOT + "  " + money_short(price);
    // Unlike in the schedule, the button can be pressed only when the cash is there; the grey one
    // adds no area.
    if (st.team.cash >= price) {
        const Color fill = kit::hover_fill(p.GOLD, mouse.over(commission), 18);
        kit::flat_button(s, commission, label,
                         {.fill = fill, .text = text_on(fill), .radius = 4, .size = 14});
        // The concept and name are read at the moment of the press, so later clicks and typing
        // count. The dialog closes only on success, which keeps both choices in place for another
        // try after a refusal.
        dialog.add(commission, [this] {
            const OpResult r = perform(game, "build_signature", {sig_sel, sig_name.value});
            flash(r);
            if (r.ok) sig_dialog.close();
        });
    } else {
        kit::flat_button(
            s, commission, label,
            {.fill = p.BG_INSET, .text = p.TEXT_DIM, .border = p.BORDER, .radius = 4, .size = 14});
    }
}

}  // namespace kestavo
