/*
 * Holds the JSON writer to the text Python's json.dumps produces and the reader to a strict idea
 * of what counts as JSON. On the way out, format_real decides how a real is spelled, dump_json and
 * dump_json_line lay out the document, and dump_json_finite refuses values JSON has no way to
 * write. On the way in, parse_json gives back a document or nothing, and can fill a JsonFault that
 * says what went wrong and where. Comparing whole texts also catches changes in key order and
 * spacing.
 */
#include "record/json_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kestavo {
namespace {

// Expected texts are what Python's json.dumps writes for the same values.
TEST(JsonWriter, RealsMatchPythonRepr) {
    struct Case {
        double value;
        const char* text;
    };
    // The digits are the fewest that read back to the same double. Plain notation runs from 0.0001
    // up to just below 1e16, with ".0" added to whole numbers; outside that range an exponent of
    // at least two digits is used.
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {32.0, "32.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {92.138, "92.138"},
        {1e15, "1000000000000000.0"},  // nlohmann alone writes 1e+15 here
        {9999999999999998.0, "9999999999999998.0"},
        {123456789012345.6, "123456789012345.6"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e22, "1e+22"},
        {1e-4, "0.0001"},
        {1e-5, "1e-05"},
        {1.5e-5, "1.5e-05"},
        {1.23e-18, "1.23e-18"},
        {2.5e-300, "2.5e-300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-7.25, "-7.25"},
        {284000000000.0, "284000000000.0"},
        {0.30000000000000004, "0.30000000000000004"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    // Comparing text matters for two rows: NaN never equals itself, and -0.0 equals 0.0 as a
    // number.
    for (const auto& c : cases) EXPECT_EQ(format_real(c.value), c.text) << c.text;
}

TEST(JsonWriter, IndentedLayoutAndAsciiEscapes) {
    Json doc = Json::object();
    doc["a"] = Json::array({1, Json::object()});
    doc["b"] = Json::array();
    // The literal is split before "ber" because a hex escape takes every hex digit that follows,
    // and b and e are hex digits. The last character, U+1F600, lies beyond 16 bits, so it is
    // written as the pair d83d and de00; the slash stays as it is.
    doc["c"] =
        "\xC3\x9c"
        "ber \xE2\x80\x9cq\xE2\x80\x9d \x7f\x01\n/\xF0\x9F\x98\x80";
    doc["d"] = nullptr;
    doc["e"] = true;
    EXPECT_EQ(dump_json(doc),
              "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": [],\n"
              "  \"c\": \"\\u00dcber \\u201cq\\u201d \\u007f\\u0001\\n/\\ud83d\\ude00\",\n"
              "  \"d\": null,\n  \"e\": true\n}");
    EXPECT_EQ(dump_json_line(doc["a"]), "[1, {}]");
    // Broken UTF-8 cannot come from Python; it is written as the replacement character.
    EXPECT_EQ(dump_json(Json("a\xFF"
                             "b")),
              "\"a\\ufffdb\"");
}

TEST(JsonReader, RefusesWhatIsNotJson) {
    EXPECT_TRUE(parse_json(R"({"a": [1, 2.5, "x"]})"));
    const std::string bad[] = {"",
                               "{",
                               "{\"a\": }",
                               "nul",
                               std::string("\x00\x01\xff", 3),
                               "[1e400]",
                               "{\"a\": \"\xff\"}"};
    for (const auto& text : bad) EXPECT_FALSE(parse_json(text)) << text;
    // The brackets balance, so depth is the only thing wrong with this text.
    std::string deep(100000, '[');
    EXPECT_FALSE(parse_json(deep + std::string(100000, ']')));
    std::string fine(MAX_JSON_DEPTH - 1, '[');
    EXPECT_TRUE(parse_json(fine + std::string(MAX_JSON_DEPTH - 1, ']')));
}

TEST(JsonReader, DuplicateKeysKeepFirstPlaceLastValue) {
    auto doc = parse_json(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(dump_json_line(*doc), R"({"a": 3, "b": 2})");

    // Against nlohmann's own parser, in objects small enough to scan and big enough to hash,
    // with repeated keys whose earlier value is a container.
    std::string big = "{";
    // The 37 keys each come up eight or nine times. Key k0 first holds the object from i = 0 and
    // then the number 37, so a container has to give way completely to a later value; every object
    // also repeats its own key n.
    for (int i = 0; i < 300; ++i) {
        if (i) big += ", ";
        big.append("\"k").append(std::to_string(i % 37)).append("\": ");
        if (i % 5 == 0)
            big.append("{\"n\": ")
                .append(std::to_string(i))
                .append(", \"n\": [")
                .append(std::to_string(i))
                .append("]}");
        else
            big.append(std::to_string(i));
    }
    big += "}";
    const std::string texts[] = {
        R"({"a": {"x": 1}, "b": [1], "a": [2, {"y": 1, "y": 2}], "b": null})",
        R"([{"a": 1, "a": {"b": 1, "b": 2}}, {"a": 2}])",
        big,
        std::string("[").append(big).append(", ").append(big).append("]"),
    };
    for (const std::string& text : texts) {
        auto got = parse_json(text);
        ASSERT_TRUE(got) << text.substr(0, 60);
        // The library's own parser serves as the reference, and printing both sides makes the
        // order of the keys part of the comparison.
        EXPECT_EQ(dump_json_line(*got), dump_json_line(Json::parse(text))) << text.substr(0, 60);
    }
}

// What the load screen says of a file that is not JSON comes from here.
TEST(JsonReader, FaultsSayWhatAndWhere) {
    using Kind = JsonFault::Kind;
    // Builds balanced nesting around a value, so a case can sit exactly on either side of the
    // depth limit.
    auto nest = [](int levels, const std::string& inner) {
        const auto n = static_cast<std::size_t>(levels);
        return std::string(n, '[').append(inner).append(n, ']');
    };
    struct Case {
        std::string text;
        Kind kind;
        std::size_t byte;  // 0: not reported
    };
    // Bytes count from 1, and for a number that is too large they point at its first character: in
    // the second case the minus sign is the eleventh byte.
    const Case cases[] = {
        {"[1e400]", Kind::number_too_large, 2},
        {"{\"a\": [1, -2.5e999 ]}", Kind::number_too_large, 11},
        {std::string("1").append(400, '0'), Kind::number_too_large, 1},
        {"{\"a\": ", Kind::ends_early, 0},
        {"[1, 2", Kind::ends_early, 0},
        {"[x]", Kind::garbled, 2},
        {"{\"a\": 1} 2", Kind::garbled, 10},
        {nest(MAX_JSON_DEPTH + 1, "1"), Kind::too_deep, 0},
        {nest(100000, ""), Kind::too_deep, 0},
        // Past the deepest level, what follows does not matter.
        {nest(MAX_JSON_DEPTH + 1, "") + "x", Kind::too_deep, 0},
    };
    for (const Case& c : cases) {
        JsonFault fault;
        EXPECT_FALSE(parse_json(c.text, &fault)) << c.text.substr(0, 40);
        EXPECT_EQ(fault.kind, c.kind) << c.text.substr(0, 40);
        if (c.byte) {
            EXPECT_EQ(fault.byte, c.byte) << c.text.substr(0, 40);
        }
    }
    // The deepest values that still read: 256 levels holding a value, or 257 with nothing.
    EXPECT_TRUE(parse_json(nest(MAX_JSON_DEPTH, "1")));
    EXPECT_TRUE(parse_json(nest(MAX_JSON_DEPTH + 1, "")));
    EXPECT_TRUE(parse_json("[1e-400, 1.7976931348623157e308]"));  // underflow reads as 0
}

TEST(JsonWriter, FiniteDumpRefusesWhatJsonCannotHold) {
    const double inf = std::numeric_limits<double>::infinity();
    Json fine = Json::object();
    fine["a"] = Json::array({1.5, 2, "x"});
    EXPECT_EQ(dump_json_finite(fine), dump_json(fine));
    // The bad value sits in a list inside an object, so a check of the top level alone would miss
    // it.
    for (double bad : {inf, -inf, std::nan("")}) {
        Json doc = fine;
        doc["deep"] = Json::object();
        doc["deep"]["list"] = Json::array({0.5, bad});
        EXPECT_FALSE(dump_json_finite(doc)) << format_real(bad);
    }
}

}  // namespace
}  // namespace kestavo
