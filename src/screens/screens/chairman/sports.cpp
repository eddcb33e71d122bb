// SPORTS: every club of the catalogue, in order, with its growth stage.

#include <algorithm>

#include "base/money_text.h"
#include "rules/catalogue.h"
#include "screens/chairman/catalog.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

// Builds a row for each entry of SPORTS_TEAMS, in the table's order. A club whose key is found in
// the state's sports_teams shows its valuation, the change against its cost and the weeks owned,
// with a SELL button; the others show the cost with a BUY CLUB button.
class SportsPage final : public CatalogPage {
  protected:
    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        const GameState& st = screen.state();
        const std::string dot = "   "s + MIDDOT + "   ";
        std::vector<CatalogRow> out;
        for (const economy::SportsTeam& t : economy::SPORTS_TEAMS) {
            const std::string key = t.key;
            // stage may be null or empty, and both read as MEDIUM GROWTH. The pointer is tested
            // before it is dereferenced.
            const std::string stage = t.stage && *t.stage ? t.stage : "MEDIUM GROWTH";
            const bool owned = std::find(st.sports_teams.begin(), st.sports_teams.end(), key) !=
                               st.sports_teams.end();
            CatalogRow row{.title = t.name,
                           .tag = ascii_upper(t.sport),
                           .tag_color = pal().CYAN,
                           .owned = owned};
            if (owned) {
                const int64_t value = economy::sports_value(st, key);
                row.sub = "valuation " + money_short(value) + " (" +
                          signed_pct(change_pct(value, t.cost)) + ")" + dot + stage + dot +
                          "earns " + money(t.income) + "/week" + dot + "owned " +
                          std::to_string(economy::weeks_owned(st, st.sports_meta, key)) + "w";
                row.button = CatalogButton{
                    .label = "SELL " + money_short(value), .width = 160, .action = [&screen, key] {
                        // The key is captured by value, because the loop's string is gone by the
                        // time of a click. The screen is captured by reference and so must outlive
                        // the row.
                        act(screen, "sell_sports_team", {key});
                    }};
            } else {
                row.sub = money(t.cost) + dot + stage + dot + "earns " + money(t.income) + "/week" +
                          dot + "appreciating franchise asset";
                // The button is live only while cash covers the whole cost; cash equal to the cost
                // is enough.
                row.button = CatalogButton{
                    .label = "BUY CLUB",
                    .width = 130,
                    .action = [&screen, key] { act(screen, "buy_sports_team", {key}); },
                    .enabled = st.team.cash >= t.cost,
                    .color = pal().CYAN};
            }
            out.push_back(std::move(row));
        }
        return out;
    }
};

}  // namespace

std::unique_ptr<Page> make_sports_page() {
    return std::make_unique<SportsPage>();
}

}  // namespace kestavo::chairman
