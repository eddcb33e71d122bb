#pragma once
// Area-averaging (box filter) resampling of 32-bit pixels. Every source pixel
// contributes by the area it covers, so thin lines and fine patterns survive.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kestavo {

class AreaResampler {
  public:
    AreaResampler(int src_w, int src_h, int dst_w, int dst_h);
    ~AreaResampler();
    AreaResampler(const AreaResampler&) = delete;
    AreaResampler& operator=(const AreaResampler&) = delete;

    int src_w() const { return sw_; }
    int src_h() const { return sh_; }
    int dst_w() const { return dw_; }
    int dst_h() const { return dh_; }

    // Resamples all four channels (premultiplied data averages correctly).
    // Strides are in pixels. With `threads` > 1 the rows are split into bands.
    void run(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride, int threads = 1);

    // Only destination rows y0..y1, written to `dst`, which points at row y0 (one thread).
    void run_rows(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride, int y0,
                  int y1);
    // Only destination pixels x0..x1 of rows y0..y1, written to `dst`, which points at (x0, y0).
    void run_rect(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride, int x0,
                  int x1, int y0, int y1);
    // The destination rows [first, last) that read any source row in [src_y0, src_y1).
    std::pair<int, int> dst_rows_touching(int src_y0, int src_y1) const;
    // The destination columns [first, last) that read any source column in [src_x0, src_x1).
    std::pair<int, int> dst_cols_touching(int src_x0, int src_x1) const;

  private:
    struct Axis {
        std::vector<int> start;        // first source index per destination index
        std::vector<int> count;        // taps per destination index
        std::vector<uint16_t> weight;  // `taps` weights per destination index, summing to 256
        int taps = 0;
    };
    static Axis make_axis(int src, int dst, int pad_to);
    void rows(const uint32_t* src, int src_stride, uint32_t* dst, int dst_stride, int y0, int y1,
              std::vector<uint8_t>& line, int x0 = 0, int x1 = -1);
    static std::pair<int, int> touching(const Axis& a, int dst, int src0, int src1);

    int sw_, sh_, dw_, dh_;
    Axis h_, v_;
    std::vector<uint16_t> hw4_;  // horizontal weights expanded per channel
    struct Pool;
    std::unique_ptr<Pool> pool_;
    std::vector<uint8_t> line_main_;
    bool avx2_ = false;
};

}  // namespace kestavo
