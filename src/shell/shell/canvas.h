#pragma once
// The supersampled canvas: screens draw in logical coordinates, the raster is
// `ss_scale` times larger. Blits of logical-resolution images go through a
// cache of nearest-neighbour enlarged copies.

#include <cstdint>
#include <vector>

#include "shell/picture_budget.h"
#include "shell/surface.h"

namespace kestavo {

inline constexpr int CACHE_MAX_ITEMS = 512;

class Canvas : public Surface {
  public:
    // With `alpha` the canvas starts clear and keeps per-pixel alpha: a layer to blend later.
    static std::shared_ptr<Canvas> make(int logical_w = SCREEN_W, int logical_h = SCREEN_H,
                                        int scale = SS, bool alpha = false);

    int scale() const override { return ss_scale; }
    Size get_size() const override { return {real_width() / ss_scale, real_height() / ss_scale}; }

    // Logical coordinates; the source is drawn as its enlarged copy.
    void blit(const Surface& src, PointF dest, std::optional<Rect> area = {},
              Blend mode = Blend::Normal) override;
    void blit(const Surface& src, const Rect& dest, std::optional<Rect> area = {},
              Blend mode = Blend::Normal) override;
    void fill(const Color& c, std::optional<Rect> rect = {}, Blend mode = Blend::Normal) override;
    void set_clip(std::optional<Rect> r) override;
    Rect get_clip() const override;
    // A plain view of the real pixels under the logical rectangle.
    SurfacePtr subsurface(const Rect& r) override;

    const int ss_scale;

  protected:
    Canvas(int w, int h, int scale, bool alpha)
        : Surface(w * scale, h * scale, alpha), ss_scale(scale) {}
};

// The process-wide cache of enlarged copies, least recently used first, under the picture
// budget. A copy goes with the surface it was made from, at the next copy asked for.
class ScaledCopyCache {
  public:
    static ScaledCopyCache& instance();
    // The enlarged copy of `src` (made on a miss). Valid until the next picture is cached
    // anywhere (the budget may then drop it).
    const Surface& get(const Surface& src, int scale);
    void clear();
    size_t size() const { return copies_.size(); }
    int64_t pixels() const { return static_cast<int64_t>(copies_.bytes() / 4); }
    bool contains(const Surface& src) const { return copies_.contains(src.serial()); }
    // Notes that a surface with a copy is going away (its destructor calls this).
    void forget(const Surface& src) { gone_.push_back(src.serial()); }

  private:
    // Drops the copies of surfaces gone. Not done in forget: a surface may go in the middle
    // of another cache's eviction.
    void drop_gone();

    PictureLru<uint64_t> copies_;  // by the source's serial
    std::vector<uint64_t> gone_;
};

// Empties the scaled-copy cache (the theme switch calls this).
void clear_cache();

}  // namespace kestavo
