#include "shell/surface.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "shell/canvas.h"
#include "shell/resample.h"

namespace kestavo {

namespace {
std::atomic<uint64_t> g_next_serial{1};

// Surfaces of at least this many bytes (the canvas, big enlarged copies, city pictures) keep
// their pixels in a mapping of their own, in 2 MB pages: drawing walks them a row at a time,
// 10 KB apart, and small pages made nearly every row of a panel's edge a fresh
// address-translation miss. Unmapping gives the memory back at once; from the allocator's heap
// a freed picture's pages stayed with the process.
constexpr size_t HUGE_PAGE = 2u << 20;
constexpr size_t HUGE_FROM = 4u << 20;

// Zeroed pixels starting on a 2 MB boundary, in huge pages where whole ones fit (a partial last
// page stays in small pages, so only what is used is resident); `mapped` gets the length.
void* huge_page_pixels(size_t bytes, size_t& mapped) {
#if defined(__linux__)
    const size_t page = 4096;
    const size_t length = (bytes + page - 1) / page * page;
    // One huge page more than needed, so an aligned start can be cut out of it.
    const size_t span = length + HUGE_PAGE;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t base = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (base + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    if (start > base) munmap(raw, start - base);
    munmap(reinterpret_cast<void*>(start + length), base + span - (start + length));
    void* p = reinterpret_cast<void*>(start);
    madvise(p, length, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    // Every page at once: a fault per page on first touch doubled the cost of drawing a city
    // picture afresh. Pictures are drawn over whole, so nothing is made resident for naught.
    madvise(p, length, MADV_POPULATE_WRITE);
#endif
    mapped = length;
    return p;
#else
    (void)bytes;
    (void)mapped;
    return nullptr;
#endif
}

void free_pixels(void* p, size_t mapped) {
#if defined(__linux__)
    if (p) munmap(p, mapped);
#else
    (void)p;
    (void)mapped;
#endif
}
}  // namespace

Surface::Surface(int w, int h, bool alpha) : w_(std::max(0, w)), h_(std::max(0, h)), alpha_(alpha) {
    serial_ = g_next_serial.fetch_add(1);
    const cairo_format_t format = alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    const int stride = cairo_format_stride_for_width(format, w_);
    const size_t bytes = static_cast<size_t>(stride) * h_;
    if (stride > 0 && bytes >= HUGE_FROM) own_pixels_ = huge_page_pixels(bytes, own_bytes_);
    if (own_pixels_) {
        // A fresh mapping reads as zeros: clear, as cairo's own surfaces start.
        surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(own_pixels_),
                                                       format, w_, h_, stride);
    } else {
        surface_ = cairo_image_surface_create(format, w_, h_);
    }
    stride_ = cairo_image_surface_get_stride(surface_);
    if (!alpha && w_ > 0 && h_ > 0) {
        // cairo leaves RGB24 pixels' top byte at 0; keep it at 0xff so raw copies are opaque.
        uint32_t* p = pixels();
        for (int y = 0; y < h_; ++y) std::fill_n(p + y * (stride_ / 4), w_, 0xff000000u);
        mark_dirty();
    }
}

Surface::Surface(SurfacePtr parent, const Rect& r) : parent_(std::move(parent)) {
    serial_ = g_next_serial.fetch_add(1);
    Rect c = r.intersect(Rect{0, 0, parent_->w_, parent_->h_});
    w_ = std::max(0, c.w);
    h_ = std::max(0, c.h);
    alpha_ = parent_->alpha_;
    stride_ = parent_->stride_;
    cairo_surface_flush(parent_->surface_);
    unsigned char* base = cairo_image_surface_get_data(parent_->surface_);
    surface_ = cairo_image_surface_create_for_data(
        base + static_cast<size_t>(c.y) * stride_ + static_cast<size_t>(c.x) * 4,
        alpha_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w_, h_, stride_);
}

Surface::~Surface() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    free_pixels(own_pixels_, own_bytes_);
    if (scaled_copy_) ScaledCopyCache::instance().forget(*this);
}

SurfacePtr Surface::make(int w, int h, bool alpha) {
    return SurfacePtr(new Surface(w, h, alpha));
}

uint32_t* Surface::pixels() {
    cairo_surface_flush(surface_);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

const uint32_t* Surface::pixels() const {
    cairo_surface_flush(surface_);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
}

void Surface::mark_dirty() {
    cairo_surface_mark_dirty(surface_);
}

uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    uint32_t p = pixels()[static_cast<size_t>(y) * (stride_ / 4) + x];
    return alpha_ ? p : (p | 0xff000000u);
}

Color Surface::get_at(int x, int y) const {
    uint32_t p = pixel(x, y);
    int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    if (a == 0) return Color(0, 0, 0, 0);
    if (a < 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    return Color(std::min(r, 255), std::min(g, 255), std::min(b, 255), a);
}

cairo_t* Surface::context() {
    if (!cr_) {
        cr_ = cairo_create(surface_);
        if (clip_) {
            cairo_rectangle(cr_, clip_->x, clip_->y, clip_->w, clip_->h);
            cairo_clip(cr_);
        }
    }
    return cr_;
}

void set_source_color(cairo_t* cr, const Color& c, bool target_has_alpha) {
    double a = (target_has_alpha && c.has_alpha) ? std::clamp(c.a, 0, 255) / 255.0 : 1.0;
    cairo_set_source_rgba(cr, std::clamp(c.r, 0, 255) / 255.0, std::clamp(c.g, 0, 255) / 255.0,
                          std::clamp(c.b, 0, 255) / 255.0, a);
}

static cairo_operator_t blit_operator(Blend mode) {
    return mode == Blend::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER;
}

void Surface::blit_real(const Surface& src, int x, int y, std::optional<Rect> area, Blend mode,
                        std::optional<int> opacity) {
    if (src.w_ == 0 || src.h_ == 0) return;
    cairo_t* cr = context();
    cairo_save(cr);
    cairo_set_operator(cr, blit_operator(mode));
    Rect a = area ? area->intersect(Rect{0, 0, src.w_, src.h_}) : Rect{0, 0, src.w_, src.h_};
    if (a.empty()) {
        cairo_restore(cr);
        return;
    }
    cairo_set_source_surface(cr, src.surface_, x - a.x, y - a.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, a.w, a.h);
    if (opacity) {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, std::clamp(*opacity, 0, 255) / 255.0);
    } else {
        // A pixel-aligned rectangle fill composites straight, without a clip.
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Surface::blit(const Surface& src, PointF dest, std::optional<Rect> area, Blend mode) {
    blit_real(src, static_cast<int>(dest.x), static_cast<int>(dest.y), area, mode, src.opacity_);
}

void Surface::blit(const Surface& src, const Rect& dest, std::optional<Rect> area, Blend mode) {
    blit_real(src, dest.x, dest.y, area, mode, src.opacity_);
}

void Surface::fill_real(const Color& c, std::optional<Rect> rect, Blend mode) {
    cairo_t* cr = context();
    cairo_save(cr);
    cairo_set_operator(cr, mode == Blend::Add ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_SOURCE);
    if (mode == Blend::Add)
        set_source_color(cr, Color(c.r, c.g, c.b), alpha_);
    else
        set_source_color(cr, c, alpha_);
    if (rect) {
        cairo_rectangle(cr, rect->x, rect->y, rect->w, rect->h);
        cairo_fill(cr);
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void Surface::fill(const Color& c, std::optional<Rect> rect, Blend mode) {
    fill_real(c, rect, mode);
}

void Surface::set_clip_real(std::optional<Rect> r) {
    if (r)
        clip_ = r->intersect(Rect{0, 0, w_, h_});
    else
        clip_.reset();
    if (cr_) {
        cairo_reset_clip(cr_);
        if (clip_) {
            cairo_rectangle(cr_, clip_->x, clip_->y, clip_->w, clip_->h);
            cairo_clip(cr_);
        }
    }
}

void Surface::set_clip(std::optional<Rect> r) {
    set_clip_real(r);
}

Rect Surface::get_clip() const {
    return get_clip_real();
}

SurfacePtr Surface::subsurface(const Rect& r) {
    // The view keeps our pixels alive.
    struct Access : Surface {
        Access(SurfacePtr p, const Rect& r) : Surface(std::move(p), r) {}
    };
    return std::make_shared<Access>(shared_from_this(), r);
}

}  // namespace kestavo

namespace kestavo {

SurfacePtr scale_nearest(const Surface& src, int k) {
    const int sw = src.real_width(), sh = src.real_height();
    SurfacePtr out = Surface::make(sw * k, sh * k, src.has_alpha());
    if (sw == 0 || sh == 0) return out;
    const uint32_t* sp = src.pixels();
    uint32_t* dp = out->pixels();
    const int ss = src.stride_pixels(), ds = out->stride_pixels();
    for (int y = 0; y < sh; ++y) {
        const uint32_t* srow = sp + static_cast<size_t>(y) * ss;
        uint32_t* drow = dp + static_cast<size_t>(y) * k * ds;
        if (k == 2) {
            for (int x = 0; x < sw; ++x) drow[2 * x] = drow[2 * x + 1] = srow[x];
        } else {
            for (int x = 0; x < sw; ++x)
                for (int i = 0; i < k; ++i) drow[x * k + i] = srow[x];
        }
        for (int i = 1; i < k; ++i)
            std::memcpy(drow + static_cast<size_t>(i) * ds, drow, static_cast<size_t>(sw) * k * 4);
    }
    out->mark_dirty();
    return out;
}

SurfacePtr scale_smooth(const Surface& src, int w, int h) {
    SurfacePtr out = Surface::make(w, h, src.has_alpha());
    if (w <= 0 || h <= 0 || src.real_width() == 0 || src.real_height() == 0) return out;
    AreaResampler rs(src.real_width(), src.real_height(), w, h);
    rs.run(src.pixels(), src.stride_pixels(), out->pixels(), out->stride_pixels(), 1);
    out->mark_dirty();
    return out;
}

}  // namespace kestavo
