/*
 * Checks the queue that carries messages of three strings (object, method, text) to the game's
 * main thread. Java threads, one or several at once, and the native postMessage put messages in;
 * takeMessages takes out what is waiting, so a second take finds nothing. The tests share one
 * queue and rely on JvmTest::SetUp having emptied it before each of them.
 */
#include "platform/java/GameMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/java/JniCalls.h"
#include "tests/java/JvmFixture.h"

namespace ts::java {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameMessagesTest : public testing::JvmTest {};

TEST_F(GameMessagesTest, SdkCallbacksSentFromAJavaThreadAreTakenOnTheMainThread) {
    auto sdkClass = findClass("com.velmora.ad.ADManager");
    auto sender =
        callStaticObjectMethod(sdkClass, "sendCallbacksFromThread", "()Ljava/lang/Thread;");

    std::vector<JavaMessage> taken;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The sender runs on a thread of its own, so the messages may come spread over several takes.
    // The deadline ends the wait if one never comes, and the comparison below then fails on the
    // short list.
    while (taken.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        for (JavaMessage& message : takeMessages()) taken.push_back(std::move(message));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    callVoidMethod(sender, "join", "()V");

    const std::string thread = "velmora-callbacks";
    EXPECT_THAT(taken, ElementsAre(JavaMessage{"Halvorix", "VideoAdsLoadSuccess", thread},
                                   JavaMessage{"Halvorix", "VideoAdsCallBack", thread},
                                   JavaMessage{"Halvorix", "DisableADButton", thread}));
    EXPECT_THAT(takeMessages(), IsEmpty());
}

TEST_F(GameMessagesTest, ConcurrentSendersLoseNothingAndKeepTheirOwnOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    callStaticVoidMethod(findClass("com.twinsight.testing.JavaTestSupport"), "sendFromThreads",
                         "(II)V", jint{kThreads}, jint{kEach});

    const std::vector<JavaMessage> taken = takeMessages();
    ASSERT_EQ(taken.size(), static_cast<size_t>(kThreads * kEach));
    std::map<std::string, int> next;
    // Each sender's texts count up from 0, and next holds the number due from each object; a new
    // key starts at 0. A lost, doubled or swapped message breaks the match, while different
    // senders may interleave freely.
    for (const JavaMessage& message : taken) {
        EXPECT_EQ(message.method, "m");
        EXPECT_EQ(message.text, std::to_string(next[message.object]++)) << message.object;
    }
    EXPECT_EQ(next.size(), static_cast<size_t>(kThreads));
}

TEST_F(GameMessagesTest, NullStringsFromJavaReadAsEmpty) {
    callStaticVoidMethod(findClass("com.twinsight.testing.JavaTestSupport"), "sendNulls", "()V");
    EXPECT_THAT(takeMessages(), ElementsAre(JavaMessage{"", "m", ""}));
}

TEST_F(GameMessagesTest, PostedMessagesAreTakenOnceInOrder) {
    postMessage({"Halvorix", "VideoAdsCallBack", ""});
    postMessage({"Halvorix", "DisableADButton", "x"});
    EXPECT_THAT(takeMessages(), ElementsAre(JavaMessage{"Halvorix", "VideoAdsCallBack", ""},
                                            JavaMessage{"Halvorix", "DisableADButton", "x"}));
    EXPECT_THAT(takeMessages(), IsEmpty());
}

}  // namespace
}  // namespace ts::java
