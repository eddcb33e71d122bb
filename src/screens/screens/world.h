#pragma once
// WORLD: the 27 cities with their markets, an isometric picture of the viewed city with a pin
// for every property, and the city's property market with buy, sell and headquarters buttons.
// The player may view any city but trades only where the chairman is.

#include <optional>
#include <string>
#include <utility>

#include "art/city.h"
#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "screens/kit/scroll.h"

namespace kestavo {

class WorldScreen : public CareerScreen {
  public:
    explicit WorldScreen(Game& g) : CareerScreen(g, ScreenId::World) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void draw_content(Surface& surface) override;

    static constexpr int TOP = CONTENT_TOP + 44;
    // The city column ends above the ticker, leaving a strip for its "scroll for more" hint.
    static constexpr int CITY_HINT_H = 18;
    static constexpr Rect CITY_COL{16, TOP, 356, TICKER_BAND.y - CITY_HINT_H - TOP};
    static constexpr int CITY_ROW = 76;
    static constexpr int CITY_W = 344;
    static constexpr Rect VIEW{380, TOP, 880, 330};
    static constexpr Rect LIST{380, TOP + 342, 880, 800 - (TOP + 342) - 36};
    // The bars: right of the city rows, and in the margin right of the market's rows.
    static constexpr Rect CITY_TRACK{CITY_COL.right() - 6, CITY_COL.y, 6, CITY_COL.h};
    static constexpr Rect MARKET_VIEW{LIST.x + 6, LIST.y + 62, LIST.w - 12, LIST.h - 68};
    static constexpr Rect MARKET_TRACK{LIST.right() - 11, MARKET_VIEW.y, 6, MARKET_VIEW.h};

    std::string view_city;
    kit::ScrollList city_scroll{.offset = 0, .step = 50};
    kit::ScrollList scroll{.offset = 0, .step = 40};
    kit::ScrollBar city_bar{CITY_TRACK}, market_bar{MARKET_TRACK};
    int market_h = 0;  // the market list's length as last drawn
    std::string filter = "ALL";
    std::optional<std::string> sel_pid;
    kit::HitList hits;  // rebuilt by every whole draw

    // The tile top a property's pin stands on, in picture coordinates.
    PointF pin_top(const std::string& pid);

  private:
    void act(const kit::Hit& hit);
    void draw_status(Surface& s);
    void draw_cities(Surface& s);
    void draw_view(Surface& s);
    void draw_pins(Surface& s);
    void draw_market(Surface& s);

    std::optional<std::pair<std::string, art::CityPlan>> plan_;  // the viewed city's plan
};

}  // namespace kestavo
