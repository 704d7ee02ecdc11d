// The lenient JSON reader: navigation, conversions, and the parsing corpus of bad and odd input.
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ts {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Out-of-range numbers are expected to stop at these two ends instead of wrapping: 2147483648
// reads as kMax and -2147483649 as kMin.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Records a failed parse with EXPECT, because ASSERT needs a function that returns void. The null
// node it then hands back answers lookups with defaults, so the calling test runs on without
// dereferencing an empty result.
JsonNode parseOrFail(std::string_view text) {
    std::string error;
    auto node = JsonNode::parse(text, &error);
    EXPECT_TRUE(node) << text << ": " << error;
    return node ? *node : JsonNode();
}

// The json text is pasted unchanged into a document, so a case about a string value has to bring
// its own escaped quotes.
struct IntCase {
    const char* json;  // the document's member "v"; "absent" leaves it out
    int32_t expected;
};

TEST(LenientInt, ConvertsEveryKindOfValue) {
    // Expected rules: fractions are cut toward zero (-3.99 gives -3), and null, booleans, objects
    // and arrays give 0. A string counts when its whole text, apart from surrounding whitespace,
    // is a decimal number, so "12abc" gives 0, not 12. The exponent applies before the cut:
    // "12e-1" is 1.2 and gives 1, and the long fraction is 1e-23 times 1e30, which gives 10000000.
    const std::vector<IntCase> cases = {
        {"absent", 0},
        {"null", 0},
        {"true", 0},
        {"false", 0},
        {"{}", 0},
        {"{\"a\":5}", 0},
        {"[]", 0},
        {"[7]", 0},
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"3.99", 3},
        {"-3.99", -3},
        {"-0.5", 0},
        {"1e3", 1000},
        {"2.5E1", 25},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"18446744073709551615", kMax},
        {"-9223372036854775808", kMin},
        {"1e300", kMax},
        {"-1e300", kMin},
        {"2147483647.9", kMax},
        {"\"17\"", 17},
        {"\"-17\"", -17},
        {"\"+17\"", 17},
        {"\"  17 \"", 17},
        {"\"\\t\\n17\\r\\n\"", 17},
        {"\"007\"", 7},
        {"\"3.99\"", 3},
        {"\"-3.99\"", -3},
        {"\"1.\"", 1},
        {"\".5\"", 0},
        {"\"1e3\"", 1000},
        {"\"1.5e1\"", 15},
        {"\"12e-1\"", 1},
        {"\"1e-400\"", 0},
        {"\"1e400\"", kMax},
        {"\"-1e400\"", kMin},
        {"\"1e300\"", kMax},
        {"\"-1e300\"", kMin},
        {"\"99999999999999999999\"", kMax},
        {"\"-99999999999999999999\"", kMin},
        {"\"2147483647\"", kMax},
        {"\"2147483648\"", kMax},
        {"\"-2147483648\"", kMin},
        {"\"0.00000000000000000000001e30\"", 10000000},
        {"\"12abc\"", 0},
        {"\"abc\"", 0},
        {"\"\"", 0},
        {"\"   \"", 0},
        {"\"0x10\"", 0},
        {"\"1,5\"", 0},
        {"\"1 2\"", 0},
        {"\"--1\"", 0},
        {"\"+-1\"", 0},
        {"\"-\"", 0},
        {"\".\"", 0},
        {"\"1e\"", 0},
        {"\"1e+\"", 0},
        {"\"e5\"", 0},
        {"\"inf\"", 0},
        {"\"nan\"", 0},
        {"\"Infinity\"", 0},
    };
    for (const auto& c : cases) {
        // The string_view makes this a comparison of characters; comparing two const char pointers
        // would compare addresses. For "absent" the document is an empty object, so the lookup
        // below yields a null node.
        const std::string doc = std::string_view(c.json) == "absent"
                                    ? std::string("{}")
                                    : std::string("{\"v\":") + c.json + "}";
        const JsonNode node = parseOrFail(doc);
        EXPECT_EQ(node["v"].asInt(), c.expected) << "value " << c.json;
        // The free function on the raw value must agree with asInt(), also for the absent member,
        // whose raw() is a JSON null.
        EXPECT_EQ(lenientInt(node["v"].raw()), c.expected) << "value " << c.json;
    }
}

TEST(LenientInt, ValuesBuiltInCodeDoNotOverflow) {
    // JSON text has no spelling for NaN or infinity, so these values are built directly. The
    // integer cases guard against a plain narrowing cast, which would keep the low 32 bits and
    // turn the int64 minimum into 0 and the uint64 maximum into -1.
    EXPECT_EQ(lenientInt(Json(std::numeric_limits<double>::quiet_NaN())), 0);
    EXPECT_EQ(lenientInt(Json(std::numeric_limits<double>::infinity())), kMax);
    EXPECT_EQ(lenientInt(Json(-std::numeric_limits<double>::infinity())), kMin);
    EXPECT_EQ(lenientInt(Json(std::numeric_limits<int64_t>::min())), kMin);
    EXPECT_EQ(lenientInt(Json(std::numeric_limits<uint64_t>::max())), kMax);
}

