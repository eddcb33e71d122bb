/*
 * Runs the player's car-making division: factories give weekly capacity, model lines turn it into
 * stock, and demand turns stock into cash. Queries work from GameState and keep no cache, so they
 * follow a change at once. The weekly advance moves the market first, then builds and sells model
 * by model, then charges upkeep and holding and stores the results in motors_stats, where later
 * queries read them. Player operations test their refusals before touching cash or counts.
 * Factories and lines whose key is not in the catalogue add nothing to the figures.
 */
#include "rules/motors.h"

#include "base/money_text.h"
#include "base/random.h"
#include "base/text_util.h"
#include "rules/normalise_steps.h"
#include "rules/sim_math.h"
#include "rules/stocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestavo::motors {

namespace {

__extension__ typedef __int128 i128;

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();

constexpr double BRAND_DEFAULT = 0.55;
constexpr double CYCLE_DEFAULT = 1.0;
constexpr double SEG_DEFAULT = 1.0;

// Long careers and edited saves can push counts and sums past int64: saturate instead.
int64_t sat(i128 v) {
    if (v > I64_MAX) return I64_MAX;
    if (v < I64_MIN) return I64_MIN;
    return static_cast<int64_t>(v);
}
// The cast widens before the operation: a sum, difference or product of two int64 values fits in
// 128 bits, while overflow in int64 itself would be undefined.
int64_t add(int64_t a, int64_t b) {
    return sat(static_cast<i128>(a) + b);
}
int64_t sub(int64_t a, int64_t b) {
    return sat(static_cast<i128>(a) - b);
}
int64_t mul(int64_t a, int64_t b) {
    return sat(static_cast<i128>(a) * b);
}

// An exact integer product as a real, rounded once.
double real_product(int64_t a, int64_t b) {
    return static_cast<double>(static_cast<i128>(a) * b);
}

// The argument order decides what NaN does: std::min returns its first argument unless the second
// is less, so NaN comes out as `hi`.
double bound(double x, double lo, double hi) {
    return std::max(lo, std::min(hi, x));
}

OpResult fail(std::string m) {
    return OpResult::fail(std::move(m));
}
OpResult good(std::string m) {
    return OpResult::good(std::move(m));
}

// A line counts only when its model is in the catalogue (the migration drops the others).
const ModelLine* line_of(const GameState& state, std::string_view key) {
    // Because of this test, callers holding a non-null line may dereference find_model(key)
    // without checking it again.
    if (!find_model(key)) return nullptr;
    auto it = state.motor_models.find(key);
    return it == state.motor_models.end() ? nullptr : &it->second;
}
ModelLine* line_of(GameState& state, std::string_view key) {
    // Casting const away is allowed here because the state behind the reference was passed in as
    // non-const.
    return const_cast<ModelLine*>(line_of(std::as_const(state), key));
}

int64_t line_price(const ModelLine& line, const MotorModel& model) {
    return line.price.value_or(model.msrp);
}

}  // namespace

// ---- lifecycle ----

void migrate(GameState& state) {
    // A line of a model this version does not make (an older or edited save) is dropped.
    std::vector<std::string> unknown;
    // Keys are gathered first and erased afterwards, since erasing during the loop would disturb
    // the iteration.
    for (const auto& [key, line] : state.motor_models)
        if (!find_model(key)) unknown.push_back(key);
    for (const std::string& key : unknown) state.motor_models.erase(key);
}

// Fills only what is absent, so a second run changes nothing. The queries fall back to the same
// defaults for price, brand, cycle and trend, so they answer alike before and after.
void fill_in(GameState& state) {
    for (auto& [key, line] : state.motor_models) {
        const MotorModel* m = find_model(key);
        if (!m) continue;
        if (!line.price) line.price = m->msrp;
        if (!line.name) line.name = std::string(m->name);
    }
    MotorsStats& st = state.motors_stats;
    if (!st.brand) st.brand = BRAND_DEFAULT;
    if (!st.trailing) st.trailing.emplace();
    if (!st.last) st.last.emplace();
    if (!st.cycle) st.cycle = CYCLE_DEFAULT;
    if (!st.seg) st.seg.emplace();
    for (auto key : MODEL_ORDER)
        if (!st.seg->contains(key)) st.seg->insert_or_assign(key, SEG_DEFAULT);
}

