/*
 * Scales 32-bit pixel pictures by area averaging: an output pixel is the mean of the source pixels
 * under it, weighted by how much of each it covers. The constructor turns both axes into tables of
 * first pixel, count and weights in 256ths, which the drawing calls only read. Each output row is
 * made in two passes: the covered source rows are blended into one line of bytes, then that line
 * is blended into output pixels. A full run may share the rows with one helper thread, while
 * partial runs stay on the caller's thread. They use the same scratch line, so calls on one object
 * must not overlap.
 */
#include "shell/resample.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Wider kernels chosen at run time on processors that have them.
#define KESTAVO_HAVE_AVX2 1
#endif

namespace kestavo {

// One helper thread that takes the lower band of rows while the caller does the upper one.
struct AreaResampler::Pool {
    std::thread thread;
    // Guards the job fields and the three flags. One condition variable serves both directions, so
    // each side waits on its own predicate.
    std::mutex m;
    std::condition_variable cv;
    // run() raises has_job and clears done; the helper does the reverse when its band is finished.
    // stop is raised only by the destructor.
    bool has_job = false, done = false, stop = false;
    const uint32_t* src = nullptr;
    uint32_t* dst = nullptr;
    int src_stride = 0, dst_stride = 0, y0 = 0, y1 = 0;
    // The helper's own scratch line; the caller fills line_main_ at the same moment, so the two
    // cannot share one.
    std::vector<uint8_t> line;

    explicit Pool(AreaResampler* owner) {
        thread = std::thread([this, owner] {
            std::unique_lock lock(m);
            for (;;) {
                cv.wait(lock, [this] { return has_job || stop; });
                if (stop) return;
                // The band is filtered without the lock. The job fields hold still meanwhile,
                // because run() does not return, and so cannot post another job, before done is
                // set.
                lock.unlock();
                // rows() writes its first row at the pointer it is given, so the whole picture's
                // pointer is moved down to row y0 here.
                owner->rows(src, src_stride, dst + static_cast<size_t>(y0) * dst_stride, dst_stride,
                            y0, y1, line);
                lock.lock();
                has_job = false;
                done = true;
                cv.notify_all();
            }
        });
    }
    ~Pool() {
        {
            // stop is changed under the lock so the helper cannot miss it between testing its
            // predicate and going to sleep. The join must come before the members the thread uses
            // are destroyed.
            std::lock_guard lock(m);
            stop = true;
        }
        cv.notify_all();
        thread.join();
    }
};

AreaResampler::Axis AreaResampler::make_axis(int src, int dst, int pad_to) {
    Axis a;
    double r = static_cast<double>(src) / dst;
    int max_taps = 1;
    std::vector<std::vector<double>> covers(dst);
    a.start.resize(dst);
    a.count.resize(dst);
    for (int i = 0; i < dst; ++i) {
        double lo = i * r, hi = std::min<double>(src, (i + 1) * r);
        int j0 = static_cast<int>(std::floor(lo));
        // The last source pixel touched: hi 1.5 gives 1, and hi exactly 3 gives 2, since a span
        // ending on a border does not enter the next pixel.
        int j1 = std::min(src - 1, static_cast<int>(std::ceil(hi)) - 1);
        j1 = std::max(j0, j1);
        for (int j = j0; j <= j1; ++j) {
            double c = std::min(hi, j + 1.0) - std::max(lo, static_cast<double>(j));
            covers[i].push_back(std::max(0.0, c) / (hi - lo));
        }
        // Drop slivers that round to nothing at the ends.
        while (covers[i].size() > 1 && covers[i].back() * 256 < 0.5) covers[i].pop_back();
        // Dropping from the front must move the start along, or the remaining weights would fall
        // on the wrong pixels. One entry is always kept.
        while (covers[i].size() > 1 && covers[i].front() * 256 < 0.5) {
            covers[i].erase(covers[i].begin());
            ++j0;
        }
        a.start[i] = j0;
        a.count[i] = static_cast<int>(covers[i].size());
        max_taps = std::max(max_taps, a.count[i]);
    }
    // Every output pixel gets the same number of slots, rounded up to a multiple of pad_to: 5 taps
    // padded to 4 become 8. Unused slots keep weight 0 and add nothing.
    a.taps = (max_taps + pad_to - 1) / pad_to * pad_to;
    a.weight.assign(static_cast<size_t>(dst) * a.taps, 0);
    for (int i = 0; i < dst; ++i) {
        int sum = 0, big = 0;
        for (int k = 0; k < a.count[i]; ++k) {
            int w = static_cast<int>(std::lround(covers[i][k] * 256));
            a.weight[static_cast<size_t>(i) * a.taps + k] = static_cast<uint16_t>(w);
            sum += w;
            // Remembers the heaviest tap, the first one on a tie, to take the rounding error where
            // it shows least. Three equal thirds round to 85 each, 255 in all, so the first
            // becomes 86.
            if (w > a.weight[static_cast<size_t>(i) * a.taps + big]) big = k;
        }
        // The weights must sum to exactly 256 so flat areas stay flat.
        a.weight[static_cast<size_t>(i) * a.taps + big] =
            static_cast<uint16_t>(a.weight[static_cast<size_t>(i) * a.taps + big] + 256 - sum);
    }
    return a;
}

AreaResampler::AreaResampler(int src_w, int src_h, int dst_w, int dst_h)
    : sw_(src_w), sh_(src_h), dw_(std::max(1, dst_w)), dh_(std::max(1, dst_h)) {
    // The horizontal kernels read pixels in fours, hence the padding to 4; the vertical ones loop
    // over the exact count and need none.
    h_ = make_axis(sw_, dw_, 4);
    v_ = make_axis(sh_, dh_, 1);
    // Each horizontal weight is repeated for the four channels, so a loaded block of weights lines
    // up with the widened pixel bytes and multiplies them directly.
    hw4_.resize(static_cast<size_t>(dw_) * h_.taps * 4);
    for (int i = 0; i < dw_; ++i)
        for (int k = 0; k < h_.taps; ++k)
            for (int c = 0; c < 4; ++c)
                hw4_[(static_cast<size_t>(i) * h_.taps + k) * 4 + c] =
                    h_.weight[static_cast<size_t>(i) * h_.taps + k];
#ifdef KESTAVO_HAVE_AVX2
    // Decided once per object. Setting the environment variable to anything, even to nothing,
    // selects the narrower kernels.
    avx2_ = __builtin_cpu_supports("avx2") && std::getenv("KESTAVO_NO_AVX2") == nullptr;
#endif
}

// Defined here because destroying the pool needs the complete Pool type.
AreaResampler::~AreaResampler() = default;

namespace {

// The covered source rows averaged into one line of bytes (weights sum to 256).
void vertical_sse2(const uint8_t* r0, size_t row_step, const uint16_t* vw, int vn, size_t bytes,
                   uint8_t* line) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Half of 256, so the shift by 8 rounds to nearest. Values 10 and 13 at weight 128 each give
    // 128 + 1280 + 1664 = 3072, which shifts down to 12.
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 16 <= bytes; i += 16) {
        __m128i lo = half, hi = half;
        for (int k = 0; k < vn; ++k) {
            const __m128i w = _mm_set1_epi16(static_cast<short>(vw[k]));
            __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k * row_step + i));
            // Sixteen bits are enough when the weights add up to 256: 255 * 256 + 128 = 65408,
            // still below 65536. That is why the low half of the product suffices.
            lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w));
            hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
