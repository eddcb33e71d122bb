/*
 * Fetches a small JSON document over HTTP and decides whether it offers a newer release to open in
 * the browser. start() launches run() on a background thread, which collects the body, passes it
 * to update_offer() and stores an accepted address in url_ before raising available_.
 * update_offer() relies on compare_versions() for the ordering and on is_web_address() for the
 * link, the same test open_in_browser() applies. The atomic flags are what other threads read, so
 * url_ needs no lock as long as it is read after available_. Without KESTAVO_UPDATE_CHECK, start()
 * only marks the check as finished.
 */
#include "shell/update_check.h"

#include "base/text_util.h"

#include <SDL.h>
#if KESTAVO_UPDATE_CHECK
#include <curl/curl.h>
#endif

#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/brand.h"

namespace kestavo {

namespace {

// A version's parts as digit strings without leading zeros, so any length compares exactly.
std::optional<std::vector<std::string>> split_version(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Refuses empty text as well as "1..2", ".1" and "1.", since a trailing dot leaves an
        // empty last part.
        if (part.empty()) return std::nullopt;
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        // "007" becomes "7" and "000" becomes "0"; compare_part needs this form, because it takes
        // a longer string to be a larger number.
        const size_t nz = part.find_first_not_of('0');
        parts.emplace_back(nz == std::string_view::npos ? "0" : part.substr(nz));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

int compare_part(const std::string& a, const std::string& b) {
    // With no leading zeros, more digits means a larger number, so "10" beats "9" although it
    // sorts before it as text. Equal lengths can then be compared as text.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

#if KESTAVO_UPDATE_CHECK
size_t collect_body(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<std::string*>(user);
    // An update document is tiny; anything large is not one.
    if (body->size() + size * n > 64 * 1024) return 0;
    body->append(data, size * n);
    return size * n;
}

std::once_flag curl_once;
#endif

}  // namespace

std::optional<int> compare_versions(std::string_view a, std::string_view b) {
    const auto pa = split_version(a), pb = split_version(b);
    if (!pa || !pb) return std::nullopt;
    const size_t n = std::min(pa->size(), pb->size());
    for (size_t i = 0; i < n; ++i)
        if (int c = compare_part((*pa)[i], (*pb)[i])) return c;
    if (pa->size() == pb->size()) return 0;
    return pa->size() < pb->size() ? -1 : 1;
}

std::optional<std::string> update_offer(std::string_view body, std::string_view current,
                                        std::string_view fallback) {
    // The final false turns exceptions off: malformed text comes back as a discarded value, tested
    // on the next line.
    nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    // A document without a version counts as "0", the lowest valid version, so it can never be
    // newer than the current one.
    std::string latest = "0";
    if (auto it = doc.find("version"); it != doc.end()) {
        if (!it->is_string()) return std::nullopt;
        latest = it->get<std::string>();
    }
    const auto cmp = compare_versions(latest, current);
    if (!cmp || *cmp <= 0) return std::nullopt;
    // The fallback also replaces a url that is empty or not a string. A non-empty url that
    // is_web_address() refuses is not replaced; it ends in no offer.
    std::string url(fallback);
    if (auto it = doc.find("url");
        it != doc.end() && it->is_string() && !it->get<std::string>().empty())
        url = it->get<std::string>();
    // An address that would be refused when clicked is no offer at all.
    if (!is_web_address(url)) return std::nullopt;
    return url;
}

std::optional<std::string> download_host(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    // Requires at least one character after the scheme, which also keeps url[i] in range in the
    // loop below.
    if (url.size() <= SCHEME.size()) return std::nullopt;
    for (size_t i = 0; i < SCHEME.size(); ++i)
        if (ascii_lower(url[i]) != SCHEME[i]) return std::nullopt;
    constexpr std::string_view REFUSED = "\"'`\\|;&$<>(){}*!^";
    for (char c : url)
        if (c <= 0x20 || c >= 0x7f || REFUSED.find(c) != std::string_view::npos)
            return std::nullopt;
    const std::string_view rest = url.substr(SCHEME.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // Splits at the first colon, so "a.example:8443" gives the host "a.example", while a second
    // colon lands in the port text and fails the digit test.
    if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        host = host.substr(0, colon);
    }
    if (host.empty() || host.front() == '.' || host.front() == '-' ||
        host.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
            std::string_view::npos)
        return std::nullopt;  // a user part ("site@elsewhere") lands here too
    return std::string(host);
}

bool is_web_address(std::string_view url) {
    return download_host(url).has_value();
}

const char* redirect_protocols(std::string_view address) {
    const bool https =
        address.size() >= 8 && std::equal(address.begin(), address.begin() + 8, "https://",
                                          [](char a, char b) { return ascii_lower(a) == b; });
    return https ? "https" : "http,https";
}

void open_in_browser(const std::string& url) {
    if (is_web_address(url)) SDL_OpenURL(url.c_str());
}

UpdateCheck::UpdateCheck(std::string address, std::string current, long timeout_ms)
    : address_(std::move(address)), current_(std::move(current)), timeout_ms_(timeout_ms) {
    if (address_.empty()) address_ = UPDATE_URL();
    if (current_.empty()) current_ = VERSION;
}

#if KESTAVO_UPDATE_CHECK
UpdateCheck::~UpdateCheck() {
    // The stop flag is set before the wake-up so that the loop in run() sees it as soon as its
    // poll returns. The join must come before the clean-up below, because the thread uses the
    // multi handle until it ends.
    if (thread_.joinable()) {
        stop_.store(true);
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        thread_.join();
    }
    // Also reached when start() made the handle but could not create the thread.
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

UpdateCheck& UpdateCheck::instance() {
    // libcurl (and the TLS library under it) is set up before the record exists, so at exit
    // the record stops its thread before their own clean-up runs.
    std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    static UpdateCheck check;
    return check;
}

void UpdateCheck::start() {
    // The exchange lets only the first caller through, even if several call at once.
    if (started_.exchange(true)) return;
    // An object constructed directly has not passed through instance(), so libcurl is set up here
    // as well; the shared flag keeps it to one call.
    std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) {
        finished_.store(true, std::memory_order_release);
        return;
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::exception&) {
        // No thread will run, so the check is marked finished here, with available_ still false;
        // otherwise anyone waiting on finished() would wait forever.
        finished_.store(true, std::memory_order_release);
    }
}

void UpdateCheck::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* easy = curl_easy_init();
    std::string body;
    bool ok = false;
    if (easy) {
        curl_easy_setopt(easy, CURLOPT_URL, address_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols(address_));
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms_);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms_);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Makes an HTTP status of 400 or above a failed transfer, so an error page is not read as
        // an update document.
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        // libcurl copies string options, so the temporary may die at the end of this statement.
        curl_easy_setopt(easy, CURLOPT_USERAGENT, (std::string(TITLE) + "/" + VERSION).c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect_body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_multi_add_handle(multi, easy);
        int running = 1;
        while (!stop_.load() && running) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            // Sleeps until there is socket activity, 250 ms pass, or the destructor's wake-up
            // arrives.
            if (running) curl_multi_poll(multi, nullptr, 0, 250, nullptr);
        }
        int left = 0;
        // The multi interface reports a transfer's result only through these messages. A loop left
        // early by a stop leaves no such message, and ok stays false.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
                ok = msg->data.result == CURLE_OK;
        // The easy handle must leave the multi handle before it is freed.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    if (ok && !stop_.load()) {
        if (auto offer = update_offer(body, current_, PRODUCT_URL)) {
            url_ = std::move(*offer);
            available_.store(true, std::memory_order_release);  // the address is in place first
        }
    }
    // Stored last on every path, so a reader that sees finished() true also sees the final value
    // of available().
    finished_.store(true, std::memory_order_release);
}

#else
// Built without the check: nothing ever asks the network.
UpdateCheck::~UpdateCheck() = default;

UpdateCheck& UpdateCheck::instance() {
    static UpdateCheck check;
    return check;
}

void UpdateCheck::start() {
    if (started_.exchange(true)) return;
    finished_.store(true, std::memory_order_release);
}

void UpdateCheck::run() {}
#endif

}  // namespace kestavo
