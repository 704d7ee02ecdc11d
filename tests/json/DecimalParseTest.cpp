// The double parser the phone's build uses (over strtod) read against std::from_chars, the one
// the desktop uses: the same value, the same end and the same error for every kind of text the
// readers see.
#include "platform/json/DecimalParse.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace ts {
namespace {

TEST(DecimalParse, StrtodFormReadsAsFromChars) {
    const char* cases[] = {
        "0",   "1.5",   "-0.25",  "12345678.875", "1e3",      "2.5E-3", "-0",        ".5",
        "5.",  "1e400", "-1e400", "1e-400",       "4.9e-324", "inf",    "-Infinity", "nan",
        "",    "-",     "+1",     " 1",           "\t1",      "abc",    "1.5x",      "1e",
        "1e+", "0x10",  "-0x1p3", "0X",           "1,5",      "7 ",     "..1",       "1e5000000000",
    };
    for (const char* c : cases) {
        const std::string text = c;
        const char* first = text.data();
        const char* last = first + text.size();
        double expected = -7.0;
        double got = -7.0;
        const auto want = std::from_chars(first, last, expected);
        const auto have = detail::parseDoubleWithStrtod(first, last, got);
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(have.ec, want.ec);
        if (want.ec == std::errc()) {
            EXPECT_EQ(have.ptr - first, want.ptr - first);
        }
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, expected) << "unchanged on an error, else the same value";
        }
    }
}

TEST(DecimalParse, StopsAtTheEndItIsGiven) {
    const std::string text = "2.75123";
    double v = 0;
    const auto r = parseDouble(text.data(), text.data() + 4, v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, text.data() + 4);
    EXPECT_EQ(v, 2.75);
    EXPECT_EQ(detail::parseDoubleWithStrtod(text.data(), text.data() + 4, v).ptr, r.ptr);
}

}  // namespace
}  // namespace ts
