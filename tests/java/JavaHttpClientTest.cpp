// The Java HTTP backend against the curl one: one case table, run over the same loopback servers
// through the same HttpClient interface, in the real JVM with -Xcheck:jni.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/java/JavaMailbox.h"
#include "platform/java/JniCalls.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JavaHttpBackend.h"
#include "tests/java/JvmFixture.h"
#include "tests/net/LoopbackServer.h"

namespace ts {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::LoopbackServer;

enum class Backend { Curl, Java };

// A plain HttpClient is the curl backend; the Java one comes from its own factory behind the same
// interface, so the tests never need to know which they hold.
std::unique_ptr<HttpClient> makeClient(Backend backend) {
    return backend == Backend::Java ? makeJavaHttpClient() : std::make_unique<HttpClient>();
}

// Runs each TEST_P once per backend, with a fresh client each time. The JVM is prepared for the
// curl runs too, so both backends work under the same conditions.
class HttpBackendTest : public ts::testing::JvmTest, public ::testing::WithParamInterface<Backend> {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        // libcurl takes its proxy from these variables, so one set in the caller's shell could
        // draw the loopback requests away from the test's servers. They stay unset for the rest of
        // the process.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        client_ = makeClient(GetParam());
    }
    void TearDown() override {
        // The client goes first, while the base class has yet to look for pending Java exceptions
        // and JNI warnings, so those caused by closing the client are reported too.
        client_.reset();
        JvmTest::TearDown();
    }

    // Polls as the frame loop does; false when the request is not done within `limit`.
    bool pollUntilDone(HttpRequest& request, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!request.done() && Clock::now() < deadline) {
            // Only poll() itself is timed, not the sleep after it, so longestPoll_ shows how long
            // a frame would have been held up.
            const auto before = Clock::now();
            client_->poll();
            longestPoll_ = std::max(longestPoll_, Clock::now() - before);
            std::this_thread::sleep_for(2ms);
        }
        return request.done();
    }

    std::unique_ptr<HttpClient> client_;
    // The longest single poll() so far in this test, over all the requests it made.
    Clock::duration longestPoll_{};
};

TEST_P(HttpBackendTest, EachServerBehaviourGivesTheSameResultForm) {
    struct Case {
        const char* what;
        LoopbackServer::Behaviour behaviour;  // null: nothing listens
        int timeoutSeconds;
        bool networkError;
        long status;
        std::string body;
        const char* errorHas;  // in the error text when networkError
        std::chrono::milliseconds atLeast;
    };
    // Status and networkError are separate: the refused and silent servers give no status line, so
    // status stays 0, while the trickling one has sent its 200 before the time-out strikes and
    // keeps it beside the error. The minimum times leave some slack, 1500 ms for a time-out of 2 s
    // and 800 ms for 1 s.
    const Case cases[] = {
        {"200", LoopbackServer::answer(200, "hello"), 5, false, 200, "hello", "", 0ms},
        {"404", LoopbackServer::answer(404, "not here"), 5, false, 404, "not here", "", 0ms},
        {"500", LoopbackServer::answer(500, "oops"), 5, false, 500, "oops", "", 0ms},
        {"refused", nullptr, 5, true, 0, "", "connect", 0ms},
        {"silent", LoopbackServer::silent, 2, true, 0, "", "timed out", 1500ms},
        {"trickling past the time-out", LoopbackServer::trickle, 1, true, 200, "", "timed out",
         800ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LoopbackServer> server;
        std::string url;
        if (c.behaviour) {
            server = std::make_unique<LoopbackServer>(c.behaviour);
            url = server->url("/probe");
        } else {
            url = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
        }
        const auto started = Clock::now();
        HttpRequest request = client_->get(url, c.timeoutSeconds);
        // The 10 s limit lies well above the longest time-out in the table, 5 s, so reaching it
        // means that the client did not keep its own time-out.
        ASSERT_TRUE(pollUntilDone(request, 10s));
        const HttpResult& r = request.result();
        EXPECT_EQ(r.networkError, c.networkError) << r.error;
        EXPECT_EQ(r.status, c.status);
        if (c.networkError) {
            EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.body, c.body);
        }
        EXPECT_FALSE(r.bodyTruncated);
        EXPECT_GE(Clock::now() - started, c.atLeast) << "gave up before its time-out";
        // The request object still exists here: a finished request stops counting as active
        // without having to be destroyed.
        EXPECT_EQ(client_->activeCount(), 0u);
    }
    // A frame never waits for the network.
    EXPECT_LT(longestPoll_, 50ms);
}

