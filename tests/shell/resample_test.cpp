#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/geometry.h"
#include "shell/resample.h"

using namespace kestavo;

namespace {

int channel(uint32_t p, int shift) {
    return (p >> shift) & 255;
}

}  // namespace

// The present step must average, never drop pixels: fine patterns keep their
// average brightness at the window sizes the game uses.
TEST(AreaResampler, KeepsFinePatterns) {
    const int sw = 2560, sh = 1600;
    std::vector<uint32_t> checker(static_cast<size_t>(sw) * sh), stripes(checker.size());
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            checker[static_cast<size_t>(y) * sw + x] = ((x + y) % 2) ? 0xffffffffu : 0xff000000u;
            stripes[static_cast<size_t>(y) * sw + x] = (x % 4 == 0) ? 0xffffffffu : 0xff000000u;
        }
    for (Size out : {Size{1574, 984}, Size{640, 400}, Size{1000, 625}}) {
        AreaResampler rs(sw, sh, out.w, out.h);
        std::vector<uint32_t> dst(static_cast<size_t>(out.w) * out.h);
        rs.run(checker.data(), sw, dst.data(), out.w, 2);
        for (size_t i = 0; i < dst.size(); i += 97) {
            EXPECT_NEAR(channel(dst[i], 0), 128, 14) << out.w << " at " << i;
            EXPECT_EQ(channel(dst[i], 24), 255);
        }
        // 1-pixel lines every 4th column: every output column keeps a share of a line.
        rs.run(stripes.data(), sw, dst.data(), out.w, 1);
        const double ratio = static_cast<double>(sw) / out.w;
        long total = 0;
        for (int x = 0; x < out.w; ++x) {
            const int v = channel(dst[static_cast<size_t>(out.h / 2) * out.w + x], 8);
            total += v;
            if (ratio >= 4) {
                EXPECT_GT(v, 40) << "column " << x << " lost its line";
            }
        }
        // Every line reaches the output column that covers it.
        for (int lx = 0; lx < sw; lx += 4) {
            const int x = static_cast<int>(lx / ratio);
            EXPECT_GT(channel(dst[static_cast<size_t>(out.h / 2) * out.w + x], 8), 0)
                << "line " << lx;
        }
        // Overall brightness is preserved (a quarter of the pixels are white).
        EXPECT_NEAR(total / static_cast<double>(out.w), 255 / 4.0, 3) << out.w;
    }
}

TEST(AreaResampler, ThreadsGiveTheSamePicture) {
    const int sw = 300, sh = 200;
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint32_t>(i * 2654435761u) | 0xff000000u;
    AreaResampler rs(sw, sh, 157, 98);
    std::vector<uint32_t> a(157 * 98), b(157 * 98);
    rs.run(src.data(), sw, a.data(), 157, 1);
    rs.run(src.data(), sw, b.data(), 157, 2);
    EXPECT_EQ(a, b);
}

TEST(AreaResampler, ABandOfRowsMatchesTheWholePicture) {
    const int sw = 2560, sh = 1600, dw = 1574, dh = 984;
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint32_t>(i * 2654435761u) | 0xff000000u;
    AreaResampler rs(sw, sh, dw, dh);
    std::vector<uint32_t> whole(static_cast<size_t>(dw) * dh);
    rs.run(src.data(), sw, whole.data(), dw, 1);
    // Source bands: the ticker's rows, one row, the top edge and the bottom edge.
    for (auto [y0, y1] :
         {std::pair{1552, 1600}, std::pair{777, 778}, std::pair{0, 3}, std::pair{1599, 1600}}) {
        const auto [d0, d1] = rs.dst_rows_touching(y0, y1);
        ASSERT_LT(d0, d1);
        // Every row outside the range reads none of the band.
        EXPECT_LE(d0 * sh / static_cast<double>(dh), y1);
        EXPECT_GE(d1 * sh / static_cast<double>(dh), y0);
        std::vector<uint32_t> band(static_cast<size_t>(dw) * (d1 - d0));
        rs.run_rows(src.data(), sw, band.data(), dw, d0, d1);
        EXPECT_TRUE(
            std::equal(band.begin(), band.end(), whole.begin() + static_cast<ptrdiff_t>(d0) * dw));
        // Changing the band's rows changes no window row outside the range.
        std::vector<uint32_t> edited = src;
        for (int y = y0; y < y1; ++y)
            std::fill_n(edited.begin() + static_cast<ptrdiff_t>(y) * sw, sw, 0xff123456u);
        std::vector<uint32_t> after(whole.size());
        rs.run(edited.data(), sw, after.data(), dw, 1);
        for (int y = 0; y < dh; ++y) {
            if (y >= d0 && y < d1) continue;
            ASSERT_TRUE(std::equal(after.begin() + static_cast<ptrdiff_t>(y) * dw,
                                   after.begin() + static_cast<ptrdiff_t>(y + 1) * dw,
                                   whole.begin() + static_cast<ptrdiff_t>(y) * dw))
                << "row " << y << " of band " << y0;
        }
    }
}

TEST(AreaResampler, FlatAreasStayFlatAndHalvingAverages) {
    std::vector<uint32_t> src(8 * 8, 0x80402010u);
    AreaResampler rs(8, 8, 3, 3);
    std::vector<uint32_t> dst(9);
    rs.run(src.data(), 8, dst.data(), 3);
    for (uint32_t p : dst) EXPECT_EQ(p, 0x80402010u);
    // Exact halving averages each 2x2 block.
    std::vector<uint32_t> quad = {0xff000000u, 0xff0000ffu, 0xff0000ffu, 0xff0000ffu};
    AreaResampler half(2, 2, 1, 1);
    uint32_t out = 0;
    half.run(quad.data(), 2, &out, 1);
    EXPECT_NEAR(channel(out, 0), 191, 1);
}
