// Text fits its box at any value a long career reaches: every screen and every chairman tab of
// the long-career player's careers at seasons 1, 25, 50 and 100, in both themes, through the
// real loop, every list scrolled to its end and every STOCKS position selected. A text drawn
// into a box must lie inside it, and no text may run over a control it does not belong to (one
// lying wholly inside a control is that control's own).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/hiring.h"
#include "rules/staff.h"
#include "screens/career_fixture.h"
#include "screens/career_frame.h"
#include "screens/chairman/screen.h"
#include "screens/chairman/stocks.h"
#include "screens/kit/fit.h"
#include "screens/theme.h"
#include "support/long_career.h"
#include "support/sanitized.h"

using namespace kestavo;

namespace {

std::string str(const Rect& r) {
    std::ostringstream o;
    o << "{" << r.x << "," << r.y << " " << r.w << "x" << r.h << "}";
    return o.str();
}

bool inside(const Rect& r, const Rect& box) {
    return r.x >= box.x && r.y >= box.y && r.right() <= box.right() && r.bottom() <= box.bottom();
}

// What is wrong with one frame's layout, a line for each fault.
std::vector<std::string> layout_faults(const kit::LayoutRecord& rec, const Surface* canvas) {
    std::vector<std::string> out;
    for (const kit::BoxedText& b : rec.boxed) {
        if (b.surface != canvas || b.rect.intersect(b.clip).empty()) continue;
        if (!inside(b.rect, b.box))
            out.push_back("\"" + b.text + "\" " + str(b.rect) + " runs outside its box " +
                          str(b.box));
    }
    for (const DrawnText& t : rec.texts) {
        if (t.surface != canvas) continue;
        const Rect seen = t.rect.intersect(t.clip);
        if (seen.empty()) continue;
        for (const kit::Control& c : rec.controls) {
            const Rect over = seen.intersect(c.rect);
            if (over.empty() || inside(seen, c.rect)) continue;
            out.push_back("\"" + t.text + "\" " + str(seen) + " runs over " + c.kind + " " +
                          c.label + " " + str(c.rect));
        }
    }
    return out;
}

// The long career after so many seasons, each built once for the program.
const GameState& career_at(int64_t seasons) {
    static std::map<int64_t, std::unique_ptr<GameState>> built;
    auto& slot = built[seasons];
    if (!slot) slot = std::make_unique<GameState>(career::long_career(seasons));
    return *slot;
}

using kestavo::testing::sanitized_build;

class TextFitsAt : public kestavo::testing::CareerFixture {
  protected:
    // Puts a copy of `career` in play on `name` (and the chairman's `tab`) in `theme`.
    void show(const GameState& career, const char* theme, const std::string& name,
              const std::string& tab = {}) {
        // Each view in the theme asked for: the menus switch to dark on entry.
        set_theme(theme);
        game_->state = std::make_shared<GameState>(career);
        open(name);
        if (!tab.empty()) click(ChairmanScreen::tab_rect(ChairmanScreen::tab_index(tab)).center());
    }

    // Checks the frame on show, drawn whole, naming the view in each fault; returns its record.
    kit::LayoutRecord check(const std::string& view) {
        kit::LayoutRecord rec;
        kit::record_layout(&rec);
        edited();
        frames();
        kit::record_layout(nullptr);
        ++checked_;
        // A fault shows in every screenful of a list it stays on: it is named once.
        for (const std::string& fault : layout_faults(rec, &game_->surface()))
            if (faults_.insert(fault).second)
                ADD_FAILURE() << "season " << state().season - 1 << " " << view << ": " << fault;
        return rec;
    }

    // The texts drawn under `clip`, in order.
    std::vector<const DrawnText*> texts_under(const kit::LayoutRecord& rec,
                                              const Rect& clip) const {
        std::vector<const DrawnText*> out;
        for (const DrawnText& t : rec.texts)
            if (t.surface == &game_->surface() && t.clip == clip) out.push_back(&t);
        return out;
    }
    static std::vector<std::string> words(const std::vector<const DrawnText*>& texts) {
        std::vector<std::string> out;
        for (const DrawnText* t : texts) out.push_back(t->text);
        return out;
    }
    // How far the texts under a clip moved up between two frames: the shift of a text that
    // each frame drew once; 0 when none moved.
    static int moved(const std::vector<const DrawnText*>& before,
                     const std::vector<const DrawnText*>& after) {
        auto once = [](const std::vector<const DrawnText*>& texts, const std::string& text) {
            const DrawnText* found = nullptr;
            for (const DrawnText* t : texts)
                if (t->text == text) {
                    if (found) return static_cast<const DrawnText*>(nullptr);
                    found = t;
                }
            return found;
        };
        for (const DrawnText* a : after)
            if (const DrawnText* b = once(before, a->text); b && once(after, a->text))
                if (b->rect.y != a->rect.y) return b->rect.y - a->rect.y;
        return 0;
    }

