/*
 * Reads the environment afresh on each call instead of caching the address.
 */
#include "base/brand.h"

#include <cstdlib>

namespace kestavo {

std::string UPDATE_URL() {
    const char* env = std::getenv("KESTAVO_UPDATE_URL");
    if (env && *env) return env;
    return DEFAULT_UPDATE_URL;
}

}  // namespace kestavo
