// Memory after a long walk: every career tab, every chairman tab and ten WORLD cities, twice,
// on a late-game career, switching screens with the fade as a player's click does. Reports the
// process's peak and final resident size in MB (counters `peak_MB` and `final_MB`) and the
// bytes the picture caches hold at the end (`pictures_MB`).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "late_game.h"
#include "rules/property.h"
#include "screen_game.h"
#include "screens/chairman/screen.h"
#include "screens/nav.h"
#include "screens/world.h"
#include "shell/game.h"
#include "shell/picture_budget.h"

using namespace kestavo;

namespace {

// Resident set size now, in MB (VmRSS).
double rss_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// The highest resident set size of the run so far, in MB.
double peak_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void frames(Game& g, int n) {
    for (int i = 0; i < n; ++i) g.frame(16);
}

// Switches to a NAV tab as its click does (with the fade) and waits for the fade to end.
void visit_tab(Game& g, const NavTab& tab) {
    g.change_screen(open_screen(tab.screen, g));
    frames(g, 45);
}

void walk(Game& g) {
    for (const NavTab& tab : NAV) visit_tab(g, tab);
    visit_tab(g, *find_nav_screen("chairman"));
    auto* chairman = dynamic_cast<ChairmanScreen*>(g.current_screen());
    for (const auto& row : ChairmanScreen::page_table()) {
        chairman->select_tab(row.label);
        g.redraw_all();
        frames(g, 3);
    }
    visit_tab(g, *find_nav_screen("world"));
    auto* world = dynamic_cast<WorldScreen*>(g.current_screen());
    for (size_t i = 0; i < 10; ++i) {
        const std::string key(economy::CITIES[i * 2].key);
        economy::travel(*g.state, key);  // as FLY does; the first may be where we are
        world->view_city = key;
        g.redraw_all();
        frames(g, 3);
    }
}

void BM_MemoryWalk(benchmark::State& st) {
    auto g = bench::screen_game(bench::late_game(), "hq");
    for (auto _ : st) {
        walk(*g);
        walk(*g);
    }
    st.counters["peak_MB"] = peak_mb();
    st.counters["final_MB"] = rss_mb();
    st.counters["pictures_MB"] = static_cast<double>(PictureBudget::shared().used()) / (1 << 20);
}
BENCHMARK(BM_MemoryWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
