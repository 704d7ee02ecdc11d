#include "platform/json/DecimalParse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ts {

namespace detail {

std::from_chars_result parseDoubleWithStrtod(const char* first, const char* last, double& value) {
    if (first == last) return {first, std::errc::invalid_argument};
    const char c = *first;
    // strtod skips spaces and takes a '+'; from_chars takes neither.
    if (c == '+' || c == ' ' || (c >= '\t' && c <= '\r'))
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // strtod reads "0x1p3" as hex; from_chars stops after the "0".
    const size_t digit = text[0] == '-' ? 1 : 0;
    if (text.size() > digit + 1 && text[digit] == '0' && (text[digit + 1] | 0x20) == 'x')
        text.resize(digit + 1);
    // The decimal point is the C locale's: the game never calls setlocale, and bionic has
    // no other.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) return {first, std::errc::invalid_argument};
    // strtod says ERANGE for a subnormal result too, which from_chars takes; too large reads
    // infinite and too small reads zero.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0))
        return {first + used, std::errc::result_out_of_range};
    value = parsed;
    return {first + used, std::errc()};
}

}  // namespace detail

std::from_chars_result parseDouble(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
    return detail::parseDoubleWithStrtod(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace ts
