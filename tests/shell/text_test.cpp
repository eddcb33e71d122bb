#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_util.h"
#include "shell/canvas.h"
#include "shell/fonts.h"
#include "shell/text.h"

using namespace kestavo;

TEST(DrawText, CanvasRectangleIsTheRealImageConvertedBack) {
    clear_caches();
    auto canvas = Canvas::make(400, 200);
    const TextStyle st{.size = 17, .color = Color(255, 255, 255), .center = true};
    const Rect r = draw_text(*canvas, "Centred label", PointF(100, 50), st);
    // Size 17 on the canvas is rendered at 34, so this call returns the image that was just drawn
    // and its size can be used to work out the rectangle.
    SurfacePtr img = render_text("Centred label", 34, Color(255, 255, 255), false, false, false);
    const int w = img->real_width(), h = img->real_height();
    // Halving rounds up so that an odd last pixel stays inside the rectangle: 201 real pixels give
    // 101 units.
    EXPECT_EQ(r.w, (w + 1) / 2);
    EXPECT_EQ(r.h, (h + 1) / 2);
    EXPECT_LE(std::abs(r.x + r.w / 2.0 - 100), 1.0);
    EXPECT_LE(std::abs(r.y + r.h / 2.0 - 50), 1.0);
    // The real image sits centred on (200, 100), drawn without further scaling.
    EXPECT_EQ(r.x, (200 - w / 2) / 2);
    EXPECT_EQ(r.y, (100 - h / 2) / 2);

    // centre wins over right; right anchors the top-right corner.
    EXPECT_EQ(draw_text(*canvas, "Centred label", PointF(100, 50),
                        {.size = 17, .color = Color(255, 255, 255), .center = true, .right = true}),
              r);
    const Rect right = draw_text(*canvas, "Centred label", PointF(300, 20),
                                 {.size = 17, .color = Color(255, 255, 255), .right = true});
    // The anchor x of 300 is 600 in real pixels; the image ends there, so its left edge is 600 - w
    // before halving.
    EXPECT_EQ(right.x, (600 - w) / 2);
    EXPECT_EQ(right.y, 20);
}

// What a text will cover is known before it is drawn, for every anchor and on both scales, and
// the recorder notes the clip and the surface each text went to.
TEST(DrawText, TheRectangleAheadIsTheOneDrawn) {
    auto canvas = Canvas::make(400, 200);
    SurfacePtr plain = Surface::make(400, 200, false);
    const TextStyle styles[] = {
        {.size = 13, .bold = true},
        {.size = 17, .center = true},
        {.size = 11, .right = true, .mono = true},
        {.size = 9, .bold = true, .tracking = 2},
    };
    std::vector<DrawnText> drawn;
    record_text(&drawn);
    canvas->set_clip(Rect{5, 5, 100, 50});
    for (const TextStyle& st : styles)
        for (const PointF at : {PointF(20.5, 10.25), PointF(200, 99.5)}) {
            EXPECT_EQ(draw_text(*canvas, "Motorcar Div. 65%", at, st),
                      text_rect("Motorcar Div. 65%", at, st, canvas->scale()));
            EXPECT_EQ(draw_text(*plain, "Motorcar Div. 65%", at, st),
                      text_rect("Motorcar Div. 65%", at, st, 1));
        }
    record_text(nullptr);
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_EQ(drawn[0].surface, canvas.get());
    EXPECT_EQ(drawn[0].clip, (Rect{5, 5, 100, 50}));
    EXPECT_EQ(drawn[1].surface, plain.get());
    EXPECT_EQ(drawn[1].clip, (Rect{0, 0, 400, 200}));
}

TEST(DrawText, PlainSurfaceReturnsTheDrawnRectangleAndAlphaLeavesTheCacheAlone) {
    clear_caches();
    SurfacePtr s = Surface::make(300, 60, false);
    const Rect r =
        draw_text(*s, "Hello", PointF(10.9, 5), {.size = 20, .color = Color(255, 255, 255)});
    SurfacePtr img = render_text("Hello", 20, Color(255, 255, 255), false, false, false);
    // A plain surface has no scaling, and the fractional x of 10.9 is cut to 10, not rounded to
    // 11.
    EXPECT_EQ(r, (Rect{10, 5, img->real_width(), img->real_height()}));
    EXPECT_EQ(img->real_height(), TTF_FontHeight(font(20)));

    SurfacePtr faint = Surface::make(300, 60, false);
    draw_text(*faint, "Hello", PointF(10.9, 5),
              {.size = 20, .color = Color(255, 255, 255), .alpha = 64});
    // img is the cached image that the faint draw used as well. An alpha left behind on it would
    // fade later draws of the same text.
    EXPECT_FALSE(img->get_alpha().has_value());
    // The brightest pixel of the faint copy is about a quarter of the full one.
    int full = 0, quarter = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            full = std::max(full, s->get_at(x, y).g);
            quarter = std::max(quarter, faint->get_at(x, y).g);
        }
    EXPECT_EQ(full, 255);
    // White at alpha 64 over black gives 255 x 64 / 255 = 64, with a little room for rounding.
    EXPECT_NEAR(quarter, 64, 2);
}

