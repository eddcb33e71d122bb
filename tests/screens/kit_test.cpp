// The screen kit's own logic: hit areas and re-entrant actions, scroll clamping and the
// visible rows and a wheel's limit, buttons pressed safely, the modal's event capture and hooks
// and the chip strip's layout.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/kit/controls.h"
#include "screens/kit/hits.h"
#include "screens/kit/modal.h"
#include "screens/kit/scroll.h"
#include "shell/canvas.h"

using namespace kestavo;

namespace {

Event wheel(int notches) {
    Event e;
    e.type = EventType::MouseWheel;
    e.wheel_y = notches;
    return e;
}

Event key_down(SDL_Keycode k) {
    Event e;
    e.type = EventType::KeyDown;
    e.key = k;
    return e;
}

TEST(KitHits, TopmostAreaWinsAndPolygonsUseTheirShape) {
    kit::HitList hits;
    hits.add(Rect{0, 0, 100, 100}, "panel");
    hits.add(Rect{10, 10, 20, 20}, "button", 7, "go");
    // A right triangle: its bounding box is 0..40, but only the lower-left half is inside.
    hits.add_polygon({PointF(200, 0), PointF(200, 40), PointF(240, 40)}, "roof", 3);

    ASSERT_TRUE(hits.at({15, 15}));
    EXPECT_EQ(hits.at({15, 15})->kind, "button");
    EXPECT_EQ(hits.at({15, 15})->index, 7);
    EXPECT_EQ(hits.at({15, 15})->key, "go");
    EXPECT_EQ(hits.at({50, 50})->kind, "panel");
    EXPECT_FALSE(hits.at({100, 100}));  // half-open, as layouts measure
    EXPECT_EQ(hits.all_at({15, 15}).size(), 2u);
    EXPECT_EQ(hits.all_at({15, 15}).front().kind, "button");

    EXPECT_TRUE(hits.at({205, 35}));  // inside the triangle
    EXPECT_FALSE(hits.at({235, 5}));  // in the box, outside the triangle
    EXPECT_EQ(hits.of_kind("roof").size(), 1u);
}

TEST(KitHits, ClippedRowsKeepOnlyTheirVisiblePart) {
    kit::HitList hits;
    const Rect list{0, 100, 200, 100};
    EXPECT_EQ(hits.add_clipped(Rect{0, 40, 200, 40}, list, "row", 0), nullptr);  // above the list
    ASSERT_NE(hits.add_clipped(Rect{0, 80, 200, 40}, list, "row", 1), nullptr);  // half in
    EXPECT_EQ(hits.items().back().rect, (Rect{0, 100, 200, 20}));
    EXPECT_FALSE(hits.at({10, 90}));
    EXPECT_EQ(hits.at({10, 110})->index, 1);
}

TEST(KitHits, AnActionMayRebuildTheListItCameFrom) {
    kit::HitList hits;
    int runs = 0;
    // The action replaces the list and fills it anew, as a screen switch would.
    std::function<void()> rebuild = [&] {
        ++runs;
        hits = kit::HitList();
        for (int i = 0; i < 64; ++i) hits.add(Rect{0, 0, 10, 10}, rebuild);
    };
    hits.add(Rect{0, 0, 10, 10}, rebuild);
    EXPECT_TRUE(hits.click(Event::mouse_down({5, 5})));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(hits.size(), 64u);
    EXPECT_FALSE(hits.click(Event::mouse_down({5, 5}, BUTTON_RIGHT)));
    EXPECT_FALSE(hits.click(Event::motion({5, 5})));
    EXPECT_FALSE(hits.click(Event::mouse_down({50, 50})));
    EXPECT_EQ(runs, 1);
}

TEST(KitHits, OnlyAFullDrawRebuildsAList) {
    kit::HitList hits;
    hits.add(Rect{0, 0, 10, 10}, "button");
    // Outside the loop's full draw (an update, an action, a still frame) it is a fault.
    EXPECT_THROW(hits.rebuild(), std::logic_error);
    EXPECT_EQ(hits.size(), 1u);
}

// A press as SDL reports it: `clicks` counts presses in a row at one spot.
Event press_at(Point p, int clicks) {
    Event e = Event::mouse_down(p);
    e.clicks = clicks;
    press_meaning::begin(e);  // as the loop does before a screen sees the press
    return e;
}

TEST(KitHits, ADoubleClickActsAgainOnlyOnAControlThatKeptItsMeaning) {
    struct Case {
        const char* what;
        kit::Hit second;  // what lies under the pointer at the second press
        bool acts;
    };
    const Rect r{0, 0, 40, 20};
    const kit::Hit first{.rect = r, .kind = "button", .index = 2, .key = "BUY", .shows = "Yacht"};
    const Case cases[] = {
        {"the same control (a stepper's +)", first, true},
        {"BUY turned into SELL",
         {.rect = r, .kind = "button", .index = 2, .key = "SELL", .shows = "Yacht"},
         false},
        {"the next row moved up under it",
         {.rect = r, .kind = "button", .index = 2, .key = "BUY", .shows = "Jet"},
         false},
        {"another control in its place",
         {.rect = {0, 0, 40, 30}, .kind = "button", .index = 2, .key = "BUY", .shows = "Yacht"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::HitList before, after;
        before.add(first.rect, first.kind, first.index, first.key).shows = first.shows;
        after.add(c.second.rect, c.second.kind, c.second.index, c.second.key).shows =
            c.second.shows;
        EXPECT_TRUE(before.pressed(press_at({5, 5}, 1)));
        EXPECT_EQ(after.pressed(press_at({5, 5}, 2)).has_value(), c.acts);
        // A fresh first press always acts.
        EXPECT_TRUE(after.pressed(press_at({5, 5}, 1)));
    }
    // A first press that found nothing lets no double-click second press act.
    kit::HitList empty, full;
    full.add(r, "button");
    EXPECT_FALSE(empty.pressed(press_at({5, 5}, 1)));
    EXPECT_FALSE(full.pressed(press_at({5, 5}, 2)));
}

TEST(KitButtons, ADoubleClickDoesNotPressTheButtonThatReplacedTheFirst) {
    int buys = 0, sells = 0;
    Button buy(Rect{0, 0, 40, 20}, "BUY", [&] { ++buys; });
    Button sell(Rect{0, 0, 40, 20}, "SELL", [&] { ++sells; });
    EXPECT_TRUE(buy.handle_event(press_at({5, 5}, 1)));
    EXPECT_FALSE(sell.handle_event(press_at({5, 5}, 2)));
    EXPECT_TRUE(buy.handle_event(press_at({5, 5}, 2)));  // a repeat on the same button acts
    EXPECT_EQ(buys, 2);
    EXPECT_EQ(sells, 0);
}

TEST(KitScroll, WheelStepsAndClampsToTheContent) {
    kit::ScrollList list{.offset = 0, .step = 44};
    EXPECT_TRUE(list.wheel(wheel(-3)));  // wheel down scrolls down
    EXPECT_EQ(list.offset, 132);
    EXPECT_TRUE(list.wheel(wheel(5)));  // never above the top
    EXPECT_EQ(list.offset, 0);
    EXPECT_FALSE(list.wheel(Event::mouse_down({1, 1})));

    struct Case {
        int offset, content, view, expected;
    };
    for (const Case& c : {Case{500, 1000, 300, 500}, Case{900, 1000, 300, 700},
                          Case{50, 200, 300, 0}, Case{-10, 1000, 300, 0}, Case{0, 0, 300, 0}}) {
        list.offset = c.offset;
        list.clamp(c.content, c.view);
        EXPECT_EQ(list.offset, c.expected) << c.offset << " " << c.content << " " << c.view;
    }
}

TEST(KitScroll, AWheelNotchStopsAtAKnownLimit) {
    struct Case {
        int offset, notches, limit, expected;
    };
    for (const Case& c : {Case{0, -3, 1000, 120}, Case{80, -3, 100, 100}, Case{100, -1, 100, 100},
                          Case{100, 1, 100, 60}, Case{300, 1, 100, 100}, Case{20, -2, 0, 0},
                          Case{20, -2, -50, 0}, Case{40, 2, 100, 0}}) {
        kit::ScrollList list{.offset = c.offset, .step = 40};
        EXPECT_TRUE(list.wheel(wheel(c.notches), c.limit));
        EXPECT_EQ(list.offset, c.expected) << c.offset << " " << c.notches << " " << c.limit;
    }
    EXPECT_EQ(kit::ScrollList::furthest(1000, 300), 700);
    EXPECT_EQ(kit::ScrollList::furthest(200, 300), 0);
}

TEST(KitScroll, KeysPageStepAndJumpWithinTheList) {
    struct Case {
        int offset;
        SDL_Keycode key;
        int content, view, expected;
    };
    // A page is the view less one step, and never less than a step.
    for (const Case& c :
         {Case{0, SDLK_PAGEDOWN, 1000, 300, 260}, Case{600, SDLK_PAGEDOWN, 1000, 300, 700},
          Case{100, SDLK_PAGEUP, 1000, 300, 0}, Case{500, SDLK_PAGEUP, 1000, 300, 240},
          Case{300, SDLK_END, 1000, 300, 700}, Case{300, SDLK_HOME, 1000, 300, 0},
          Case{0, SDLK_UP, 1000, 300, 0}, Case{0, SDLK_DOWN, 1000, 300, 40},
          Case{690, SDLK_DOWN, 1000, 300, 700}, Case{0, SDLK_END, 200, 300, 0},
          Case{0, SDLK_PAGEDOWN, 200, 300, 0}, Case{0, SDLK_PAGEDOWN, 1000, 30, 40}}) {
        kit::ScrollList list{.offset = c.offset, .step = 40};
        EXPECT_TRUE(list.key(key_down(c.key), c.content, c.view));
        EXPECT_EQ(list.offset, c.expected)
            << SDL_GetKeyName(c.key) << " from " << c.offset << " in " << c.content;
    }
    kit::ScrollList list{.offset = 120, .step = 40};
    EXPECT_FALSE(list.key(key_down(SDLK_a), 1000, 300));
    EXPECT_FALSE(list.key(wheel(-1), 1000, 300));
    EXPECT_EQ(list.offset, 120);
}

TEST(KitScroll, TheThumbShowsTheShareOnShowAndIsDraggedOrPaged) {
    kit::ScrollBar bar{Rect{100, 0, 6, 300}};
    EXPECT_EQ(bar.thumb(1000, 300, 0), (Rect{100, 0, 6, 90}));
    EXPECT_EQ(bar.thumb(1000, 300, 700), (Rect{100, 210, 6, 90}));
    EXPECT_EQ(bar.thumb(1000, 300, 5000).y, 210);   // an offset past the end draws at the foot
    EXPECT_EQ(bar.thumb(1'000'000, 300, 0).h, 24);  // never too small to take hold of
    EXPECT_TRUE(bar.thumb(300, 300, 0).empty());    // the whole list on show: no thumb
    kit::ScrollList list{.offset = 0, .step = 40};
    EXPECT_FALSE(bar.handle(Event::mouse_down({103, 200}), list, 300, 300));

    // Presses on the track below and above the thumb page; a little beside the track counts.
    EXPECT_TRUE(bar.handle(Event::mouse_down({111, 250}), list, 1000, 300));
    EXPECT_EQ(list.offset, 260);
    EXPECT_FALSE(bar.handle(Event::mouse_down({112, 250}), list, 1000, 300));
    EXPECT_TRUE(bar.handle(Event::mouse_down({103, 5}), list, 1000, 300));
    EXPECT_EQ(list.offset, 0);

    // The thumb follows the pointer from where it was taken hold of, within the list's ends.
    EXPECT_TRUE(bar.handle(Event::mouse_down({103, 10}), list, 1000, 300));
    EXPECT_TRUE(bar.dragging);
    EXPECT_TRUE(bar.handle(Event::motion({140, 115}), list, 1000, 300));
    EXPECT_EQ(list.offset, 350);
    EXPECT_TRUE(bar.handle(Event::motion({103, 900}), list, 1000, 300));
    EXPECT_EQ(list.offset, 700);
    EXPECT_TRUE(bar.handle(Event::motion({103, -50}), list, 1000, 300));
    EXPECT_EQ(list.offset, 0);
    EXPECT_TRUE(bar.handle(Event::mouse_up({103, -50}), list, 1000, 300));
    EXPECT_FALSE(bar.dragging);
    EXPECT_FALSE(bar.handle(Event::motion({103, 200}), list, 1000, 300));
    EXPECT_EQ(list.offset, 0);
}

TEST(KitScroll, OnlyRowsReachingIntoTheViewAreVisited) {
    kit::ScrollList list{.offset = 70, .step = 40};
    std::vector<std::pair<size_t, int>> seen;
    const Rect view{0, 100, 300, 100};
    list.visible_rows(20, 100, 40, 34, view, [&](size_t i, int y) { seen.emplace_back(i, y); });
    // Row 1 (y 70..104) still shows its foot; row 4 starts at 190; row 5 at 230 is below.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.front(), (std::pair<size_t, int>{1, 70}));
    EXPECT_EQ(seen.back(), (std::pair<size_t, int>{4, 190}));
}

TEST(KitButtons, APressRunsOneCallbackThatMayDropTheButtons) {
    std::vector<Button> buttons;
    int first = 0, second = 0;
    buttons.emplace_back(Rect{0, 0, 50, 20}, "A", [&] {
        ++first;
        buttons.clear();  // the callback drops every button, itself included
    });
    buttons.emplace_back(Rect{0, 0, 50, 20}, "B", [&] { ++second; });
    EXPECT_TRUE(kit::press_buttons(buttons, Event::mouse_down({10, 10})));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(buttons.empty());

    Button off(
        Rect{0, 0, 50, 20}, "OFF", [&] { ++second; }, std::nullopt, std::nullopt, 13, false);
    Button on(Rect{0, 0, 50, 20}, "ON", [&] { ++first; });
    EXPECT_TRUE(kit::press_buttons(
        {&off, &on}, Event::mouse_down({10, 10})));  // a disabled button is passed over
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    kit::press_buttons({&off, &on}, Event::motion({10, 10}));
    EXPECT_TRUE(on.hover);
}

TEST(KitModal, OwnsEveryEventUntilEscapeOrAButtonClosesIt) {
    kit::Modal modal;
    EXPECT_FALSE(modal.handle_event(Event::mouse_down({5, 5})));
    int kept = 0;
    std::vector<Button> buttons;
    buttons.emplace_back(Rect{0, 0, 100, 30}, "KEEP", [&] { ++kept; });
    buttons.emplace_back(Rect{0, 40, 100, 30}, "CLOSE", [&] { modal.close(); });
    modal.open("exit", buttons);
    EXPECT_EQ(modal.id(), "exit");
    EXPECT_TRUE(
        modal.handle_event(Event::mouse_down({500, 500})));  // outside every button: still taken
    EXPECT_TRUE(modal.handle_event(Event::mouse_down({5, 5})));
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(modal.handle_event(Event::mouse_down({5, 45})));
    EXPECT_FALSE(modal.is_open());
    modal.open("exit", buttons);
    EXPECT_TRUE(modal.handle_event(key_down(SDLK_ESCAPE)));
    EXPECT_FALSE(modal.is_open());
}

// The dialog's own controls get what Escape and its buttons leave; its tidy-up runs once per
// close, whichever way it closes, and may open the next dialog.
TEST(KitModal, HooksGetTheRestAndTheTidyUpRunsOncePerClose) {
    kit::Modal modal;
    std::vector<EventType> seen;
    int closed = 0, pressed = 0;
    auto open = [&] {
        std::vector<Button> buttons;
        buttons.emplace_back(Rect{0, 0, 100, 30}, "OK", [&] { ++pressed; });
        modal.open("dialog", std::move(buttons),
                   {.event = [&](const Event& e) { seen.push_back(e.type); },
                    .closed = [&] { ++closed; }});
    };
    open();
    modal.handle_event(Event::mouse_down({5, 5}));      // the button's
    modal.handle_event(Event::mouse_down({300, 300}));  // the dialog's
    modal.handle_event(Event::motion({5, 5}));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::MouseDown, EventType::MouseMotion}));

