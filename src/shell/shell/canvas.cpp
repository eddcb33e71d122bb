/*
 * Turns drawing calls in logical units into calls on a raster ss_scale times larger, and keeps the
 * enlarged images that blits need. A blit asks the shared ScaledCopyCache for the source's copy,
 * then hands it with a scaled position and area to blit_real; fill, clip and subsurface multiply
 * their rectangles in the same way. Copies are keyed by surface serial, and serials noted in gone_
 * are cleared out at the start of the next get.
 */
#include "shell/canvas.h"

namespace kestavo {

std::shared_ptr<Canvas> Canvas::make(int logical_w, int logical_h, int scale, bool alpha) {
    return std::shared_ptr<Canvas>(new Canvas(logical_w, logical_h, scale, alpha));
}

ScaledCopyCache& ScaledCopyCache::instance() {
    // Never destroyed: surfaces that outlive it at exit still report going away.
    static ScaledCopyCache* cache = new ScaledCopyCache;
    return *cache;
}

void ScaledCopyCache::drop_gone() {
    // Moved out first: a serial noted while copies are being erased goes into the emptied gone_,
    // not into the vector being walked.
    std::vector<uint64_t> gone;
    gone.swap(gone_);
    for (const uint64_t serial : gone) copies_.erase(serial);
}

const Surface& ScaledCopyCache::get(const Surface& src, int scale) {
    if (!gone_.empty()) drop_gone();
    // Only a copy of the wanted size counts: a 10 x 10 source cached at scale 2 is 20 x 20, so
    // asking for scale 3 replaces it.
    if (SurfacePtr hit = copies_.find(src.serial());
        hit && hit->real_width() == src.real_width() * scale &&
        hit->real_height() == src.real_height() * scale)
        return *hit;
    copies_.erase(src.serial());
    while (copies_.size() >= static_cast<size_t>(CACHE_MAX_ITEMS)) copies_.drop_oldest();
    SurfacePtr copy = scale_nearest(src, scale);
    src.scaled_copy_ = true;
    const Surface& out = *copy;
    copies_.put(src.serial(), std::move(copy));
    return out;
}

void ScaledCopyCache::clear() {
    copies_.clear();
    gone_.clear();
}

void clear_cache() {
    ScaledCopyCache::instance().clear();
}

// The position is cut to whole logical units before scaling, so at scale 2 an x of 10.7 lands on
// real pixel 20, not 21.
void Canvas::blit(const Surface& src, PointF dest, std::optional<Rect> area, Blend mode) {
    const int s = ss_scale;
    const Surface& copy = ScaledCopyCache::instance().get(src, s);
    std::optional<Rect> a;
    if (area) a = Rect{area->x * s, area->y * s, area->w * s, area->h * s};
    // The opacity is read from the source each time, so changing it needs no new copy.
    blit_real(copy, static_cast<int>(dest.x) * s, static_cast<int>(dest.y) * s, a, mode,
              src.get_alpha());
}

void Canvas::blit(const Surface& src, const Rect& dest, std::optional<Rect> area, Blend mode) {
    blit(src, PointF(dest.x, dest.y), area, mode);
}

void Canvas::fill(const Color& c, std::optional<Rect> rect, Blend mode) {
    const int s = ss_scale;
    if (rect)
        fill_real(c, Rect{rect->x * s, rect->y * s, rect->w * s, rect->h * s}, mode);
    else
        fill_real(c, std::nullopt, mode);
}

void Canvas::set_clip(std::optional<Rect> r) {
    const int s = ss_scale;
    if (r)
        set_clip_real(Rect{r->x * s, r->y * s, r->w * s, r->h * s});
    else
        set_clip_real(std::nullopt);
}

Rect Canvas::get_clip() const {
    const int s = ss_scale;
    Rect c = get_clip_real();
    return {c.x / s, c.y / s, c.w / s, c.h / s};
}

SurfacePtr Canvas::subsurface(const Rect& r) {
    const int s = ss_scale;
    return Surface::subsurface(Rect{r.x * s, r.y * s, r.w * s, r.h * s});
}

}  // namespace kestavo
