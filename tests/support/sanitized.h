#pragma once
// Whether this test program runs under AddressSanitizer, where long walks take several times
// longer and some are cut short.

namespace kestavo::testing {

constexpr bool sanitized_build() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace kestavo::testing
