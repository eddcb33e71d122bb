// VENTURES: the startup market on the left with a FUND button per offer, the stakes held on
// the right with their multiple, their IPO odds and a sell button. Each list scrolls on its own.

#include <cstdio>

#include "base/money_text.h"
#include "rules/ventures.h"
#include "screens/chairman/screen.h"
#include "screens/kit/controls.h"
#include "screens/kit/scroll.h"
#include "screens/session.h"
#include "shell/draw.h"

namespace kestavo::chairman {

namespace {

// The two boxes are equally large and 16 apart: this one ends at x 632 and the holdings start at
// 648, so SPLIT_X at 640 lies in the middle of the gap. Move one box and the split has to move
// with it.
constexpr Rect VM_RECT{28, 236, 604, 510};
constexpr Rect VP_RECT{648, 236, 604, 510};
// The distance from the top of one card to the next: a 72-high card and a gap of 8. A list's
// length is its count times this plus 12 for margins, so six cards make 492 and fit the 510-high
// box, while seven make 572 and scroll.
constexpr int VROW_H = 80;
// The cards leave room at the right of their box for its scrollbar.
constexpr int CARD_W = 584;
// For the market box, whose right edge is 632, the track covers x 621 to 627. The cards start at
// 34 and are CARD_W wide, so they end at 618, clear of it.
constexpr Rect track_of(const Rect& box) {
    return Rect{box.right() - 11, box.y + 6, 6, box.h - 12};
}
// The wheel scrolls whichever list lies on the pointer's side of the panel's centre.
constexpr int SPLIT_X = 640;
// Room between a card's name and its stage or status pill.
constexpr int PILL_GAP = 8;

Color tier_color(std::string_view tier) {
    const Palette& p = pal();
    if (tier == "Series A") return p.GOLD;
    if (tier == "Series B") return p.GREEN;
    return p.ACCENT;
}

// A status other than these two exact strings counts as still private. draw_holdings tests the
// same strings for its border, label and odds, so a new status needs a case in both places.
Color status_color(std::string_view status) {
    const Palette& p = pal();
    if (status == "IPO'd") return p.GREEN;
    if (status == "Failed") return p.RED;
    return p.TEXT_MUTED;
}

// A card's name with a small pill right after it.
void name_and_pill(Surface& s, const Rect& card, std::string_view name, std::string_view label,
                   const Color& fill) {
    // The pill is placed from the rectangle the name really took up, so it follows names of
    // different length.
    const Rect drawn = draw_text(s, name, PointF(card.x + 14, card.y + 8),
                                 {.size = 17, .color = pal().TEXT, .bold = true});
    const Rect pill{drawn.right() + PILL_GAP, card.y + 10, kit::pill_width(label, 10, 14), 15};
    kit::pill(s, pill, label, fill, 10);
}

// Drawing comes before input here: each draw clamps the offsets, stores the lists' lengths and
// registers the visible buttons in cs.rows, and event() works from those results. Input therefore
// answers to the picture last drawn.
class VenturesPage final : public Page {
  public:
    void event(ChairmanScreen& cs, const Event& e) override {
        // The bars get the event first, and one that takes it ends the handling, so pressing or
        // dragging a bar does not also reach the lists or the buttons.
        if (market_bar_.handle(e, market_, market_h_, VM_RECT.h) ||
            holdings_bar_.handle(e, holdings_, holdings_h_, VP_RECT.h))
            return;
        // The keys, like the wheel, move the list on the pointer's side.
        const bool market = cs.mouse().x < SPLIT_X;
        // Only one list is offered the key. A pointer at exactly 640 counts as being over the
        // holdings.
        if (market ? market_.key(e, market_h_, VM_RECT.h)
                   : holdings_.key(e, holdings_h_, VP_RECT.h))
            return;
        if (e.type == EventType::MouseWheel) {
            (market ? market_ : holdings_).wheel(e);
            return;
        }
        cs.rows.click(e);
    }

    void draw(ChairmanScreen& cs, Surface& s) override {
        draw_market(cs, s);
        draw_holdings(cs, s);
    }

  private:
    // The fill has to come before the border, or it would paint over it.
    static void list_box(Surface& s, const Rect& r) {
        draw::rect(s, pal().BG, r, 0, 10);
        draw::rect(s, pal().BORDER, r, 1, 10);
    }