// ---- queries ----

std::string model_name(const GameState& state, std::string_view key) {
    const MotorModel* m = find_model(key);
    // An empty stored name counts as none and gives way to the catalogue name; an unknown key is
    // shown as it is.
    if (const ModelLine* line = line_of(state, key); line && line->name && !line->name->empty())
        return *line->name;
    return m ? std::string(m->name) : std::string(key);
}

bool developed(const GameState& state, std::string_view key) {
    return line_of(state, key) != nullptr;
}

int64_t price(const GameState& state, std::string_view key) {
    const ModelLine* line = line_of(state, key);
    return line ? line_price(*line, *find_model(key)) : 0;
}

int64_t capacity(const GameState& state) {
    int64_t total = 0;
    for (const auto& [key, count] : state.motor_factories)
        if (const FactoryType* f = find_factory(key)) total = add(total, mul(f->capacity, count));
    return total;
}

int64_t planned_units(const GameState& state) {
    int64_t total = 0;
    for (const auto& [key, line] : state.motor_models)
        if (find_model(key)) total = add(total, std::max<int64_t>(0, line.units));
    return total;
}

// The mean of the factories' cost factors weighted by capacity: 100 units a week at 1.0 and 300 at
// 0.8 give 340 / 400 = 0.85. Without capacity it is 1, which also avoids the division by zero.
double unit_cost_mult(const GameState& state) {
    int64_t cap = capacity(state);
    if (cap <= 0) return 1.0;
    double weighted = 0.0;
    for (const auto& [key, count] : state.motor_factories)
        if (const FactoryType* f = find_factory(key))
            weighted += real_product(f->capacity, count) * f->unit_cost_factor;
    return weighted / static_cast<double>(cap);
}

int64_t factory_upkeep(const GameState& state) {
    int64_t total = 0;
    for (const auto& [key, count] : state.motor_factories)
        if (const FactoryType* f = find_factory(key)) total = add(total, mul(f->upkeep, count));
    return total;
}

// Summed as reals and truncated once at the end, so fractions of a dollar are not lost per factory
// type.
int64_t factories_value(const GameState& state) {
    double total = 0.0;
    for (const auto& [key, count] : state.motor_factories)
        if (const FactoryType* f = find_factory(key))
            total += real_product(f->cost, count) * FACTORY_RESALE;
    return trunc_money(total);
}

// Stock is valued at the catalogue's unit cost, without unit_cost_mult, so opening or selling a
// factory does not revalue cars already built. The sum is saturated once, after all lines are in.
int64_t inventory_value(const GameState& state) {
    i128 total = 0;
    for (const auto& [key, line] : state.motor_models)
        if (const MotorModel* m = find_model(key))
            total += static_cast<i128>(line.inv) * m->unit_cost;
    return sat(total);
}

int64_t division_value(const GameState& state) {
    return add(factories_value(state), inventory_value(state));
}

double brand(const GameState& state) {
    return state.motors_stats.brand.value_or(BRAND_DEFAULT);
}

int64_t unit_cost(const GameState& state, std::string_view key) {
    const MotorModel* m = find_model(key);
    return m ? trunc_money(static_cast<double>(m->unit_cost) * unit_cost_mult(state)) : 0;
}

// Negative when the price is below the cost of building; 0 for an undeveloped model, which
// therefore looks like one that breaks even.
int64_t margin(const GameState& state, std::string_view key) {
    const ModelLine* line = line_of(state, key);
    return line ? sub(line_price(*line, *find_model(key)), unit_cost(state, key)) : 0;
}

double cycle_value(const GameState& state) {
    return state.motors_stats.cycle.value_or(CYCLE_DEFAULT);
}