TEST(TextCache, OneEntryPerFamilyColourAndBoldness) {
    clear_caches();
    SurfacePtr s = Surface::make(200, 50, false);
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 3)});
    EXPECT_EQ(text_cache_size(), 1u);
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 4)});
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 3), .bold = true});
    EXPECT_EQ(text_cache_size(), 3u);
    // Position and anchoring are not part of the key, so moving or centring the same text reuses
    // its image.
    draw_text(*s, "Budget", Point{5, 9}, {.color = Color(1, 2, 3), .center = true});
    EXPECT_EQ(text_cache_size(), 3u);
    // serif wins over mono: both flags give the serif image.
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 3), .serif = true});
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 3), .mono = true, .serif = true});
    EXPECT_EQ(text_cache_size(), 4u);
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 3), .mono = true});
    // The same text letter-spaced is its own image; a canvas renders at twice the size.
    draw_text(*s, "Budget", Point{0, 0}, {.color = Color(1, 2, 3), .tracking = 2});
    auto canvas = Canvas::make(100, 50);
    draw_text(*canvas, "Budget", Point{0, 0}, {.color = Color(1, 2, 3)});
    // The count is 3 for the two colours and bold, then serif, mono, letter-spaced and double-size
    // add one each.
    EXPECT_EQ(text_cache_size(), 7u);
    clear_caches();
    EXPECT_EQ(text_cache_size(), 0u);
}

TEST(TextCache, EmptiedWholesaleBeyondTheLimit) {
    clear_caches();
    // The loop stores one image more than the limit, because the size is tested before an insert.
    for (size_t i = 0; i <= TEXT_CACHE_MAX; ++i)
        render_text(std::to_string(i), 8, Color(0, 0, 0), false, false, false);
    EXPECT_EQ(text_cache_size(), TEXT_CACHE_MAX + 1);
    // A hit adds nothing and empties nothing.
    render_text("17", 8, Color(0, 0, 0), false, false, false);
    EXPECT_EQ(text_cache_size(), TEXT_CACHE_MAX + 1);
    // A miss with the cache over its limit empties it first, then stores the new image, leaving 1.
    render_text("one more", 8, Color(0, 0, 0), false, false, false);
    EXPECT_EQ(text_cache_size(), 1u);
    clear_caches();
}

TEST(LetterSpacing, WidthIsGlyphsPlusTrackingBetweenThem) {
    clear_caches();
    const struct {
        // n counts characters, not bytes: "Zürich Ωmega" has 12 characters in 14 bytes.
        const char* text;
        int n;
        int tracking;
    } cases[] = {{"BOARD REPORT", 12, 6}, {"A", 1, 6}, {"Zürich Ωmega", 12, 4}, {"WIDE", 4, -2}};
    for (auto c : cases) {
        SurfacePtr spaced = render_text(c.text, 22, Color(9, 9, 9), true, false, false, c.tracking);
        int glyphs = 0;
        std::string t = c.text;
        for (size_t i = 0; i < t.size();) {
            // Splits UTF-8 by hand: bytes of the form 10xxxxxx continue a character, so n grows
            // until the next lead byte. Each character is then rendered alone to get its width.
            size_t n = 1;
            while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xc0) == 0x80) ++n;
            glyphs +=
                render_text(t.substr(i, n), 22, Color(9, 9, 9), true, false, false)->real_width();
            i += n;
        }
        // Tracking goes between glyphs and not after the last: 12 characters at 6 add 66, a single
        // one adds 0, and four at -2 take off 6.
        EXPECT_EQ(spaced->real_width(), glyphs + c.tracking * (c.n - 1)) << c.text;
        EXPECT_EQ(spaced->real_height(), TTF_FontLineSkip(font(22, true))) << c.text;
    }
    // On the canvas the tracking doubles with the size.
    auto canvas = Canvas::make(400, 50);
    const Rect r =
        draw_text(*canvas, "EYEBROW", Point{0, 0}, {.size = 11, .bold = true, .tracking = 3});
    // Both numbers double on the canvas, size 11 to 22 and tracking 3 to 6.
    SurfacePtr real = render_text("EYEBROW", 22, pal().TEXT, true, false, false, 6);
    EXPECT_EQ(r.w, (real->real_width() + 1) / 2);
}

// A text fits its box: as it is when it does, else cut at a whole character with "…", from
// the end (names) or the front (a field's value, where the caret is); never wider than the box.
TEST(FitText, CutsAtWholeCharactersWithAnEllipsis) {
    const TextStyle font{.size = 16, .bold = true};
    const std::string name = "Vega Motorsport";
    EXPECT_EQ(fit_text(name, font, 1000), name);
    EXPECT_EQ(fit_text_end(name, font, 1000), name);
    const std::string wide =
        "\xC3\x9C"
        "ber Motorsport \xE6\x9D\xB1\xE4\xBA\xAC";  // Über … 東京
    for (int w : {120, 60, 20, 1}) {
        const std::string start = fit_text(wide, font, w);
        const std::string end = fit_text_end(wide, font, w);
        for (const std::string& cut : {start, end}) {
            EXPECT_NE(cut.find("\xE2\x80\xA6"), std::string::npos) << w;
            if (w > 20) {
                EXPECT_LE(measure_text(cut, font).w, w) << cut;
            }
            for (size_t i = 0; i < cut.size();) {  // whole characters only
                const utf8::Decoded d = utf8::decode(cut, i);
                EXPECT_TRUE(d.valid) << cut;
                i += d.size;
            }
        }
        EXPECT_TRUE(start.ends_with("\xE2\x80\xA6")) << start;
        EXPECT_TRUE(end.starts_with("\xE2\x80\xA6")) << end;
    }
    // A text longer than any picture can hold draws cut, never as a failed image.
    std::string huge;
    for (int i = 0; i < 3000; ++i) huge += "\xEF\xBC\xB7";
    const Size size = measure_text(huge, {.size = 40, .bold = true});
    EXPECT_GT(size.w, 1000);
    EXPECT_LE(size.w * 2, 16000);
}
