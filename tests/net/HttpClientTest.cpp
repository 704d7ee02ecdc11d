/*
 * Runs the HTTP client against small servers on the loopback interface and checks what it reports
 * for answers, failures, limits and early destruction. get() starts a transfer and returns a
 * handle; the transfer moves on only as the test keeps calling poll(), until the handle's done()
 * is true and result() can be read. Most tests leave that loop to fetch() or pollUntilDone(),
 * which also record the longest single poll. A result separates a network error from an HTTP
 * status, so a 404 counts as a success of the transfer.
 */
#include "platform/net/HttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "SelfSignedTlsServer.h"
#include "platform/log/Log.h"

namespace ts {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::LoopbackServer;

// gtest builds a new fixture for each test, so every test gets its own client and a longest poll
// that starts at zero.
class HttpClientTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of this suite starts a server. The variables stay unset for
    // the rest of the process.
    static void SetUpTestSuite() {
        // Loopback servers must be reached directly whatever proxy the machine has.
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            unsetenv(name);
        }
    }

    // Polls the way the frame loop does until every request is done or `limit` passes.
    bool pollUntilDone(std::vector<HttpRequest*> requests, std::chrono::milliseconds limit = 10s) {
        // The steady clock keeps the limit right even if the system time is changed during a test.
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            timedPoll();
            // Checked after at least one poll, so requests that are already done still cost one.
            // The handles are passed as pointers and must stay in place until the call returns.
            bool allDone = true;
            for (const HttpRequest* request : requests) allDone = allDone && request->done();
            if (allDone) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    bool pollUntilDone(HttpRequest& request, std::chrono::milliseconds limit = 10s) {
        return pollUntilDone(std::vector<HttpRequest*>{&request}, limit);
    }

    // Measures wall time, so it includes any moment in which the system did not run this thread;
    // kStalledPoll leaves room for that.
    void timedPoll() {
        const auto before = Clock::now();
        client.poll();
        longestPoll = std::max(longestPoll, Clock::now() - before);
    }

    // The request ends with this function, so the result is returned by value. The default
    // time-out of 5 s is shorter than the 10 s of polling, so a hanging server ends as a result
    // with an error and not as a failed wait.
    HttpResult fetch(const std::string& url, int timeoutSeconds = 5) {
        HttpRequest request = client.get(url, timeoutSeconds);
        EXPECT_TRUE(pollUntilDone(request)) << url;
        return request.result();
    }

    // A poll that waited on the network would take a whole time-out (2 s and more); a loaded
    // machine (the sanitizers, parallel tests) can stall any thread for tens of milliseconds,
    // so the bound sits between the two.
    static constexpr auto kStalledPoll = 500ms;

    HttpClient client;
    Clock::duration longestPoll{};
};

// The client is made as the game starts; libcurl, with the thirty libraries it brings, is
// opened by the first request (or by prepare()), not before.
TEST(HttpClientStartTest, CurlIsOpenedByTheFirstRequestNotByTheClient) {
    // RTLD_NOLOAD opens nothing: it gives a handle only if the library is already in the process.
    // That handle counts as a reference, so it is closed again, or the check itself would keep the
    // library loaded.
    auto curlLoaded = [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
        if (lib != nullptr) dlclose(lib);
        return lib != nullptr;
    };
    // The test says something only in a process where nothing has loaded the library yet, so its
    // outcome depends on which tests ran before it.
    if (curlLoaded()) GTEST_SKIP() << "an earlier test in this process has opened it";
    HttpClient client;
    EXPECT_FALSE(curlLoaded()) << "opened by making a client";
    LoopbackServer server(LoopbackServer::answer(200, "up"));
    HttpRequest request = client.get(server.url(), 5);
    EXPECT_TRUE(curlLoaded());
    // This test has no fixture, so it polls by itself, with its own limit of 10 s.
    for (auto end = Clock::now() + 10s; !request.done() && Clock::now() < end;) {
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.result().body, "up");
}

