#pragma once
// What the rules tell the player: a sentence and its tone. Screens show both as they are
// given; nothing reads a message's words to decide how it looks.

#include <string>
#include <vector>

namespace kestavo {

// How news reads: good and neutral news show in green, bad news in red.
enum class Tone { Good, Neutral, Bad };

struct Message {
    std::string text;
    Tone tone = Tone::Neutral;
    bool operator==(const Message&) const = default;
};

// The texts alone, in order (for the news and the protocol's answers).
inline std::vector<std::string> texts_of(const std::vector<Message>& messages) {
    std::vector<std::string> out;
    out.reserve(messages.size());
    for (const Message& m : messages) out.push_back(m.text);
    return out;
}

// What a player operation answers: whether it happened, and the sentence shown as a toast.
struct OpResult {
    bool ok = false;
    std::string message;

    static OpResult good(std::string m) { return {true, std::move(m)}; }
    static OpResult fail(std::string m) { return {false, std::move(m)}; }
    bool operator==(const OpResult&) const = default;
    // A success reads as good news, a refusal as bad.
    Tone tone() const { return ok ? Tone::Good : Tone::Bad; }
};

}  // namespace kestavo
