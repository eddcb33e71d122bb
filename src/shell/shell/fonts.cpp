/*
 * Turns a size and a weight into an opened SDL_ttf font by asking fontconfig for the file. The
 * public getters each pass a letter and a comma-separated family list to one loader, which returns
 * a cached font or resolves the list, opens the file and stores the result. Resolving tries the
 * names in order: a generic name goes through full substitution, while a specific one counts only
 * if it or a strongly bound alias is really installed. The cache is a plain static map with no
 * lock around it, and its fonts are shared by all callers asking for the same key.
 */
#include "shell/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <vector>

namespace kestavo {

namespace {

// These names stand for a style rather than an installed family, so an exact lookup is not tried
// for them. The match is case-sensitive.
bool is_generic(const std::string& name) {
    return name == "sans" || name == "sans-serif" || name == "serif" || name == "monospace" ||
           name == "mono";
}

// The file of `family` in the wanted weight, when that exact family is installed.
std::string exact_family_file(FcConfig* cfg, const std::string& family, bool bold) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    // Listing applies no substitution, unlike matching, so an absent family gives an empty set
    // instead of some other font. That lets the caller move on to its next name.
    FcFontSet* fs = FcFontList(cfg, pat, os);
    std::string best;
    int best_score = 1 << 30;
    const int want = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    for (int i = 0; fs && i < fs->nfont; ++i) {
        FcChar8* file = nullptr;
        // These defaults stand when a face reports no plain integer for weight or slant.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(fs->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(fs->fonts[i], FC_SLANT, 0, &slant);
        // The slant penalty outweighs a weight gap between regular and bold. With bold wanted
        // (200), an upright regular face (80) scores 120 and a bold italic one 1000, so the
        // upright face wins.
        int score = std::abs(weight - want) + (slant != FC_SLANT_ROMAN ? 1000 : 0);
        if (score < best_score) {
            best_score = score;
            // The string belongs to the font set, so it is copied before the set is destroyed
            // below.
            best = reinterpret_cast<const char*>(file);
        }
    }
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return best;
}

// A named family and its metric-compatible stand-ins (Arial -> Liberation Sans), which
// fontconfig binds strongly, in its order. Weakly bound fallbacks are left to later names.
std::vector<std::string> strong_aliases(FcConfig* cfg, const std::string& family) {
    std::vector<std::string> out{family};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcPatternIter it;
    FcPatternIterStart(pat, &it);
    do {
        const char* object = FcPatternIterGetObject(pat, &it);
        // In this do-while, `continue` still evaluates the condition, so the iterator moves on to
        // the next object.
        if (!object || std::string_view(object) != FC_FAMILY) continue;
        for (int i = 0, n = FcPatternIterValueCount(pat, &it); i < n; ++i) {
            FcValue v;
            FcValueBinding binding;
            if (FcPatternIterGetValue(pat, &it, i, &v, &binding) != FcResultMatch) continue;
            if (v.type != FcTypeString || binding != FcValueBindingStrong) continue;
            std::string name = reinterpret_cast<const char*>(v.u.s);
            if (std::find(out.begin(), out.end(), name) == out.end())
                out.push_back(std::move(name));
        }
    } while (FcPatternIterNext(pat, &it));
    FcPatternDestroy(pat);
    return out;
}

// Generic names resolve through fontconfig's substitution.
std::string substituted_file(FcConfig* cfg, const std::string& family, bool bold) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    // Fontconfig expects both the configuration's substitutions and these defaults to be applied
    // before a match. The match is the nearest font, so a bold request may still come back with
    // another weight.
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(cfg, pat, &res);
    std::string out;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        out = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return out;
}

// Identifies one opened font. The defaulted comparison gives the ordering that the map needs.
struct FontKey {
    char family;
    int size;
    bool bold;
    auto operator<=>(const FontKey&) const = default;
};

std::map<FontKey, TTF_Font*>& cache() {
    static std::map<FontKey, TTF_Font*> c;
    return c;
}

// Only the letter enters the key, not the list, so each letter must keep to a single family list.
// Failures throw before anything is stored, so a later call tries again.
TTF_Font* load(char letter, const char* families, int size, bool bold) {
    FontKey key{letter, size, bold};
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("font system failed to start: ") + TTF_GetError());
    std::string file = resolve_font_file(families, bold);
    // A size below 1 is opened at 1 but cached under the size asked for, so sizes 0 and 1 take
    // separate entries.
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), std::max(1, size));
    // Reached both when the list gave no file and when the file found could not be opened.
    if (!f) {
        std::string fallback = resolve_font_file("sans", bold);
        f = TTF_OpenFont(fallback.c_str(), std::max(1, size));
    }
    if (!f) throw std::runtime_error("no usable font installed (install fonts-dejavu-core)");
    // A family without a bold face gets the emboldened regular one.
    if (bold && file.find("Bold") == std::string::npos) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // Stored after the style is set, because later calls with this key get the same pointer as it
    // stands.
    cache()[key] = f;
    return f;
}

}  // namespace

// Takes the first name that yields a file, trying all the strong aliases of one name before the
// next. For "Helvetica Neue,Arial,sans" with only Liberation Sans installed, the second name can
// succeed through its alias before "sans" is reached.
std::string resolve_font_file(const std::string& families, bool bold) {
    static FcConfig* cfg = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    std::stringstream ss(families);
    std::string name;
    while (std::getline(ss, name, ',')) {
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // Empty entries, as in "a,,b", are skipped.
        if (name.empty()) continue;
        if (is_generic(name)) {
            if (std::string file = substituted_file(cfg, name, bold); !file.empty()) return file;
            continue;
        }
        for (const std::string& family : strong_aliases(cfg, name))
            if (std::string file = exact_family_file(cfg, family, bold); !file.empty()) return file;
    }
    // Reached when no name gave a file. The result can still be empty if fontconfig finds nothing.
    return substituted_file(cfg, "sans", bold);
}

TTF_Font* font(int size, bool bold) {
    return load('f', SANS_FAMILIES, size, bold);
}
TTF_Font* mono(int size, bool bold) {
    return load('m', MONO_FAMILIES, size, bold);
}
TTF_Font* serif(int size, bool bold) {
    return load('s', SERIF_FAMILIES, size, bold);
}
size_t font_cache_size() {
    return cache().size();
}

}  // namespace kestavo
