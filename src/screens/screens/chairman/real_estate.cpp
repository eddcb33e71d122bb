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

// The position of a label is the value stored in sort_, so this list follows the order of the Sort
// enum below.
constexpr std::array<std::string_view, 5> RE_SORTS = {"VALUE", "RENT / WK", "LOCATION", "TYPE",
                                                      "TIME OWNED"};
// Used where a row has no city colour: the empty notice, and a property whose city isn't found.
constexpr Color RE_TAG(205, 155, 95);
// Unscoped on purpose of use as plain ints: sort_ takes a chip's index directly and the switch in
// sort() compares it with these names.
enum Sort { VALUE, RENT, LOCATION, TYPE, TIME_OWNED };

// Value and weeks are worked out once per property in build(), so the comparisons in sort() only
// read fields.
struct Owned {
    std::string key;  // as stored in the career
    economy::PropInfo info;
    int64_t value = 0;
    int64_t weeks = 0;
};

// The chips change two fields, sort_ and city_, and build() reads both to make the rows. Nothing
// else passes between the two halves of the page.
class RealEstatePage final : public CatalogPage {
  protected:
    bool chips() const override { return true; }

    void draw_chips(ChairmanScreen& screen, Surface& s) override {
        const int right = screen.chip_strip(s, CONTENT.x + 16, CONTENT.y + 10, "SORT BY", RE_SORTS,
                                            sort_, [this](int i) { sort_ = i; });
        // One city's rows at a time, stepped through the cities where something is owned: a
        // holding in all 27 is a few presses from any of them.
        const std::vector<std::string> cities = owned_cities(screen.state());
        // With one city or none there is nothing to step through. The filter is dropped too, since
        // its chips vanish and the player could no longer turn it off.
        if (cities.size() < 2) {
            city_.clear();
            return;
        }
        const auto at = std::find(cities.begin(), cities.end(), city_);
        // The last property in the shown city may have been sold since; the page then falls back
        // to all cities.
        if (at == cities.end()) city_.clear();
        const economy::City* shown = city_.empty() ? nullptr : economy::find_city(city_);
        const std::string name = shown ? utf8::upper(shown->name) : std::string("\u2014");
        const std::array<std::string_view, 4> labels = {"ALL", "\xE2\x80\xB9", name,
                                                        "\xE2\x80\xBA"};
        // Position of the shown city among the owned ones, or -1 while all are shown.
        const auto index = at == cities.end() ? -1 : at - cities.begin();
        // The active chip is ALL or the city's name at index 2. Pressing the name itself changes
        // nothing, as the action handles only 0, 1 and 3.
        screen.chip_strip(
            s, right + 24, CONTENT.y + 10, "CITY", labels, city_.empty() ? 0 : 2,
            [this, cities, index](int i) {
                // Signed, to work with the -1 of index. With three cities, back from 0 gives (0 +
                // 3 - 1) % 3 = 2 and forward from 2 gives 0. From ALL, back opens the last city
                // and forward the first.
                const auto n = static_cast<std::ptrdiff_t>(cities.size());
                if (i == 0) city_.clear();
                if (i == 1)
                    city_ = cities[static_cast<size_t>(index < 0 ? n - 1 : (index + n - 1) % n)];
                if (i == 3) city_ = cities[static_cast<size_t>(index < 0 ? 0 : (index + 1) % n)];
            });
    }

    // The cities where the player owns property, in the cities' own order.
    static std::vector<std::string> owned_cities(const GameState& st) {
        // One flag per known city, so several properties in a city yield it once, and reading the
        // flags in turn gives the order of CITIES.
        std::vector<bool> owned(economy::CITIES.size(), false);
        for (const std::string& key : st.real_estate)
            if (auto info = economy::prop_info(key))
                for (size_t c = 0; c < economy::CITIES.size(); ++c)
                    if (info->city == economy::CITIES[c].key) owned[c] = true;
        std::vector<std::string> out;
        for (size_t c = 0; c < economy::CITIES.size(); ++c)
            if (owned[c]) out.emplace_back(economy::CITIES[c].key);
        return out;
    }

    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        const GameState& st = screen.state();
        std::vector<Owned> owned;
        for (const std::string& key : st.real_estate) {
            auto info = economy::prop_info(key);
            // A key that prop_info doesn't know is passed over, as in owned_cities, so it gets
            // neither a row nor a city chip.
            if (!info || (!city_.empty() && info->city != city_)) continue;
            // Old saves keep the record under the bare template key.
            const std::string& meta_key = st.re_meta.contains(key) ? key : info->id;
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
            const int64_t resale = economy::re_resale(st, o.key);
            // The sell action runs after owned is gone, so it keeps its own copy of the key.
            const std::string key = o.key;
            out.push_back(
                {.title = o.info.name,
                 .tag = utf8::upper(o.info.city_name),
                 .tag_color = accent,
                 .sub = o.info.kind + "   " + MIDDOT + "   value " + money_short(o.value) + " (" +
                        signed_pct(change_pct(o.value, o.info.cost)) + ")   " + MIDDOT +
                        "   rent " + money_short(o.info.income) + "/wk   " + MIDDOT + "   owned " +
                        std::to_string(o.weeks) + "w",
                 .button = CatalogButton{
                     .label = "SELL " + money_short(resale),
                     .width = 160,
                     .action = [&screen, key] { act(screen, "sell_real_estate", {key}); }}});
        }
        return out;
    }

  private:
    // Stable in each order, so ties stay as the career lists them. Value, rent and weeks run from
    // largest to smallest, while city and kind run alphabetically.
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
                    // Compares the displayed names, so the rows can follow a different order from
                    // the CITY chips, which keep that of CITIES.
                    return a.info.city_name < b.info.city_name;
                });
                break;
            case TYPE:
                by([](const Owned& a, const Owned& b) {
                    // Within one kind the dearer property comes first: two of the same kind worth
                    // 300 and 500 list the 500 above.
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
    std::string city_;  // the city shown alone; empty for all
};

}  // namespace

std::unique_ptr<Page> make_real_estate_page() {
    return std::make_unique<RealEstatePage>();
}

}  // namespace kestavo::chairman
