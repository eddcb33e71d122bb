/*
 * Resizes a 32-bit picture by averaging, for every target pixel, the source pixels it covers. The
 * constructor works out the weights of both axes once, and run then only applies them: rows
 * averages source rows into one line buffer and after that averages along this line. For taller
 * targets run can split the work into two bands, the lower one done by a helper thread that starts
 * on first need and lives as long as the resampler.
 */
#include "shell/resample.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestavo {

// One helper thread that takes the lower band of rows while the caller does the upper one.
struct AreaResampler::Pool {
    // m guards the flags and the job. While has_job is set the helper reads the job fields
    // unlocked, which works because run changes nothing in them until done is reported.
    std::thread thread;
    std::mutex m;
    std::condition_variable cv;
    bool has_job = false, done = false, stop = false;
    const uint32_t* src = nullptr;
    uint32_t* dst = nullptr;
    int src_stride = 0, dst_stride = 0, y0 = 0, y1 = 0;
    std::vector<uint8_t> line;
    std::vector<uint16_t> hw;

    explicit Pool(AreaResampler* owner) {
        // Started in the body because thread is declared before the mutex and the flags its loop
        // uses; by now they are all constructed.
        thread = std::thread([this, owner] {
            std::unique_lock lock(m);
            for (;;) {
                cv.wait(lock, [this] { return has_job || stop; });
                if (stop) return;
                lock.unlock();
                owner->rows(src, src_stride, dst, dst_stride, y0, y1, line, hw);
                lock.lock();
                has_job = false;
                done = true;
                cv.notify_all();
            }
        });
    }
    ~Pool() {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        cv.notify_all();
        thread.join();
    }
};

