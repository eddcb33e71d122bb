#pragma once
// The three font families (sans, mono, serif), loaded on first use from the
// first installed family of each list and cached for the whole run.

#include <SDL_ttf.h>

#include <string>

namespace kestavo {

inline constexpr const char* SANS_FAMILIES = "Helvetica Neue,Arial,sans";
inline constexpr const char* MONO_FAMILIES = "Menlo,SF Mono,Consolas,DejaVu Sans Mono,monospace";
inline constexpr const char* SERIF_FAMILIES =
    "Charter,Georgia,Palatino Linotype,Palatino,Times New Roman,serif";

TTF_Font* font(int size, bool bold = false);
TTF_Font* mono(int size, bool bold = false);
TTF_Font* serif(int size, bool bold = false);

// The font file chosen for a family list: the first family installed, itself or through a
// metric-compatible stand-in; generic names (sans, serif, monospace) through substitution.
std::string resolve_font_file(const std::string& families, bool bold);
// Number of fonts loaded so far (the cache is never emptied).
size_t font_cache_size();

}  // namespace kestavo
