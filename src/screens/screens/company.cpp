/*
 * Lets the player rename the company and its chairman, list the company on the exchange, set its
 * dividend and buy it back. Entering the screen builds the fields and buttons from the game state,
 * so that has to happen before events, updates or drawing. A button passes the typed text to a
 * rule through perform and flashes the result, good or bad. Whether the company is listed is asked
 * anew by drawing, input and updates, and picks which controls are live; these three must agree,
 * or a hidden control could react.
 */
#include "screens/company.h"

#include <algorithm>
#include <charconv>

#include "base/money_text.h"
#include "base/text_util.h"
#include "record/models.h"
#include "rules/economy_money.h"
#include "rules/listing.h"
#include "rules/stocks.h"
#include "screens/chairman/screen.h"
#include "screens/kit/modal.h"
#include "screens/screen_id.h"
#include "screens/session.h"

namespace kestavo {

namespace {

constexpr Rect IDENTITY_PANEL{20, 162, 600, 400};
constexpr Rect LISTING_PANEL{640, 162, 620, 400};

const Color GOLD_INK(20, 16, 4);

void caption(Surface& s, std::string_view text, int x, int y) {
    draw_text(s, text, Point{x, y}, {.size = 11, .color = pal().TEXT_DIM, .bold = true});
}

void heading(Surface& s, std::string_view text, int x, int y) {
    draw_text(s, text, Point{x, y}, {.size = 14, .color = pal().TEXT_MUTED, .bold = true});
}

// Each field's caption beside it, centred on the field's height, so none drifts from its field.
void field_captions(Surface& s, bool with_float) {
    // Each caption starts 12 to the right of its field: the dividend field ends at 814 and the
    // float field at 1110. Both fields are centred on y 401, so these numbers must move along with
    // the rectangles in enter_content.
    caption(s, "DIVIDEND  (%/yr)", 826, 394);
    if (with_float) caption(s, "FLOAT SOLD  (%)", 1122, 394);
}

void footer(Surface& s, std::string_view text, int x) {
    draw_text(s, text, Point{x, 536}, {.size = 11, .color = pal().TEXT_DIM});
}

// A percentage as the dividend field holds it: "20", "12.5", "0.25".
std::string field_number(double pct) {
    // Two decimals are written first and the trailing zeros cut: 12.5 becomes "12.50", then
    // "12.5". For 20 the text is "20.00", the trim stops at the point, and the next step removes
    // it, so the zero of 20 survives.
    std::string text = fixed(pct, 2);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// For example "-12.5%" reads as 12.5 and ".5" as 0.5, while "1.2.3" gives the fallback. Limits on
// the size of the figure are left to the callers.
double read_number_field(std::string_view text, double fallback) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    if (kept.empty() || std::count(kept.begin(), kept.end(), '.') > 1 || kept == ".")
        return fallback;
    double value = fallback;
    const auto [end, err] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
    // The whole kept text must parse; a number too large for a double also ends here and gives the
    // fallback.
    if (err != std::errc() || end != kept.data() + kept.size()) return fallback;
    return value;
}

void CompanyScreen::enter_content() {
    const GameState& st = state();
    company = TextInput({40, 224, 360, 46}, st.team.name, {}, 24, 20);
    chairman = TextInput({40, 316, 360, 46}, st.manager.name, {}, 20, 20);
    ticker = TextInput({40, 408, 200, 46}, st.company_ticker, {}, 5, 20);
    dividend = TextInput({664, 378, 150, 46}, dividend_in_force(), {}, 5, 20);
    float_field = TextInput({960, 378, 150, 46}, "25", {}, 5, 20);

    rename_company = Button(
        {412, 224, 168, 46}, "RENAME",
        [this] {
            // On success the field is refilled with the name now stored, which need not be the
            // text as typed. On a refusal the typed text stays so it can be corrected.
            const OpResult r = perform(game, "rename_company", {company.value});
            if (r.ok) company.value = state().team.name;
            flash(r);
        },
        std::nullopt, std::nullopt, 15);
    rename_chairman = Button(
        {412, 316, 168, 46}, "RENAME",
        [this] {
            const OpResult r = perform(game, "rename_manager", {chairman.value});
            flash(r);
        },
        std::nullopt, std::nullopt, 15);
    set_ticker = Button(
        {252, 408, 148, 46}, "SET TICKER",
        [this] {
            const OpResult r = perform(game, "rename_ticker", {ticker.value});
            if (r.ok) ticker.value = state().company_ticker;
            flash(r);
        },
        std::nullopt, std::nullopt, 14);
    go_public = Button(
        {664, 458, 576, 54}, "TAKE COMPANY PUBLIC", [this] { take_public(); }, pal().GOLD, GOLD_INK,
        18);
    // Listed, the two buttons sit a little higher so the take-private one clears the panel's edge.
    update_dividend = Button(
        {664, 446, 576, 52}, "UPDATE DIVIDEND POLICY",
        [this] {
            // The field is read at the moment of the click. Once the rule has accepted it, the
            // text is rewritten from the listing's yield, so the field shows the policy really in
            // force.
            const OpResult r = perform(game, "set_dividend", {typed_dividend()});
            if (r.ok) dividend.value = dividend_in_force();
            flash(r);
        },
        pal().GOLD, GOLD_INK, 17);
    // The label is left empty here because draw_listed writes it with the current buyback cost.
    go_private = Button(
        {664, 510, 576, 40}, "",
        [this] {
            const OpResult r = perform(game, "take_private");
            flash(r);
        },
        std::nullopt, std::nullopt, 14);
    back = Button(
        {20, 730, 150, 46}, "< BACK",
        [this] {
            // Back to PORTFOLIO, where the company card that opened this page lives.
            auto s = open_screen(ScreenId::Chairman, game);
            // The plain pointer is taken before the screen is moved into the game, which then owns
            // it. After change_screen only locals are used, so nothing here depends on this screen
            // still existing.
            auto* chairman_screen = dynamic_cast<ChairmanScreen*>(s.get());
            if (!s) return;
            Game& g = game;
            g.change_screen(std::move(s), true);
            if (chairman_screen) chairman_screen->select_tab("PORTFOLIO");
        },
        std::nullopt, std::nullopt, 15);
}

// The yield is stored as a fraction and shown as a percentage: 0.125 gives "12.5". The listed()
// test also guarantees that the lookup by ticker succeeds.
std::string CompanyScreen::dividend_in_force() const {
    if (!listed()) return field_number(DEFAULT_DIVIDEND);
    return field_number(state().dyn_stocks.at(state().company_ticker).yield * 100.0);
}

// Both conditions matter: a ticker without an entry in dyn_stocks counts as private, which keeps
// the at() lookups elsewhere from throwing.
bool CompanyScreen::listed() const {
    const GameState& st = state();
    return !st.company_ticker.empty() && st.dyn_stocks.contains(st.company_ticker);
}

// "25" gives 0.25, "2" is raised to 0.05, "100" is lowered to 0.9, and an empty field gives 0.25.
// draw_private uses this for its estimate of the cash raised.
double CompanyScreen::float_share() const {
    return std::clamp(read_number_field(float_field.value, DEFAULT_FLOAT) / 100.0, 0.05, 0.9);
}

// The field's text is returned as it stands; only the name made from the team is cleaned here.
// While the company is private the field takes no events, so it holds what entry or an earlier
// listing left in it.
std::string CompanyScreen::listing_ticker() const {
    if (!ticker.value.empty()) return ticker.value;
    const std::string auto_ticker = economy::clean_ticker(state().team.name).substr(0, 4);
    return auto_ticker.empty() ? "TEAM" : auto_ticker;
}

// No lower bound is needed, since read_number_field drops a minus sign and cannot return a
// negative figure from the text.
double CompanyScreen::typed_dividend() const {
    // Anything above 100 % is refused by the rule as any figure above its cap is.
    return std::min(read_number_field(dividend.value, DEFAULT_DIVIDEND), 100.0);
}

void CompanyScreen::take_public() {
    // The rule takes any float and keeps it between its own bounds.
    const double float_share =
        std::clamp(read_number_field(float_field.value, DEFAULT_FLOAT) / 100.0, 0.0, 1.0);
    const OpResult r =
        perform(game, "ipo_company", {listing_ticker(), LIST_PRICE, typed_dividend(), float_share});
    if (r.ok) {
        // The ticker may have been made from the team's name, so the field takes the one actually
        // listed. By now listed() is true, and dividend_in_force reads the new listing's yield
        // instead of the default.
        ticker.value = state().company_ticker;
        dividend.value = dividend_in_force();
    }
    flash(r);
}

// A new text field has to be added here as well as to the event, update and draw code.
bool CompanyScreen::text_focus() const {
    return company.active || chairman.active || ticker.active || dividend.active ||
           float_field.active;
}

// The state is read once at the top, so a single event is handled by one set of controls even if a
// button changes the listing. The buttons come last because BACK can replace this screen.
void CompanyScreen::content_event(const Event& e) {
    // Fields and buttons that are not drawn in this state take no events.
    const bool is_listed = listed();
    company.handle_event(e);
    chairman.handle_event(e);
    dividend.handle_event(e);
    (is_listed ? ticker : float_field).handle_event(e);
    if (is_listed)
        kit::press_buttons(
            {&rename_company, &rename_chairman, &set_ticker, &update_dividend, &go_private, &back},
            e);
    else
        kit::press_buttons({&rename_company, &rename_chairman, &go_public, &back}, e);
}

void CompanyScreen::content_update(int dt) {
    const bool is_listed = listed();
    // A field hidden by a change of state must not keep the keyboard.
    if (!is_listed) ticker.active = false;
    if (is_listed) float_field.active = false;
    // Checked on each update because cash and the cost of the float both change. Having exactly
    // the cost is enough, and the cost is not asked for while the company is private.
    go_private.enabled = is_listed && state().team.cash >= economy::buyback_cost(state());
    for (TextInput* f : {&company, &chairman, &ticker, &dividend, &float_field}) f->update(dt);
    for (Button* b : {&rename_company, &rename_chairman, &set_ticker, &go_public, &update_dividend,
                      &go_private, &back})
        b->update(dt);
}

// These must stay the same two panels that draw_identity and draw_content paint.
void CompanyScreen::content_covers(std::vector<Rect>& out) const {
    out.push_back(panel_cover(IDENTITY_PANEL));
    out.push_back(panel_cover(LISTING_PANEL));
}

void CompanyScreen::draw_content(Surface& s) {
    // Clear of the tab bar's foot (120), above the panels (162).
    panel_title(s, "My Company", PointF(20, 128), 26);
    draw_identity(s);
    draw_panel(s, LISTING_PANEL, {.accent = pal().GOLD});
    heading(s, "PUBLIC LISTING", 664, 176);
    if (listed())
        draw_listed(s);
    else
        draw_private(s);
    back.draw(s);
}

void CompanyScreen::draw_identity(Surface& s) {
    const Palette& p = pal();
    draw_panel(s, IDENTITY_PANEL, {.accent = livery(state())});
    heading(s, "IDENTITY", 40, 176);
    caption(s, "COMPANY NAME", 40, 206);
    caption(s, "CHAIRMAN / TEAM PRINCIPAL", 40, 298);
    caption(s, "STOCK TICKER", 40, 390);
    company.draw(s);
    rename_company.draw(s);
    chairman.draw(s);
    rename_chairman.draw(s);
    // The same test as in content_event: the ticker can be edited only while it is drawn, and a
    // private company sees a hint in its place.
    if (listed()) {
        ticker.draw(s);
        set_ticker.draw(s);
    } else {
        draw_text(s, "set when you take the company public", Point{44, 418},
                  {.size = 13, .color = p.TEXT_DIM});
    }
    footer(s, "Renames update standings, records & history across your save.", 40);
}

void CompanyScreen::draw_private(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const int64_t valuation = economy::company_valuation(st);
    draw_text(s, "Estimated valuation", Point{664, 208}, {.size = 13, .color = p.TEXT_MUTED});
    draw_text(s, money(valuation), Point{1236, 201},
              {.size = 20, .color = p.TEXT, .bold = true, .right = true, .mono = true});
    // A valuation of 10,000,000 at a float of 25 gives 2,500,000. The estimate follows the float
    // field as it is typed, within float_share's limits.
    const int64_t raised = trunc_money(static_cast<double>(valuation) * float_share());
    draw_text(s, "You'll raise ~" + money_short(raised) + " in cash at this float.",
              Point{664, 240}, {.size = 12, .color = p.GREEN});
    draw_text(s,
              "Will list as: " + economy::player_industry(st) + " " + EMDASH +
                  " the exchange classifies you by what you own.",
              Point{664, 260}, {.size = 12, .color = p.CYAN});
    field_captions(s, true);
    dividend.draw(s);
    float_field.draw(s);
    // The palette is asked again on each draw, so the button does not keep the gold it was given
    // when the screen was entered.
    go_public.color = p.GOLD;
    go_public.draw(s);
    footer(s, "Founder shares stay yours and pay you the dividend you set.", 664);
}

// Call this only while listed() is true, as the at() lookup below throws for a ticker that is not
// in dyn_stocks.
void CompanyScreen::draw_listed(Surface& s) {
    const Palette& p = pal();
    const GameState& st = state();
    const std::string& tk = st.company_ticker;
    const Listing& rec = st.dyn_stocks.at(tk);
    const double price = economy::live_price(st, tk);
    const int64_t shares = st.stocks.get(tk, 0);
    // Market cap multiplies the price by the listing's float_, while the stake uses the player's
    // own shares: 2,000 shares at 100 are worth 200,000.
    const std::pair<std::string, std::string> lines[] = {
        {"Ticker", tk},
        {"Industry", rec.industry.empty() ? std::string(EMDASH) : rec.industry},
        {"Share price", money(trunc_money(price))},
        {"Market cap", money_short(trunc_money(static_cast<double>(rec.float_) * price))},
        {"Your stake", commas(shares) + " sh (" +
                           money_short(trunc_money(static_cast<double>(shares) * price)) + ")"},
        {"Dividend income", money(economy::stock_weekly_div(st, tk)) + "/wk"},
    };
    // Colours pair with the lines above by position, and the loop runs to a fixed six, so a new
    // line means changing all three. The rows run from y 208 to 358, just above the dividend field
    // at 378.
    const Color colours[] = {p.GOLD, p.CYAN, p.TEXT, p.TEXT, p.TEXT, p.GOLD};
    for (int i = 0; i < 6; ++i) {
        const int y = 208 + 30 * i;
        draw_text(s, lines[i].first, Point{664, y}, {.size = 13, .color = p.TEXT_MUTED});
        draw_text(s, lines[i].second, Point{1236, y - 2},
                  {.size = 15, .color = colours[i], .bold = true, .right = true, .mono = true});
    }
    field_captions(s, false);
    dividend.draw(s);
    update_dividend.color = p.GOLD;
    update_dividend.draw(s);
    // Rebuilt on each draw from the same buyback_cost that content_update tests, so the price
    // shown is the one that decides whether the button is enabled.
    go_private.text = std::string("TAKE PRIVATE ") + EMDASH + " BUY BACK FLOAT " +
                      money_short(economy::buyback_cost(st));
    go_private.draw(s);
}

}  // namespace kestavo