    void draw_market(ChairmanScreen& cs, Surface& s) {
        const Palette& p = pal();
        const GameState& st = cs.state();
        const Pointer mouse = cs.pointer();
        panel_title(s, "Venture Market", PointF(34, 206), 18);
        draw_text(s, "fund a startup for equity", PointF(218, 211),
                  {.size = 12, .color = p.TEXT_MUTED});
        list_box(s, VM_RECT);
        const Rect clip = VM_RECT.inflate(-6, -6);
        const auto& offers = st.venture_market;
        const int content = static_cast<int>(offers.size()) * VROW_H + 12;
        // The offset is clamped before it is used below; otherwise a list that has become shorter
        // could be drawn scrolled past its end.
        market_.clamp(content, VM_RECT.h);
        cs.list_extent(content, VM_RECT.h);
        // Kept for event(), which needs the length for the bar, the keys and their limits but does
        // not work it out itself.
        market_h_ = content;
        market_bar_.draw(s, content, VM_RECT.h, market_.offset, mouse);
        kit::ClipScope scope(s, clip);
        market_.visible_rows(offers.size(), VM_RECT.y + 6, VROW_H, 72, clip, [&](size_t k, int y) {
            const VentureOffer& o = offers[k];
            const Rect card{34, y, CARD_W, 72};
            draw::rect(s, p.BG_PANEL, card, 0, 8);
            name_and_pill(s, card, o.name, o.tier, tier_color(o.tier));
            draw_text(s,
                      o.sector + "  " + MIDDOT + "  " + fixed(o.stake * 100, 0) + "% stake  " +
                          MIDDOT + "  val " + money_short(o.valuation),
                      PointF(card.x + 14, card.y + 33), {.size = 12, .color = p.TEXT_MUTED});
            draw_text(s, "cheque " + money(o.ask), PointF(card.x + 14, card.y + 53),
                      {.size = 13, .color = p.CYAN, .bold = true});
            const Rect fund{card.right() - 132, card.y + 22, 118, 34};
            // Cash exactly equal to the cheque is enough. The test is repeated on each draw, so
            // the button changes as soon as the cash does.
            if (st.team.cash >= o.ask) {
                // Hovering is tested against the visible part of the button only, matching the
                // clipped click area registered below. A half-scrolled button does not light up
                // where it is cut off.
                const Color fill = kit::hover_fill(p.GREEN, mouse.over(fund.intersect(clip)), 25);
                kit::flat_button(s, fund, "FUND",
                                 {.fill = fill, .text = text_on(fill), .size = 14});
                // add_clipped can return null, so the action is attached only when there is a hit
                // to carry it.
                if (kit::Hit* hit =
                        cs.rows.add_clipped(fund, clip, "fund", static_cast<int64_t>(k), o.id))
                    hit->action = [&cs, k] {
                        // This runs on a later click, after the draw has returned, so the position
                        // is captured by value and the local reference to the offer is not. The
                        // rule takes the offer's position in the market, where sell_venture takes
                        // an id.
                        const OpResult r = perform(cs.game, "invest", {static_cast<int64_t>(k)});
                        cs.flash(r);
                    };
            } else {
                // Short of the cheque: drawn dim and not clickable.
                kit::flat_button(s, fund, "FUND",
                                 {.fill = p.BG_PANEL, .text = p.TEXT_DIM, .size = 14});
            }
        });
    }

