#pragma once
// The catalog list the buying and giving tabs share: one card per row, rebuilt every frame
// from the career so prices, values and enabled buttons always show the present state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/message.h"
#include "screens/chairman/screen.h"
#include "screens/kit/scroll.h"
#include "screens/session.h"

namespace kestavo::chairman {

inline constexpr int ROW_H = 64;      // catalog row pitch
inline constexpr int LUX_ROW_H = 84;  // LIFESTYLE rows carry a note
inline constexpr int CHIP_H = 36;     // room a chip strip takes above the rows

struct CatalogButton {
    std::string label;
    int width = 130;
    std::function<void()> action;
    bool enabled = true;
    std::optional<Color> color;  // a neutral button when absent
};

struct CatalogRow {
    std::string title;
    std::string tag;
    Color tag_color;
    std::string sub;
    std::string note;
    bool owned = false;
    std::string figure;  // large right-hand figure; none when empty
    std::optional<CatalogButton> button;
};

// A tab that lists catalog rows under an optional chip strip.
class CatalogPage : public Page {
  public:
    void update(ChairmanScreen& screen, int dt) override;
    void draw(ChairmanScreen& screen, Surface& s) override;
    void event(ChairmanScreen& screen, const Event& e) override;

    // The rows of the last update.
    const std::vector<CatalogRow>& rows() const { return rows_; }
    // Where the first row starts and the row pitch.
    int top() const { return CONTENT.y + 8 + (chips() ? CHIP_H : 0); }
    int pitch() const { return note_rows() ? LUX_ROW_H : ROW_H; }

  protected:
    // The tab's rows for the present state.
    virtual std::vector<CatalogRow> build(ChairmanScreen& screen) = 0;
    // Whether a chip strip sits above the rows, and its drawing (through screen.chip_strip).
    virtual bool chips() const { return false; }
    virtual void draw_chips(ChairmanScreen&, Surface&) {}
    // Rows with a note take the taller pitch.
    virtual bool note_rows() const { return false; }

  private:
    Rect clip() const;
    // The list's length and the height it scrolls in.
    int content_height() const { return static_cast<int>(rows_.size()) * pitch() + 8; }
    int view_height() const { return CONTENT.bottom() - top(); }
    Rect card(int y) const;
    Rect button_rect(const Rect& card, int width) const;
    void draw_row(Surface& s, const CatalogRow& row, const Rect& card, Pointer mouse) const;

    std::vector<CatalogRow> rows_;
    // In the margin right of the cards.
    kit::ScrollBar bar_{Rect{CONTENT.right() - 11, CONTENT.y + 8, 6, CONTENT.h - 16}};
};

// A row's "{change}%" against a base: (value / base - 1) x 100; 0 when the base is 0.
double change_pct(int64_t value, int64_t base);
// "#{rank}   {name}", the title of a ranked row.
std::string ranked(int rank, std::string_view name);
// Runs a player operation (see perform) and shows its answer as a toast, green when it
// succeeded.
inline void act(ChairmanScreen& screen, std::string_view name, Json args) {
    screen.flash(perform(screen.game, name, std::move(args)));
}

}  // namespace kestavo::chairman
