// REAL ESTATE: the properties owned, in the order the SORT BY chips pick.

#include <algorithm>
#include <array>
#include <string_view>

#include "base/money_text.h"
#include "rules/property.h"
#include "screens/chairman/catalog.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

// Indexed by the enum Sort below: the chip's index is stored in sort_ as it is, so labels and
// enumerators must keep the same order.
constexpr std::array<std::string_view, 5> RE_SORTS = {"VALUE", "RENT / WK", "LOCATION", "TYPE",
                                                      "TIME OWNED"};
// Stands in for a city's accent colour when the city isn't found, and colours the row shown when
// nothing is owned.
constexpr Color RE_TAG(205, 155, 95);
enum Sort { VALUE, RENT, LOCATION, TYPE, TIME_OWNED };

// One property with its figures looked up in advance, so the sort compares plain fields and
// doesn't query the career on each comparison.
struct Owned {
    std::string key;  // as stored in the career
    economy::PropInfo info;
    int64_t value = 0;
    int64_t weeks = 0;
};

class RealEstatePage final : public CatalogPage {
  protected:
    bool chips() const override { return true; }

    void draw_chips(ChairmanScreen& screen, Surface& s) override {
        screen.chip_strip(s, CONTENT.x + 16, CONTENT.y + 10, "SORT BY", RE_SORTS, sort_,
                          [this](int i) { sort_ = i; });
    }

    // Gathers the properties, sorts them, then turns each into a catalog row.
    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        const GameState& st = screen.state();
        std::vector<Owned> owned;
        for (const std::string& key : st.real_estate) {
            auto info = economy::prop_info(key);
            // A key with no property information is left out of the list. If that removes them
            // all, the page shows the same message as for an empty career.
            if (!info) continue;
            // Old saves keep the record under the bare template key.
            const std::string& meta_key = st.re_meta.contains(key) ? key : info->id;
            // Only the weeks owned use the fallback key; the value here, and the resale price and
            // sale below, go by the key as stored.
            owned.push_back({key, *info, economy::re_value(st, key),
                             economy::weeks_owned(st, st.re_meta, meta_key)});
        }
        sort(owned);

        std::vector<CatalogRow> out;
        if (owned.empty()) {
            out.push_back({.title = "No property owned yet",
                           .tag_color = RE_TAG,
                           .sub = "Open the WORLD tab "s + EMDASH +
                                  " fly between cities and buy real estate there."});
            return out;
        }
        for (const Owned& o : owned) {
            const economy::City* city = economy::find_city(o.info.city);
            const Color accent =
                city ? Color(city->accent[0], city->accent[1], city->accent[2]) : RE_TAG;
            // Used for the button's label only. The action passes just the key, and
            // sell_real_estate is called on the career as it stands at the click.
            const int64_t resale = economy::re_resale(st, o.key);
            // Copied for the action, which outlives this function's owned list. The screen is
            // captured by reference and so has to outlive the rows.
            const std::string key = o.key;
            out.push_back(
                {.title = o.info.name,
                 .tag = utf8::upper(o.info.city_name),
                 .tag_color = accent,
                 .sub = o.info.kind + "   " + MIDDOT + "   value " + money_short(o.value) + " (" +
                        signed_pct(change_pct(o.value, o.info.cost)) + ")   " + MIDDOT +
                        "   rent " + money_short(o.info.income) + "/wk   " + MIDDOT + "   owned " +
                        std::to_string(o.weeks) + "w",
                 .button = CatalogButton{.label = "SELL " + money_short(resale),
                                         .width = 160,
                                         .action = [&screen, key] {
                                             report(screen,
                                                    economy::sell_real_estate(screen.state(), key));
                                         }}});
        }
        return out;
    }

  private:
    // Every order is stable, so properties that tie, such as two in the same city, stay in the
    // order of st.real_estate.
    void sort(std::vector<Owned>& v) const {
        auto by = [&](auto less) { std::stable_sort(v.begin(), v.end(), less); };
        switch (sort_) {
            case VALUE:
                by([](const Owned& a, const Owned& b) { return a.value > b.value; });
                break;
            case RENT:
                by([](const Owned& a, const Owned& b) { return a.info.income > b.info.income; });
                break;
            case LOCATION:
                by([](const Owned& a, const Owned& b) {
                    return a.info.city_name < b.info.city_name;
                });
                break;
            case TYPE:
                by([](const Owned& a, const Owned& b) {
                    // Kinds run alphabetically, dearest first within each: House 300, House 500,
                    // Apartment 200 become Apartment 200, House 500, House 300.
                    return a.info.kind != b.info.kind ? a.info.kind < b.info.kind
                                                      : a.value > b.value;
                });
                break;
            case TIME_OWNED:
                by([](const Owned& a, const Owned& b) { return a.weeks > b.weeks; });
                break;
        }
    }

    int sort_ = VALUE;
};

}  // namespace

std::unique_ptr<Page> make_real_estate_page() {
    return std::make_unique<RealEstatePage>();
}

}  // namespace kestavo::chairman
