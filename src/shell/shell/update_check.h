#pragma once
// The once-per-run check for a newer release: one GET on a background thread,
// published to the frame loop through an atomic flag.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace kestavo {

// -1, 0 or 1 as dotted version `a` is older than, equal to or newer than `b`; nullopt
// when either has a part that is not a whole number. Parts compare left to right and a
// sequence that is the start of a longer one is the smaller (1.0 < 1.0.0 < 1.0.1 < 1.1).
std::optional<int> compare_versions(std::string_view a, std::string_view b);

// The address to offer for an update document `body`, or nullopt when it names no newer
// version than `current`, is not a valid document, or names an address the game would not
// open (see download_host). `fallback` stands in for a missing url.
std::optional<std::string> update_offer(std::string_view body, std::string_view current,
                                        std::string_view fallback);

// The host of a download address the game will hand to the browser, or nullopt for any
// other: only "https://" addresses of printable ASCII without quotes, spaces, backslashes or
// shell metacharacters (| ; & $ ` < > ( ) { } * ! ^), with a host of letters, digits, dots and
// hyphens (and an optional :port) and no user part.
std::optional<std::string> download_host(std::string_view url);
// True for the addresses download_host accepts: the only ones the game hands to the browser.
bool is_web_address(std::string_view url);
// The schemes a fetch of `address` may be redirected to: an https fetch never falls back to
// plain http.
const char* redirect_protocols(std::string_view address);
// Opens a web address in the system browser; anything else is ignored. Fire and forget.
void open_in_browser(const std::string& url);

// The update record and the thread that fills it.
class UpdateCheck {
  public:
    // Checks `address` (default: UPDATE_URL()) against `current` (default: VERSION).
    explicit UpdateCheck(std::string address = {}, std::string current = {},
                         long timeout_ms = 3000);
    // Stops a running fetch at once and waits for its thread (a few milliseconds at most).
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // Launches the fetch unless it was launched before; never blocks.
    void start();
    bool started() const { return started_.load(); }
    // True once a newer version was found; `url()` is then set.
    bool available() const { return available_.load(std::memory_order_acquire); }
    // The address to open; only meaningful when available() is true.
    const std::string& url() const { return url_; }
    // True once the thread has finished (whatever the outcome).
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    // The record every title screen of the run shares.
    static UpdateCheck& instance();

  private:
    void run();

    std::string address_, current_;
    long timeout_ms_;
    std::atomic<bool> started_{false}, available_{false}, finished_{false}, stop_{false};
    std::string url_;
    void* multi_ = nullptr;  // CURLM*, made before the thread so quitting can wake it
    std::thread thread_;
};

}  // namespace kestavo
