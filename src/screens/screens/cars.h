#pragma once
// The CARS tab: one card per garage slot. A car card shows the car, its rating, the four part
// rows, its condition and driver; an empty slot offers a plain and a best-spec build.

#include <cstddef>
#include <string>

#include "rules/message.h"
#include "screens/career_frame.h"
#include "screens/cars_workshop.h"
#include "screens/kit/hits.h"

namespace kestavo {

class CarsScreen : public CareerScreen {
  public:
    explicit CarsScreen(Game& g) : CareerScreen(g, ScreenId::Cars), workshop(*this) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void content_update(int dt) override;
    void draw_content(Surface& surface) override;
    bool overlay_open() const override { return workshop.is_open(); }
    void draw_overlay(Surface& surface) override;
    bool text_focus() const override { return workshop.is_open() && workshop.name.active; }

    // The card of slot `i` (x 20 or 640).
    static Rect card_rect(size_t i);

    kit::HitList hits;  // rebuilt by every whole draw
    Workshop workshop;

  private:
    void page_heading(Surface& s);
    // Slot i's car card, or its build card when the slot is empty.
    void draw_card(Surface& s, size_t i);
    void draw_car_card(Surface& s, size_t i);
    void draw_build_card(Surface& s, size_t i);
    void draw_part_row(Surface& s, size_t car, std::string_view part, const Rect& card, int y);
    void draw_condition(Surface& s, size_t car, const Rect& card);
    // Runs a player operation (see perform) and shows its answer as a toast.
    void act(std::string_view name, Json args = Json::array());
};

}  // namespace kestavo
