/*
 * Lets callers draw in logical coordinates on a surface whose real pixels are ss_scale times
 * finer. Fills, clips and subsurfaces multiply their rectangles, while a blit first asks
 * ScaledCopyCache for an enlarged copy of the source and draws that. The cache is one shared
 * instance that drops its least recently used copies when a pixel or item limit is reached.
 */
#include "shell/canvas.h"

namespace kestavo {

std::shared_ptr<Canvas> Canvas::make(int logical_w, int logical_h, int scale, bool alpha) {
    return std::shared_ptr<Canvas>(new Canvas(logical_w, logical_h, scale, alpha));
}

ScaledCopyCache& ScaledCopyCache::instance() {
    static ScaledCopyCache cache;
    return cache;
}

// order_ runs from least to most recently used and index_ points into it, so both must change
// together with pixels_. The returned reference lasts until the copy is evicted or the cache
// cleared.
const Surface& ScaledCopyCache::get(const Surface& src, int scale) {
    const Size size{src.real_width(), src.real_height()};
    auto it = index_.find(src.serial());
    if (it != index_.end() && it->second->size == size) {
        // splice moves the node without copying it, so the iterator kept in index_ stays valid.
        order_.splice(order_.end(), order_, it->second);
        return *it->second->copy;
    }
    if (it != index_.end()) {
        pixels_ -= it->second->px;
        order_.erase(it->second);
        index_.erase(it);
    }
    SurfacePtr copy = scale_nearest(src, scale);
    const int64_t px = static_cast<int64_t>(copy->real_width()) * copy->real_height();
    // Room is made before the new entry goes in, so a copy larger than the whole limit empties the
    // cache and is still stored.
    while (!order_.empty() &&
           (pixels_ + px > CACHE_MAX_PIXELS || static_cast<int>(order_.size()) >= CACHE_MAX_ITEMS)) {
        pixels_ -= order_.front().px;
        index_.erase(order_.front().serial);
        order_.pop_front();
    }
    order_.push_back(Entry{src.serial(), size, std::move(copy), px});
    index_[src.serial()] = std::prev(order_.end());
    pixels_ += px;
    return *order_.back().copy;
}

void ScaledCopyCache::clear() {
    order_.clear();
    index_.clear();
    pixels_ = 0;
}

void clear_cache() { ScaledCopyCache::instance().clear(); }

// The cast to int comes before the scaling, so pictures land on whole logical pixels: x 10.7 at
// scale 2 becomes 20, not 21.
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
