#pragma once
// KESTAVO_CHECK(condition, what): an invariant the code relies on, checked in debug builds and
// in the sanitizer build (KESTAVO_CHECKS), where a broken one stops the program at once with
// the place and what broke; in a player's build it costs nothing.

#include <cstdio>
#include <cstdlib>

#if defined(KESTAVO_CHECKS) && KESTAVO_CHECKS
#define KESTAVO_CHECK(condition, what)                                                           \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__, what, \
                         #condition);                                                            \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
#else
#define KESTAVO_CHECK(condition, what) \
    do {                               \
    } while (false)
#endif
