/*
 * Keeps a tinted still of one band of a surface and can dim the rest around it. capture comes
 * first: draw and dim_around do nothing until it has made the still. The stored band is in real
 * pixels, logical ones times the scale.
 */
#include "screens/kit/backdrop.h"

#include <algorithm>

namespace kestavo::kit {

void FrozenBackdrop::capture(Surface& s, const Rect& band, const Color& tint, int alpha) {
    const int k = s.scale();
    real_ = Rect{band.x * k, band.y * k, band.w * k, band.h * k}.intersect(
        Rect{0, 0, s.real_width(), s.real_height()});
    theme_ = CURRENT_THEME();
    tint_ = tint;
    // The kept wash has the old tint, and dim_around checks only its size.
    wash_.reset();
    alpha_ = alpha;
    still_ = Surface::make(std::max(1, real_.w), std::max(1, real_.h), false);
    still_->blit_real(s, -real_.x, -real_.y);
    const SurfacePtr wash = Surface::make(still_->real_width(), still_->real_height(), false);
    wash->fill(tint);
    still_->blit_real(*wash, 0, 0, std::nullopt, Blend::Normal, alpha);
}

void FrozenBackdrop::draw(Surface& s) const {
    if (still_) s.blit_real(*still_, real_.x, real_.y);
}

void FrozenBackdrop::dim_around(Surface& s) const {
    if (!still_) return;
    const int w = s.real_width(), h = s.real_height();
    // The strips don't overlap, so no pixel is dimmed twice. With 1280 by 800 pixels and a band at
    // 100,200 of 400 by 300, both sides are 300 high and so is the strip below, and tall becomes
    // 300.
    const Rect around[] = {
        {0, 0, w, real_.y},                                    // above
        {0, real_.bottom(), w, h - real_.bottom()},            // below
        {0, real_.y, real_.x, real_.h},                        // left
        {real_.right(), real_.y, w - real_.right(), real_.h},  // right
    };
    // One wash as large as the largest strip serves them all.
    int tall = 1;
    for (const Rect& r : around)
        if (!r.empty()) tall = std::max(tall, r.h);
    if (!wash_ || wash_->real_width() < w || wash_->real_height() < tall) {
        wash_ = Surface::make(w, tall, false);
        wash_->fill(tint_);
    }
    for (const Rect& r : around)
        if (!r.empty()) s.blit_real(*wash_, r.x, r.y, Rect{0, 0, r.w, r.h}, Blend::Normal, alpha_);
}

}  // namespace kestavo::kit
