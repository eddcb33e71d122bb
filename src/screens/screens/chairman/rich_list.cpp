// RICH LIST: the World's Richest billboard, the player among the tycoons.

#include "base/money_text.h"
#include "rules/giving.h"
#include "screens/chairman/catalog.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

class RichListPage final : public CatalogPage {
  protected:
    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        GameState& st = screen.state();
        std::vector<CatalogRow> out;
        int rank = 0;
        // The order is taken from rich_list as it comes; nothing is sorted here. The rank is a
        // plain count from 1, so equal fortunes still get different numbers.
        for (const economy::RichRow& r : economy::rich_list(st)) {
            std::string sub = r.company;
            // Only rows with a note get the separator and the remark about the stock.
            if (!r.note.empty())
                sub += "   "s + MIDDOT + "   " + r.note + " " + EMDASH + " fortune rides the stock";
            // Every row is given the player's livery colour, but only the player's row has tag
            // text.
            out.push_back({.title = ranked(++rank, r.name),
                           .tag = r.is_player ? "YOU" : "",
                           .tag_color = livery(st),
                           .sub = std::move(sub),
                           .owned = r.is_player,
                           .figure = money_short(r.worth)});
        }
        return out;
    }
};

}  // namespace

std::unique_ptr<Page> make_rich_list_page() {
    return std::make_unique<RichListPage>();
}

}  // namespace kestavo::chairman
