#pragma once
// The DRIVERS tab: the roster's four places across the top (two race seats, two reserves)
// and the driver market below, scrolled with the wheel, its bar and the keys.

#include <array>
#include <cstddef>
#include <vector>

#include "record/models.h"
#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "screens/kit/scroll.h"

namespace kestavo {

// Market indexes ordered by overall rating, best first; equal ratings keep the market's order.
std::vector<size_t> market_order(const GameState& state);

class DriversScreen : public CareerScreen {
  public:
    static constexpr int ROSTER_TOP = CONTENT_TOP + 40;
    static constexpr int CARD_W = 302;
    static constexpr int CARD_H = 158;
    static constexpr int CARD_PITCH = 313;
    // The roster card of a seat, 0 to 3.
    static constexpr Rect card_rect(size_t place) {
        return Rect{20 + CARD_PITCH * static_cast<int>(place), ROSTER_TOP, CARD_W, CARD_H};
    }
    static constexpr int MARKET_TOP = ROSTER_TOP + CARD_H + 16;
    static constexpr Rect MARKET_PANEL{20, MARKET_TOP + 32, 1240, 772 - (MARKET_TOP + 32) - 34};
    static constexpr int ROW_PITCH = 52;
    // In the margin right of the market's rows.
    static constexpr Rect MARKET_TRACK{MARKET_PANEL.right() - 11, MARKET_PANEL.y + 8, 6,
                                       MARKET_PANEL.h - 16};
    static constexpr int SCROLL_STEP = 40;

    static constexpr std::array<const char*, 4> SEAT_LABELS = {"RACE SEAT 1", "RACE SEAT 2",
                                                               "RESERVE", "RESERVE"};

    explicit DriversScreen(Game& g) : CareerScreen(g, ScreenId::Drivers) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void draw_content(Surface& surface) override;
    void content_covers(std::vector<Rect>& out) const override;

    // The market's length for `rows` drivers, and the furthest it scrolls.
    static int market_height(size_t rows) { return static_cast<int>(rows) * ROW_PITCH + 16; }
    static int scroll_limit(size_t rows);

    kit::ScrollList market{.offset = 0, .step = SCROLL_STEP};
    kit::ScrollBar market_bar{MARKET_TRACK};
    // Rebuilt by every whole draw: "renew", "up", "train", "release" (roster place) and "hire"
    // (market index).
    kit::HitList hits;

  private:
    void draw_roster(Surface& s);
    void draw_card(Surface& s, const Rect& card, size_t place);
    void draw_market(Surface& s);
};

}  // namespace kestavo