#endif
    // Finishes the bytes left after the blocks of 16, or does the whole line without SSE2, with
    // the same rounding so no seam shows.
    for (; i < bytes; ++i) {
        unsigned acc = 128;
        for (int k = 0; k < vn; ++k) acc += vw[k] * r0[k * row_step + i];
        line[i] = static_cast<uint8_t>(std::min(255u, acc >> 8));
    }
}

// Groups of four source pixels per destination pixel, weights expanded per channel.
void horizontal_sse2(const uint8_t* line, const int* start, const uint16_t* hw4, int taps, int dw,
                     uint32_t* out) {
    const int groups = taps / 4;
    for (int x = 0; x < dw; ++x) {
        // start counts from the beginning of the source row, so the line pointer must stand for
        // source column 0 even when only part of the line is filled.
        const uint8_t* p = line + static_cast<size_t>(start[x]) * 4;
        const uint16_t* w = hw4 + static_cast<size_t>(x) * taps * 4;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        __m128i sum = _mm_set1_epi16(0);
        for (int g = 0; g < groups; ++g) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + g * 16));
            __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + g * 16));
            __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + g * 16 + 8));
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), w0));
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), w1));
        }
        // Each half of the register holds a four-channel sum over every other pixel; folding the
        // upper half onto the lower completes the total. Rounding is added once, after the fold.
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
        out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
        unsigned ch[4] = {128, 128, 128, 128};
        for (int k = 0; k < groups * 4; ++k)
            for (int c = 0; c < 4; ++c) ch[c] += w[k * 4 + c] * p[k * 4 + c];
        out[x] = std::min(255u, ch[0] >> 8) | (std::min(255u, ch[1] >> 8) << 8) |
                 (std::min(255u, ch[2] >> 8) << 16) | (std::min(255u, ch[3] >> 8) << 24);
