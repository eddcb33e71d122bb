#pragma once
// The STAFF tab: the C-suite on the left, the candidates for the selected role top right, the
// five departments bottom right, and the negotiation table for hiring an executive.

#include <string>

#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "screens/negotiation.h"

namespace kestavo {

class StaffScreen : public CareerScreen {
  public:
    static constexpr int TOP = CONTENT_TOP + 44;
    static constexpr Rect EXECS_PANEL{20, TOP, 560, 592};
    static constexpr Rect CANDIDATES_PANEL{596, TOP, 664, 232};
    static constexpr Rect DEPTS_PANEL{596, 416, 664, 348};

    explicit StaffScreen(Game& g);

    void enter_content() override;
    void content_event(const Event& e) override;
    void content_update(int dt) override;
    void draw_content(Surface& surface) override;
    void content_covers(std::vector<Rect>& out) const override;
    bool overlay_open() const override { return negotiation.is_open(); }
    void draw_overlay(Surface& surface) override;

    std::string role = "cfo";  // the selected role
    Negotiation negotiation;
    // Rebuilt by every whole draw: "role", "fire", "negotiate" (candidate index), "tier", "train",
    // "headcount" (delta) with the department or role key.
    kit::HitList hits;

  private:
    // The negotiation table's controls (Escape is the dialog's).
    void table_event(const Event& e);
    void draw_header(Surface& s);
    void draw_execs(Surface& s);
    void draw_candidates(Surface& s);
    void draw_departments(Surface& s);
};

}  // namespace kestavo