TEST_F(HttpClientTest, AnyHttpStatusIsAnAnswer) {
    struct Case {
        int status;
        std::string body;
    };
    for (const Case& c : {Case{200, "hello"}, Case{404, "not here"}, Case{500, "oops"}}) {
        SCOPED_TRACE(c.status);
        LoopbackServer server(LoopbackServer::answer(c.status, c.body));
        const HttpResult result = fetch(server.url("/probe"));
        // An error status leaves networkError false and the error text empty, and the body of the
        // error page is kept. Callers have to look at the status themselves.
        EXPECT_FALSE(result.networkError) << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.body);
    }
}

TEST_F(HttpClientTest, SendsAPlainGetForThePath) {
    std::string seen;
    LoopbackServer server([&](LoopbackServer::Connection& c) {
        if (!c.readRequest()) return;
        // Stored before the answer goes out, so it is filled by the time fetch() returns.
        seen = c.request();
        c.send(LoopbackServer::response(200, "ok"));
    });
    fetch(server.url("/generate_204?x=1"));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // request line, with the query string sent unchanged.
    EXPECT_EQ(seen.rfind("GET /generate_204?x=1 HTTP/1.1\r\n", 0), 0u) << seen;
}

TEST_F(HttpClientTest, FollowsARedirect) {
    LoopbackServer server([](LoopbackServer::Connection& c) {
        if (!c.readRequest()) return;
        // The space after the path ends the match there, so only the first request is redirected
        // and the second gets the body.
        if (c.request().starts_with("GET /start ")) {
            c.send(LoopbackServer::response(302, "", "Location: /final\r\n"));
        } else {
            c.send(LoopbackServer::response(200, "arrived"));
        }
    });
    const HttpResult result = fetch(server.url("/start"));
    EXPECT_FALSE(result.networkError) << result.error;
    // The result describes the last answer; the 302 in between does not show.
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "arrived");
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
    const int port = LoopbackServer::closedPort();
    const HttpResult result = fetch("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_TRUE(result.networkError);
    EXPECT_NE(result.error.find("connect"), std::string::npos) << result.error;
    // The status stays 0 when no response has arrived.
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpClientTest, SilentServerFailsWhenTheTimeOutRunsOut) {
    LoopbackServer server(LoopbackServer::silent);
    const auto start = Clock::now();
    HttpRequest request = client.get(server.url(), 3);
    // The limit of 8 s is well above the request's 3 s, so the request has to end by its own
    // time-out.
    ASSERT_TRUE(pollUntilDone(request, 8s));
    const auto elapsed = Clock::now() - start;

    EXPECT_TRUE(request.result().networkError);
    EXPECT_NE(request.result().error.find("timed out"), std::string::npos)
        << request.result().error;
    // The bound is half a second below the time-out, which allows for coarse timing but still
    // catches a request that gives up early.
    EXPECT_GE(elapsed, 2500ms) << "gave up before its time-out";
    // A frame must never wait for the network, even while a request hangs.
    EXPECT_LT(longestPoll, kStalledPoll);
}

TEST_F(HttpClientTest, TimeOutBelowOneSecondStillEnds) {
    LoopbackServer server(LoopbackServer::silent);
    // libcurl takes a time-out of 0 as no time-out at all, so the client cannot simply pass this
    // value on.
    HttpRequest request = client.get(server.url(), 0);
    ASSERT_TRUE(pollUntilDone(request, 6s)) << "a zero time-out must not mean 'wait forever'";
    EXPECT_TRUE(request.result().networkError);
}

TEST_F(HttpClientTest, BodyTricklingPastTheTimeOutIsANetworkErrorDespiteStatus200) {
    LoopbackServer server(LoopbackServer::trickle);
    HttpRequest request = client.get(server.url(), 1);
    ASSERT_TRUE(pollUntilDone(request, 6s));
    EXPECT_TRUE(request.result().networkError);
    // The status line arrived before the time ran out, so the result has both a status and an
    // error. Code that looks at the status alone would take a partial body for a whole one.
    EXPECT_EQ(request.result().status, 200);
    EXPECT_NE(request.result().error.find("timed out"), std::string::npos)
        << request.result().error;
}

