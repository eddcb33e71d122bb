#include "screens/kit/modal.h"

#include <algorithm>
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
    for (Button* b : buttons)
        if (b->enabled && b->rect.contains(e.pos)) {
            // nothing of the walk is touched after the action
            if (press_meaning::allows(e, b->text)) activate(*b);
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

void wash_real(Surface& s, std::initializer_list<Rect> real, const Color& tint, int alpha) {
    // A translucent solid fill blends exactly as an opaque wash blitted at that opacity, and
    // several times faster (the opacity blit takes cairo's masked path).
    cairo_t* cr = s.context();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, std::clamp(tint.r, 0, 255) / 255.0,
                          std::clamp(tint.g, 0, 255) / 255.0, std::clamp(tint.b, 0, 255) / 255.0,
                          std::clamp(alpha, 0, 255) / 255.0);
    for (const Rect& r : real)
        if (!r.empty()) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Dimmer::draw(Surface& s, const Color& tint, int alpha, std::optional<Rect> hole, int corner) {
    const int k = s.scale();
    const Rect all = s.get_rect();
    auto real = [k](const Rect& r) { return Rect{r.x * k, r.y * k, r.w * k, r.h * k}; };
    const Rect h = hole ? hole->intersect(all) : Rect{};
    if (h.empty()) {
        wash_real(s, {real(all)}, tint, alpha);
        return;
    }
    // Around an opaque dialog: the bands beside it, and its corners, which its rounding leaves
    // open.
    wash_real(s,
              {real({0, 0, all.w, h.y}), real({0, h.bottom(), all.w, all.h - h.bottom()}),
               real({0, h.y, h.x, h.h}), real({h.right(), h.y, all.w - h.right(), h.h})},
              tint, alpha);
    if (corner > 0)
        wash_real(
            s,
            {real({h.x, h.y, corner, corner}), real({h.right() - corner, h.y, corner, corner}),
             real({h.x, h.bottom() - corner, corner, corner}),
             real({h.right() - corner, h.bottom() - corner, corner, corner})},
            tint, alpha);
}

void Modal::open(std::string id, std::vector<Button> list, Dialog dialog) {
    id_ = std::move(id);
    buttons = std::move(list);
    dialog_ = std::move(dialog);
}

void Modal::close() {
    if (!is_open()) return;
    id_.clear();
    // A copy: the hook may open another dialog, which replaces this one's hooks.
    const std::function<void()> closed = dialog_.closed;
    if (closed) closed();
}

bool Modal::handle_event(const Event& e) {
    if (!is_open()) return false;
    if (e.type == EventType::KeyDown && e.key == SDLK_ESCAPE) {
        close();
        return true;
    }
    if (press_buttons(buttons, e)) return true;
    // A copy: the hook may close the dialog or open another one.
    if (const std::function<void(const Event&)> event = dialog_.event) event(e);
    return true;
}

void Modal::update(int dt) {
    for (Button& b : buttons) b.update(dt);
}

void Modal::draw(Surface& s) {
    if (!is_open()) return;
    if (dialog_.frozen && dialog_.frozen->ready())
        dialog_.frozen->dim_around(s);
    else
        dimmer_.draw(s, dialog_.tint, dialog_.alpha, dialog_.hole, dialog_.corner);
    if (const std::function<void(Surface&)> draw = dialog_.draw) draw(s);
    for (const Button& b : buttons) b.draw(s);
}

}  // namespace kestavo::kit