#endif
    }
}

#ifdef KESTAVO_HAVE_AVX2

__attribute__((target("avx2"))) void vertical_avx2(const uint8_t* r0, size_t row_step,
                                                   const uint16_t* vw, int vn, size_t bytes,
                                                   uint8_t* line) {
    size_t i = 0;
    const __m256i half = _mm256_set1_epi16(128);
    for (; i + 32 <= bytes; i += 32) {
        __m256i lo = half, hi = half;
        for (int k = 0; k < vn; ++k) {
            const __m256i w = _mm256_set1_epi16(static_cast<short>(vw[k]));
            const uint8_t* p = r0 + k * row_step + i;
            __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            __m256i b =
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
            lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(a, w));
            hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(b, w));
        }
        // packus interleaves 128-bit lanes; put them back in order.
        __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
        // 0xD8 picks the 64-bit quarters in the order 0, 2, 1, 3, turning lo, hi, lo, hi into lo,
        // lo, hi, hi.
        packed = _mm256_permute4x64_epi64(packed, 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + i), packed);
    }
    // The tail under 32 bytes goes to the narrower kernel, with source and line moved on by the
    // same offset.
    if (i < bytes) vertical_sse2(r0 + i, row_step, vw, vn, bytes - i, line + i);
}

__attribute__((target("avx2"))) void horizontal_avx2(const uint8_t* line, const int* start,
                                                     const uint16_t* hw4, int taps, int dw,
                                                     uint32_t* out) {
    // This kernel loads exactly four source pixels per output pixel; wider reductions use the
    // general loop.
    if (taps != 4) return horizontal_sse2(line, start, hw4, taps, dw, out);
    // Two destination pixels per step, one in each 128-bit lane after the fold.
    int x = 0;
    const __m256i half = _mm256_set1_epi16(128);
    for (; x + 2 <= dw; x += 2) {
        const uint8_t* pa = line + static_cast<size_t>(start[x]) * 4;
        const uint8_t* pb = line + static_cast<size_t>(start[x + 1]) * 4;
        __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pa)));
        __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pb)));
        a = _mm256_mullo_epi16(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                      hw4 + static_cast<size_t>(x) * 16)));
        b = _mm256_mullo_epi16(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                      hw4 + static_cast<size_t>(x + 1) * 16)));
        // 0x20 joins the low lanes of a and b, 0x31 their high lanes. The sum thus keeps x in the
        // lower lane and x + 1 in the upper, and the fold below works within each lane.
        __m256i t = _mm256_add_epi16(_mm256_permute2x128_si256(a, b, 0x20),
                                     _mm256_permute2x128_si256(a, b, 0x31));
        t = _mm256_add_epi16(t, _mm256_srli_si256(t, 8));
        t = _mm256_srli_epi16(_mm256_add_epi16(t, half), 8);
        t = _mm256_packus_epi16(t, t);
        out[x] = static_cast<uint32_t>(_mm256_extract_epi32(t, 0));
        out[x + 1] = static_cast<uint32_t>(_mm256_extract_epi32(t, 4));
    }
    // An odd last pixel. start, weights and output advance by x, but line does not, as the starts
    // are absolute.
    if (x < dw)
        horizontal_sse2(line, start + x, hw4 + static_cast<size_t>(x) * 16, taps, dw - x, out + x);
}
#endif

}  // namespace