TEST_F(HttpClientTest, ResetConnectionIsANetworkError) {
    LoopbackServer server([](LoopbackServer::Connection& c) {
        // The reset comes after the request was read, so this is a connection that worked and then
        // broke, unlike the refused one above.
        if (c.readRequest()) c.reset();
    });
    const HttpResult result = fetch(server.url());
    EXPECT_TRUE(result.networkError);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpClientTest, RedirectLoopIsANetworkError) {
    LoopbackServer server([](LoopbackServer::Connection& c) {
        if (c.readRequest()) c.send(LoopbackServer::response(302, "", "Location: /again\r\n"));
    });
    const HttpResult result = fetch(server.url("/again"));
    EXPECT_TRUE(result.networkError);
    EXPECT_NE(result.error.find("redirect"), std::string::npos) << result.error;
    // One connection for the first request and one for each redirect followed: if the limit were
    // 5, the server would count 6. The redirect that goes over the limit is not fetched.
    EXPECT_EQ(server.connectionCount(), HttpClient::kMaxRedirects + 1);
}

TEST_F(HttpClientTest, SelfSignedCertificateIsRefused) {
    testing::SelfSignedTlsServer server;
    const HttpResult result = fetch(server.url());
    EXPECT_TRUE(result.networkError);
    EXPECT_NE(result.error.find("certificate"), std::string::npos) << result.error;
    // The TLS handshake fails before any HTTP is exchanged, so there is no status.
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // Two schemes that libcurl itself can handle, a text that is no URL and an empty one. All four
    // end as ordinary failed requests, so callers need no separate check of the URL.
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url", ""}) {
        SCOPED_TRACE(url);
        const HttpResult result = fetch(url);
        EXPECT_TRUE(result.networkError);
        EXPECT_EQ(result.body, "");
    }
}

TEST_F(HttpClientTest, RedirectToALocalFileIsRefused) {
    LoopbackServer server([](LoopbackServer::Connection& c) {
        if (c.readRequest()) {
            // libcurl has separate settings for the schemes of a first URL and of a redirect
            // target, so the test above does not cover this case.
            c.send(LoopbackServer::response(302, "", "Location: file:///etc/hostname\r\n"));
        }
    });
    const HttpResult result = fetch(server.url());
    EXPECT_TRUE(result.networkError);
    EXPECT_EQ(result.body, "");
}

TEST_F(HttpClientTest, OversizedBodyIsCutAtTheCapAndStillAnAnswer) {
    // Half a megabyte over the cap, so the body has to be cut in the middle of the transfer.
    const std::string huge(HttpClient::kMaxBodyBytes + 512 * 1024, 'b');
    LoopbackServer server(LoopbackServer::answer(200, huge));
    log::LogCapture log;
    const HttpResult result = fetch(server.url());
    EXPECT_FALSE(result.networkError) << result.error;
    // Stopping at the cap is not reported as an error. This flag and a log line are the only signs
    // that the body is incomplete.
    EXPECT_TRUE(result.bodyTruncated);
    EXPECT_EQ(result.body.size(), HttpClient::kMaxBodyBytes);
    EXPECT_TRUE(log.contains("cut at"));
}

