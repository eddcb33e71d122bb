/*
 * Runs the table where a salary and an equity share are offered to a candidate. open() copies the
 * candidate, builds the salary slider and gives the modal dialog a copy of the owner's hooks, so
 * the hooks must be set before it is called. draw_table() then paints the offer and rebuilds the
 * list of pressable areas as it goes. The verdict is not stored: it comes from the slider, the
 * equity and the game state whenever it is asked for. A set candidate marks a live negotiation.
 */
#include "screens/negotiation.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/money_text.h"
#include "base/palette.h"
#include "rules/hiring.h"
#include "rules/listing.h"
#include "rules/staff.h"
#include "screens/career_frame.h"
#include "screens/kit/controls.h"
#include "screens/kit/gauges.h"
#include "shell/draw.h"

namespace kestavo {

namespace {

// The verdict line's offset below the centre.
constexpr int VERDICT_DY = 78;

}  // namespace

void Negotiation::open(std::string role_key, const Candidate& cand) {
    role = std::move(role_key);
    candidate = cand;
    backdrop.reset();
    equity = 0.0;
    // The slider works in int: an absurd asking salary from an edited save is held to a range
    // whose top (1.5 x) and steps still fit.
    const int64_t a = std::clamp<int64_t>(cand.salary, 0, 1'000'000'000);
    // A fortieth of the asking salary, but at least 1000: asking 200,000 gives steps of 5,000,
    // while asking 20,000 would give 500 and is raised to 1,000.
    const int step = static_cast<int>(std::max<int64_t>(1000, a / 40));
    // The offer runs from 60% to 150% of the asking salary and starts at it: asking 100,000 gives
    // a slider from 60,000 to 150,000.
    salary = Slider(Rect{CENTRE.x - 220, CENTRE.y - 18, 440, 20},
                    static_cast<int>(0.6 * static_cast<double>(a)),
                    static_cast<int>(1.5 * static_cast<double>(a)), static_cast<int>(a), step);
    // Works on a copy, so the owner's hooks stay as they were for the next opening. The fields set
    // below replace whatever the owner put there.
    kit::Modal::Dialog d = hooks;
    d.tint = DIM_TINT;
    d.alpha = DIM_ALPHA;
    // The dialog holds a pointer to this member, and the callback below holds this, so the object
    // must stay at its address while the dialog is open.
    d.frozen = &backdrop;
    d.closed = [this] {
        candidate.reset();
        backdrop.reset();
    };
    dialog.open("negotiation", {}, std::move(d));
}

// The candidate is tested first because it is dereferenced right after; with none the answer is
// false.
bool Negotiation::accepts(const GameState& state) const {
    return candidate &&
           staff::exec_accepts(*candidate, offer(), equity, economy::company_valuation(state));
}

// Cash equal to the fee is enough: an offer of 50,000 needs 200,000.
bool Negotiation::can_confirm(const GameState& state) const {
    return accepts(state) && state.team.cash >= fee();
}

// Sixteen steps of 0.25% lead from nothing to the 4% limit.
void Negotiation::step_equity(int dir) {
    equity = kit::step_fraction(equity, dir, EQUITY_STEP, 0.0, EQUITY_MAX);
}

void Negotiation::draw_table(Surface& s, const GameState& state, Pointer mouse) {
    // Comes before the early return, so the list of areas starts afresh even when there is no
    // candidate to draw.
    hits.rebuild();
    if (!candidate) return;
    const Palette& p = pal();
    const Color liv = livery(state);
    const int cx = CENTRE.x, cy = CENTRE.y;
    draw_panel(s, PANEL, {.radius = 12, .accent = liv});

    const staff::ExecRole* r = staff::find_role(role);
    // A role key that is not in the role table is shown as it stands.
    const std::string full_title = r ? std::string(r->full_title) : role;
    draw_text(s, std::string("NEGOTIATE ") + EMDASH + " " + candidate->name,
              PointF(cx, PANEL.y + 22), {.size = 22, .bold = true, .center = true});
    draw_text(s,
              full_title + "  " + MIDDOT + "  rating " + std::to_string(candidate->rating) + "  " +
                  MIDDOT + "  asking " + money(candidate->salary) + "/wk",
              PointF(cx, PANEL.y + 52), {.size = 13, .color = p.TEXT_MUTED, .center = true});

    const TextStyle caption{.size = 11, .color = p.TEXT_DIM, .bold = true};
    draw_text(s, "SALARY OFFER", PointF(cx - 220, cy - 44), caption);
    draw_text(s, money(offer()) + "/wk", PointF(cx + 220, cy - 48),
              {.size = 15, .color = p.GOLD, .bold = true, .right = true, .mono = true});
    salary.draw(s);

    draw_text(s, "EQUITY GRANT", PointF(cx - 220, cy + 22), caption);
    const Rect minus{cx + 96, cy + 16, 34, 30};
    const Rect plus{cx + 186, cy + 16, 34, 30};
    for (const auto& [b, label, dir] : {std::tuple{minus, "-", -1}, std::tuple{plus, "+", 1}}) {
        kit::flat_button(s, b, label,
                         {.fill = mouse.over(b) ? p.BG_PANEL_HI : p.BG_PANEL,
                          .text = p.TEXT,
                          .border = p.BORDER_HI,
                          .radius = 6,
                          .size = 17});
        // The direction is stored with the area, as the -1 or 1 that step_equity() takes.
        hits.add(b, "equity", dir);
    }
    // The equity is kept as a fraction, so 0.0125 is shown as 1.25; two decimals are needed for
    // quarter-percent steps.
    draw_text(s, percent(equity * 100.0, 2),
              PointF((minus.right() + plus.x) / 2.0, minus.centery()),
              {.size = 16, .bold = true, .center = true, .mono = true});
    draw_text(s, std::string("of the company ") + EMDASH + " paid dividends when public",
              PointF(cx - 220, cy + 52), {.size = 11, .color = p.TEXT_DIM});

    // The verdict stands clear above CONFIRM HIRE, not on its edge.
    const bool yes = accepts(state);
    draw_text(
        s, yes ? std::string("WILL ACCEPT") : std::string("WILL DECLINE ") + EMDASH + " offer more",
        PointF(cx - 220, cy + VERDICT_DY),
        {.size = 14, .color = yes ? p.GREEN : p.ACCENT, .bold = true});
    // Coloured apart from the verdict, because a willing candidate can still cost more than the
    // cash at hand; the accent colour then shows why CONFIRM HIRE is dead.
    draw_text(
        s, "signing fee " + money(fee()), PointF(cx + 220, cy + VERDICT_DY),
        {.size = 12, .color = state.team.cash >= fee() ? p.TEXT_MUTED : p.ACCENT, .right = true});

    const Rect confirm{cx - 220, PANEL.bottom() - 62, 280, 46};
    if (can_confirm(state)) {
        kit::flat_button(s, confirm, "CONFIRM HIRE",
                         {.fill = kit::hover_fill(p.GREEN, mouse.over(confirm), 20),
                          .text = text_on(p.GREEN),
                          .radius = 8,
                          .size = 16});
        hits.add(confirm, "confirm");
    } else {
        // Same place and label, but no area is recorded, so a press here finds no "confirm".
        kit::flat_button(s, confirm, "CONFIRM HIRE",
                         {.fill = p.BG_PANEL, .text = p.TEXT_DIM, .radius = 8, .size = 16});
    }
    const Rect cancel{cx + 72, PANEL.bottom() - 62, 148, 46};
    kit::flat_button(
        s, cancel, "CANCEL",
        {.fill = p.BG_PANEL, .text = p.TEXT, .border = p.BORDER_HI, .radius = 8, .size = 16});
    hits.add(cancel, "cancel");
}

}  // namespace kestavo
