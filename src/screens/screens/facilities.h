#pragma once
// The FACILITIES tab: the fan base, the campus site plan and the facility schedule. Clicking a
// schedule button or a building upgrades it; the signature site opens a commissioning dialog.

#include <string>
#include <string_view>

#include "art/campus.h"
#include "screens/career_frame.h"
#include "screens/kit/hits.h"
#include "screens/kit/modal.h"

namespace kestavo {

class FacilitiesScreen : public CareerScreen {
  public:
    static constexpr Rect FAN_PANEL{724, CONTENT_TOP + 2, 536, 70};
    static constexpr int BODY_TOP = CONTENT_TOP + 82;
    static constexpr int BODY_BOTTOM = SCREEN_H - TICKER_H - 12;
    static constexpr Rect SITE_PANEL{20, BODY_TOP, 838, BODY_BOTTOM - BODY_TOP};
    static constexpr Rect SCHEDULE_PANEL{872, BODY_TOP, SCREEN_W - 16 - 872,
                                         BODY_BOTTOM - BODY_TOP};
    static constexpr Rect DIALOG{SCREEN_W / 2 - 330, 96, 660, 600};
    // The landmark's name: as many characters as its marquee holds, in a field that fits them.
    static constexpr int SIG_NAME_MAX = 14;
    static constexpr int SIG_NAME_W = 300;

    explicit FacilitiesScreen(Game& g) : CareerScreen(g, ScreenId::Facilities) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void content_update(int dt) override;
    void draw_content(Surface& surface) override;
    bool overlay_open() const override { return sig_open(); }
    void draw_overlay(Surface& surface) override { sig_dialog.draw(surface); }
    bool text_focus() const override { return sig_open() && sig_name.active; }

    // What the site plan shows of the career.
    art::CampusView campus_view() const;

    bool sig_open() const { return sig_dialog.is_open(); }
    std::string sig_sel = "museum";
    TextInput sig_name;
    // Rebuilt while drawing: "upgrade" buttons (key = facility or "signature"), the plan's
    // building shapes, and the dialog's "concept" rows, "cancel" and "commission".
    kit::HitList schedule, plan, dialog;
    kit::Modal sig_dialog;

  private:
    void open_commission();
    void sig_action();
    void try_upgrade(const std::string& key);
    void act(const std::string& key);
    void draw_fan_base(Surface& s);
    void draw_schedule(Surface& s);
    // The commissioning dialog's panel and controls.
    void draw_commission(Surface& s);
};

}  // namespace kestavo