    // A list shows its rows a screenful at a time: every clipped region the frame drew texts
    // under (the lists) is wheeled down to its end, each screenful checked. One notch first
    // tells how far a notch moves that list; then each step moves it most of a screenful, so
    // every row is seen whole in some step. The ticker's band moves by itself and is left out.
    void each_scroll(const std::string& view, const kit::LayoutRecord& first) {
        std::vector<Rect> clips;
        for (const DrawnText& t : first.texts)
            if (t.surface == &game_->surface() && t.clip != Rect{0, 0, SCREEN_W, SCREEN_H} &&
                t.clip.intersect(TICKER_BAND).empty() &&
                std::find(clips.begin(), clips.end(), t.clip) == clips.end())
                clips.push_back(t.clip);
        for (const Rect& clip : clips) {
            kit::LayoutRecord last = first;
            int notches = 1;
            for (int step = 0; step < 200; ++step) {
                game_->post_logical_event(Event::motion(clip.center()));
                game_->post_logical_event(Event::wheel(-notches));
                frames();
                kit::LayoutRecord rec = check(view + " scrolled");
                const auto before = texts_under(last, clip), now = texts_under(rec, clip);
                if (words(now) == words(before)) break;
                if (step == 0)
                    if (const int notch = moved(before, now); notch > 0)
                        notches = std::max(1, (clip.h - 80) / notch);
                last = std::move(rec);
                if (step == 199)
                    ADD_FAILURE() << view << ": the list under " << str(clip) << " never ended";
            }
        }
    }

    // STOCKS shows one position at a time: every held ticker is selected as a player would,
    // scrolling the list down and clicking its row.
    void each_position(const std::string& view) {
        auto* screen = dynamic_cast<ChairmanScreen*>(game_->current_screen());
        ASSERT_NE(screen, nullptr);
        key(SDLK_HOME);
        std::set<std::string> left;
        for (const chairman::TerminalEntry& e : chairman::terminal_list(state()))
            if (!e.header && state().stocks.get(e.text, 0) > 0) left.insert(e.text);
        for (int step = 0; step < 80 && !left.empty(); ++step) {
            for (const DrawnText& t : drawn()) {
                if (!left.contains(t.text) || !inside(t.rect, chairman::LIST_RECT)) continue;
                left.erase(t.text);
                click(t.rect.center());
                auto* page = dynamic_cast<chairman::StocksPage*>(&screen->page());
                ASSERT_TRUE(page && page->selected() == t.text) << t.text;
                check(view + " " + t.text);
            }
            game_->post_logical_event(Event::motion(chairman::LIST_RECT.center()));
            game_->post_logical_event(
                Event::wheel(-std::max(1, (chairman::LIST_RECT.h - 80) / screen->scroll().step)));
            frames();
        }
        for (const std::string& ticker : left)
            ADD_FAILURE() << view << ": " << ticker << " never showed";
    }

    int checked_ = 0;
    std::set<std::string> faults_;
};

class TextFits : public TextFitsAt, public ::testing::WithParamInterface<int64_t> {};

TEST_P(TextFits, EveryScreenAndTabInBothThemes) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, std::string>> views;
    for (const std::string& name : screen_names()) views.emplace_back(name, "");
    for (const auto& row : ChairmanScreen::page_table())
        views.emplace_back("chairman", std::string(row.label));

    // Under the sanitizers the walk takes four times as long: there the later careers are
    // walked in one theme, as a theme changes colours and never a width; the release build
    // walks every career in both.
    std::vector<const char*> themes = {"dark", "light"};
    if (sanitized_build() && GetParam() > 1) themes = {"dark"};
    for (const char* theme : themes) {
        for (const auto& [name, tab] : views) {
            show(career_at(GetParam()), theme, name, tab);
            const std::string view = std::string(theme) + " " + name + " " + tab;
            each_scroll(view, check(view));
            if (tab == "STOCKS") each_position(view);
        }
    }
    std::printf("%d frames checked in %lld ms\n", checked_,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count()));
}

INSTANTIATE_TEST_SUITE_P(LongCareer, TextFits, ::testing::Values(1, 25, 50, 100));

// A department staffed to the whole capacity of a season-50 campus: five digits between − and
// +, still exact.
TEST_F(TextFitsAt, AHeadcountOfFiveDigitsStaysBetweenItsButtons) {
    GameState st = career_at(50);
    const int64_t cap = staff::capacity(st);
    ASSERT_GE(cap, 10000);
    for (const staff::Department& d : staff::DEPARTMENTS)
        st.staff.insert_or_assign(std::string(d.key), 0);
    for (const int64_t n : {int64_t{1}, int64_t{999}, cap}) {
        st.staff.insert_or_assign(std::string(staff::DEPARTMENTS[0].key), n);
        for (const char* theme : {"dark", "light"}) {
            show(st, theme, "staff");
            const kit::LayoutRecord rec = check(std::string(theme) + " staff " + std::to_string(n));
            const auto shown = std::find_if(
                rec.boxed.begin(), rec.boxed.end(),
                [&](const kit::BoxedText& b) { return b.wanted == std::to_string(n); });
            ASSERT_NE(shown, rec.boxed.end()) << n;
            EXPECT_EQ(shown->text, std::to_string(n));
        }
    }
}

}  // namespace
