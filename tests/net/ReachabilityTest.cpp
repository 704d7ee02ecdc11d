/*
 * Checks which network interfaces count as a usable connection, using made-up lists. A table of
 * hand-made interfaces is turned into linked ifaddrs entries, and each list goes to
 * Reachability::anyUsableInterface. The cases expect an interface to count only when it is up and
 * running, is not loopback and has an address that is not link-local. A second test covers the
 * static switch that forces the answer to unreachable.
 */
#include "platform/net/Reachability.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string>
#include <vector>

namespace ts {
namespace {

// One hand-made interface entry, as getifaddrs would report it.
struct FakeInterface {
    std::string name;
    unsigned flags;
    int family;  // AF_INET, AF_INET6 or 0 (no address, like an AF_PACKET entry)
    std::string address;
};

// Owns the nodes and socket addresses, but the names still point into the caller's vector, which
// must outlive this object. The three arrays run in parallel and get their full size up front,
// because the nodes hold raw pointers into them that a reallocation would break.
class InterfaceList {
  public:
    explicit InterfaceList(const std::vector<FakeInterface>& interfaces)
        : entries_(interfaces.size()), v4_(interfaces.size()), v6_(interfaces.size()) {
        for (size_t i = 0; i < interfaces.size(); ++i) {
            const FakeInterface& source = interfaces[i];
            ifaddrs& entry = entries_[i];
            entry.ifa_name = const_cast<char*>(source.name.c_str());
            entry.ifa_flags = source.flags;
            entry.ifa_next = i + 1 < interfaces.size() ? &entries_[i + 1] : nullptr;
            // Family 0 matches neither branch and leaves ifa_addr null, which is how an entry
            // without an address looks.
            if (source.family == AF_INET) {
                v4_[i].sin_family = AF_INET;
                inet_pton(AF_INET, source.address.c_str(), &v4_[i].sin_addr);
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&v4_[i]);
            } else if (source.family == AF_INET6) {
                v6_[i].sin6_family = AF_INET6;
                inet_pton(AF_INET6, source.address.c_str(), &v6_[i].sin6_addr);
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&v6_[i]);
            }
        }
    }
    const ifaddrs* head() const { return entries_.empty() ? nullptr : &entries_[0]; }

  private:
    std::vector<ifaddrs> entries_;
    std::vector<sockaddr_in> v4_;
    std::vector<sockaddr_in6> v6_;
};

constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
const FakeInterface kLoopback{"lo", kUp | IFF_LOOPBACK, AF_INET, "127.0.0.1"};

TEST(ReachabilityTest, UsableInterfaceRule) {
    struct Case {
        const char* what;
        std::vector<FakeInterface> interfaces;
        bool reachable;
    };
    // In the last case eth0 has IFF_UP but lacks IFF_RUNNING, so only rmnet0 makes the expected
    // result true.
    const std::vector<Case> cases = {
        {"no interfaces", {}, false},
        {"loopback only", {kLoopback, {"lo", kUp | IFF_LOOPBACK, AF_INET6, "::1"}}, false},
        {"wired IPv4", {kLoopback, {"eth0", kUp, AF_INET, "192.168.1.20"}}, true},
        {"IPv6 only", {kLoopback, {"wlan0", kUp, AF_INET6, "2001:db8::5"}}, true},
        {"administratively up, no carrier", {{"eth0", IFF_UP, AF_INET, "192.168.1.20"}}, false},
        {"down", {{"eth0", 0, AF_INET, "192.168.1.20"}}, false},
        {"up without an IP address", {{"eth0", kUp, 0, ""}}, false},
        {"IPv6 link-local only", {{"eth0", kUp, AF_INET6, "fe80::1"}}, false},
        {"IPv4 link-local only", {{"eth0", kUp, AF_INET, "169.254.3.4"}}, false},
        {"link-local then a real address",
         {{"eth0", kUp, AF_INET6, "fe80::1"}, {"eth0", kUp, AF_INET, "10.0.0.7"}},
         true},
        {"mobile data beside a dead wire",
         {{"eth0", IFF_UP, AF_INET, "192.168.1.20"}, {"rmnet0", kUp, AF_INET, "100.64.2.9"}},
         true},
    };
    for (const Case& c : cases) {
        const InterfaceList list(c.interfaces);
        EXPECT_EQ(Reachability::anyUsableInterface(list.head()), c.reachable) << c.what;
    }
}

TEST(ReachabilityTest, ForcedUnreachableWinsOverTheInterfaces) {
    Reachability::setForceUnreachable(true);
    EXPECT_TRUE(Reachability::forceUnreachable());
    EXPECT_FALSE(Reachability::internetReachable());
    // The switch is static and outlives this test, so it is put back for tests that run later.
    Reachability::setForceUnreachable(false);
    EXPECT_FALSE(Reachability::forceUnreachable());
}

}  // namespace
}  // namespace ts
