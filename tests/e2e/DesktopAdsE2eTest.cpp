// Hints for a video on the desktop, through the real player: the probe runs first against a
// loopback server, the local advert card shows for 3 s, and the reward lands in "TipsCount".
#include <gtest/gtest.h>

#include "platform/net/Reachability.h"
#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"
#include "tests/net/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using e2e::kRealContent;
using e2e::readJson;

struct VideoCase {
    const char* what;
    bool offline;
    bool cardShown;
    int tipsAfter;
};

TEST(DesktopAdsE2e, TheShopVideoGrantsTwoHintsAfterTheProbe) {
    if (!ts::Reachability::internetReachable())
        GTEST_SKIP() << "no network interface besides loopback: the probe would not run";
    ts::testing::LoopbackServer server(
        [](ts::testing::LoopbackServer::Connection& c) {
            if (c.readRequest()) c.send(ts::testing::LoopbackServer::response(200, "up"));
        },
        std::chrono::seconds(60));
    const VideoCase cases[] = {
        {"probe answers 200", false, true, 7},
        {"offline: the no-internet panel", true, false, 5},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.what);
        ts::TempDir dir;
        auto file = [&](const char* name) { return (dir.path() / name).string(); };
        // Paced to the clock: the probe's answer takes real time.
        std::ofstream(file("script.txt"))
            << "6 click HomeManagerScript.ShopBtnClick\n"
               "7 dump "
            << file("shop.json") << "\n7.1 click ShopScript.RewardVideoBtnClick\n8 dump "
            << file("card.json") << "\n12.5 dump " << file("after.json") << "\n12.6 quit\n";
        std::vector<std::string> args{"--headless", "--fixed-dt",          "0.0166667",
                                      "--content",  kRealContent.string(), "--data-dir",
                                      file("data"), "--probe-url",         server.url("/probe"),
                                      "--script",   file("script.txt")};
        if (c.offline) args.push_back("--offline");
        const int requestsBefore = server.connectionCount();
        auto run = e2e::runProgram(TWINSIGHT_EXE, args, file("output.txt"));
        // Online, the shop button and the video button each probe first.
        EXPECT_EQ(server.connectionCount() - requestsBefore, c.offline ? 0 : 2);
        if (c.offline) {
            // Offline the shop never opens: the home screen's no-internet panel shows instead,
            // the script's video click finds no button, and no request is made.
            auto shop = readJson(file("shop.json"));
            EXPECT_TRUE(e2e::isActive(shop, "Canvas/NoInternetCan")) << run.output;
            EXPECT_FALSE(e2e::isActive(shop, "Canvas/ShopCan"));
            EXPECT_FALSE(e2e::isActive(readJson(file("card.json")), "LocalVideoCard"));
            EXPECT_EQ(readJson(file("after.json"))["store"]["TipsCount"], c.tipsAfter);
            continue;
        }
        ASSERT_EQ(run.code, 0) << run.output;
        auto shop = readJson(file("shop.json"));
        ASSERT_TRUE(e2e::isActive(shop, "Canvas/ShopCan")) << run.output;
        EXPECT_EQ(shop["store"]["TipsCount"], 5);
        auto card = readJson(file("card.json"));
        EXPECT_EQ(e2e::isActive(card, "LocalVideoCard"), c.cardShown);
        EXPECT_EQ(card["labels"]["LocalVideoCard/Card/Text"], "Thanks for playing Twinsight");
        EXPECT_EQ(card["store"]["TipsCount"], 5);
        EXPECT_EQ(readJson(file("after.json"))["store"]["TipsCount"], c.tipsAfter);
        EXPECT_FALSE(e2e::isActive(readJson(file("after.json")), "LocalVideoCard"));
    }
}

}  // namespace