Climate market_climate(const GameState& state) {
    double c = cycle_value(state);
    // The first band whose floor is reached wins, so CLIMATE_BANDS has to run from the highest
    // floor down. A cycle below every floor takes the last band.
    for (const auto& band : CLIMATE_BANDS)
        if (c >= band.floor) return {band.label, band.colour, c};
    return {CLIMATE_BANDS.back().label, CLIMATE_BANDS.back().colour, c};
}

double segment_trend(const GameState& state, std::string_view key) {
    const auto& seg = state.motors_stats.seg;
    return seg ? seg->get(key, SEG_DEFAULT) : SEG_DEFAULT;
}

// Appeal falls by half a percent a week: 0.8 at 40 weeks, and the floor of 0.55 from 90 weeks on.
// refresh_model sets the age back to 0 and so the factor to 1.
double model_freshness(const GameState& state, std::string_view key) {
    const ModelLine* line = line_of(state, key);
    if (!line) return 1.0;
    return std::max(0.55, 1.0 - std::min(0.45, static_cast<double>(line->age) * 0.005));
}

int64_t refresh_cost(const GameState&, std::string_view key) {
    const MotorModel* m = find_model(key);
    return m ? trunc_money(static_cast<double>(m->dev_cost) * 0.35) : 0;
}

// No capacity gives 0.75, 250 cars a week 0.875 and 1,000 cars 1.0; only beyond that does the
// exponential branch apply.
double market_presence(const GameState& state) {
    // A negative capacity is raised to 0, as its square root would be NaN and spread through
    // demand.
    double cap = static_cast<double>(std::max<int64_t>(0, capacity(state)));
    double x = std::sqrt(cap / 1000.0);
    if (x <= 1.0) return 0.75 + 0.25 * x;
    // Past a thousand cars a week every showroom already carries the brand: the gain flattens
    // towards PRESENCE_MAX, joining the square-root rise with the same slope.
    constexpr double room = PRESENCE_MAX - 1.0;
    return 1.0 + room * (1.0 - std::exp(-0.25 * (x - 1.0) / room));
}

// The live price over the mean of the stored history: 60 against a mean of 50 is 1.2, then held
// within MOOD_MIN and MOOD_MAX. Without a positive live price or base there is no mood, and the
// callers choose their own substitute.
std::optional<double> rival_mood(const GameState& state, std::string_view ticker) {
    auto live = state.stock_prices.find(ticker);
    if (live == state.stock_prices.end() || !(live->second > 0.0)) return std::nullopt;
    // Buyers follow the sector's recent mood, so the base is the rival's own recent past; a
    // rival without a price history yet is read against its listing price.
    double base = 0.0;
    if (auto hist = state.stock_hist.find(ticker);
        hist != state.stock_hist.end() && !hist->second.empty()) {
        for (double p : hist->second) base += p;
        base /= static_cast<double>(hist->second.size());
    } else {
        base = economy::stock_meta(state, ticker).price;
    }
    if (!(base > 0.0)) return std::nullopt;
    return bound(live->second / base, MOOD_MIN, MOOD_MAX);
}

// Averages only the rivals that have a mood, so one without a price does not pull the result down.
// With none at all the factor is neutral.
double market_factor(const GameState& state) {
    double sum = 0.0;
    int terms = 0;
    for (const auto& rival : MOTOR_RIVALS)
        if (std::optional<double> mood = rival_mood(state, rival.ticker)) {
            sum += *mood;
            ++terms;
        }
    return terms > 0 ? sum / terms : 1.0;
}

// The ratio is price over list price. At 1 the power is 1 whatever the elasticity; with elasticity
// 2, half the list price gives 4, which is cut to 2.6. Ratios under 0.2 count as 0.2, so giving
// cars away brings no further buyers.
double price_curve(double ratio, double elasticity) {
    ratio = std::max(0.2, ratio);
    double curve = bound(std::pow(ratio, -elasticity), 0.0, 2.6);
    // Far above list the buyers who would still pay run out fast.
    if (ratio > STEEP_RATIO) curve *= std::exp(-STEEP_FALL * (ratio - STEEP_RATIO));
    return curve;
}

