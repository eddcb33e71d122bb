#pragma once
// What a player operation answers: whether it happened, and the sentence shown as a toast.

#include <string>

namespace kestavo {

struct OpResult {
    bool ok = false;
    std::string message;

    static OpResult good(std::string m) { return {true, std::move(m)}; }
    static OpResult fail(std::string m) { return {false, std::move(m)}; }
    bool operator==(const OpResult&) const = default;
};

}  // namespace kestavo
