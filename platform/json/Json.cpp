/*
 * Parses JSON with nlohmann's ordered_json and hands out nodes that point into the parsed tree and
 * share ownership of it. JsonNode::parse screens the text for NUL bytes and excessive nesting
 * before the parser builds the tree; lookups then step from node to node without copying values.
 * Number reads go through lenientInt and lenientFloat, which take numeric strings apart with
 * parseDecimal and clamp the result to the target type. Failed lookups and unsuitable types give
 * null nodes, zeros or fallbacks instead of exceptions.
 */
#include "platform/json/Json.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/json/DecimalParse.h"

namespace ts {
namespace {

using Json = nlohmann::ordered_json;

// One shared null, so that raw() can return a reference even for a node that points at nothing.
const Json& nullValue() {
    static const Json value;
    return value;
}

// The bounds are tested before the cast because converting an out-of-range double to int32_t is
// undefined behaviour. NaN needs its own test, as it fails both comparisons.
int32_t clampToInt32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);  // in range: truncates toward zero
}

template <typename T>
int32_t clampIntegerToInt32(T v) {
    if (v > static_cast<T>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // Left out for unsigned types: INT32_MIN cast to uint64_t is a huge number, and ordinary
    // values would compare below it.
    if constexpr (std::is_signed_v<T>) {
        if (v < static_cast<T>(std::numeric_limits<int32_t>::min()))
            return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

// Infinities end up at plus or minus FLT_MAX; NaN is handled first because clamp would let it
// through.
float clampToFloat(double d) {
    if (std::isnan(d)) return 0.0f;
    return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), double{FLT_MAX}));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A numeric string taken apart: sign, every mantissa digit, and where the decimal point falls
// among them once the exponent is applied. Keeping the digits lets the integer part be read
// exactly, without rounding through a double.
struct DecimalText {
    bool negative = false;
    std::string digits;
    int64_t pointPos = 0;
    std::string_view text;  // trimmed, without a leading '+', for from_chars
};

// Accepts the whole trimmed string or nothing. "-12.5e1" gives digits "125" with two integer
// digits and exponent 1, so pointPos is 3 and the value is -125.
std::optional<DecimalText> parseDecimal(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    DecimalText out;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        out.negative = s[i] == '-';
        ++i;
    }
    out.text = s.substr(i);
    if (out.negative) out.text = s.substr(i - 1);
    size_t intDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++intDigits) out.digits += s[i];
    size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++fracDigits) out.digits += s[i];
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "", "-" and "."
    // do not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
        // The cap keeps a long exponent from overflowing int64_t, while the loop still consumes
        // its remaining digits.
        for (; i < s.size() && isDigit(s[i]); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), 1'000'000'000);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;
    out.pointPos = static_cast<int64_t>(intDigits) + exponent;
    return out;
}

// Works on the digits left of pointPos. "-3.9" has pointPos 1 and keeps "3", giving -3; "1.5e3"
// has digits "15" and pointPos 4, so two zeros are appended to make 1500.
int32_t decimalToInt(const DecimalText& d) {
    if (d.pointPos <= 0) return 0;
    std::string_view whole(d.digits);
    if (static_cast<int64_t>(whole.size()) > d.pointPos)
        whole = whole.substr(0, static_cast<size_t>(d.pointPos));
    // Leading zeros must not count towards the length, or "000000000012" would look too large. An
    // all-zero number returns here, so "0e99" is 0 and not the limit.
    const size_t firstNonZero = whole.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos) return 0;
    whole.remove_prefix(firstNonZero);
    // Zeros the exponent appends after the written digits.
    const int64_t padding = d.pointPos - static_cast<int64_t>(d.digits.size());
    const int64_t length = static_cast<int64_t>(whole.size()) + std::max<int64_t>(padding, 0);
    const auto limit =
        d.negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    // More than ten significant digits cannot fit an int32. Returning now also keeps magnitude
    // within int64_t and the padding loop short, since padding can reach about a billion.
    if (length > 10) return limit;
    int64_t magnitude = 0;
    for (char c : whole) magnitude = magnitude * 10 + (c - '0');
    for (int64_t p = 0; p < padding; ++p) magnitude *= 10;
    return clampIntegerToInt32(d.negative ? -magnitude : magnitude);
}

float decimalToFloat(const DecimalText& d) {
    double value = 0.0;
    const char* first = d.text.data();
    const char* last = first + d.text.size();
    const auto [end, ec] = parseDouble(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double; which one follows from the digits' magnitude.
        const size_t lead = d.digits.find_first_not_of('0');
        if (lead == std::string::npos) return 0.0f;
        // Positive when the first nonzero digit stands left of the decimal point. "1e400" has
        // pointPos 401 and lead 0, so it is huge; "0.001e-400" has pointPos -399 and lead 3, so it
        // is tiny and reads 0.
        const bool huge = d.pointPos - static_cast<int64_t>(lead) > 0;
        if (!huge) return 0.0f;
        return d.negative ? -FLT_MAX : FLT_MAX;
    }
    if (ec != std::errc() || end != last) return 0.0f;
    return clampToFloat(value);
}

}  // namespace

