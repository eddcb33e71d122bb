/*
 * Drives the widgets with made-up events and checks their state, then draws them and reads pixels
 * back. Events change values at once, update() moves animations and the cursor clock by a number
 * of milliseconds, and draw() paints the result, so tests call them in that order. The program
 * also replaces the global allocation operators, which lets the last test count allocations made
 * while frames repeat.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "shell/canvas.h"
#include "shell/draw.h"
#include "shell/fonts.h"
#include "shell/logos.h"
#include "shell/ui.h"

using namespace kestavo;

// Counts every C++ allocation in this test program, so a test can prove a
// steady-state frame allocates nothing.
namespace {
// Relaxed counting is enough because tests compare totals and order nothing else by them. The
// atomic is constant-initialised, so allocations by static constructors before main can be counted
// too.
std::atomic<long> g_allocations{0};
}
// The library's array form of new forwards here, so it is counted as well. Direct malloc calls,
// such as those made by C libraries, are not.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// gcc pairs the replaced operators with the library's new and warns falsely about free().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    // The memory came from malloc in the operator above, so it has to go back through free.
    std::free(p);
}
// Compilers may call this sized form instead; it must release in the same way, and free needs no
// size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Drops the alpha so that a pixel compares equal to a colour written with three components.
Color rgb(const Surface& s, int x, int y) {
    const Color c = s.get_at(x, y);
    return Color(c.r, c.g, c.b);
}

class Widgets : public ::testing::Test {
  protected:
    // Expected colours come from pal(), so the theme is set before each test and a change made by
    // another one cannot leak in.
    void SetUp() override { apply_theme("light"); }
};

}  // namespace

TEST_F(Widgets, ButtonClicksOnPressOnlyWhenEnabled) {
    int runs = 0;
    Button b({10, 10, 100, 30}, "GO", [&runs] { ++runs; });
    EXPECT_FALSE(b.handle_event(Event::mouse_down({5, 15})));
    EXPECT_FALSE(b.handle_event(Event::mouse_down({50, 20}, BUTTON_RIGHT)));
    EXPECT_FALSE(b.handle_event(Event::mouse_up({50, 20})));
    EXPECT_EQ(runs, 0);
    // The top-left corner belongs to the button, while x = 110, which is 10 + 100, is already
    // outside.
    EXPECT_TRUE(b.handle_event(Event::mouse_down({10, 10})));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(b.handle_event(Event::mouse_down({110, 20})));  // right edge is outside

    b.enabled = false;
    b.hover = true;
    EXPECT_FALSE(b.handle_event(Event::mouse_down({50, 20})));
    EXPECT_FALSE(b.handle_event(Event::motion({500, 500})));
    EXPECT_TRUE(b.hover);  // a disabled button ignores motion too
    EXPECT_EQ(runs, 1);
    // Although hover is still set, a disabled button's highlight must rest at 0.
    b.update(1000);
    EXPECT_EQ(b.hover_anim.value, 0.0);

    Button bare({0, 0, 20, 20}, "X");
    // A button without a callback still reports the click as handled.
    EXPECT_TRUE(bare.handle_event(Event::mouse_down({5, 5})));
    bare.handle_event(Event::motion({5, 5}));
    EXPECT_TRUE(bare.hover);
    bare.update(16);
    // One 16 ms step brings the highlight to 0.224, not straight to 1.
    EXPECT_NEAR(bare.hover_anim.value, 0.224, 1e-12);
    bare.handle_event(Event::motion({25, 5}));
    EXPECT_FALSE(bare.hover);
}

TEST_F(Widgets, ButtonColoursByState) {
    const Palette& p = pal();
    SurfacePtr s = Surface::make(400, 60, false);
    // Fill is sampled away from the label and the outline.
    auto fill_of = [&](Button& b, double h) {
        b.hover_anim.value = h;
        s->fill(Color(0, 0, 0));
        b.draw(*s);
        return std::pair{rgb(*s, b.rect.x + 6, b.rect.y + 6), rgb(*s, b.rect.x + 20, b.rect.y)};
    };
    Button neutral({0, 0, 200, 40}, "N");
    EXPECT_EQ(fill_of(neutral, 0).first, p.BG_PANEL);
    EXPECT_EQ(fill_of(neutral, 0).second, p.BORDER);
    EXPECT_EQ(fill_of(neutral, 1).first, p.BG_PANEL_HI);
    EXPECT_EQ(fill_of(neutral, 1).second, p.ACCENT);

    Button coloured({0, 0, 200, 40}, "C", {}, Color(100, 200, 240));
    EXPECT_EQ(fill_of(coloured, 0).first, Color(100, 200, 240));
    // Full hover adds 30 to each channel, capped at 255: 240 + 30 gives 255. The outline below
    // gets 60 in the same way.
    EXPECT_EQ(fill_of(coloured, 1).first, Color(130, 230, 255));
    EXPECT_EQ(fill_of(coloured, 1).second, Color(160, 255, 255));
    // The lift is scaled before the cap: half of 30 is 15, and 240 + 15 = 255. Blending the two
    // capped fills would give about 247 in blue instead.
    EXPECT_EQ(fill_of(coloured, 0.5).first, Color(115, 215, 255));

    coloured.enabled = false;
    // Disabled wins over both the button's own colour and the highlight.
    EXPECT_EQ(fill_of(coloured, 1).first, p.BG_PANEL);
    EXPECT_EQ(fill_of(coloured, 1).second, p.BORDER);
}

TEST_F(Widgets, TextInputFocusAndEditing) {
    TextInput t({100, 100, 200, 40});
    t.max_len = 20;
    t.handle_event(Event::text_input("a"));
    EXPECT_EQ(t.value, "");  // not focused
    t.handle_event(Event::mouse_down({150, 120}));
    EXPECT_TRUE(t.active);
    t.handle_event(Event::key_down(SDLK_BACKSPACE));
    EXPECT_EQ(t.value, "");
    // Types the 21 letters a to u one event at a time; the field is full after t, so u is refused.
    for (int i = 0; i < 21; ++i)
        t.handle_event(Event::text_input(std::string(1, static_cast<char>('a' + i))));
    EXPECT_EQ(t.value, "abcdefghijklmnopqrst");
    t.handle_event(Event::key_down(SDLK_BACKSPACE));
    EXPECT_EQ(t.value, "abcdefghijklmnopqrs");
    // Key presses alone add nothing: characters come as text events.
    t.handle_event(Event::key_down(SDLK_x));
    EXPECT_EQ(t.value.size(), 19u);
    // x = 99 is one pixel left of the field, and a press outside ends the focus.
    t.handle_event(Event::mouse_down({99, 120}));
    EXPECT_FALSE(t.active);
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_TAB, SDLK_ESCAPE}) {
        t.active = true;
        t.handle_event(Event::key_down(k));
        EXPECT_FALSE(t.active) << k;
    }
}

TEST_F(Widgets, TextInputCountsCharactersAndAcceptsOnlyPrintableText) {
    // Refused characters are dropped one by one and the rest of the event is kept, so a, DEL, b
    // leaves ab. That literal is split in two because a hex escape would otherwise take in the b.
    const struct {
        const char* before;
        const char* typed;
        int max_len;
        const char* after;
    } cases[] = {
        {"", "é", 3, "é"},
        {"ab", "ñü", 3, "abñ"},  // max_len counts characters, not bytes
        {"日本", "語", 3, "日本語"},
        {"", "\t", 5, ""},  // controls are refused
        {"",
         "a\x7f"
         "b",
         5, "ab"},
        {"", "\xc3", 5, ""},              // a broken sequence is dropped
        {"", "x\xe2\x80\x8by", 5, "xy"},  // zero-width space
        {"", "\xc2\xa0", 5, ""},          // no-break space
        {"", "🏁 go", 5, "🏁 go"},
    };
    for (auto c : cases) {
        TextInput t({0, 0, 100, 30}, c.before, "", c.max_len);
        t.active = true;
        t.handle_event(Event::text_input(c.typed));
        EXPECT_EQ(t.value, c.after) << c.typed;
    }
    TextInput t({0, 0, 100, 30}, "añ🏁", "", 10);
    t.active = true;
    // Backspace removes a whole character, not a byte: four bytes for the flag, two for ñ and one
    // for a. The last press finds the field empty and must do nothing.
    const char* steps[] = {"añ", "a", "", ""};
    for (const char* s : steps) {
        t.handle_event(Event::key_down(SDLK_BACKSPACE));
        EXPECT_EQ(t.value, s);
    }
}

TEST_F(Widgets, TextInputCursorBlinksAtTheTextEnd) {
    const Palette& p = pal();
    SurfacePtr s = Surface::make(300, 60, false);
    TextInput t({10, 10, 260, 40}, "", "Team name", 24, 18);
    t.active = true;
    t.update(16);
    EXPECT_EQ(t.cursor_ms, 16);
    s->fill(Color(0, 0, 0));
    t.draw(*s);
    // Empty value: the bar stands 14 pixels in, from centre - size/2 for size pixels.
    EXPECT_EQ(rgb(*s, 24, 30 - 9), p.ACCENT);
    EXPECT_EQ(rgb(*s, 25, 30 + 8), p.ACCENT);
    EXPECT_NE(rgb(*s, 24, 30 - 10), p.ACCENT);

    t.value = "Vale";
    s->fill(Color(0, 0, 0));
    t.draw(*s);
    // Rendered with the field's own size and font flags, since the cursor position depends on this
    // exact width. The bar follows 3 pixels after the text and is 2 wide.
    const int text_w = render_text("Vale", 18, p.TEXT, false, true, false)->real_width();
    EXPECT_EQ(rgb(*s, 24 + text_w + 3, 30), p.ACCENT);
    EXPECT_EQ(rgb(*s, 24 + text_w + 4, 30), p.ACCENT);

    // The clock stood at 16, so 984 more makes 1000, which wraps to 0. At 500 the cursor is in its
    // hidden half.
    t.update(984);  // 1000 ms: back to 0, on
    EXPECT_EQ(t.cursor_ms, 0);
    t.update(500);
    s->fill(Color(0, 0, 0));
    t.draw(*s);
    EXPECT_NE(rgb(*s, 24 + text_w + 3, 30), p.ACCENT);
}

TEST_F(Widgets, SliderSetsTiesToEvenAndGrabsNearTheTrack) {
    // A 100-pixel track for 0 to 10 makes ten pixels one step. 45 is 4.5 and goes to the even 4,
    // 55 is 5.5 and goes to 6, and 65 is 6.5 and goes back to 6; positions beyond the ends clamp.
    Slider sl({100, 200, 100, 10}, 0, 10, 0);
    const struct {
        int px;
        int value;
    } cases[] = {{45, 4}, {55, 6}, {65, 6}, {0, 0}, {100, 10}, {-30, 0}, {180, 10}, {14, 1}};
    for (auto c : cases) {
        sl.set_from(100 + c.px);
        EXPECT_EQ(sl.value, c.value) << c.px;
    }
    Slider stepped({0, 0, 300, 10}, 0, 500, 0, 25);
    stepped.set_from(111);  // 185 -> 7.4 steps -> 175
    EXPECT_EQ(stepped.value, 175);
    // The knob follows the snapped value and not the mouse: 175 of 500 on 300 pixels is 105,
    // although 111 was pressed.
    EXPECT_EQ(stepped.knob_x(), 105);

    // Grab margin: 14 pixels above and below the track.
    const struct {
        int y;
        bool grabs;
    } grabs[] = {{186, true}, {185, false}, {223, true}, {224, false}, {205, true}};
    for (auto g : grabs) {
        Slider t({100, 200, 100, 10}, 0, 10, 0);
        // x = 155 is 5.5 steps and sets 6, so a grab also changes the value from 0 and the call
        // returns true.
        const bool changed = t.handle_event(Event::mouse_down({155, g.y}));
        EXPECT_EQ(t.dragging, g.grabs) << g.y;
        EXPECT_EQ(changed, g.grabs) << g.y;
    }
    Slider d({100, 200, 100, 10}, 0, 10, 0);
    d.handle_event(Event::mouse_down({130, 205}));
    EXPECT_EQ(d.value, 3);
    d.handle_event(Event::motion({190, 400}));  // motion anywhere while dragging
    EXPECT_EQ(d.value, 9);
    d.handle_event(Event::mouse_up({900, 900}));  // a release anywhere ends it
    EXPECT_FALSE(d.dragging);
    // Without the release this motion would set 1; the value must stay at 9.
    EXPECT_FALSE(d.handle_event(Event::motion({110, 205})));
    EXPECT_EQ(d.value, 9);
    d.handle_event(Event::mouse_down({130, 205}, BUTTON_RIGHT));
    EXPECT_FALSE(d.dragging);
}

TEST_F(Widgets, PanelStarAndTitles) {
    const Palette& p = pal();
    SurfacePtr s = Surface::make(300, 200, false);
    s->fill(Color(255, 255, 255));
    const Rect r{40, 40, 200, 100};
    EXPECT_EQ(draw_panel(*s, r, {.accent = Color(10, 200, 30)}), r);
    EXPECT_EQ(rgb(*s, 120, 90), p.BG_PANEL);
    EXPECT_EQ(rgb(*s, 40, 90), p.BORDER);
    EXPECT_EQ(rgb(*s, 120, 40), Color(10, 200, 30));  // the accent bar covers the border
    EXPECT_EQ(rgb(*s, 120, 41), Color(10, 200, 30));
    EXPECT_NE(rgb(*s, 42, 40), Color(10, 200, 30));  // and starts past the corner radius
    // The shadow sits low: nothing shows above the panel, alpha 7 just below it.
    EXPECT_EQ(rgb(*s, 120, 30), Color(255, 255, 255));
    // Black at alpha 7 over white leaves 255 - 7 = 248.
    EXPECT_EQ(rgb(*s, 120, 142), Color(248, 248, 248));

    s->fill(Color(0, 0, 0));
    // With radius 40 the upper tip reaches y = 60, so 64 is inside it. The point at 115 is 15
    // below the centre and within the inner radius.
    draw_star(*s, PointF(150, 100), 40, Color(255, 255, 0));
    EXPECT_EQ(rgb(*s, 150, 100), Color(255, 255, 0));
    EXPECT_EQ(rgb(*s, 150, 64), Color(255, 255, 0));   // the first tip points straight up
    EXPECT_EQ(rgb(*s, 150, 140), Color(0, 0, 0));      // ...so the bottom is a notch
    EXPECT_EQ(rgb(*s, 150, 115), Color(255, 255, 0));  // inside the inner radius (18)

    auto canvas = Canvas::make(400, 200);
    const Rect head = page_title(*canvas, "EYEBROW", "Headline", 20, 30, 30, "sub line");
    EXPECT_EQ(head.x, 20);
    // The headline starts 16 below the given y of 30, which leaves room for the eyebrow above it.
    EXPECT_EQ(head.y, 46);
    EXPECT_EQ(panel_title(*canvas, "Panel", PointF(5, 6)).topleft(), (Point{5, 6}));
}

// Compares draw_panel with the plain recipe: the complete shadow, then the fill, then the outline.
// Any shortcut in draw_panel must give identical pixels, also at rounded corners, where the shadow
// shows outside the arc.
TEST_F(Widgets, PanelLooksAsIfTheWholeShadowWereDrawn) {
    const Palette& p = pal();
    for (int radius : {0, 4, 12}) {
        auto fast = Canvas::make(200, 160), full = Canvas::make(200, 160);
        fast->fill(Color(90, 140, 200));
        full->fill(Color(90, 140, 200));
        const Rect r{30, 25, 120, 80};
        draw_panel(*fast, r, {.radius = radius});
        // The shadow image is larger than the panel, so it is placed 18 units up and left of it.
        full->blit(*shadow_rect(r.size(), radius, 11), Point{r.x - 18, r.y - 18});
        draw::rect(*full, p.BG_PANEL, r, 0, radius);
        draw::rect(*full, p.BORDER, r, 1, radius);
        // A 200 x 160 canvas has 400 x 320 real pixels, and the loop compares every one.
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 400; ++x)
                ASSERT_EQ(fast->pixel(x, y), full->pixel(x, y))
                    << "radius " << radius << " at " << x << "," << y;
    }
}

TEST_F(Widgets, SteadyFramesAllocateNothing) {
    auto canvas = Canvas::make();
    Button b(
        {20, 20, 240, 40}, "RACE WEEKEND  >>", [] {}, pal().GOLD);
    Button n({20, 80, 240, 40}, "A rather long neutral label");
    TextInput t({20, 140, 300, 40}, "Kestavo Motorsport Team", "placeholder", 30);
    t.active = true;
    Slider sl({20, 220, 300, 10}, 0, 100, 40);
    auto frame = [&](int i) {
        // The pointer moves between three nearby spots over the first button, so hover handling
        // runs while the layout stays the same.
        const Event move = Event::motion({40 + i % 3, 30});
        b.handle_event(move);
        n.handle_event(move);
        t.handle_event(move);
        sl.handle_event(move);
        b.update(16);
        n.update(16);
        t.update(16);
        sl.update(16);
        b.draw(*canvas);
        n.draw(*canvas);
        t.draw(*canvas);
        sl.draw(*canvas);
        draw_panel(*canvas, {400, 400, 300, 200}, {.accent = pal().GOLD});
        // The initial has to be trimmed and upper-cased on each draw, and even that may not
        // allocate.
        draw_logo(*canvas, "mono", 30, 760, 19, TEAM_COLORS[3].color, "  élan");
        draw_logo(*canvas, "laurel", 80, 760, 19, TEAM_COLORS[3].color, "élan");
    };
    // These frames fill the caches first; allocations made here are allowed.
    for (int i = 0; i < 5; ++i) frame(i);  // fonts, text images, shadow
    // The counter does see allocations.
    const long probe = g_allocations.load();
    // Without this check a counter that was not hooked up would read 0 and the test would pass for
    // nothing. 64 characters are too long for the string's inner buffer, so its text needs the
    // heap too.
    std::string* heap = new std::string(64, 'x');
    delete heap;
    ASSERT_GT(g_allocations.load(), probe);
    const long before = g_allocations.load();
    // At 16 ms a frame, the cursor clock runs from 80 to 1040 ms, so the cursor's shown and hidden
    // halves and the wrap at 1000 are all covered.
    for (int i = 0; i < 60; ++i) frame(i);
    EXPECT_EQ(g_allocations.load() - before, 0);
}
