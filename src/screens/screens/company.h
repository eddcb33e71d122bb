#pragma once
// "My Company": rename the company, the chairman and the ticker; take the company public
// with a dividend and a float, change the dividend once listed, or buy the float back.
// A sub-screen of the CHAIRMAN tab, opened from the portfolio's company card.

#include <string>
#include <string_view>

#include "screens/career_frame.h"

namespace kestavo {

// Reads a number field: only its digits and points count (so a minus sign is dropped);
// empty, or not a number (two points, a lone point), gives `fallback`.
double read_number_field(std::string_view text, double fallback);

class CompanyScreen : public CareerScreen {
  public:
    static constexpr double DEFAULT_DIVIDEND = 8;
    static constexpr double DEFAULT_FLOAT = 25;
    static constexpr double LIST_PRICE = 100;

    explicit CompanyScreen(Game& g) : CareerScreen(g, ScreenId::Company, ScreenId::Chairman) {}

    void enter_content() override;
    void content_event(const Event& e) override;
    void content_update(int dt) override;
    void draw_content(Surface& s) override;
    void content_covers(std::vector<Rect>& out) const override;
    bool text_focus() const override;
    // The dividend field's figure, as a yearly percentage.
    double typed_dividend() const;

    bool listed() const;
    // The float share the listing sells for the float field, as the exchange clamps it.
    double float_share() const;
    // The ticker a listing uses: the ticker field, else the team name's first four letters, else
    // TEAM.
    std::string listing_ticker() const;
    // The dividend field's text for the policy in force: the listing's yield, or the default
    // while private.
    std::string dividend_in_force() const;

    TextInput company, chairman, ticker, dividend, float_field;
    Button rename_company, rename_chairman, set_ticker, go_public, update_dividend, go_private,
        back;

  private:
    void take_public();
    void draw_identity(Surface& s);
    void draw_private(Surface& s);
    void draw_listed(Surface& s);
};

}  // namespace kestavo
