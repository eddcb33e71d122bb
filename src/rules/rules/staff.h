#pragma once
// Staff and executives: five departments hired by headcount (pay tier, training level) and
// five executive roles. Mostly small effect functions that other rules fold into their own
// formulas, plus the pay-tier and training operations of the staff screen.

#include "base/palette.h"
#include "record/models.h"
#include "rules/message.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestavo::staff {

struct Department {
    std::string_view key;
    std::string_view name;
    int64_t wage;  // per head per week at the Standard tier
    std::string_view description;
};

inline constexpr std::array<Department, 5> DEPARTMENTS{{
    {.key = "engineer",
     .name = "Engineers",
     .wage = 25000,
     .description = "-1.5% car part upgrade cost per head"},
    {.key = "mechanic",
     .name = "Mechanics",
     .wage = 15000,
     .description = "-0.3% DNF risk per head"},
    {.key = "pitcrew", .name = "Pit Crew", .wage = 12000, .description = "+race pace per head"},
    {.key = "analyst",
     .name = "Strategy Analysts",
     .wage = 20000,
     .description = "+qualifying pace per head"},
    {.key = "marketer",
     .name = "Marketing Team",
     .wage = 18000,
     .description = "+1% sponsorship per head"},
}};

inline constexpr std::array<std::string_view, 3> TIERS_NAME{"Budget", "Standard", "Premium"};
inline constexpr std::array<double, 3> TIER_WAGE{0.7, 1.0, 1.4};
inline constexpr std::array<double, 3> TIER_EFFECT{0.75, 1.0, 1.35};

inline constexpr int64_t TRAIN_MAX = 5;
inline constexpr double TRAIN_LEVEL_BONUS = 0.08;    // effect added per training level
inline constexpr int64_t TRAIN_STEP_COST = 5000000;  // times the level being bought

struct ExecRole {
    std::string_view key;
    std::string_view title;
    std::string_view full_title;
    std::string_view description;
    std::string_view effect_text;  // "{v}" is replaced by role_effect_figure
};

inline constexpr std::array<ExecRole, 5> EXEC_ROLES{{
    {.key = "cfo",
     .title = "CFO",
     .full_title = "Chief Financial Officer",
     .description = "Boosts ALL operating income",
     .effect_text = "+{v}% operating income"},
    {.key = "coo",
     .title = "COO",
     .full_title = "Chief Operating Officer",
     .description = "Cuts car & facility upgrade costs",
     .effect_text = "-{v}% upgrade costs"},
    {.key = "cto",
     .title = "CTO",
     .full_title = "Chief Technology Officer",
     .description = "Raises effective car performance",
     .effect_text = "+{v} car rating"},
    {.key = "cmo",
     .title = "CMO",
     .full_title = "Chief Marketing Officer",
     .description = "Multiplies sponsorship revenue",
     .effect_text = "+{v}% sponsorship"},
    {.key = "cso",
     .title = "CSO",
     .full_title = "Chief Scouting Officer",
     .description = "Surfaces stronger drivers on the market",
     .effect_text = "+{v} market driver floor"},
}};

inline constexpr std::array<std::string_view, 20> EXEC_FIRST_NAMES{
    "Morgan",  "Avery",  "Jordan", "Riley",  "Quinn", "Harper", "Reese",
    "Blake",   "Sloane", "Casey",  "Devon",  "Ellis", "Rowan",  "Kendall",
    "Marlowe", "Sasha",  "Nadia",  "Victor", "Elena", "Marcus"};
inline constexpr std::array<std::string_view, 18> EXEC_LAST_NAMES{
    "Whitfield", "Ashcroft", "Delgado", "Nakagawa", "Osei",    "Lindgren",
    "Beaumont",  "Kaplan",   "Moretti", "Zhao",     "Petrova", "Sterling",
    "Vance",     "Iyer",     "Aldana",  "Brandt",   "Okonkwo", "Reyes"};

inline constexpr int64_t CANDIDATES_PER_ROLE = 3;

// The department with this key, or nullptr.
const Department* find_department(std::string_view key);
// The executive role with this key, or nullptr.
const ExecRole* find_role(std::string_view key);

// The department's pay tier index, 1 when absent.
int64_t dept_tier(const GameState& state, std::string_view dept);
// The department's training level, 0 when absent.
int64_t dept_train(const GameState& state, std::string_view dept);
// Price of the department's next training level: (level + 1) x 5,000,000.
int64_t train_cost(const GameState& state, std::string_view dept);
// Headcount x tier effect factor x (1 + 0.08 x training level).
double effective_headcount(const GameState& state, std::string_view dept);
// Department headcounts plus the number of executives.
int64_t headcount(const GameState& state);
// The rating of the role's executive; 0 when vacant.
int64_t exec_rating(const GameState& state, std::string_view role);
// Sum of every executive's equity fraction.
double total_exec_equity(const GameState& state);
// What the executives' equity earns each week from the listed company's dividend (0 while private).
int64_t employee_dividends(const GameState& state);

// 1 + 0.002 x CFO rating.
double income_mult(const GameState& state);
// 1 + 0.003 x CMO rating + 0.01 x effective Marketing Team.
double sponsor_mult(const GameState& state);
// min(0.4, 0.015 x effective Engineers + 0.0015 x COO rating).
double upgrade_discount(const GameState& state);
// min(0.15, 0.0015 x COO rating).
double facility_discount(const GameState& state);
// CTO rating / 8, rounded down.
int64_t car_bonus(const GameState& state);
// 0.003 x effective Mechanics.
double dnf_reduction(const GameState& state);
// 0.3 x effective Pit Crew.
double race_bonus(const GameState& state);
// 0.4 x effective Strategy Analysts.
double quali_bonus(const GameState& state);
// CSO rating / 10, rounded down.
int64_t scout_floor(const GameState& state);
// Weekly department payroll: wage x headcount x tier wage factor, summed, truncated once.
int64_t staff_wages(const GameState& state);
// Sum of the executives' weekly salaries.
int64_t exec_wages(const GameState& state);

// The figure shown in a role's effect text for rating r (0.2 r for the CFO, r / 8 for the CTO ...).
double role_effect_figure(std::string_view role, int64_t rating);
// The role's effect text with the figure printed without decimals ("+19% operating income").
std::string role_effect_text(std::string_view role, int64_t rating);

// A fresh executive candidate: rating in [60, 99], asking rating^2 x 40 rounded down to thousands.
Candidate new_candidate();

// Weekly churn of the executive market.
void refresh_candidates(GameState& state);
// Steps the department's pay tier: Standard -> Premium -> Budget -> Standard.
OpResult cycle_dept_tier(GameState& state, std::string_view dept);
// Buys the department's next training level; a department with nobody in it is refused.
OpResult train_dept(GameState& state, std::string_view dept);

}  // namespace kestavo::staff
