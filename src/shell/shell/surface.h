#pragma once
// A raster surface backed by a cairo image: per-pixel alpha (or opaque),
// a surface-wide opacity, clipping, blits with blend modes, fills.

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/palette.h"
#include "shell/geometry.h"

namespace kestavo {

class Surface;
class ScaledCopyCache;
using SurfacePtr = std::shared_ptr<Surface>;

enum class Blend {
    Normal,         // alpha blending
    Add,            // source colour added to the destination, saturating
    Premultiplied,  // result = source + destination x (1 - source alpha), saturating
};

class Surface : public std::enable_shared_from_this<Surface> {
  public:
    // A new surface of real pixels: transparent when `alpha`, else opaque black.
    static SurfacePtr make(int w, int h, bool alpha = true);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Real pixel size of the raster.
    int real_width() const { return w_; }
    int real_height() const { return h_; }
    // Drawing scale: 1 for plain surfaces, the supersampling factor for the canvas.
    virtual int scale() const { return 1; }

    // Size in the coordinates callers draw in (real pixels for a plain surface).
    virtual Size get_size() const { return {w_, h_}; }
    int get_width() const { return get_size().w; }
    int get_height() const { return get_size().h; }
    Rect get_rect() const { return {0, 0, get_width(), get_height()}; }

    bool has_alpha() const { return alpha_; }
    // Surface-wide opacity (0-255) used when this surface is blitted; nullopt = none.
    void set_alpha(std::optional<int> a) { opacity_ = a; }
    std::optional<int> get_alpha() const { return opacity_; }

    // A number that no other surface of this run shares (cache identity).
    uint64_t serial() const { return serial_; }

    virtual void blit(const Surface& src, PointF dest, std::optional<Rect> area = {},
                      Blend mode = Blend::Normal);
    // Only the rectangle's x and y are used.
    virtual void blit(const Surface& src, const Rect& dest, std::optional<Rect> area = {},
                      Blend mode = Blend::Normal);
    // Fills the rectangle (or everything) replacing pixels; Blend::Add adds the colour.
    virtual void fill(const Color& c, std::optional<Rect> rect = {}, Blend mode = Blend::Normal);
    virtual void set_clip(std::optional<Rect> r);
    virtual Rect get_clip() const;
    // A plain view of the pixels under the rectangle (real pixels).
    virtual SurfacePtr subsurface(const Rect& r);

    // Raw access. Pixels are premultiplied ARGB32 (0xAARRGGBB, alpha ignored when opaque).
    uint32_t* pixels();
    const uint32_t* pixels() const;
    int stride_pixels() const { return stride_ / 4; }
    // Call after writing pixels directly.
    void mark_dirty();
    uint32_t pixel(int x, int y) const;
    // The pixel unpremultiplied, as a colour with alpha.
    Color get_at(int x, int y) const;

    cairo_surface_t* cairo_surface() const { return surface_; }
    // The shared drawing context, with this surface's clip applied.
    cairo_t* context();

    // Draws `src` at real pixel position (x, y) with no scaling (scale-aware drawers use this).
    void blit_real(const Surface& src, int x, int y, std::optional<Rect> area = {},
                   Blend mode = Blend::Normal, std::optional<int> opacity = std::nullopt);
    void fill_real(const Color& c, std::optional<Rect> rect, Blend mode);
    void set_clip_real(std::optional<Rect> r);
    Rect get_clip_real() const { return clip_ ? *clip_ : Rect{0, 0, w_, h_}; }

  protected:
    Surface(int w, int h, bool alpha);
    // A view onto another surface's pixels.
    Surface(SurfacePtr parent, const Rect& r);

  private:
    int w_ = 0, h_ = 0, stride_ = 0;
    bool alpha_ = true;
    std::optional<int> opacity_;
    std::optional<Rect> clip_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    SurfacePtr parent_;           // keeps the pixels of a view alive
    void* own_pixels_ = nullptr;  // a big surface's pixels: a mapping of their own
    size_t own_bytes_ = 0;        // its length
    uint64_t serial_;
    // The canvas holds an enlarged copy made from this surface (forgotten when it goes).
    friend class ScaledCopyCache;
    mutable bool scaled_copy_ = false;
};

// Sets a cairo source colour; opaque surfaces ignore the colour's alpha.
void set_source_color(cairo_t* cr, const Color& c, bool target_has_alpha);

// Nearest-neighbour enlargement by an integer factor (each pixel becomes a k x k block).
SurfacePtr scale_nearest(const Surface& src, int k);
// Smooth area-averaging resize (never drops pixels).
SurfacePtr scale_smooth(const Surface& src, int w, int h);

}  // namespace kestavo