TEST_P(HttpBackendTest, BodiesKeepEveryByteAndAreCutAtTheCap) {
    std::string allBytes;
    // The 256 values include the zero byte and bytes that are not valid UTF-8, which a passage
    // through C strings or Java strings would cut short or change.
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    // 300 KiB more than the cap, so the result must hold exactly the first kMaxBodyBytes bytes and
    // be marked as truncated.
    const std::string huge(HttpClient::kMaxBodyBytes + 300 * 1024, 'b');
    struct Case {
        const char* what;
        std::string sent;
        std::string received;
        bool truncated;
    };
    const Case cases[] = {
        {"every byte value", allBytes + allBytes, allBytes + allBytes, false},
        {"empty", "", "", false},
        {"over the cap", huge, huge.substr(0, HttpClient::kMaxBodyBytes), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(LoopbackServer::answer(200, c.sent));
        log::LogCapture log;
        HttpRequest request = client_->get(server.url(), 5);
        ASSERT_TRUE(pollUntilDone(request, 10s));
        EXPECT_FALSE(request.result().networkError) << request.result().error;
        EXPECT_EQ(request.result().bodyTruncated, c.truncated);
        EXPECT_EQ(request.result().body.size(), c.received.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of hundreds of
        // kilobytes; the sizes above already give the useful numbers.
        EXPECT_TRUE(request.result().body == c.received);
        EXPECT_EQ(log.contains("cut at"), c.truncated);
    }
}

TEST_P(HttpBackendTest, RedirectsAreFollowedUpToTheLimitAndOnlyToHttp) {
    struct Case {
        const char* what;
        const char* location;  // where /start sends the client
        bool networkError;
        const char* body;
    };
    const Case cases[] = {
        {"to a page", "/final", false, "arrived"},
        {"in a loop", "/start", true, ""},
        {"to a local file", "file:///etc/hostname", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string location = c.location;
        LoopbackServer server([location](LoopbackServer::Connection& conn) {
            if (!conn.readRequest()) return;
            // The space after the path ends the match there, so only /start itself redirects. The
            // "/start" row therefore sends the client back to the same answer each time until it
            // gives up.
            if (conn.request().starts_with("GET /start "))
                conn.send(LoopbackServer::response(302, "", "Location: " + location + "\r\n"));
            else
                conn.send(LoopbackServer::response(200, "arrived"));
        });
        HttpRequest request = client_->get(server.url("/start"), 5);
        ASSERT_TRUE(pollUntilDone(request, 10s));
        EXPECT_EQ(request.result().networkError, c.networkError) << request.result().error;
        EXPECT_EQ(request.result().body, c.body);
        if (std::string(c.location) == "/start") {
            EXPECT_NE(request.result().error.find("redirect"), std::string::npos)
                << request.result().error;
            // The handler answers one request per connection, so connections count requests: the
            // first one plus one for each redirect followed. The redirect after the last permitted
            // one must not reach the server.
            EXPECT_EQ(server.connectionCount(), HttpClient::kMaxRedirects + 1);
        }
    }
}

TEST_P(HttpBackendTest, DroppedRequestsAndClientsEndCleanly) {
    LoopbackServer server(LoopbackServer::silent);
    {
        // Leaving the block destroys the request, which is how a caller drops it; the count must
        // fall at once, without a poll.
        HttpRequest dropped = client_->get(server.url(), 10);
        EXPECT_EQ(client_->activeCount(), 1u);
    }
    EXPECT_EQ(client_->activeCount(), 0u);

    HttpRequest outliving = client_->get(server.url(), 10);
    client_->poll();
    EXPECT_FALSE(outliving.done());
    // Destroying the client finishes its open requests with a network error. The request keeps its
    // result and can still be read with the client gone, so a caller waiting on done() does not
    // wait forever.
    client_.reset();
    EXPECT_TRUE(outliving.done());
    EXPECT_TRUE(outliving.result().networkError);
    EXPECT_FALSE(outliving.result().error.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpBackendTest, ::testing::Values(Backend::Curl, Backend::Java),
                         [](const auto& info) {
                             return info.param == Backend::Java ? "Java" : "Curl";
                         });

class JavaHttpTest : public ts::testing::JvmTest {};

// Java forgets a dropped request: no thread keeps answering for it, and its connection closes.
TEST_F(JavaHttpTest, ADroppedRequestIsForgottenAndItsConnectionCloses) {
    // Atomic because the server's handler sets them while the test's thread reads them. They are
    // declared before the server, whose handler refers to them, so they outlive it.
    std::atomic<bool> peerClosed{false};
    std::atomic<bool> requestSeen{false};
    LoopbackServer server([&](LoopbackServer::Connection& c) {
        if (!c.readRequest()) return;
        requestSeen = true;
        peerClosed = c.waitForPeerClose();
    });
    auto client = makeJavaHttpClient();
    auto inFlight = [] {
        return java::callStaticIntMethod(java::findClass("com.twinsight.engine.GameHttp"),
                                         "inFlightCount", "()I");
    };
    {
        HttpRequest request = client->get(server.url(), 10);
        const auto deadline = Clock::now() + 5s;
        while (!requestSeen && Clock::now() < deadline) std::this_thread::sleep_for(2ms);
        // Dropping the request before the server has read it could leave no connection to watch,
        // and peerClosed would then never be set.
        ASSERT_TRUE(requestSeen);
        EXPECT_EQ(inFlight(), 1);
    }
    // Java's count falls as part of dropping the request, with no poll in between; the closing of
    // the connection may take longer and is waited for below.
    EXPECT_EQ(inFlight(), 0);
    const auto deadline = Clock::now() + 5s;
    while (!peerClosed && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(peerClosed) << "the dropped request kept its connection open";
}

// Mailbox messages stay out of the scene's queue; a closed mailbox's late messages are dropped.
TEST(JavaMailboxTest, MessagesForAMailboxWaitThereAndLateOnesAreDropped) {
    // This test has no JvmTest fixture to empty the shared queue, so it does that itself; a
    // message left by an earlier test would upset the last comparison.
    java::takeMessages();
    std::string closedName;
    {
        java::JavaMailbox box("test");
        closedName = box.name();
        EXPECT_EQ(closedName.front(), '#');
        java::postMessage({box.name(), "HttpDone", "1"});
        java::postMessage({"Halvorix", "VideoAdsCallBack", ""});
        EXPECT_EQ(box.take(), (std::vector<java::JavaMessage>{{box.name(), "HttpDone", "1"}}));
        EXPECT_TRUE(box.take().empty());
        // Two mailboxes opened under the same base name get different full names, so an answer
        // meant for one cannot land in the other.
        java::JavaMailbox other("test");
        EXPECT_NE(other.name(), box.name());
    }
    // No mailbox has this name any more. The message must vanish rather than fall through to the
    // scene's queue, where only the advert message posted earlier is still waiting.
    java::postMessage({closedName, "HttpDone", "2"});
    EXPECT_EQ(java::takeMessages(),
              (std::vector<java::JavaMessage>{{"Halvorix", "VideoAdsCallBack", ""}}));
}

}  // namespace
}  // namespace ts
