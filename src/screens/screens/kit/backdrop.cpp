/*
 * Keeps one washed copy of a screen band and pairs it with a per-frame wash of the strips around
 * it, all measured in real pixels.
 */
#include "screens/kit/backdrop.h"

#include <algorithm>

#include "screens/kit/modal.h"

namespace kestavo::kit {

void FrozenBackdrop::capture(Surface& s, const Rect& band, const Color& tint, int alpha) {
    const int k = s.scale();
    real_ = Rect{band.x * k, band.y * k, band.w * k, band.h * k}.intersect(
        Rect{0, 0, s.real_width(), s.real_height()});
    theme_ = CURRENT_THEME();
    tint_ = tint;
    alpha_ = alpha;
    // A band clipped to nothing would ask for a surface of size 0, so each side is at least 1.
    still_ = Surface::make(std::max(1, real_.w), std::max(1, real_.h), false);
    // The negative offset puts the band's top left corner at 0,0 of the still.
    still_->blit_real(s, -real_.x, -real_.y);
    wash_real(*still_, {Rect{0, 0, still_->real_width(), still_->real_height()}}, tint, alpha);
}

void FrozenBackdrop::draw(Surface& s) const {
    if (still_) s.blit_real(*still_, real_.x, real_.y);
}

void FrozenBackdrop::dim_around(Surface& s) const {
    if (!still_) return;
    const int w = s.real_width(), h = s.real_height();
    // The side strips take only the band's height, so no strips overlap; a translucent wash
    // applied twice would show.
    const Rect around[] = {
        {0, 0, w, real_.y},                                    // above
        {0, real_.bottom(), w, h - real_.bottom()},            // below
        {0, real_.y, real_.x, real_.h},                        // left
        {real_.right(), real_.y, w - real_.right(), real_.h},  // right
    };
    wash_real(s, {around[0], around[1], around[2], around[3]}, tint_, alpha_);
}

}  // namespace kestavo::kit
