/*
 * Routes events to buttons whose callbacks may destroy them, and covers a surface with a tinted
 * wash. An open Modal takes every event, closing on Escape and passing the others to
 * press_buttons, which runs at most one action per left press.
 */
#include "screens/kit/modal.h"

#include <functional>

namespace kestavo::kit {

bool activate(const Button& b) {
    if (!b.enabled || !b.callback) return false;
    const std::function<void()> action = b.callback;  // a copy: the button may be gone after it
    action();
    return true;
}

bool press_buttons(std::span<Button* const> buttons, const Event& e) {
    if (!e.is_left_press()) {
        for (Button* b : buttons) b->handle_event(e);
        return false;
    }
    // The first enabled button under the pointer wins, and the press counts as taken even if it
    // has no callback.
    for (Button* b : buttons)
        if (b->enabled && b->rect.contains(e.pos)) {
            activate(*b);  // nothing of the walk is touched after the action
            return true;
        }
    return false;
}

bool press_buttons(std::vector<Button>& buttons, const Event& e) {
    std::vector<Button*> ptrs;
    ptrs.reserve(buttons.size());
    for (Button& b : buttons) ptrs.push_back(&b);
    return press_buttons(std::span<Button* const>(ptrs), e);
}

void Dimmer::draw(Surface& s, const Color& tint, int alpha) {
    // The wash is rebuilt when size or tint changes; alpha is applied at the blit, so a fade
    // reuses the same one.
    if (!wash_ || wash_->real_width() != s.real_width() || wash_->real_height() != s.real_height() || !(tint_ == tint)) {
        wash_ = Surface::make(s.real_width(), s.real_height(), false);
        wash_->fill(tint);
        tint_ = tint;
    }
    s.blit_real(*wash_, 0, 0, std::nullopt, Blend::Normal, alpha);
}

void Modal::open(std::string id, std::vector<Button> list) {
    id_ = std::move(id);
    buttons = std::move(list);
}

bool Modal::handle_event(const Event& e) {
    if (!is_open()) return false;
    if (e.type == EventType::KeyDown && e.key == SDLK_ESCAPE) {
        close();
        return true;
    }
    press_buttons(buttons, e);
    return true;
}

void Modal::update(int dt) {
    for (Button& b : buttons) b.update(dt);
}

void Modal::draw_buttons(Surface& s) const {
    for (const Button& b : buttons) b.draw(s);
}

}  // namespace kestavo::kit
