#pragma once
// The SEASON tab: the calendar with the championship tables, the race archive, every
// driver's career record and the Hall of Fame. It only reads the league.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/models.h"
#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "screens/kit/scroll.h"

namespace kestavo {

// Career records ranked by titles, then wins, then points (ties keep the map's order).
std::vector<const DriverRecord*> records_ranking(const GameState& state);
// Career records ranked by Hall of Fame score (ties keep the map's order).
std::vector<const DriverRecord*> hall_of_fame(const GameState& state);

class SeasonScreen : public CareerScreen {
  public:
    static constexpr std::array<std::string_view, 4> VIEWS = {"SCHEDULE", "RACE RESULTS",
                                                              "DRIVER RECORDS", "HALL OF FAME"};
    static constexpr int BODY = CONTENT_TOP + 58;  // view bodies reach down to BODY_BOTTOM
    static constexpr int BODY_BOTTOM = 760;
    static constexpr int SCROLL_STEP = 40;  // per wheel notch

    explicit SeasonScreen(Game& g) : CareerScreen(g, ScreenId::Season) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void draw_content(Surface& surface) override;

    int view = 0;
    std::string table = "drivers";                           // or "teams"
    kit::ScrollList list{.offset = 0, .step = SCROLL_STEP};  // one offset, reset per view
    // The view's list as last drawn: its bar, its length and the height it scrolls in.
    kit::ScrollBar bar;
    int list_h = 0, view_h = 0;
    size_t selected = 0;

    // The empty-list line the current view shows ("No races run yet." ...), empty when none.
    std::string notice;
    // Rebuilt by every whole draw: "view" tabs, "table" toggles, "race" archive rows.
    kit::HitList hits;

  private:
    void draw_tabs(Surface& s);
    // Clamps the view's list, `content` long in `area`, and draws its bar in the panel's margin.
    void scrolled(Surface& s, const Rect& panel, const Rect& area, int content);
    void draw_schedule(Surface& s);
    void draw_calendar(Surface& s, const Rect& panel);
    void draw_championship(Surface& s, const Rect& panel);
    void draw_results(Surface& s);
    void draw_race_detail(Surface& s, const Rect& panel);
    void draw_records(Surface& s);
    void draw_hall_of_fame(Surface& s);
    bool is_player_driver(std::string_view name) const;
};

}  // namespace kestavo
