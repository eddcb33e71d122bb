// GIVING: universities, charities and the table of great donors, with the gift size chosen
// on its own chip strip.

#include <array>
#include <string_view>

#include "base/money_text.h"
#include "rules/giving.h"
#include "screens/chairman/catalog.h"
#include "shell/text.h"

namespace kestavo::chairman {

namespace {

using namespace std::string_literals;

// The order must match the View enum, because the index of the pressed chip is stored in view_ and
// compared with the enum's values.
constexpr std::array<std::string_view, 3> VIEWS = {"UNIVERSITIES", "CHARITIES", "TOP DONORS"};
constexpr std::array<std::string_view, 5> SIZE_LABELS = {"$10M", "$100M", "$1B", "$10B", "$100B"};
// Parallel to SIZE_LABELS: index 2 is both the $1B label and 1,000,000,000. The two largest gifts
// do not fit in 32 bits, hence int64_t.
constexpr std::array<int64_t, 5> SIZES = {10'000'000, 100'000'000, 1'000'000'000, 10'000'000'000,
                                          100'000'000'000};
enum View { UNIVERSITIES, CHARITIES, TOP_DONORS };

// The view chip decides which kind of rows build returns: donors, who are only listed, or causes,
// which carry a donate button. The size chip affects only the causes.
class GivingPage final : public CatalogPage {
  protected:
    bool chips() const override { return true; }

    void draw_chips(ChairmanScreen& screen, Surface& s) override {
        // Both strips share one line above the rows. Each callback only stores an index, and the
        // rows follow at the next rebuild.
        screen.chip_strip(s, CONTENT.x + 16, CONTENT.y + 10, "GIVE TO", VIEWS, view_,
                          [this](int i) { view_ = i; });
        screen.chip_strip(s, CONTENT.x + 520, CONTENT.y + 10, "GIFT SIZE", SIZE_LABELS, size_,
                          [this](int i) { size_ = i; });
        draw_text(s, "LIFETIME GIVING " + money_short(screen.state().total_donated),
                  PointF(CONTENT.right() - 16, CONTENT.y + 16),
                  {.size = 11, .color = pal().GOLD, .bold = true, .right = true, .tracking = 1});
    }

    std::vector<CatalogRow> build(ChairmanScreen& screen) override {
        const GameState& st = screen.state();
        std::vector<CatalogRow> out;
        if (view_ == TOP_DONORS) {
            int rank = 0;
            // Ranks follow the order of the returned list and start at 1, since rank is raised
            // before use.
            for (const economy::DonorRow& d : economy::donor_list(st)) {
                // Other donors get an empty tag, for which draw_row paints no pill. No row here
                // has a button, so nothing in this view can be pressed.
                out.push_back({.title = ranked(++rank, d.name),
                               .tag = d.is_player ? "YOU" : "",
                               .tag_color = livery(st),
                               .sub = d.note,
                               .owned = d.is_player,
                               .figure = money_short(d.given)});
            }
            return out;
        }
        // One flag picks the table, the kind sent with the donation and the row style, so a
        // charity's key is never paired with the university kind.
        const bool uni = view_ == UNIVERSITIES;
        const std::string kind = uni ? "uni" : "charity";
        const auto& causes = uni ? economy::UNIVERSITIES : economy::CHARITIES;
        const int64_t gift = SIZES[size_];
        int rank = 0;
        for (const economy::Cause& c : causes) {
            // The rank is the position in the table, not a stored field, so reordering the table
            // changes what is shown.
            ++rank;
            const int64_t given = economy::donated_to(st, kind, c.key);
            // A row counts as owned, and gets the gold border, once anything has been given to the
            // cause.
            CatalogRow row{.title = std::string(c.name), .owned = given > 0};
            if (uni) {
                row.tag = "#" + std::to_string(rank);
                // Ranks 1 to 3 are gold; from 4 on the tag is blue.
                row.tag_color = rank <= 3 ? pal().GOLD : pal().BLUE;
                row.sub = "WORLD RANK #" + std::to_string(rank) + "   " + MIDDOT + "   " +
                          std::string(c.detail);
            } else {
                row.tag = "CHARITY";
                row.tag_color = pal().CYAN;
                row.sub = std::string(c.detail);
            }
            if (given > 0)
                row.sub += "   "s + MIDDOT + "   your lifetime gift " + money_short(given);
            const std::string key(c.key);
            // The button stays after a gift, so the same cause can be given to again.
            row.button =
                CatalogButton{.label = "DONATE " + money_short(gift),
                              .width = 170,
                              // The size chosen when the button is pressed, not when it was drawn.
                              .action =
                                  [this, &screen, kind, key] {
                                      // The action reads size_ through the page pointer, so the
                                      // page has to outlive the registered hit.
                                      act(screen, "donate", {kind, key, SIZES[size_]});
                                  },
                              .enabled = st.team.cash >= gift,
                              .color = pal().GREEN};
            out.push_back(std::move(row));
        }
        return out;
    }

  private:
    // Index into VIEWS, holding one of the View values.
    int view_ = UNIVERSITIES;
    // Index into both SIZE_LABELS and SIZES.
    int size_ = 0;  // $10M
};

}  // namespace

std::unique_ptr<Page> make_giving_page() {
    return std::make_unique<GivingPage>();
}

}  // namespace kestavo::chairman
