#pragma once
// The career's home page: team status, the next race, this week's finances and
// the latest news. Its only controls cycle the headquarters and open the board report.

#include <string>
#include <string_view>
#include <vector>

#include "screens/career_frame.h"
#include "screens/kit/hits.h"

namespace kestavo {

class HQScreen : public CareerScreen {
  public:
    explicit HQScreen(Game& g) : CareerScreen(g, ScreenId::Hq) {}

    void content_event(const Event& e) override;
    void draw_content(Surface& surface) override;
    void content_covers(std::vector<Rect>& out) const override;

    // Makes the next owned office the headquarters (CHANGE).
    void cycle_hq();

    kit::HitList hits;  // rebuilt by every whole draw

  private:
    void draw_status(Surface& s);
    void draw_next_race(Surface& s);
    void draw_finances(Surface& s);
    void draw_news(Surface& s);
};

}  // namespace kestavo
