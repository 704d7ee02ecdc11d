// ts::Function holds the describe tables' binders and the tasks' wait conditions: what it holds
// must be copied, moved and freed exactly once, and an empty one must fail loudly.
#include "platform/base/Function.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ts {
namespace {

TEST(FunctionTest, CopiesOwnTheirCallableAndEveryOneIsFreedOnce) {
    auto alive = std::make_shared<int>(0);  // use_count - 1: callables holding it
    int calls = 0;
    {
        Function<int(int)> f = [alive, &calls, n = 10](int x) {
            ++calls;
            return n + x;
        };
        EXPECT_EQ(alive.use_count(), 2);
        Function<int(int)> copy = f;
        EXPECT_EQ(alive.use_count(), 3);
        Function<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);  // a moved-from Function is empty
        EXPECT_EQ(alive.use_count(), 3);
        EXPECT_EQ(copy(1), 11);
        EXPECT_EQ(moved(2), 12);
        copy = moved;  // the old callable goes, a copy of the other comes
        EXPECT_EQ(alive.use_count(), 3);
        moved = nullptr;
        EXPECT_FALSE(moved);
        EXPECT_EQ(alive.use_count(), 2);
        Function<int(int)>& same = copy;
        copy = same;  // assigning it to itself keeps it
        EXPECT_EQ(copy(3), 13);
    }
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_EQ(calls, 3);
}

TEST(FunctionTest, ArgumentsPassAsDeclaredAndAnEmptyOneThrows) {
    Function<void(std::string&, const std::string&)> append =
        [](std::string& out, const std::string& s) { out += s; };
    std::string text = "a";
    append(text, "b");
    EXPECT_EQ(text, "ab");

    Function<std::unique_ptr<int>(std::unique_ptr<int>)> pass = [](std::unique_ptr<int> p) {
        return p;
    };
    EXPECT_EQ(*pass(std::make_unique<int>(7)), 7);

    Function<bool()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::logic_error);
}

}  // namespace
}  // namespace ts