double crowd_limit(double multiple) {
    if (multiple <= CROWD_KNEE) return multiple;
    // A segment holds only so many buyers: appeal beyond the knee brings ever fewer of them.
    constexpr double room = CROWD_CAP - CROWD_KNEE;
    // The slope is 1 at the knee, so both parts join smoothly, and the result approaches
    // CROWD_CAP. An excess as large as `room` brings about 63 % of it. CROWD_CAP has to stay above
    // CROWD_KNEE, or the division fails.
    return CROWD_KNEE + room * (1.0 - std::exp(-(multiple - CROWD_KNEE) / room));
}

int64_t demand(const GameState& state, std::string_view key) {
    const ModelLine* line = line_of(state, key);
    if (!line) return 0;
    const MotorModel& m = *find_model(key);
    double ratio = static_cast<double>(line_price(*line, m)) / static_cast<double>(m.msrp);
    double appeal = price_curve(ratio, m.elasticity) * brand(state) * market_factor(state) *
                    market_presence(state) * cycle_value(state) * segment_trend(state, key) *
                    model_freshness(state, key);
    // The limit applies to the product of all factors, not to each one: once the appeal is past
    // the knee, a better brand or a boom adds less than its own figure suggests.
    double d = static_cast<double>(m.segment) * crowd_limit(appeal);
    double inv = static_cast<double>(line->inv);
    // Unsold stock beyond three weeks of demand puts buyers off, down to 45 % at most.
    if (d > 0 && inv > 3 * d) d *= std::max(0.45, 1 - (inv - 3 * d) / (8 * d));
    return trunc_money(std::max(0.0, d));
}

Status market_status(const GameState& state, std::string_view key) {
    const ModelLine* line = line_of(state, key);
    if (!line) return {"\u2014", "TEXT_DIM"};
    const MotorModel& m = *find_model(key);
    int64_t d = demand(state, key);
    int64_t supply = add(line->units, line->inv);
    double ratio = static_cast<double>(line_price(*line, m)) / static_cast<double>(m.msrp);
    double dd = static_cast<double>(d);
    double sup = static_cast<double>(supply);
    // The first match wins, so the order ranks the messages: a loss on each car comes before lack
    // of demand, and both before supply. The price labels appear only when supply lies between
    // 0.75 and 1.6 times demand.
    if (margin(state, key) <= 0) return {"BELOW COST", "RED"};
    if (d <= 0) return {"PRICED OUT", "RED"};
    // Must precede the next test, which an empty line would also meet and so read as selling out.
    if (supply == 0) return {"IDLE LINE", "TEXT_MUTED"};
    if (sup < 0.75 * dd) return {"SELLING OUT", "GOLD"};
    if (sup > 1.6 * dd) return {"OVERSUPPLIED", "RED"};
    if (ratio <= 0.85) return {"UNDERPRICED", "CYAN"};
    if (ratio >= 1.25) return {"PREMIUM", "PURPLE"};
    return {"BALANCED", "GREEN"};
}

// The mean of the weeks recorded so far, divided by their number and not by the full window, so a
// young division is not understated. With no weeks on record it takes the last week's revenue,
// then 0.
double your_weekly_rev(const GameState& state) {
    const auto& st = state.motors_stats;
    if (st.trailing && !st.trailing->empty()) {
        i128 sum = 0;
        for (int64_t v : *st.trailing) sum += v;
        return static_cast<double>(sum) / static_cast<double>(st.trailing->size());
    }
    if (st.last && st.last->revenue) return static_cast<double>(*st.last->revenue);
    return 0.0;
}

