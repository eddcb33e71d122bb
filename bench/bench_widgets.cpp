// Widget costs on the 2560x1600 canvas: cached labels, a logo render, a widget frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/money_text.h"
#include "shell/canvas.h"
#include "shell/fx.h"
#include "shell/logos.h"
#include "shell/text.h"
#include "shell/ui.h"

using namespace kestavo;

namespace {

// The index makes every text different, so no two labels can share a cached text. Amounts grow
// with the square of i, from 0 for label 0 to 1250 * 199 * 199 = 49,501,250 for the last, which
// varies the money format too.
std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (int i = 0; i < 200; ++i)
        out.push_back("Label " + std::to_string(i) + "  " + money_short(1250.0 * i * i));
    return out;
}

// 200 labels that are already in the text cache: each is one lookup and one blit.
void BM_CachedLabels200(benchmark::State& state) {
    auto canvas = Canvas::make();
    const auto texts = labels();
    const TextStyle st{.size = 14, .color = pal().TEXT};
    // An untimed pass draws each label once and fills the cache. The timed pass must use the same
    // texts and style, or it would measure misses. Labels stand eight to a row: number 199 lands
    // at x = 20 + 7 * 156 = 1112, y = 20 + 24 * 30 = 740.
    for (int i = 0; i < 200; ++i)
        draw_text(*canvas, texts[i], PointF(20 + (i % 8) * 156, 20 + (i / 8) * 30), st);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            draw_text(*canvas, texts[i], PointF(20 + (i % 8) * 156, 20 + (i / 8) * 30), st);
        benchmark::DoNotOptimize(canvas->pixels());
    }
    // Counts labels, not passes, so the reported rate is labels per second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_CachedLabels200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A logo cache miss at r = 26 on the canvas: render a 312-pixel square, smooth it to 104, blit.
void BM_LogoMissR26(benchmark::State& state) {
    auto canvas = Canvas::make();
    // The argument indexes LOGO_KEYS directly, so the range registered below must stay inside that
    // table.
    const std::string_view key = LOGO_KEYS[static_cast<size_t>(state.range(0))];
    for (auto _ : state) {
        // Clearing inside the loop forces a miss on every pass; the cost of clearing is therefore
        // part of the measured time.
        clear_logo_cache();
        draw_logo(*canvas, key, 640, 400, 26, TEAM_COLORS[1].color, "Kestavo");
        benchmark::DoNotOptimize(canvas->pixels());
    }
    state.SetLabel(std::string(key));
}
BENCHMARK(BM_LogoMissR26)
    ->DenseRange(0, 19)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same logo from the cache, for comparison.
void BM_LogoHitR26(benchmark::State& state) {
    auto canvas = Canvas::make();
    // This untimed draw fills the cache. The arguments in the loop must match it for every timed
    // draw to be a hit.
    draw_logo(*canvas, "crown", 640, 400, 26, TEAM_COLORS[1].color);
    for (auto _ : state) {
        draw_logo(*canvas, "crown", 640, 400, 26, TEAM_COLORS[1].color);
        benchmark::DoNotOptimize(canvas->pixels());
    }
}
BENCHMARK(BM_LogoHitR26)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A steady widget frame: 4 panels, 10 buttons, 2 inputs, 2 sliders.
void BM_WidgetFrame(benchmark::State& state) {
    auto canvas = Canvas::make();
    std::vector<Button> buttons;
    // Two rows of five: button 7 sits at x = 40 + 2 * 240 = 520, y = 500 + 60 = 560. Odd buttons
    // get an accent colour and even ones none, so both kinds are drawn.
    for (int i = 0; i < 10; ++i)
        buttons.emplace_back(
            Rect{40 + (i % 5) * 240, 500 + (i / 5) * 60, 220, 40}, "BUTTON " + std::to_string(i),
            [] {}, i % 2 ? std::optional<Color>(pal().ACCENT) : std::nullopt, std::nullopt, 18);
    TextInput a({40, 640, 300, 40}, "Kestavo Racing"), b({360, 640, 300, 40}, "", "placeholder");
    // One input is active with text in it, the other idle and empty with a placeholder.
    a.active = true;
    Slider s1({700, 650, 240, 10}, 0, 100, 30), s2({980, 650, 240, 10}, 0, 10, 7);
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            draw_panel(*canvas, {40 + i * 300, 60, 280, 400}, {.accent = pal().GOLD});
        for (Button& bt : buttons) {
            bt.update(16);
            bt.draw(*canvas);
        }
        a.update(16);
        b.update(16);
        a.draw(*canvas);
        b.draw(*canvas);
        s1.update(16);
        s2.update(16);
        s1.draw(*canvas);
        s2.draw(*canvas);
        benchmark::DoNotOptimize(canvas->pixels());
    }
}
BENCHMARK(BM_WidgetFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