TEST(LenientFloat, FollowsTheSameRules) {
    // The string "s" has spaces around it and an exponent: 1.25 times 10 is 12.5.
    const JsonNode node = parseOrFail(R"({"n": 2.5, "i": -3, "s": " 1.25e1 ", "bad": "1.5x",
        "big": 1e300, "bigs": "-1e400", "tiny": "1e-400", "b": true, "o": {}})");
    EXPECT_FLOAT_EQ(node["n"].asFloat(), 2.5f);
    EXPECT_FLOAT_EQ(node["i"].asFloat(), -3.0f);
    EXPECT_FLOAT_EQ(node["s"].asFloat(), 12.5f);
    EXPECT_EQ(node["bad"].asFloat(), 0.0f);
    // 1e300 fits a double but not a float. The result must be the largest finite float, not
    // infinity, hence the exact comparison.
    EXPECT_EQ(node["big"].asFloat(), FLT_MAX);
    EXPECT_EQ(node["bigs"].asFloat(), -FLT_MAX);
    // 1e-400 is too small even for a double and reads as 0, while "-1e400" above, too large for
    // one, stops at the negative end.
    EXPECT_EQ(node["tiny"].asFloat(), 0.0f);
    EXPECT_EQ(node["b"].asFloat(), 0.0f);
    EXPECT_EQ(node["o"].asFloat(), 0.0f);
    EXPECT_EQ(node["missing"].asFloat(), 0.0f);
}

TEST(JsonNode, NavigatesMembersAndElements) {
    const JsonNode root =
        parseOrFail(R"({"pos":[{"x":1,"y":"2"},{"x":3.7}],"name":"lvl","z":{"b":1,"a":2,"c":3}})");
    EXPECT_TRUE(root.isObject());
    EXPECT_EQ(root.count(), 3u);
    // Keys come back in document order. The members of "z" are written b, a, c so that a sorting
    // container would be noticed.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"pos", "name", "z"}));
    EXPECT_EQ(root["z"].keys(), (std::vector<std::string>{"b", "a", "c"}));

    const JsonNode pos = root["pos"];
    EXPECT_TRUE(pos.isArray());
    EXPECT_EQ(pos.count(), 2u);
    EXPECT_EQ(pos[0]["x"].asInt(), 1);
    EXPECT_EQ(pos[0]["y"].asInt(), 2);
    EXPECT_EQ(pos[1]["x"].asInt(), 3);
    EXPECT_TRUE(root.has("name"));
    EXPECT_FALSE(root.has("Name"));  // member names are case-sensitive
    // has() asks for member names, so an array answers false even though it has an element 0.
    EXPECT_FALSE(pos.has("0"));
}

TEST(JsonNode, WrongTurnsGiveNullNodes) {
    const JsonNode root = parseOrFail(R"({"a":[1,2],"s":"text","n":null})");
    // Covers a missing name, an index past the end, a name used on an array, an index used on an
    // object, either one used on a string, and steps taken from a node that is already null.
    // size_t(-1) is the largest index, which would slip through a bounds check that adds one to it
    // first. An explicit null must look the same as a missing member.
    const std::vector<JsonNode> nulls = {
        root["missing"],
        root["a"][2],
        root["a"][size_t(-1)],
        root["a"]["x"],
        root["s"]["x"],
        root["s"][0],
        root[0],
        root["missing"]["deeper"][3],
        root["n"],
        JsonNode()["x"],
        JsonNode()[0],
    };
    for (size_t i = 0; i < nulls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(nulls[i].isNull());
        EXPECT_FALSE(nulls[i].isObject() || nulls[i].isArray() || nulls[i].isString() ||
                     nulls[i].isNumber());
        EXPECT_EQ(nulls[i].count(), 0u);
        EXPECT_EQ(nulls[i].asInt(), 0);
        EXPECT_EQ(nulls[i].asString(), "");
        EXPECT_TRUE(nulls[i].keys().empty());
        EXPECT_TRUE(nulls[i].raw().is_null());
    }
    EXPECT_EQ(root["s"].count(), 0u);  // a string has no elements
}