MarketShare market_share(const GameState& state) {
    MarketShare out;
    out.rows.push_back({state.team.name, your_weekly_rev(state), 0.0, true});
    for (const auto& rival : MOTOR_RIVALS) {
        // A rival sells what its size at listing sells, moved by its recent mood: the shares'
        // long climb is not a showroom that grows without end.
        const Listing& meta = economy::stock_meta(state, rival.ticker);
        // The float stands in when the listing gives no count of shares outstanding.
        double shares = static_cast<double>(meta.shares_out != 0 ? meta.shares_out : meta.float_);
        // 100,000,000 shares listed at 50 with a neutral mood give 2,750,000 a week.
        double revenue =
            0.00055 * shares * meta.price * rival_mood(state, rival.ticker).value_or(1.0);
        out.rows.push_back({std::string(rival.ticker), revenue, 0.0, false});
    }
    double total = 0.0;
    for (const auto& row : out.rows) total += row.revenue;
    // When nobody sells anything, dividing by 1 leaves all shares at 0 instead of NaN.
    if (total == 0.0) total = 1.0;
    for (auto& row : out.rows) row.share = row.revenue / total;
    // Read before the sort, while the player's row is still the first. The stable sort then keeps
    // that row ahead of rivals with equal revenue.
    out.your_share = out.rows.front().share;
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const ShareRow& a, const ShareRow& b) { return a.revenue > b.revenue; });
    return out;
}

// ---- player operations ----

OpResult set_name(GameState& state, std::string_view key, std::string_view text) {
    ModelLine* line = line_of(state, key);
    if (!line) return fail("Develop the model first");
    // Trimmed before the cut, so leading blanks do not use up NAME_LIMIT.
    std::string name(utf8::first(trim(text), NAME_LIMIT));
    if (name.empty()) return fail("Enter a name");
    line->name = name;
    return good("Renamed to " + name);
}

OpResult refresh_model(GameState& state, std::string_view key) {
    ModelLine* line = line_of(state, key);
    if (!line) return fail("Develop the model first");
    if (line->age < REFRESH_AGE) return fail("Still fresh \u2014 refresh pays off once it ages");
    int64_t cost = refresh_cost(state, key);
    if (state.team.cash < cost) return fail("A refresh costs " + money_short(cost));
    state.team.cash -= cost;
    line->age = 0;
    return good("Refreshed the " + model_name(state, key) + " \u2014 appeal restored");
}

OpResult buy_factory(GameState& state, std::string_view type) {
    const FactoryType* f = find_factory(type);
    if (!f) return fail("Unknown factory");
    if (state.team.cash < f->cost) return fail("Need " + money_short(f->cost) + " to build it");
    state.team.cash -= f->cost;
    int64_t& count = state.motor_factories[type];
    count = add(count, 1);
    return good("Built " + with_article(f->name) + " \u2014 +" + commas(f->capacity) +
                " units/week capacity");
}

OpResult sell_factory(GameState& state, std::string_view type) {
    auto it = state.motor_factories.find(type);
    if (it == state.motor_factories.end() || it->second <= 0) return fail("You don't own one");
    const FactoryType* f = find_factory(type);
    if (!f) return fail("Unknown factory");
    int64_t proceeds = trunc_money(static_cast<double>(f->cost) * FACTORY_RESALE);
    // The last sale removes the entry rather than leaving a zero count, and `it` must not be used
    // after that.
    if (--it->second <= 0) state.motor_factories.erase(type);
    state.team.earn(proceeds);
    return good("Sold " + with_article(f->name) + " for " + money_short(proceeds));
}

OpResult develop_model(GameState& state, std::string_view key) {
    const MotorModel* m = find_model(key);
    if (!m) return fail("Unknown model");
    if (state.motor_models.contains(key)) return fail("Already in production");
    if (state.team.cash < m->dev_cost) return fail("R&D costs " + money_short(m->dev_cost));
    state.team.cash -= m->dev_cost;
    ModelLine line;
    // Price and name are stored outright, as fill_in does for older lines, so a new line can be
    // sold from its first week.
    line.price = m->msrp;
    line.name = std::string(m->name);
    state.motor_models.insert_or_assign(key, std::move(line));
    return good("Developed the " + std::string(m->name) + " \u2014 set a price and production");
}