    // Escape cancels: the hook never sees it.
    EXPECT_TRUE(modal.handle_event(key_down(SDLK_ESCAPE)));
    EXPECT_FALSE(modal.is_open());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(seen.size(), 2u);
    modal.close();  // already closed: nothing more to tidy
    EXPECT_EQ(closed, 1);

    // A control that closes the dialog from its own hook, and a tidy-up that opens the next one.
    modal.open("first", {},
               {.event = [&](const Event&) { modal.close(); }, .closed = [&] { open(); }});
    EXPECT_TRUE(modal.handle_event(Event::mouse_down({300, 300})));
    EXPECT_EQ(modal.id(), "dialog");
    modal.close();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(modal.handle_event(key_down(SDLK_ESCAPE)));  // closed: not taken
}

TEST(KitChips, StripStartsAfterItsCaptionAndSpacesChipsSixApart) {
    auto canvas = Canvas::make(1280, 800);
    kit::HitList hits;
    const std::vector<std::string_view> labels{"ALL", "ESTATE", "OWNED"};
    const int right = kit::chip_strip(*canvas, hits, 36, 204, "SHOW", labels, 1, "filter");
    const auto chips = hits.of_kind("filter");
    ASSERT_EQ(chips.size(), 3u);
    const int caption_w = measure_text("SHOW", {.size = 10, .bold = true}).w;
    EXPECT_EQ(chips[0].rect.x, 36 + caption_w + 2 * 4 + 18);
    for (size_t i = 0; i < chips.size(); ++i) {
        EXPECT_EQ(chips[i].rect.w, measure_text(labels[i], {.size = 11, .bold = true}).w + 20);
        EXPECT_EQ(chips[i].rect.h, 24);
        EXPECT_EQ(chips[i].index, static_cast<int64_t>(i));
        if (i) {
            EXPECT_EQ(chips[i].rect.x, chips[i - 1].rect.right() + 6);
        }
    }
    EXPECT_EQ(right, chips.back().rect.right());
    EXPECT_EQ(kit::chip_strip_start(36, ""), 36);
}

}  // namespace
