/*
 * Serves ChairmanScreen's table with a page that draws one fixed card, the tab's label in gold
 * over two lines of text. It ignores the screen handed to it, so it records no chips or rows.
 */
#include "screens/chairman/coming.h"

#include <string>

#include "shell/draw.h"
#include "shell/ui.h"

namespace kestavo::chairman {

namespace {

class ComingPage final : public Page {
  public:
    // Copies the label into a string, since the page outlives the call and a string_view would not
    // keep the text alive.
    explicit ComingPage(std::string_view label) : label_(label) {}

    void draw(ChairmanScreen&, Surface& s) override {
        const Palette& p = pal();
        const Rect card{CONTENT.centerx() - 300, CONTENT.y + 150, 600, 190};
        draw::rect(s, p.BG_INSET, card, 0, 12);
        draw::rect(s, p.BORDER, card, 1, 12);
        draw_text(s, label_, PointF(card.centerx(), card.y + 40),
                  {.size = 12, .color = p.GOLD, .bold = true, .center = true, .tracking = 3});
        draw_text(s, "Coming soon", PointF(card.centerx(), card.y + 86),
                  {.size = 30, .color = p.TEXT, .bold = true, .center = true, .serif = true});
        draw_text(s, "This room of the office is still being fitted out.",
                  PointF(card.centerx(), card.y + 136),
                  {.size = 14, .color = p.TEXT_MUTED, .center = true});
    }

  private:
    std::string label_;
};

}  // namespace

std::unique_ptr<Page> make_coming_page(std::string_view label) {
    return std::make_unique<ComingPage>(label);
}

}  // namespace kestavo::chairman
