#pragma once
// Slot names made from team names.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestavo {

// The longest slug, in bytes.
inline constexpr std::size_t MAX_SLUG_BYTES = 64;

// The slot name for a team: letters and digits of every script are kept, ASCII, Latin-1,
// Latin Extended-A, Greek and basic Cyrillic capitals lower-cased; every run of anything else
// (punctuation, spaces, symbols, emoji, broken UTF-8) becomes one underscore, and outer
// underscores go. At most MAX_SLUG_BYTES bytes, cut between characters; "career" when nothing
// is left. "Vega Motorsport" gives "vega_motorsport", "Über Racing!" gives "über_racing".
std::string slug(std::string_view team_name);

}  // namespace kestavo