// Counting brackets outside strings: text that is not JSON may be miscounted, but then the
// parser rejects it anyway.
size_t JsonNode::nestingDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Brackets and braces share one counter; whether the pairs match is left to the
            // parser.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Reached only with depth above 0, so a stray closing bracket cannot wrap the unsigned
            // counter.
            --depth;
        }
    }
    return deepest;
}

int32_t lenientInt(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            return clampIntegerToInt32(value.get<int64_t>());
        // nlohmann parses non-negative integers as unsigned. Reading those above INT64_MAX as
        // int64_t would turn them negative and clamp to the wrong end.
        case Json::value_t::number_unsigned:
            return clampIntegerToInt32(value.get<uint64_t>());
        case Json::value_t::number_float:
            return clampToInt32(value.get<double>());
        case Json::value_t::string: {
            const auto decimal = parseDecimal(value.get_ref<const std::string&>());
            return decimal ? decimalToInt(*decimal) : 0;
        }
        default:
            return 0;
    }
}

float lenientFloat(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            // No clamp is needed, as 64-bit integers lie far inside float's range; large ones
            // merely lose precision.
            return static_cast<float>(value.get<int64_t>());
        case Json::value_t::number_unsigned:
            return static_cast<float>(value.get<uint64_t>());
        case Json::value_t::number_float:
            return clampToFloat(value.get<double>());
        case Json::value_t::string: {
            const auto decimal = parseDecimal(value.get_ref<const std::string&>());
            return decimal ? decimalToFloat(*decimal) : 0.0f;
        }
        default:
            return 0.0f;
    }
}

JsonNode::JsonNode() = default;

JsonNode::JsonNode(std::shared_ptr<const Json> root, const Json* value)
    : root_(std::move(root)), value_(value) {}

std::optional<JsonNode> JsonNode::parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<JsonNode> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // The parser takes a NUL byte for the end of the text and would accept "1\0garbage"; JSON
    // allows no raw NUL anywhere, so it is refused here.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        return fail("NUL byte at offset " + std::to_string(nul));
    if (nestingDepth(text) > kMaxDepth)
        return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        auto root = std::make_shared<const Json>(Json::parse(text.begin(), text.end()));
        // Taken before root is moved, because the pointer could not be read reliably from a
        // shared_ptr that the same call moves from. The move hands over ownership and leaves the
        // tree where it is.
        const Json* value = root.get();
        return JsonNode(std::move(root), value);
    } catch (const std::exception& e) {
        // Parser errors arrive as exceptions and become the error text here.
        return fail(e.what());
    }
}

JsonNode JsonNode::fromValue(Json value) {
    auto root = std::make_shared<const Json>(std::move(value));
    const Json* v = root.get();
    return JsonNode(std::move(root), v);
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!isObject()) return {};
    // find() is used because nlohmann's const operator[] requires the key to exist.
    const auto it = value_->find(std::string(key));
    if (it == value_->end()) return {};
    // The child shares the root, so it stays valid after the node it came from is gone.
    return JsonNode(root_, &*it);
}

JsonNode JsonNode::operator[](size_t index) const {
    if (!isArray() || index >= value_->size()) return {};
    return JsonNode(root_, &(*value_)[index]);
}

size_t JsonNode::count() const {
    // nlohmann reports size 1 for a plain number or string, hence the type check.
    return isArray() || isObject() ? value_->size() : 0;
}

int32_t JsonNode::asInt() const {
    return lenientInt(raw());
}

float JsonNode::asFloat() const {
    return lenientFloat(raw());
}

std::string JsonNode::asString() const {
    // Strings are not dumped, since dump() would add quotes and escapes. Numbers are written anew
    // from their value, so 1.50 comes out as "1.5".
    if (isString()) return value_->get<std::string>();
    if (isNumber() || (value_ && value_->is_boolean())) return value_->dump();
    return {};
}

bool JsonNode::asBool(bool fallback) const {
    if (!value_) return fallback;
    if (value_->is_boolean()) return value_->get<bool>();
    if (value_->is_number()) return value_->get<double>() != 0.0;
    // Strings are not interpreted, so "true" and "1" both give the fallback.
    return fallback;
}

bool JsonNode::isNull() const {
    return !value_ || value_->is_null();
}
bool JsonNode::isObject() const {
    return value_ && value_->is_object();
}
bool JsonNode::isArray() const {
    return value_ && value_->is_array();
}
bool JsonNode::isString() const {
    return value_ && value_->is_string();
}
bool JsonNode::isNumber() const {
    return value_ && value_->is_number();
}

bool JsonNode::has(std::string_view key) const {
    return isObject() && value_->contains(std::string(key));
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> names;
    if (!isObject()) return names;
    names.reserve(value_->size());
    for (const auto& item : value_->items()) names.push_back(item.key());
    return names;
}

const Json& JsonNode::raw() const {
    return value_ ? *value_ : nullValue();
}

}  // namespace ts