TEST(JsonNode, StringsAndBooleans) {
    const JsonNode root = parseOrFail(
        R"({"s":"héllo","i":12,"f":1.5,"t":true,"f0":false,"z":0,"nz":-2,"o":{},"a":[1]})");
    EXPECT_EQ(root["s"].asString(), "héllo");
    // Numbers and booleans are turned into text, while objects and arrays give an empty string.
    EXPECT_EQ(root["i"].asString(), "12");
    EXPECT_EQ(root["f"].asString(), "1.5");
    EXPECT_EQ(root["t"].asString(), "true");
    EXPECT_EQ(root["o"].asString(), "");
    EXPECT_EQ(root["a"].asString(), "");

    EXPECT_TRUE(root["t"].asBool());
    // The fallback passed here is the opposite of the expected answer, so a false result proves
    // that the value itself was read.
    EXPECT_FALSE(root["f0"].asBool(true));
    EXPECT_FALSE(root["z"].asBool(true));
    EXPECT_TRUE(root["nz"].asBool());
    EXPECT_TRUE(root["s"].asBool(true));  // not a bool or a number: the fallback
    EXPECT_FALSE(root["s"].asBool(false));
    EXPECT_TRUE(root["missing"].asBool(true));
}

TEST(JsonNode, ChildOutlivesTheNodeItCameFrom) {
    // The parsed root is destroyed at the end of the inner block. The child has to keep the
    // document's data alive by itself; a bare pointer into the root would dangle by the time it is
    // counted.
    JsonNode child;
    {
        auto root = JsonNode::parse(R"({"deep":{"list":[10,20,30]}})");
        ASSERT_TRUE(root);
        child = (*root)["deep"]["list"];
    }
    EXPECT_EQ(child.count(), 3u);
    EXPECT_EQ(child[2].asInt(), 30);

    // nlohmann reads a braced list of pairs that start with a string as an object, so this builds
    // {"k":"7"} and not an array.
    const JsonNode built = JsonNode::fromValue(Json{{"k", "7"}});
    EXPECT_EQ(built["k"].asInt(), 7);
}

TEST(JsonNode, RejectsBadTextWithAMessage) {
    // Leniency is for converting values, not for syntax: comments, single quotes, trailing commas
    // and a second document are refused. The explicit length 2 keeps the NUL byte in the string;
    // without it the text would end at the NUL and be a valid "1".
    const std::vector<std::string> bad = {
        "",        "   ",       "{",  "[1,]",    "{\"a\":}", "{'a':1}",
        "[1] [2]", "nul",       "01", "\"\\x\"", "// c\n1",  std::string("1\0", 2),
        "\xff",    "{\"a\" 1}",
    };
    for (const auto& text : bad) {
        std::string error;
        EXPECT_FALSE(JsonNode::parse(text, &error)) << "accepted: " << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_FALSE(JsonNode::parse("[", nullptr));  // no place for the message is fine too
}

TEST(JsonNode, NestingLimit) {
    // Builds well-formed text with exactly this many arrays inside one another, so a refusal can
    // come from the depth alone.
    const auto nested = [](size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_TRUE(JsonNode::parse(nested(JsonNode::kMaxDepth)));
    std::string error;
    EXPECT_FALSE(JsonNode::parse(nested(JsonNode::kMaxDepth + 1), &error));
    // The message must name nesting, which tells the limit apart from an ordinary syntax error.
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    // Brackets inside strings are text, not nesting.
    const std::string brackets = "[\"" + std::string(5000, '[') + "\\\"\"]";
    auto node = JsonNode::parse(brackets);
    ASSERT_TRUE(node);
    // 5000 brackets plus one quote, whose backslash is removed by parsing. A depth check that took
    // the escaped quote for the end of the string would lose track of where text stops.
    EXPECT_EQ((*node)[0].asString().size(), 5001u);
}

TEST(JsonNode, ParsingCorpus) {
    const fs::path dir = fs::path(TS_CORPUS_DIR) / "JSONTestSuite" / "test_parsing";
    ASSERT_TRUE(fs::is_directory(dir)) << "no corpus at " << dir;

    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The letter before the underscore gives the expected outcome: y must parse, n must be
        // refused, and anything else may go either way. Names without an underscore in second
        // place are skipped.
        if (!entry.is_regular_file() || name.size() < 2 || name[1] != '_') continue;
        // Binary mode hands the parser the exact bytes, with no translation of line ends.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        const auto node = JsonNode::parse(text.str(), &error);
        ++files;
        switch (name[0]) {
            case 'y':
                EXPECT_TRUE(node) << name << ": " << error;
                break;
            case 'n':
                EXPECT_FALSE(node) << name << " was accepted";
                if (!node) {
                    EXPECT_FALSE(error.empty()) << name;
                }
                break;
            default:
                // dump() visits the whole value and by default throws on invalid UTF-8, so a badly
                // encoded string that was let in would fail the test here.
                if (node) (void)node->raw().dump();  // walk whatever was accepted
                break;
        }
    }
    // Without this, an empty folder or one with other file names would pass without testing
    // anything.
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace ts