void AreaResampler::rows(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride, int y0,
                         int y1, std::vector<uint8_t>& line, int x0, int x1) {
    // A negative x1 means up to the last column. An empty range leaves before start[x1 - 1] is
    // looked up.
    if (x1 < 0) x1 = dw_;
    if (x1 <= x0) return;
    // The source columns the destination columns x0..x1 read; the line keeps source indexing,
    // so the horizontal pass finds them where a whole row would have put them.
    const int sx0 = h_.start[x0];
    // The last column's reach includes its padded slots, so it is cut at the source width to keep
    // the vertical pass inside the row.
    const int sx1 = std::min(sw_, h_.start[x1 - 1] + h_.taps);
    const size_t skip = static_cast<size_t>(sx0) * 4, bytes = static_cast<size_t>(sx1 - sx0) * 4;
    // Padding lets the horizontal pass read whole groups of four pixels past the end.
    line.resize(static_cast<size_t>(sw_) * 4 + static_cast<size_t>(h_.taps) * 4 + 64, 0);
    const size_t row_step = static_cast<size_t>(src_stride) * 4;
    const int* start = h_.start.data() + x0;
    const uint16_t* hw4 = hw4_.data() + static_cast<size_t>(x0) * h_.taps * 4;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* r0 =
            reinterpret_cast<const uint8_t*>(src + static_cast<size_t>(v_.start[y]) * src_stride) +
            skip;
        const uint16_t* vw = &v_.weight[static_cast<size_t>(y) * v_.taps];
        // dst stands for output column x0 of row y0, not for the corner of the whole picture.
        uint32_t* out = dst + static_cast<size_t>(y - y0) * dst_stride;
#ifdef KESTAVO_HAVE_AVX2
        if (avx2_) {
            vertical_avx2(r0, row_step, vw, v_.count[y], bytes, line.data() + skip);
            horizontal_avx2(line.data(), start, hw4, h_.taps, x1 - x0, out);
            continue;
        }
#endif
        vertical_sse2(r0, row_step, vw, v_.count[y], bytes, line.data() + skip);
        horizontal_sse2(line.data(), start, hw4, h_.taps, x1 - x0, out);
    }
}

void AreaResampler::run(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride,
                        int threads) {
    // Below 64 rows the work stays on the calling thread. Any thread count above 1 gives the same
    // two bands.
    if (threads <= 1 || dh_ < 64) {
        rows(src, src_stride, dst, dst_stride, 0, dh_, line_main_);
        return;
    }
    // The helper is started on the first run that needs it, then sleeps between runs and is
    // reused.
    if (!pool_) pool_ = std::make_unique<Pool>(this);
    // With 101 rows the caller takes 0 to 49 and the helper 50 to 100.
    const int mid = dh_ / 2;
    {
        std::lock_guard lock(pool_->m);
        pool_->src = src;
        pool_->dst = dst;
        pool_->src_stride = src_stride;
        pool_->dst_stride = dst_stride;
        pool_->y0 = mid;
        pool_->y1 = dh_;
        // done must be cleared along with posting the job; left over from the previous run, it
        // would let the wait below end before the helper has finished.
        pool_->done = false;
        pool_->has_job = true;
    }
    pool_->cv.notify_all();
    rows(src, src_stride, dst, dst_stride, 0, mid, line_main_);
    std::unique_lock lock(pool_->m);
    pool_->cv.wait(lock, [this] { return pool_->done; });
}

void AreaResampler::run_rows(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride,
                             int y0, int y1) {
    // y1 is clamped against the already clamped y0, so a reversed range becomes empty and writes
    // nothing. dst receives row y0 first.
    y0 = std::clamp(y0, 0, dh_);
    y1 = std::clamp(y1, y0, dh_);
    rows(src, src_stride, dst, dst_stride, y0, y1, line_main_);
}

void AreaResampler::run_rect(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride,
                             int x0, int x1, int y0, int y1) {
    x0 = std::clamp(x0, 0, dw_);
    // x1 cannot come out negative here, so it is never taken for the whole-row case in rows().
    x1 = std::clamp(x1, x0, dw_);
    y0 = std::clamp(y0, 0, dh_);
    y1 = std::clamp(y1, y0, dh_);
    rows(src, src_stride, dst, dst_stride, y0, y1, line_main_, x0, x1);
}

// Finds the output pixels that read any source pixel in src0 up to but not including src1, as a
// half-open range, or 0, 0 if there are none. Going from 3 to 2 pixels, source 1 to 2 gives 0, 2,
// as both outputs use it, while 2 to 3 gives 1, 2.
std::pair<int, int> AreaResampler::touching(const Axis& a, int dst, int src0, int src1) {
    int first = dst, last = 0;
    for (int i = 0; i < dst; ++i) {
        // Uses the real count rather than the padded taps, so zero-weight slots do not widen the
        // result.
        if (a.start[i] < src1 && a.start[i] + a.count[i] > src0) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return first < last ? std::pair{first, last} : std::pair{0, 0};
}

std::pair<int, int> AreaResampler::dst_rows_touching(int src_y0, int src_y1) const {
    // The pair fits the y0 and y1 of run_rows and run_rect, to redraw just what a changed band of
    // source rows affects.
    return touching(v_, dh_, src_y0, src_y1);
}

std::pair<int, int> AreaResampler::dst_cols_touching(int src_x0, int src_x1) const {
    return touching(h_, dw_, src_x0, src_x1);
}

}  // namespace kestavo
