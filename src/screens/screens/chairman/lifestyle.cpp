// LIFESTYLE: the luxury catalogue by category, then price, with a SHOW filter.

#include <algorithm>
#include <array>
#include <string_view>

#include "base/money_text.h"
#include "rules/catalogue.h"
#include "screens/chairman/catalog.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

// A category's position here is both its rank in the sort and its index in LUX_CAT_COLOR, so the
// two arrays must be changed together.
constexpr std::array<std::string_view, 7> LUX_CAT_ORDER = {"ESTATE", "CAR",   "BOAT", "PLANE",
                                                           "BIKE",   "WATCH", "ART"};
constexpr std::array<Color, 7> LUX_CAT_COLOR = {
    Color(176, 128, 26), Color(214, 46, 54),  Color(16, 146, 172), Color(34, 116, 212),
    Color(124, 84, 204), Color(176, 96, 150), Color(140, 68, 48)};
// The names between ALL and OWNED are compared with the items' cat text and must be spelled
// exactly like it.
constexpr std::array<std::string_view, 9> SHOW = {"ALL",  "ESTATE", "CAR", "BOAT", "PLANE",
                                                  "BIKE", "WATCH",  "ART", "OWNED"};

// A category not in the list gives 7, the array's size: such items sort after all the others, and
// callers must check the bound before indexing with the result.
size_t cat_index(std::string_view cat) {
    const auto it = std::find(LUX_CAT_ORDER.begin(), LUX_CAT_ORDER.end(), cat);
    return static_cast<size_t>(it - LUX_CAT_ORDER.begin());
}

// The catalogue in display order, worked out once: category, then price.
const std::vector<const economy::LuxuryItem*>& display_order() {
    // Built on the first call and kept for the program's life. It holds pointers into the
    // catalogue, whose items must therefore stay where they are.
    static const std::vector<const economy::LuxuryItem*> order = [] {
        std::vector<const economy::LuxuryItem*> v;
        for (const economy::LuxuryItem& item : economy::LUXURY) v.push_back(&item);
        // Category outranks price, so a CAR at 900,000 comes before a BOAT at 100,000. The stable
        // sort leaves items equal in both in catalogue order.
        std::stable_sort(v.begin(), v.end(), [](const auto* a, const auto* b) {
            const size_t ca = cat_index(a->cat), cb = cat_index(b->cat);
            return ca != cb ? ca < cb : a->price < b->price;
        });
        return v;
    }();
    return order;
}

// build walks the fixed display order and drops what the filter hides. Ownership and worth are
// read again each time, so an item sold under OWNED leaves the list at the next rebuild.
class LifestylePage final : public CatalogPage {
  protected:
    bool chips() const override { return true; }
    // Selects the 84-pixel pitch, which the third text line of each card needs.
    bool note_rows() const override { return true; }

    void draw_chips(ChairmanScreen& screen, Surface& s) override {
        screen.chip_strip(s, CONTENT.x + 16, CONTENT.y + 10, "SHOW", SHOW, filter_,
                          [this](int i) { filter_ = i; });
    }

    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        GameState& st = screen.state();
        const std::string_view show = SHOW[filter_];
        std::vector<CatalogRow> out;
        for (const economy::LuxuryItem* item : display_order()) {
            const bool owned =
                std::find(st.assets.begin(), st.assets.end(), item->key) != st.assets.end();
            // OWNED skips what the player lacks, ALL skips nothing, and any other choice skips the
            // other categories: under CAR a BOAT is dropped, but a CAR stays whether owned or not.
            if (show == "OWNED" ? !owned : show != "ALL" && show != item->cat) continue;
            const size_t cat = cat_index(item->cat);
            CatalogRow row{
                .title = item->name,
                .tag = item->cat,
                .tag_color = cat < LUX_CAT_COLOR.size() ? LUX_CAT_COLOR[cat] : pal().TEXT_DIM,
                .sub = item->loc,
                .note = item->desc,
                .owned = owned};
            // Copied into a string of its own for the callbacks to capture by value.
            const std::string key = item->key;
            if (owned) {
                const int64_t value = economy::asset_value(st, key);
                // Appended to the location already in sub. The change is against the catalogue
                // price: worth 90,000 on a price of 120,000 gives -25.
                row.sub += "   "s + MIDDOT + "   worth " + money_short(value) + " (" +
                           signed_pct(change_pct(value, item->price)) + ")   " + MIDDOT +
                           "   held " + std::to_string(economy::weeks_owned(st, st.lux_meta, key)) +
                           "w";
                row.button = CatalogButton{
                    .label = "SELL " + money_short(value), .width = 150, .action = [&screen, key] {
                        act(screen, "sell_asset", {key});
                    }};
            } else {
                // As wide as the SELL button, so the button keeps its place and size when a
                // purchase turns one into the other.
                row.button =
                    CatalogButton{.label = "BUY  " + money_short(item->price),
                                  .width = 150,
                                  .action = [&screen, key] { act(screen, "buy_asset", {key}); },
                                  .enabled = st.team.cash >= item->price,
                                  .color = pal().GOLD};
            }
            out.push_back(std::move(row));
        }
        return out;
    }

  private:
    // Index into SHOW. The filter lasts as long as the page object does.
    int filter_ = 0;  // ALL
};

}  // namespace

std::unique_ptr<Page> make_lifestyle_page() {
    return std::make_unique<LifestylePage>();
}

}  // namespace kestavo::chairman