TEST_F(HttpClientTest, DestroyingARequestInFlightClosesItsConnection) {
    // Atomic because the server's handler sets them while the test thread reads them.
    std::atomic<bool> requestSeen{false};
    std::atomic<bool> peerClosed{false};
    LoopbackServer server([&](LoopbackServer::Connection& c) {
        if (!c.readRequest()) return;
        requestSeen = true;
        peerClosed = c.waitForPeerClose();
    });
    {
        HttpRequest request = client.get(server.url(), 10);
        const auto deadline = Clock::now() + 5s;
        // The request reaches the server only while the client is polled, so the wait has to poll
        // as well.
        while (!requestSeen && Clock::now() < deadline) {
            client.poll();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(requestSeen);
        EXPECT_EQ(client.activeCount(), 1u);
    }
    // The count drops as soon as the handle is destroyed, with no poll in between.
    EXPECT_EQ(client.activeCount(), 0u);
    // This wait does not poll: destroying the handle must be enough to close the connection.
    const auto deadline = Clock::now() + 5s;
    while (!peerClosed && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(peerClosed) << "the aborted transfer kept its connection open";
    client.poll();  // nothing left to touch the freed transfer
}

TEST_F(HttpClientTest, RequestOutlivingItsClientReadsAsFailed) {
    LoopbackServer server(LoopbackServer::silent);
    // Held by pointer so that the client can be destroyed first. The handle must then stay usable,
    // and its own destruction at the end of the test also comes after the client's.
    auto shortLived = std::make_unique<HttpClient>();
    HttpRequest request = shortLived->get(server.url(), 10);
    shortLived->poll();
    EXPECT_FALSE(request.done());
    shortLived.reset();

    // Without its client nothing could move the request on, so it has to count as done, or a loop
    // that waits for it would never end.
    EXPECT_TRUE(request.done());
    EXPECT_TRUE(request.result().networkError);
    EXPECT_FALSE(request.result().error.empty());
    EXPECT_EQ(request.url(), server.url());
}

TEST_F(HttpClientTest, EmptyAndMovedFromHandlesReadAsFailed) {
    HttpRequest empty;
    EXPECT_FALSE(empty);
    // An empty handle is false but done, so waiting on it ends at once and its result reads as a
    // failure.
    EXPECT_TRUE(empty.done());
    EXPECT_TRUE(empty.result().networkError);

    LoopbackServer server(LoopbackServer::answer(200, "moved"));
    HttpRequest original = client.get(server.url(), 5);
    // The transfer goes with the handle: it is still running here, and its answer arrives in the
    // new one.
    HttpRequest moved = std::move(original);
    EXPECT_FALSE(original);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(original.done());
    ASSERT_TRUE(pollUntilDone(moved));
    EXPECT_EQ(moved.result().body, "moved");
}

TEST_F(HttpClientTest, TransfersProgressTogetherAndPollNeverWaits) {
    const std::string big(256 * 1024, 'z');
    LoopbackServer slowBig([&](LoopbackServer::Connection& c) {
        if (!c.readRequest()) return;
        c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n");
        // The body goes out in 64 pieces of 4096 bytes with a 5 ms pause before each, so it takes
        // about a third of a second and overlaps with the two other transfers.
        for (size_t sent = 0; sent < big.size() && c.pause(5ms); sent += 4096) {
            c.send(std::string_view(big).substr(sent, 4096));
        }
    });
    LoopbackServer hanging(LoopbackServer::silent);
    LoopbackServer trickling(LoopbackServer::trickle);

    HttpRequest a = client.get(slowBig.url(), 10);
    HttpRequest b = client.get(hanging.url(), 2);
    HttpRequest c = client.get(trickling.url(), 2);
    // Requests count as active from get() on, before the first poll.
    EXPECT_EQ(client.activeCount(), 3u);
    // The 12 s cover the longest time-out, 10 s. The two servers that never finish use up their 2
    // s side by side and must not hold up the large body.
    ASSERT_TRUE(pollUntilDone({&a, &b, &c}, 12s));

    EXPECT_FALSE(a.result().networkError) << a.result().error;
    EXPECT_EQ(a.result().body.size(), big.size());
    EXPECT_TRUE(b.result().networkError);
    EXPECT_TRUE(c.result().networkError);
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_LT(longestPoll, kStalledPoll);
    std::printf("longest poll() during the transfers: %.3f ms\n",
                std::chrono::duration<double, std::milli>(longestPoll).count());
}

}  // namespace
}  // namespace ts