// Does nothing for an undeveloped model. The amount is bounded while still a real, so a huge entry
// cannot overflow the conversion; NaN ends at PRICE_MAX.
void set_price(GameState& state, std::string_view key, double amount) {
    if (ModelLine* line = line_of(state, key))
        line->price = trunc_money(
            bound(amount, static_cast<double>(PRICE_MIN), static_cast<double>(PRICE_MAX)));
}

void set_units(GameState& state, std::string_view key, double count) {
    if (ModelLine* line = line_of(state, key))
        line->units = trunc_money(bound(count, 0.0, static_cast<double>(UNITS_MAX)));
}

// ---- the week ----

void step_market(GameState& state) {
    MotorsStats& st = state.motors_stats;
    double c = st.cycle.value_or(CYCLE_DEFAULT);
    // Each week closes 5 % of the gap to 1 before the noise is added: 0.8 moves to 0.81. This pull
    // is what ends booms and slumps over time.
    c += (1 - c) * 0.05;
    c += rng::gauss(0.0, 0.03);
    // One draw decides both events, so a crash and a boom cannot fall in the same week; each has a
    // chance of about 3 %.
    double r = rng::random();
    if (r < 0.03)
        c -= rng::uniform(0.12, 0.3);  // a crash
    else if (r > 0.97)
        c += rng::uniform(0.1, 0.24);  // a boom
    st.cycle = bound(c, 0.42, 1.42);

    if (!st.seg) st.seg.emplace();
    for (auto key : MODEL_ORDER) {
        double s = st.seg->get(key, SEG_DEFAULT);
        // Segments return to 1 a little more slowly than the cycle, at 4 % a week, but with wider
        // noise and a 2 % chance of a jolt either way.
        s += (1 - s) * 0.04;
        s += rng::gauss(0.0, 0.045);
        if (rng::random() < 0.02) s += rng::uniform(-0.18, 0.18);
        st.seg->insert_or_assign(key, bound(s, 0.6, 1.55));
    }
}