    void draw_holdings(ChairmanScreen& cs, Surface& s) {
        const Palette& p = pal();
        const GameState& st = cs.state();
        const Pointer mouse = cs.pointer();
        panel_title(s, "Your Ventures", PointF(654, 206), 18);
        draw_text(s, "portfolio " + money_short(ventures::portfolio_value(st)), PointF(1246, 214),
                  {.size = 13, .color = p.GOLD, .bold = true, .right = true});
        list_box(s, VP_RECT);
        const auto& held = st.ventures;
        // There is no early return for an empty list: the code below then gets a length of 12,
        // which resets the stored length and the offset left by earlier holdings.
        if (held.empty()) {
            draw_text(s, "No startups funded yet.", PointF(950, 296),
                      {.size = 15, .color = p.TEXT_DIM, .center = true});
            draw_text(s, "Fund one on the left and ride it to IPO.", PointF(950, 322),
                      {.size = 13, .color = p.TEXT_DIM, .center = true});
        }
        const Rect clip = VP_RECT.inflate(-6, -6);
        const int content = static_cast<int>(held.size()) * VROW_H + 12;
        holdings_.clamp(content, VP_RECT.h);
        cs.list_extent(content, VP_RECT.h);
        holdings_h_ = content;
        holdings_bar_.draw(s, content, VP_RECT.h, holdings_.offset, mouse);
        kit::ClipScope scope(s, clip);
        holdings_.visible_rows(held.size(), VP_RECT.y + 6, VROW_H, 72, clip, [&](size_t k, int y) {
            const VentureHolding& v = held[k];
            const Rect card{654, y, CARD_W, 72};
            const Color status = status_color(v.status);
            const bool is_private = v.status != "IPO'd" && v.status != "Failed";
            draw::rect(s, p.BG_PANEL, card, 0, 8);
            if (v.status == "IPO'd" || v.status == "Failed") draw::rect(s, status, card, 2, 8);
            name_and_pill(s, card, v.name, ascii_upper(v.status), status);

            // Worked out once and used for the text, the colour of the multiple and the button's
            // label, so the three agree within a frame.
            const int64_t value = ventures::holding_value(v);
            draw_text(s,
                      "in " + money_short(v.invested) + "  \xE2\x86\x92  now " +
                          money_short(value) + "   " + MIDDOT + "   " + v.tier + " " + MIDDOT +
                          " val " + money_short(v.valuation),
                      PointF(card.x + 14, card.y + 33), {.size = 12, .color = p.TEXT_MUTED});
            const double mult = ventures::value_multiple(v);
            // Breaking even counts as up: 50,000 put in and now worth 50,000 shows green. A failed
            // venture shows red whatever the two figures are.
            const bool up = value >= v.invested && v.status != "Failed";
            const Rect drawn = draw_text(s, fixed(mult, 2) + "x", PointF(card.x + 14, card.y + 52),
                                         {.size = 15, .color = up ? p.GREEN : p.RED, .bold = true});
            if (is_private) {
                const PointF at(drawn.right() + 12, card.y + 55);
                // A chance of 0.04 reads "IPO odds 4%/wk". With no chance yet, the card counts
                // down the weeks to maturity instead.
                if (const double chance = ventures::ipo_chance(v); chance > 0) {
                    draw_text(s, "IPO odds " + fixed(chance * 100, 0) + "%/wk", at,
                              {.size = 11, .color = p.CYAN, .bold = true});
                } else {
                    const ventures::Tier* tier = ventures::find_tier(v.tier);
                    // A tier name that is not found gives null, and the first tier's maturity
                    // stands in. With a maturity of 10 and 7 weeks held, the card says 3w.
                    const int64_t maturity = (tier ? *tier : ventures::TIERS[0]).maturity;
                    draw_text(s, "IPO window in " + std::to_string(maturity - v.weeks) + "w", at,
                              {.size = 11, .color = p.TEXT_DIM});
                }
            }

            const Rect button{card.right() - 176, card.y + 22, 162, 34};
            // All three labels lead to the same sell_venture action; only the wording and colour
            // tell the cases apart. A failed venture shows no amount.
            std::string label = v.status == "Failed"  ? "CLEAR"
                                : v.status == "IPO'd" ? "CASH OUT " + money_short(value)
                                                      : "SELL " + money_short(value);
            const Color base = v.status == "Failed"  ? p.ACCENT
                               : v.status == "IPO'd" ? p.GOLD
                                                     : p.BG_PANEL_HI;
            const Color fill = kit::hover_fill(base, mouse.over(button.intersect(clip)), 25);
            kit::flat_button(s, button, label,
                             {.fill = fill, .text = text_on(fill), .border = status, .size = 13});
            if (kit::Hit* hit =
                    cs.rows.add_clipped(button, clip, "sell", static_cast<int64_t>(k), v.id))
                hit->action = [&cs, id = v.id] {
                    // The id is copied into the action, so the click names its holding without
                    // relying on its place in the list or on the reference v, which ends with the
                    // draw.
                    const OpResult r = perform(cs.game, "sell_venture", {id});
                    cs.flash(r);
                };
        });
    }

    kit::ScrollList market_{.offset = 0, .step = WHEEL_STEP};
    kit::ScrollList holdings_{.offset = 0, .step = WHEEL_STEP};
    // Each list's length as last drawn, and its bar.
    int market_h_ = 0, holdings_h_ = 0;
    kit::ScrollBar market_bar_{track_of(VM_RECT)}, holdings_bar_{track_of(VP_RECT)};
};

}  // namespace

// The class is local to this file, so other code gets the page through this function and uses it
// as a plain Page.
std::unique_ptr<Page> make_ventures_page() {
    return std::make_unique<VenturesPage>();
}

}  // namespace kestavo::chairman
