#pragma once
// What the game is called and how it presents itself: its name and version, its
// sponsor and its grand prix, its web page and the address of the update
// document.

#include <string>

namespace kestavo {

inline constexpr const char* TITLE = "Kestavo";
// The desktop's name for the game: its desktop entry, icon, metainfo and window class.
inline constexpr const char* APP_ID = "net.kestavo.Kestavo";
inline constexpr const char* VERSION = KESTAVO_VERSION;  // the CMake project version
inline constexpr const char* SPONSOR_NAME = "Varrowby Capital";
inline constexpr const char* SPONSOR_CEO = "Dravmir";
inline constexpr const char* GRAND_PRIX_NAME = "The Grand Prix";
inline constexpr const char* GRAND_PRIX_HOST = "Hosted by Varrowby Capital";

// The product's web page; the update document sits at "/version.json" beside
// it.
inline constexpr const char* PRODUCT_URL = "https://kestavo.net/";
inline constexpr const char* DEFAULT_UPDATE_URL = "https://kestavo.net/version.json";
inline constexpr const char* PRODUCT_LINE =
    "An independent management game, made with care by the Kestavo team";

// The update document's address: KESTAVO_UPDATE_URL when set and not empty,
// else the default.
std::string UPDATE_URL();

}  // namespace kestavo