// Target pixel i covers the source range from i * r to (i + 1) * r, and each source pixel is
// weighted by its share of that range, in 256ths. With src 5 and dst 2, r is 2.5: pixel 0 has
// shares 0.4, 0.4 and 0.2, rounded to 102, 102 and 51. They sum to 255, so the first gets the
// missing 1 and becomes 103.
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
        int j1 = std::min(src - 1, static_cast<int>(std::ceil(hi)) - 1);
        j1 = std::max(j0, j1);
        for (int j = j0; j <= j1; ++j) {
            double c = std::min(hi, j + 1.0) - std::max(lo, static_cast<double>(j));
            covers[i].push_back(std::max(0.0, c) / (hi - lo));
        }
        // Drop slivers that round to nothing at the ends.
        while (covers[i].size() > 1 && covers[i].back() * 256 < 0.5) covers[i].pop_back();
        while (covers[i].size() > 1 && covers[i].front() * 256 < 0.5) {
            covers[i].erase(covers[i].begin());
            ++j0;
        }
        a.start[i] = j0;
        a.count[i] = static_cast<int>(covers[i].size());
        max_taps = std::max(max_taps, a.count[i]);
    }
    // Rounded up to a multiple of pad_to, so 3 taps padded to 4 make 4. The extra weights stay 0,
    // and pixels read for them add nothing.
    a.taps = (max_taps + pad_to - 1) / pad_to * pad_to;
    a.weight.assign(static_cast<size_t>(dst) * a.taps, 0);
    for (int i = 0; i < dst; ++i) {
        int sum = 0, big = 0;
        for (int k = 0; k < a.count[i]; ++k) {
            int w = static_cast<int>(std::lround(covers[i][k] * 256));
            a.weight[static_cast<size_t>(i) * a.taps + k] = static_cast<uint16_t>(w);
            sum += w;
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
    h_ = make_axis(sw_, dw_, 4);
    v_ = make_axis(sh_, dh_, 1);
    // Each weight is repeated for the four channels, so 16 loaded weights line up with the 16
    // bytes of four pixels.
    hw4_.resize(static_cast<size_t>(dw_) * h_.taps * 4);
    for (int i = 0; i < dw_; ++i)
        for (int k = 0; k < h_.taps; ++k)
            for (int c = 0; c < 4; ++c)
                hw4_[(static_cast<size_t>(i) * h_.taps + k) * 4 + c] =
                    h_.weight[static_cast<size_t>(i) * h_.taps + k];
}

// Pool must be a complete type where pool_ is destroyed, and its definition is in this file.
AreaResampler::~AreaResampler() = default;

// y0 and y1 are target rows counted from the top of the whole picture, so two bands write to
// separate rows of dst; each band needs its own line buffer.
void AreaResampler::rows(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride, int y0,
                         int y1, std::vector<uint8_t>& line, std::vector<uint16_t>&) {
    const size_t row_bytes = static_cast<size_t>(sw_) * 4;
    // Padding lets the horizontal pass read whole groups of four pixels past the end.
    line.resize(row_bytes + static_cast<size_t>(h_.taps) * 4 + 64, 0);
    for (int y = y0; y < y1; ++y) {
        // Vertical pass: the covered source rows averaged into one line.
        const int vs = v_.start[y], vn = v_.count[y];
        const uint16_t* vw = &v_.weight[static_cast<size_t>(y) * v_.taps];
        const uint8_t* r0 = reinterpret_cast<const uint8_t*>(src + static_cast<size_t>(vs) * src_stride);
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // 128 is half of 256 and rounds the shift by 8. As the weights sum to 256, a channel
        // reaches at most 255 * 256 + 128 = 65408, which just fits 16 unsigned bits.
        const __m128i half = _mm_set1_epi16(128);
        for (; i + 16 <= row_bytes; i += 16) {
            __m128i lo = half, hi = half;
            for (int k = 0; k < vn; ++k) {
                const __m128i w = _mm_set1_epi16(static_cast<short>(vw[k]));
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                    r0 + static_cast<size_t>(k) * src_stride * 4 + i));
                lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), w));
                hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), w));
            }
            lo = _mm_srli_epi16(lo, 8);
            hi = _mm_srli_epi16(hi, 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line.data() + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < row_bytes; ++i) {
            unsigned acc = 128;
            for (int k = 0; k < vn; ++k) acc += vw[k] * r0[static_cast<size_t>(k) * src_stride * 4 + i];
            line[i] = static_cast<uint8_t>(std::min(255u, acc >> 8));
        }

        // Horizontal pass: groups of four source pixels per destination pixel.
        uint32_t* out = dst + static_cast<size_t>(y) * dst_stride;
        const int groups = h_.taps / 4;
        for (int x = 0; x < dw_; ++x) {
            const uint8_t* p = line.data() + static_cast<size_t>(h_.start[x]) * 4;
            const uint16_t* w = &hw4_[static_cast<size_t>(x) * h_.taps * 4];
#if defined(__SSE2__)
            __m128i sum = _mm_setzero_si128();
            for (int g = 0; g < groups; ++g) {
                __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + g * 16));
                __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + g * 16));
                __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + g * 16 + 8));
                sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), w0));
                sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), w1));
            }
            // The two halves hold sums from different pixels of each group; folding them gives the
            // four channel totals.
            sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
            sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
            out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
            unsigned ch[4] = {128, 128, 128, 128};
            for (int k = 0; k < groups * 4; ++k)
                for (int c = 0; c < 4; ++c) ch[c] += w[k * 4 + c] * p[k * 4 + c];
            out[x] = (std::min(255u, ch[0] >> 8)) | (std::min(255u, ch[1] >> 8) << 8) |
                     (std::min(255u, ch[2] >> 8) << 16) | (std::min(255u, ch[3] >> 8) << 24);
#endif
        }
    }
}

void AreaResampler::run(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride,
                        int threads) {
    // Any count above 1 means two bands, and targets under 64 rows stay on the caller's thread.
    if (threads <= 1 || dh_ < 64) {
        std::vector<uint16_t> unused;
        rows(src, src_stride, dst, dst_stride, 0, dh_, line_main_, unused);
        return;
    }
    if (!pool_) pool_ = std::make_unique<Pool>(this);
    const int mid = dh_ / 2;
    {
        std::lock_guard lock(pool_->m);
        pool_->src = src;
        pool_->dst = dst;
        pool_->src_stride = src_stride;
        pool_->dst_stride = dst_stride;
        pool_->y0 = mid;
        pool_->y1 = dh_;
        // May still be true from the last run; left so, the wait below could return before the
        // helper had finished.
        pool_->done = false;
        pool_->has_job = true;
    }
    pool_->cv.notify_all();
    std::vector<uint16_t> unused;
    rows(src, src_stride, dst, dst_stride, 0, mid, line_main_, unused);
    std::unique_lock lock(pool_->m);
    // run must not return earlier, since the helper still reads src and writes dst, which belong
    // to the caller.
    pool_->cv.wait(lock, [this] { return pool_->done; });
}

}  // namespace kestavo
