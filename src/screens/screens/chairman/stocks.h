#pragma once
// STOCKS: the trading terminal. The exchange grouped by sector on the left; the selected
// company's card, the position and the order ticket on the right.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screens/chairman/page.h"
#include "screens/kit/scroll.h"
#include "shell/ui.h"

namespace kestavo::chairman {

inline constexpr Rect LIST_RECT{CONTENT.x + 8, CONTENT.y + 8, 700, CONTENT.h - 16};
inline constexpr Rect TRADE_RECT{CONTENT.x + 720, CONTENT.y + 8, CONTENT.w - 728, CONTENT.h - 16};
inline constexpr int STOCK_ROW_H = 58;
inline constexpr int SECTOR_HDR_H = 30;

// The order size in a share field: its digits in order (other characters ignored), 0 without.
int64_t order_size(std::string_view text);
// Share counts in units: "3B", "18.0M", "250K".

// One entry of the terminal's list: a sector header or a ticker's row.
struct TerminalEntry {
    bool header = false;
    std::string text;  // the sector, or the ticker
    bool operator==(const TerminalEntry&) const = default;
};
// Sectors with DIVERSIFIED first, then A to Z; in each, its tickers by market cap, largest first.
std::vector<TerminalEntry> terminal_list(const GameState& state);

class StocksPage final : public Page {
  public:
    StocksPage();
    void update(ChairmanScreen& screen, int dt) override;
    void draw(ChairmanScreen& screen, Surface& s) override;
    void event(ChairmanScreen& screen, const Event& e) override;
    bool text_focus() const override { return field_.active; }

    const std::string& selected() const { return selected_; }
    TextInput& field() { return field_; }

  private:
    void select_present();
    void quantity(ChairmanScreen& screen, size_t which);
    void draw_list(ChairmanScreen& screen, Surface& s) const;
    void draw_row(ChairmanScreen& screen, Surface& s, const std::string& ticker, int y) const;
    void draw_card(ChairmanScreen& screen, Surface& s);
    void draw_figures(ChairmanScreen& screen, Surface& s) const;
    void draw_position(ChairmanScreen& screen, Surface& s) const;
    void draw_ticket(ChairmanScreen& screen, Surface& s);

    std::string selected_ = "VRB";
    TextInput field_;
    std::vector<Button> qty_;  // 100, 1K, 10K, MAX, OWNED
    Button buy_, sell_;
    std::vector<TerminalEntry> list_;
    int list_h_ = 0;  // the list's length with its margins, from the last update
    // In the gap between the list and the card: dragged, or clicked above or below its thumb.
    kit::ScrollBar bar_{Rect{LIST_RECT.right() + 2, LIST_RECT.y + 6, 6, LIST_RECT.h - 12}};
};

}  // namespace kestavo::chairman
