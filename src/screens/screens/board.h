#pragma once
// The board report: a one-page quarterly review of the whole career, reached from the HQ's
// weekly finances. Everything is read from the live state every frame; the page changes
// nothing. It belongs to the HQ tab, so HQ shows as active and BACK TO HQ leaves it.

#include <string>
#include <vector>

#include "record/models.h"
#include "rules/giving.h"
#include "screens/career_frame.h"
#include "screens/kit/hits.h"

namespace kestavo {

namespace board {

// Net worth (unsaturated) against the entry 13 weeks before the latest one, worked out wide.
struct QuarterChange {
    double pct = 0;       // 0 while there is nothing to compare with
    bool known = false;   // false: "since inception", or beyond
    bool beyond = false;  // the entry holds only a bound (past the int64 end): no change is told
    std::string text;
};
QuarterChange quarter_change(const std::vector<HistoryEntry>& history, long double net_worth);

// The player's 1-based place on the rich list; last (the list's length) when missing.
int64_t player_rank(const std::vector<economy::RichRow>& rows);

// "advanced" above +1 %, "held steady" above -1 %, otherwise "softened".
const char* trend_word(double pct);

}  // namespace board

class BoardScreen : public CareerScreen {
  public:
    explicit BoardScreen(Game& g) : CareerScreen(g, ScreenId::Board, ScreenId::Hq) {}

    void content_event(const Event& e) override;
    void draw_content(Surface& surface) override;
    void content_covers(std::vector<Rect>& out) const override;

    static constexpr Rect BACK{1130, 140, 128, 32};
    kit::HitList hits;  // rebuilt by every whole draw

    // What one frame reads from the state.
    struct Figures;

  private:
    void draw_head(Surface& s);
    void draw_headlines(Surface& s, const Figures& f);
    void draw_trend(Surface& s, const Figures& f);
    void draw_allocation(Surface& s, const Figures& f);
    void draw_statement(Surface& s, const Figures& f);
    void draw_remarks(Surface& s, const Figures& f);
};

}  // namespace kestavo
