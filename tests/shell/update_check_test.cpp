/*
 * Tests the update check from its pure functions up to its background thread. The Versions tests
 * run tables of literal strings through version comparison, offer parsing and address filtering,
 * none of which needs a server. The UpdateCheckThread tests build an UpdateCheck on an address,
 * often that of a LocalHttpServer with a chosen body, delay and status, then call start() and in
 * most cases poll until the check has finished before reading available() or url(). They skip
 * themselves when KESTAVO_UPDATE_CHECK is zero.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/palette.h"
#include "shell/local_http_server.h"
#include "shell/update_check.h"

using namespace kestavo;
using kestavo::testing::LocalHttpServer;

namespace {

// Waits for the check's thread, at most `limit_ms`.
bool wait_finished(const UpdateCheck& check, int limit_ms = 6000) {
    // A steady clock is not moved by changes to the system time, so the limit stays a true
    // duration.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!check.finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asks once more instead of returning false at the deadline, so a check that finishes at the
    // last moment still counts.
    return check.finished();
}

}  // namespace

// Parts compare by value, not as text: 1.10 beats 1.9 because 10 > 9, and 01 equals 1. When one
// version is a prefix of the other the shorter is lower, so 1.0 comes before 1.0.0. The long pair
// does not fit in 64 bits and must still order correctly.
TEST(Versions, CompareAsSequencesOfWholeNumbers) {
    struct Case {
        const char *a, *b;
        // The sign of a against b, or no value when a version is malformed: an empty part, a sign,
        // a letter or a trailing space.
        std::optional<int> want;
    } cases[] = {
        {"1.0", "1.0.0", -1},
        {"1.0.0", "1.0.1", -1},
        {"1.0.1", "1.1", -1},
        {"1.0.0", "1.0.0", 0},
        {"2", "1.0.0", 1},
        {"1.10", "1.9", 1},
        {"01.0.0", "1.0.0", 0},
        {"100000000000000000000000", "99999999999999999999999", 1},
        {"1.x", "1.0.0", std::nullopt},
        {"1..0", "1.0.0", std::nullopt},
        {"", "1.0.0", std::nullopt},
        {"1.0.", "1.0.0", std::nullopt},
        {"-1", "1.0.0", std::nullopt},
        {"1.0 ", "1.0.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare_versions(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

// Every body is judged against version 1.0.0. A newer version with a missing or empty url falls
// back to fb, while a url that is present but unacceptable withdraws the offer. Version 1.0 gives
// none, being lower than 1.0.0, and a version must be a JSON string, so the bare number 2 is
// refused.
TEST(Versions, OfferNeedsANewerValidDocument) {
    const char* fb = "https://fallback.example/";
    struct Case {
        const char* body;
        std::optional<std::string> want;
    } cases[] = {
        {R"({"version": "1.0.1", "url": "https://x.example/dl"})", "https://x.example/dl"},
        {R"({"version": "1.1"})", fb},
        {R"({"version": "2", "url": ""})", fb},
        {R"({"version": "1.0.0", "url": "https://x.example/dl"})", std::nullopt},
        {R"({"version": "1.0"})", std::nullopt},
        {R"({"url": "https://x.example/dl"})", std::nullopt},  // version "0"
        {R"({"version": "1.a"})", std::nullopt},
        {R"({"version": 2})", std::nullopt},
        {R"(["1.1"])", std::nullopt},
        {"not json", std::nullopt},
        {"{\"version\": \"2\", \"url\": \"\xff\"}", std::nullopt},  // not UTF-8
        // An address the game would not open is no offer.
        {R"({"version": "2", "url": "http://x.example/dl"})", std::nullopt},
        {R"({"version": "2", "url": "https://x.example/a b"})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(update_offer(c.body, "1.0.0", fb), c.want) << c.body;
}

// Only plain https download addresses reach the browser, and the pill can name their host.
TEST(Versions, OnlyWebAddressesAreOpened) {
    struct Ok {
        const char* url;
        const char* host;
    };
    for (const Ok& ok : {Ok{"https://kestavo.net/", "kestavo.net"},
                         Ok{"HTTPS://Kestavo.net/dl?v=1.2#top", "Kestavo.net"},
                         Ok{"https://dl.kestavo.net:8443/get", "dl.kestavo.net"},
                         Ok{"https://x.example", "x.example"}}) {
        EXPECT_TRUE(is_web_address(ok.url)) << ok.url;
        EXPECT_EQ(download_host(ok.url), std::optional<std::string>(ok.host)) << ok.url;
    }
    // The address is not trimmed or repaired first: a leading space, a quote or a backslash is
    // enough to refuse it.
    for (const char* bad : {"http://127.0.0.1:8/x",
                            "file:///etc/passwd",
                            "javascript:alert(1)",
                            "ftp://x",
                            "https://",
                            "",
                            "https://a b",
                            "https://a\nb",
                            " https://a",
                            "mailto:a@b",
                            "https://x.org/\"onload",
                            "https://x.org/'a'",
                            "https://x.org/`id`",
                            "https://x.org/$(id)",
                            "https://x.org/a;b",
                            "https://x.org/a|b",
                            "https://x.org/a\\b",
                            "https://x.org/<a>",
                            "https://user@evil.example/",
                            "https://:80/",
                            "https://x.org:port/",
                            "https://-x.org/",
                            "https://x\xC3\xA9.org/"})
        EXPECT_FALSE(is_web_address(bad)) << bad;
    // An https fetch is never redirected to plain http.
    EXPECT_STREQ(redirect_protocols("https://kestavo.net/version.json"), "https");
    EXPECT_STREQ(redirect_protocols("HTTPS://kestavo.net/"), "https");
    // A fetch that starts on plain http may be redirected to either scheme.
    EXPECT_STREQ(redirect_protocols("http://127.0.0.1:9/v"), "http,https");
}

TEST(UpdateCheckThread, PublishesANewerVersionFromTheServer) {
    if (!KESTAVO_UPDATE_CHECK) GTEST_SKIP() << "built without the update check";
    LocalHttpServer server(R"({"version": "1.0.1", "url": "https://example.org/get"})");
    UpdateCheck check(server.url());
    // Constructing the check starts nothing; the fetch waits for start().
    EXPECT_FALSE(check.started());
    check.start();
    check.start();  // never twice
    ASSERT_TRUE(wait_finished(check));
    EXPECT_TRUE(check.available());
    EXPECT_EQ(check.url(), "https://example.org/get");
    // Counted at the server, so a second fetch from the repeated start() would show here.
    EXPECT_EQ(server.requests(), 1);
}

// Each failure must still bring the check to finished, with no offer, rather than leave it
// pending.
TEST(UpdateCheckThread, NothingOnFailures) {
    if (!KESTAVO_UPDATE_CHECK) GTEST_SKIP() << "built without the update check";
    {  // an error status
        // The body alone would be an offer, so only the 404 can hold it back.
        LocalHttpServer server(R"({"version": "9"})", 0, 404);
        UpdateCheck check(server.url());
        check.start();
        ASSERT_TRUE(wait_finished(check));
        EXPECT_FALSE(check.available());
    }
    {  // nobody listening: a server that has closed its port
        std::string url;
        {
            // The inner scope ends before the check is made, so the address is well formed but its
            // port is closed.
            LocalHttpServer gone("{}");
            url = gone.url();
        }
        UpdateCheck check(url);
        check.start();
        ASSERT_TRUE(wait_finished(check));
        EXPECT_FALSE(check.available());
    }
    {  // only web schemes are fetched
        UpdateCheck check("file:///etc/hostname");
        check.start();
        ASSERT_TRUE(wait_finished(check));
        EXPECT_FALSE(check.available());
    }
}

TEST(UpdateCheckThread, SlowServerTimesOutAfterThreeSeconds) {
    if (!KESTAVO_UPDATE_CHECK) GTEST_SKIP() << "built without the update check";
    // The reply is held back 4500 ms, longer than the timeout under test.
    LocalHttpServer server(R"({"version": "2"})", 4500);
    UpdateCheck check(server.url());
    const auto t0 = std::chrono::steady_clock::now();
    check.start();
    ASSERT_TRUE(wait_finished(check, 8000));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    EXPECT_FALSE(check.available());
    // The lower bound allows 100 ms of slack under three seconds. The upper one lies below the
    // 4500 ms delay, so a check that merely waited for the reply would fail.
    EXPECT_GE(ms, 2900);
    EXPECT_LT(ms, 4400);
}

TEST(UpdateCheckThread, DestroyingAPendingCheckDoesNotWait) {
    if (!KESTAVO_UPDATE_CHECK) GTEST_SKIP() << "built without the update check";
    LocalHttpServer server(R"({"version": "2"})", 4000);
    const auto t0 = std::chrono::steady_clock::now();
    {
        UpdateCheck check(server.url());
        check.start();
        // Gives the thread time to get into its request, so the destructor meets a pending check.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    // The limit includes the 100 ms sleep. The time was taken while the server was still alive, so
    // its own shutdown is not counted.
    EXPECT_LT(ms, 600);
}