std::vector<std::string> advance(GameState& state) {
    std::vector<std::string> news;
    // Has to be read before step_market, or the comparison that announces a new climate would see
    // no change.
    Climate before = market_climate(state);
    step_market(state);

    // Capacity and cash are shared in MODEL_ORDER: earlier models are built first, and what they
    // earn can pay for later ones in the same week.
    int64_t cap_left = capacity(state);
    double ucm = unit_cost_mult(state);
    int64_t produced = 0, sold = 0, revenue = 0, cost = 0;
    OrderedMap<ModelWeek> by_model;
    int64_t& cash = state.team.cash;

    for (auto key : MODEL_ORDER) {
        ModelLine* line = line_of(state, key);
        if (!line) continue;
        const MotorModel& m = *find_model(key);
        // Aged before demand is read, so a model refreshed since the last week sells at 0.995
        // freshness, not 1.
        line->age = add(line->age, 1);

        int64_t ucost = trunc_money(static_cast<double>(m.unit_cost) * ucm);
        int64_t want = std::max<int64_t>(0, std::min(cap_left, line->units));
        int64_t build = 0;
        // Builds what capacity, the plan and cash allow: with 500 wanted, 1,000,000 in cash and a
        // unit cost of 30,000, only 33 cars are built for 990,000. A zero unit cost would divide
        // by zero, so it builds nothing.
        if (want > 0 && ucost > 0 && cash > 0) build = std::min(want, cash / ucost);
        int64_t spend = build * ucost;  // never above cash
        cash -= spend;
        cap_left -= build;
        line->inv = add(line->inv, build);
        produced = add(produced, build);
        cost = add(cost, spend);

        // Asked after the new cars have joined the stock, so they count towards the oversupply
        // that puts buyers off.
        int64_t wanted = demand(state, key);
        int64_t take = std::min(line->inv, wanted);
        // Luck moves sales between 0.9 and 1.06 of the expected number, so they can pass demand
        // slightly. The second limit keeps them within stock: 100 cars with a factor of 1.05 still
        // sell as 100.
        take = trunc_money(static_cast<double>(take) * rng::uniform(0.9, 1.06));
        take = std::max<int64_t>(0, std::min(line->inv, take));
        int64_t income = mul(take, line_price(*line, m));
        line->inv -= take;
        line->sold = add(line->sold, take);
        line->rev = add(line->rev, income);
        cash = add(cash, income);
        sold = add(sold, take);
        revenue = add(revenue, income);

        by_model.insert_or_assign(
            key,
            ModelWeek{
                .built = build, .sold = take, .rev = income, .demand = wanted, .inv = line->inv});
        // Needs cars built this week and sales near the full demand, so clearing the last few
        // leftovers is not reported as a success.
        if (wanted > 0 && line->inv == 0 &&
            static_cast<double>(take) >= 0.98 * static_cast<double>(wanted) && build > 0)
            news.push_back("MOTORS: the " + std::string(m.name) + " sold out this week");
    }

    int64_t upkeep = factory_upkeep(state);
    // Running costs are taken even when cash does not cover them, so the balance can turn
    // negative; building then stops until it is above zero again.
    cash = sub(cash, upkeep);
    int64_t holding = 0;
    // Charges 2 % of the building cost of the stock left after all sales: 100 cars at 20,000 with
    // a multiplier of 0.9 cost about 36,000 a week.
    for (auto key : MODEL_ORDER)
        if (const ModelLine* line = line_of(state, key))
            holding = add(holding, trunc_money(real_product(line->inv, find_model(key)->unit_cost) *
                                               ucm * 0.02));
    cash = sub(cash, holding);
    int64_t net = sub(sub(sub(revenue, cost), upkeep), holding);

    bool any_line = !state.motor_models.empty();
    Climate after = market_climate(state);
    if (after.label != before.label && any_line) {
        std::string label = ascii_lower(after.label);
        if (label == "steady") label += " phase";  // the one band named by an adjective
        news.push_back("MOTORS: auto market enters " + with_article(label) +
                       " \u2014 showroom demand " +
                       (after.cycle < before.cycle ? "cools" : "heats up"));
    }

    MotorsStats& st = state.motors_stats;
    // Sales add up to 0.05, reached at 6,000 cars, and reputation adds a little, against a weekly
    // loss of 0.004. Selling 480 cars, or a reputation of 200, just makes up for that loss.
    double b = st.brand.value_or(BRAND_DEFAULT) +
               std::min(0.05, static_cast<double>(sold) / 120000.0) +
               static_cast<double>(state.reputation) * 0.00002 - 0.004;
    st.brand = bound(b, 0.35, 3.0);

    std::vector<int64_t>& trailing = st.trailing ? *st.trailing : st.trailing.emplace();
    trailing.push_back(revenue);
    // Drops everything before the newest TRAILING_WEEKS entries, so a longer list from a save is
    // cut to size in one go.
    if (trailing.size() > TRAILING_WEEKS)
        trailing.erase(trailing.begin(),
                       trailing.end() - static_cast<std::ptrdiff_t>(TRAILING_WEEKS));

    MotorsWeek last;
    last.produced = produced;
    last.sold = sold;
    last.revenue = revenue;
    last.cost = cost;
    last.upkeep = upkeep;
    last.holding = holding;
    last.net = net;
    last.by_model = std::move(by_model);
    st.last = std::move(last);

    // The random draw comes last in the condition, so a week without sales uses none. Otherwise
    // about 18 % of weeks are reported.
    if (net != 0 && any_line && revenue > 0 && rng::random() < 0.18)
        news.push_back("MOTORS: sold " + commas(sold) + " cars for " + money_short(revenue) + " (" +
                       (net >= 0 ? "+" : "-") + money_short(std::fabs(static_cast<double>(net))) +
                       " net)");
    return news;
}

}  // namespace kestavo::motors
