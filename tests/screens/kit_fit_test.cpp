// The kit's one rule for text in a box: a text that fits is drawn as it is; one that does not
// gives way as its place asks, and whatever it gives, the result lies within the box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/kit/fit.h"
#include "screens/kit/hits.h"
#include "shell/canvas.h"
#include "shell/text.h"

using namespace kestavo;
using namespace kestavo::kit;

namespace {

// Three bytes long in UTF-8, which is why the cut checks below strip exactly 3 from the text.
const std::string ELLIPSIS = "\xE2\x80\xA6";

// Only the horizontal extent is compared; a text taller than its box would still pass.
bool across(const Rect& r, const Rect& box) {
    return r.x >= box.x && r.right() <= box.right();
}

// When the text is shorter than the prefix, compare sees only what is there and finds it unequal,
// so the answer is false.
bool starts_with(const std::string& s, const std::string& start) {
    return s.compare(0, start.size(), start) == 0;
}
bool ends_with(const std::string& s, const std::string& end) {
    // The length is checked first because the unsigned subtraction would wrap round for a text
    // shorter than the ending, and compare throws on a start past the end.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Each row gives a text, its box and what it may give up, then names the one outcome expected. The
// boxes are built around measured widths, so the rows don't depend on one font's exact figures.
TEST(KitFit, EachChoiceGivesWayInItsOrderAndEndsInsideTheBox) {
    const TextStyle left{.size = 15, .bold = true};
    const TextStyle right{.size = 15, .bold = true, .right = true};
    const TextStyle centre{.size = 15, .bold = true, .center = true, .mono = true};
    const std::string pl = "+$352.37T (+13012.5%)";
    const int pl_w = measure_text(pl, left).w;
    const int short_w = measure_text("+$352.37T (+13012%)", left).w;
    // Without this gap a box as wide as the short form would also hold the full text, and the
    // second row would test nothing.
    ASSERT_GT(pl_w, short_w);

    enum class Want { Same, Shorter, Smaller, CutEnd, CutFront };
    struct Case {
        const char* what;
        std::string text;
        TextStyle style;
        PointF pos;
        Rect box;
        Fit fit;
        Want want;
    };
    // The position means what the style's alignment says: the left edge, the middle or the right
    // edge. The centred rows put x at 100 in a box from 83 to 117, and the last row's box ends at
    // its x of 300.
    const Case cases[] = {
        {"fits as it is", pl, left, {10, 10}, {10, 0, pl_w, 40}, {.min_size = 10}, Want::Same},
        {"a shorter form at the same size",
         pl,
         left,
         {10, 10},
         {10, 0, short_w, 40},
         {.shorter = {"+$352.37T (+13012%)"}, .min_size = 10},
         Want::Shorter},
        {"a smaller font when no form fits",
         pl,
         left,
         {10, 10},
         {10, 0, short_w - 12, 40},
         {.shorter = {"+$352.37T (+13012%)"}, .min_size = 11},
         Want::Smaller},
        {"shrink first keeps the exact count",
         "10368",
         centre,
         {100, 20},
         {83, 0, 34, 40},
         {.shorter = {"10K"}, .min_size = 10, .shrink_first = true},
         Want::Smaller},
        {"a count without shrink first takes its short form",
         "10368",
         centre,
         {100, 20},
         {83, 0, 34, 40},
         {.shorter = {"10K"}, .min_size = 10},
         Want::Shorter},
        {"a cut at the end last",
         "Meridian Grand Tourer Deluxe",
         left,
         {10, 10},
         {10, 0, 90, 40},
         {},
         Want::CutEnd},
        {"a cut at the front for a figure",
         "12,345,678,901",
         right,
         {200, 10},
         {140, 0, 60, 40},
         {.cut_front = true},
         Want::CutFront},
        {"a right-aligned text keeps to the box's left edge",
         pl,
         right,
         {300, 10},
         {300 - short_w + 4, 0, short_w - 4, 40},
         {.min_size = 9},
         Want::Smaller},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fitted f = fit_in_box(c.text, c.pos, c.style, c.box, c.fit);
        EXPECT_TRUE(across(f.rect, c.box)) << f.text << " " << f.rect.x << "+" << f.rect.w;
        // The rectangle must agree with the returned text, position and style, so that a caller
        // who draws with those three covers exactly that area.
        EXPECT_EQ(f.rect, text_rect(f.text, f.pos, f.style)) << "the rectangle is what is drawn";
        switch (c.want) {
            case Want::Same:
                EXPECT_EQ(f.text, c.text);
                EXPECT_EQ(f.style.size, c.style.size);
                EXPECT_EQ(f.pos, c.pos);
                break;
            case Want::Shorter:
                // Each of these rows offers a single short form, so the first is the only one it
                // can be.
                EXPECT_EQ(f.text, c.fit.shorter.front());
                EXPECT_EQ(f.style.size, c.style.size);
                break;
            case Want::Smaller: {
                // Shrinking goes back to the full text: even when a short form was on offer, the
                // smaller font is spent on the original wording.
                EXPECT_EQ(f.text, c.text);
                EXPECT_LT(f.style.size, c.style.size);
                EXPECT_GE(f.style.size, c.fit.min_size);
                // The smaller text sits on the full size's middle line.
                const Rect full = text_rect(c.text, c.pos, c.style);
                // One pixel of slack allows for positions and heights being rounded to whole
                // pixels.
                EXPECT_NEAR(f.rect.y + f.rect.h / 2.0, full.y + full.h / 2.0, 1.0);
                break;
            }
            case Want::CutEnd:
                EXPECT_TRUE(ends_with(f.text, ELLIPSIS)) << f.text;
                // What is left without the ellipsis must be an unbroken start of the original.
                EXPECT_TRUE(starts_with(c.text, f.text.substr(0, f.text.size() - 3))) << f.text;
                break;
            case Want::CutFront:
                EXPECT_TRUE(starts_with(f.text, ELLIPSIS)) << f.text;
                // A figure keeps its last digits, so the part after the ellipsis must be the
                // original's tail.
                EXPECT_TRUE(ends_with(c.text, f.text.substr(3))) << f.text;
                break;
        }
    }
}

TEST(KitFit, ABoxTooNarrowForAnyCharacterStillKeepsTheTextInside) {
    // A box of width 0 admits only a rectangle of no width at x 50. What text is left is not
    // checked, just that it stays within the sides.
    for (int w : {0, 1, 4}) {
        const Fitted f = fit_in_box("Velocity Motors", PointF(50, 10), {.size = 14},
                                    Rect{50, 0, w, 30}, {.min_size = 8});
        EXPECT_TRUE(across(f.rect, Rect{50, 0, w, 30})) << w << " " << f.text;
    }
}

// The record notes boxed texts with their box and clip, every text drawn, and no area of a
// scratch list no full draw rebuilt; with no record set nothing is kept.
TEST(KitFit, TheRecordNotesBoxedTextsWithTheirBoxAndClip) {
    auto canvas = Canvas::make(400, 200);
    LayoutRecord rec;
    // The record is held by address, so it has to outlive the drawing until recording is turned
    // off below.
    record_layout(&rec);
    // Set before anything is drawn, because each boxed text is noted with the clip in force at
    // that moment.
    canvas->set_clip(Rect{0, 0, 200, 100});
    const Rect drawn = boxed_text(*canvas, "A long name for a small box", PointF(10, 10),
                                  {.size = 14}, Rect{10, 5, 80, 30});
    draw_text(*canvas, "plain", PointF(10, 50), {.size = 12});
    HitList scratch;  // a list copied into a screen's later, as the sales cards do
    scratch.add(Rect{0, 0, 50, 50}, "scratch");
    canvas->set_clip(std::nullopt);
    record_layout(nullptr);

    ASSERT_EQ(rec.boxed.size(), 1u);
    const BoxedText& b = rec.boxed.front();
    // The record keeps both the text asked for and the one drawn, so a cut can be seen by
    // comparing them.
    EXPECT_EQ(b.wanted, "A long name for a small box");
    EXPECT_TRUE(ends_with(b.text, ELLIPSIS)) << b.text;
    EXPECT_EQ(b.rect, drawn);
    EXPECT_EQ(b.box, (Rect{10, 5, 80, 30}));
    EXPECT_EQ(b.clip, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(b.surface, canvas.get());
    // Texts are noted in drawing order: the boxed one is first and the plain one second, though
    // only the first also appears among the boxed.
    ASSERT_EQ(rec.texts.size(), 2u) << "every text drawn, boxed or not";
    EXPECT_EQ(rec.texts[1].text, "plain");
    EXPECT_TRUE(rec.controls.empty());

    // Off again: nothing more lands in the record.
    boxed_text(*canvas, "after", PointF(10, 10), {.size = 14}, Rect{0, 0, 200, 40});
    // The counts are compared with those from before: the text drawn after recording stopped would
    // have made them 2 and 3.
    EXPECT_EQ(rec.boxed.size(), 1u);
    EXPECT_EQ(rec.texts.size(), 2u);
    EXPECT_EQ(layout_record(), nullptr);
}
