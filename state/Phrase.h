// A translated phrase with one value in it ("+1 in {0}", "{0}后+1"): where the value sits is
// the language's business, not the code's.
#pragma once

#include <string>
#include <string_view>

std::string phraseWith(std::string_view term, const std::string& value);
