/*
 * Fills a caller's Modal with a yes-or-no question: two buttons, a tint and a draw hook, handed
 * over in a single open call. The Confirmation moves into a shared pointer held by both the red
 * button's callback and the draw hook, so its strings and action last as long as either needs
 * them. Both button callbacks keep a bare pointer to the Modal, which must therefore outlive them
 * and stay at the same address.
 */
#include "screens/kit/confirm.h"

#include <algorithm>
#include <memory>

#include "shell/draw.h"

namespace kestavo::kit {

void open_confirmation(Modal& modal, Confirmation c) {
    const Palette& p = pal();
    auto shown = std::make_shared<Confirmation>(std::move(c));
    Modal* m = &modal;
    std::vector<Button> buttons;
    buttons.emplace_back(
        CONFIRM_BUTTON, shown->confirm,
        [m, shown] {
            const std::function<void()> act = shown->action;  // the dialog goes first
            m->close();
            if (act) act();
        },
        p.RED, std::nullopt, 16);
    buttons.emplace_back(
        CONFIRM_CANCEL, "CANCEL", [m] { m->close(); }, std::nullopt, std::nullopt, 16);
    Modal::Dialog dialog{.tint = Color(14, 19, 27), .alpha = 178};
    dialog.draw = [shown](Surface& s) {
        const Palette& p = pal();
        const Rect& r = CONFIRM_PANEL;
        draw_panel(s, r, {.radius = 16});
        draw_text(s, fit_text(shown->title, {.size = 22, .bold = true}, r.w - 40),
                  PointF(r.centerx(), r.y + 36),
                  {.size = 22, .color = p.TEXT, .bold = true, .center = true});
        const TextStyle body{.size = 15, .color = p.TEXT_MUTED};
        const std::vector<std::string> lines = wrap_words(shown->text, r.w - 60, body);
        // At most four lines are drawn; further ones are dropped. For two lines, top is 354 and
        // room is 80, so they are anchored at 354 + 16 + 12 = 382 and at 406.
        const int n = static_cast<int>(std::min<size_t>(lines.size(), 4));
        // The sentence sits midway between the title and the buttons.
        const int top = r.y + 64, room = CONFIRM_BUTTON.y - 12 - top;
        for (int i = 0; i < n; ++i)
            draw_text(s, fit_text(lines[static_cast<size_t>(i)], body, r.w - 40),
                      PointF(r.centerx(), top + (room - 24 * n) / 2 + 12 + 24 * i),
                      {.size = 15, .color = p.TEXT_MUTED, .center = true});
    };
    modal.open("confirm", std::move(buttons), std::move(dialog));
}

}  // namespace kestavo::kit
