// Read-only view of a JSON document with the game's lenient reading rules: a missing member or
// element is a null node, and numbers come out of anything that looks like one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

// Truncated toward zero and clamped to int32. Numbers and numeric strings ("12", " -3.9 ",
// "1e3") convert; everything else (null, bool, object, array, "12abc", "", "0x10") reads 0.
int32_t lenientInt(const nlohmann::ordered_json& value);
// The same leniency as a float; out-of-range values clamp to the largest finite float.
float lenientFloat(const nlohmann::ordered_json& value);

class JsonNode {
  public:
    // Nesting deeper than this is refused before parsing: code downstream (copying, dumping,
    // comparing) walks the tree recursively.
    static constexpr size_t kMaxDepth = 512;
    // The deepest nesting of arrays and objects in a JSON text, found without parsing it.
    static size_t nestingDepth(std::string_view text);

    JsonNode();  // a null node

    // nullopt, with the reason in *error, for text that is not one JSON value. Never throws.
    static std::optional<JsonNode> parse(std::string_view text, std::string* error = nullptr);
    // Wraps a value built in code (tests, tools).
    static JsonNode fromValue(nlohmann::ordered_json value);

    JsonNode operator[](std::string_view key) const;  // absent, or not an object: null node
    JsonNode operator[](size_t index) const;          // out of range, or not an array: null node
    size_t count() const;                             // elements, members, or 0

    int32_t asInt() const;
    float asFloat() const;
    std::string asString() const;  // a string's value, a number or bool as JSON text, else ""
    bool asBool(bool fallback = false) const;  // a bool, or a number != 0; else the fallback

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool has(std::string_view key) const;
    std::vector<std::string> keys() const;  // in document order

    const nlohmann::ordered_json& raw() const;

  private:
    JsonNode(std::shared_ptr<const nlohmann::ordered_json> root,
             const nlohmann::ordered_json* value);

    std::shared_ptr<const nlohmann::ordered_json> root_;  // keeps value_ alive
    const nlohmann::ordered_json* value_ = nullptr;       // nullptr: a null node
};

}  // namespace ts
