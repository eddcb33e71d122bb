// The people tabs: a DRIVERS frame with a full market and a STAFF frame with the
// negotiation table open (draw + downscale + present at 1574x984).

#include <benchmark/benchmark.h>

#include "base/random.h"
#include "late_game.h"
#include "record/new_career.h"
#include "rules/cars.h"
#include "rules/drivers.h"
#include "rules/hiring.h"
#include "rules/normalise.h"
#include "rules/property.h"
#include "rules/staff.h"
#include "screen_game.h"
#include "screens/drivers.h"
#include "screens/registry.h"
#include "screens/staff.h"
#include "shell/game.h"

using namespace kestavo;

namespace {

GameState people_career() {
    // Seeding comes before the career is created, so the market and the hires are drawn from the
    // same sequence on every call.
    rng::seed(21);
    GameState st = *new_career("Vega Racing", "Ann Lee", "Balanced", "gold", 3, "star");
    st.team.cash = 900'000'000;
    racing::build_car(st);
    racing::refresh_market(st);
    // Index 0 serves all three times because a hire takes the driver off the market and the next
    // one moves to the front.
    racing::hire_driver(st, 0);
    racing::hire_driver(st, 0);
    racing::hire_driver(st, 0);
    racing::refresh_market(st);  // twelve again
    // Index 1 is valid only because the hires above have filled the roster. It gives the frame one
    // driver waiting for a renewal.
    st.drivers[1].needs_renewal = true;
    st.drivers[1].ask_salary = 70000;
    st.city = "london";
    economy::buy_real_estate(st, "london:office_mid");
    economy::normalise(st);
    staff::set_headcount(st, "engineer", 8);
    staff::set_headcount(st, "mechanic", 4);
    // at() throws if there is no "cto" list, and front() needs a list that is not empty, so the
    // state must hold candidates by this point.
    staff::hire_exec(st, "cto", st.exec_market.at("cto").front());
    return st;
}

// Each call builds its own career, so no benchmark sees changes made by another.
std::unique_ptr<Game> make_game(const char* screen) {
    return bench::screen_game(people_career(), screen);
}

void BM_DriversFrame(benchmark::State& st) {
    auto g = make_game("drivers");
    // After SkipWithError the loop below runs no iterations, so a short market is reported as an
    // error instead of a faster time.
    if (g->state->driver_market.size() != racing::MARKET_SIZE) st.SkipWithError("market not full");
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_DriversFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StaffNegotiationFrame(benchmark::State& st) {
    auto g = make_game("staff");
    auto* screen = dynamic_cast<StaffScreen*>(g->current_screen());
    // The career has already hired a "cto", so the table is opened for a different post, "cfo",
    // with the first candidate on its list.
    screen->negotiation.open("cfo", g->state->exec_market.at("cfo").front());
    for (int i = 0; i < 5; ++i) g->frame(16);
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_StaffNegotiationFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// This is the same career with the table closed, so the gap between this and the negotiation frame
// is the cost of the open table.
void BM_StaffFrame(benchmark::State& st) {
    auto g = make_game("staff");
    for (auto _ : st) g->frame(16);
}
BENCHMARK(BM_StaffFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The drivers and staff frames on the long-career player's season-50 career.
void BM_PeopleFrameLateGame(benchmark::State& st) {
    auto g = bench::screen_game(bench::late_game(), st.range(0) == 0 ? "drivers" : "staff");
    for (auto _ : st) g->frame(16);
}
// DenseRange(0, 1) registers two runs: argument 0 opens "drivers" and argument 1 opens "staff".
BENCHMARK(BM_PeopleFrameLateGame)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
