#pragma once

#include <charconv>

namespace ts {

// std::from_chars for a double, on every standard library the game is built with: the phone's
// libc++ (LLVM 19 and older) declares that overload deleted. Same contract: no leading space or
// '+', no hex, the value left alone on an error, and the end of the number in ptr.
std::from_chars_result parseDouble(const char* first, const char* last, double& value);

namespace detail {
// The form the phone's build uses, over strtod; built everywhere so that the desktop's tests
// hold it to from_chars.
std::from_chars_result parseDoubleWithStrtod(const char* first, const char* last, double& value);
}  // namespace detail

}  // namespace ts
