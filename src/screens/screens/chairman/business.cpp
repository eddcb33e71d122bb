// BUSINESS: every business of the catalogue, in catalogue order.

#include <algorithm>
#include <cmath>

#include "base/money_text.h"
#include "rules/catalogue.h"
#include "screens/chairman/catalog.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

// build hands CatalogPage one row per business. Each row carries finished text and a button
// callback, so drawing and clicking never look back at the catalogue.
class BusinessPage final : public CatalogPage {
  protected:
    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        const GameState& st = screen.state();
        const std::string dot = "   "s + MIDDOT + "   ";
        std::vector<CatalogRow> out;
        for (const economy::Business& b : economy::BUSINESSES) {
            const std::string key = b.key;
            // Ownership is plain membership of the key in the career's list, searched once per
            // business at each rebuild.
            const bool owned =
                std::find(st.businesses.begin(), st.businesses.end(), key) != st.businesses.end();
            CatalogRow row{.title = b.name,
                           .tag = ascii_upper(b.sector),
                           .tag_color = pal().PURPLE,
                           .owned = owned};
            if (owned) {
                // One value feeds the text, the percentage and the SELL label, so the three agree
                // within a row.
                const int64_t value = economy::biz_value(st, key);
                // The change is measured against the catalogue cost: a value of 2,500,000 on a
                // cost of 2,000,000 gives 25.
                row.sub = "value " + money_short(value) + " (" +
                          signed_pct(change_pct(value, b.cost)) + ")" + dot + "pays " +
                          money(b.income) + "/week" + dot + "owned " +
                          std::to_string(economy::weeks_owned(st, st.biz_meta, key)) + "w";
                // With no colour set, draw_row paints this button in the neutral look, and enabled
                // keeps its default of true.
                row.button = CatalogButton{
                    .label = "SELL " + money_short(value), .width = 160, .action = [&screen, key] {
                        act(screen, "sell_business", {key});
                    }};
            } else {
                // Yearly yield on cost: income of 10,000 a week on a cost of 2,000,000 is 10,000 *
                // 52 / 2,000,000 * 100 = 26. A cost of zero shows 0 instead of dividing by it.
                const double yield = b.cost > 0 ? static_cast<double>(b.income) * 52.0 /
                                                      static_cast<double>(b.cost) * 100.0
                                                : 0.0;
                row.sub = money(b.cost) + dot + "pays " + money(b.income) + "/week (" +
                          std::to_string(static_cast<int64_t>(std::nearbyint(yield))) + "%/yr)" +
                          dot + "appreciating asset";
                // The key is captured by value because the callback outlives this loop pass, while
                // the screen is captured by reference and must outlive the row.
                row.button =
                    CatalogButton{.label = "ACQUIRE",
                                  .width = 130,
                                  .action = [&screen, key] { act(screen, "buy_business", {key}); },
                                  .enabled = st.team.cash >= b.cost,
                                  .color = pal().GOLD};
            }
            out.push_back(std::move(row));
        }
        return out;
    }
};

}  // namespace

std::unique_ptr<Page> make_business_page() {
    return std::make_unique<BusinessPage>();
}

}  // namespace kestavo::chairman
